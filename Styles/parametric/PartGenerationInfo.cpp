#include "PartGenerationInfo.h"

#include "GenerationInfoJson.h"

#include <Oriv_Platform/Files/StringUtils.h>

namespace kvon {

void PartGenerationInfo::toDom(Dom& value) const
{
    value["PartName"] = ToUtf8(partName);
    value["VolumeType"] = volumeType;
    Dom& textures = value["TextureInfos"].toArray();
    for (const TextureGenerationInfo& texture : textureInfos)
        texture.toDom(textures.append().toObject());
}

void PartGenerationInfo::fromDom(const Dom& value)
{
    GenerationInfoJson::readWide(value, "PartName", partName);
    GenerationInfoJson::readText(value, "VolumeType", volumeType);
    // Without an array the present textures stay; an empty array clears them.
    if (!value["TextureInfos"].isArray())
        return;
    textureInfos.clear();
    for (const Dom& element : value["TextureInfos"].array()) {
        // Each element is read into a freshly constructed entry, so nothing carries over from the
        // previous texture.
        textureInfos.emplace_back();
        textureInfos.back().fromDom(element);
    }
}

} // namespace kvon
