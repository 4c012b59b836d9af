#pragma once

// The generation options of one part of an assembly.

#include <Styles/parametric/TextureGenerationInfo.h>

#include <string>
#include <vector>

namespace kvon {

struct PartGenerationInfo {
    std::string volumeType;
    std::wstring partName;
    std::vector<TextureGenerationInfo> textureInfos;

    void toDom(Dom& value) const;
    void fromDom(const Dom& value);
};

} // namespace kvon
