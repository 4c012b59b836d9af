#pragma once

// An image picker over enumeration values: each entry shows and sends the
// value's translated text; values without a text are left out.

#include "ImagePickerCallback.h"

#include <unordered_map>

namespace kvon::Stack::Intersection {

class LocalizedImagePickerCallback : public ImagePickerCallback {
public:
    using TextMap = std::unordered_map<std::string, std::string>;

    explicit LocalizedImagePickerCallback(TextMap valueTexts);
    ~LocalizedImagePickerCallback() override;

protected:
    void addImage(const char* value, const char* picture);

private:
    TextMap m_valueTexts;
};

} // namespace kvon::Stack::Intersection
