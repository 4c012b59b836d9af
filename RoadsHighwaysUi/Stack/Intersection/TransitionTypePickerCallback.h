#pragma once

// The transition types of a widening, each with its picture.

#include "LocalizedImagePickerCallback.h"

namespace kvon::Stack::Intersection {

class TransitionTypePickerCallback : public LocalizedImagePickerCallback {
public:
    using LocalizedImagePickerCallback::LocalizedImagePickerCallback;
    ~TransitionTypePickerCallback() override;

    std::string assetName() const override { return "TransitionType"; }
    std::string previewListStyleSheet() const override { return "intersection/TransitionTypePreviewListView.qss"; }
    void populateImages() override;
};

} // namespace kvon::Stack::Intersection
