#pragma once

// The design vehicles of the selected intersection, each with its picture.
// The list is kept while nothing, or no intersection, is selected, and made
// again when the selected intersection offers another list.

#include "ImagePickerCallback.h"

namespace kvon::Stack::Intersection {

class DesignVehiclePickerCallback : public ImagePickerCallback {
public:
    DesignVehiclePickerCallback();
    ~DesignVehiclePickerCallback() override;

    std::string assetName() const override { return "DesignVehicle"; }
    std::string previewListStyleSheet() const override { return "intersection/DesignVehiclePreviewListView.qss"; }
    void populateImages() override;

private:
    std::wstring m_vehicleListKey;
};

} // namespace kvon::Stack::Intersection
