#pragma once

// The curve types of a turning zone's curb return, each with its picture.

#include "LocalizedImagePickerCallback.h"

namespace kvon::Stack::Intersection {

class CurbReturnTypePickerCallback : public LocalizedImagePickerCallback {
public:
    using LocalizedImagePickerCallback::LocalizedImagePickerCallback;
    ~CurbReturnTypePickerCallback() override;

    std::string assetName() const override { return "CurbReturnType"; }
    std::string previewListStyleSheet() const override { return "intersection/CurbReturnTypePreviewListView.qss"; }
    void populateImages() override;
};

} // namespace kvon::Stack::Intersection
