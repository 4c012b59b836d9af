#pragma once

// The material and texture of one part of a generated geometry, as a
// worker request carries it.

#include <Oriv_Json/Dom.h>

#include <string>

namespace kvon {

struct TextureGenerationInfo {
    std::wstring partMaterial;
    std::wstring partTexture;
    std::wstring overriddenPartStyle;
    std::wstring relativeTexture;
    std::wstring overriddenTexture;
    double width = 0.0;
    double height = 0.0;
    std::string diffuseColor;
    std::string ambientColor;
    std::string emissiveColor;
    std::string specularColor;

    void toDom(Dom& value) const;
    // Members missing or of another kind keep their current value.
    void fromDom(const Dom& value);
};

} // namespace kvon
