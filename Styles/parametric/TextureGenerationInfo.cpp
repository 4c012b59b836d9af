#include "TextureGenerationInfo.h"

#include "GenerationInfoJson.h"

#include <Oriv_Platform/Files/StringUtils.h>

namespace kvon {

void GenerationInfoJson::readWide(const Dom& value, const char* key, std::wstring& field)
{
    if (value[key].isString())
        field = Utf8ToW(value[key].asString());
}

void TextureGenerationInfo::toDom(Dom& value) const
{
    value["PartMaterial"] = ToUtf8(partMaterial);
    value["PartTexture"] = ToUtf8(partTexture);
    value["OverriddenPartStyle"] = ToUtf8(overriddenPartStyle);
    value["RelativeTexture"] = ToUtf8(relativeTexture);
    value["OverriddenTexture"] = ToUtf8(overriddenTexture);
    value["Width"] = width;
    value["Height"] = height;
    value["DiffuseColor"] = diffuseColor;
    value["AmbientColor"] = ambientColor;
    value["EmissiveColor"] = emissiveColor;
    value["SpecularColor"] = specularColor;
}

void TextureGenerationInfo::fromDom(const Dom& value)
{
    using namespace GenerationInfoJson;
    readWide(value, "PartMaterial", partMaterial);
    readWide(value, "PartTexture", partTexture);
    readWide(value, "OverriddenPartStyle", overriddenPartStyle);
    readWide(value, "RelativeTexture", relativeTexture);
    readWide(value, "OverriddenTexture", overriddenTexture);
    readNumber(value, "Width", width);
    readNumber(value, "Height", height);
    readText(value, "DiffuseColor", diffuseColor);
    readText(value, "AmbientColor", ambientColor);
    readText(value, "EmissiveColor", emissiveColor);
    readText(value, "SpecularColor", specularColor);
}

} // namespace kvon
