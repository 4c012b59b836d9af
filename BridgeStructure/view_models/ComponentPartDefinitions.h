#pragma once

// The sub-parts of one bridge or tunnel component and their materials, as
// the component's panel edits them, and the choice lists built from them.

#include <Oriv_Json/Dom.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kvon {
namespace BridgeViewModels {

struct ComponentPartMaterialTexture {
    std::wstring material;
    std::wstring texture;
    std::wstring style;
};

struct ComponentPartTextures {
    std::wstring activeMaterial;
    std::vector<ComponentPartMaterialTexture> materials;
};

struct ComponentPartDefinition {
    std::wstring name;
    ComponentPartTextures textures;
    int32_t volumeType = -1; // none read yet
};

struct ComponentPartDefinitions {
    std::wstring activePart;
    std::vector<ComponentPartDefinition> definitions;
};

// [{"key": "", "name": <sub-part name>}, ...] in order; the panel chooses by name.
Dom partDefinitionChoices(const ComponentPartDefinitions& definitions);
// The same over the materials of one sub-part.
Dom partMaterialChoices(const ComponentPartTextures& textures);

} // namespace BridgeViewModels
} // namespace kvon
