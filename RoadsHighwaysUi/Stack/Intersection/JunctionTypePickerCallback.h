/*
 * Gives the inherited picker its junction type name and style sheet; the constructor takes over
 * the value texts that populateImages needs to turn enumeration values into entries.
 */
#pragma once

// The junction types, each with its picture.

#include "LocalizedImagePickerCallback.h"

namespace kvon::Stack::Intersection {

class JunctionTypePickerCallback : public LocalizedImagePickerCallback {
public:
    using LocalizedImagePickerCallback::LocalizedImagePickerCallback;
    ~JunctionTypePickerCallback() override;

    std::string assetName() const override { return "JunctionType"; }
    std::string previewListStyleSheet() const override { return "intersection/JunctionTypePreviewListView.qss"; }
    void populateImages() override;
};

} // namespace kvon::Stack::Intersection
