#include "ComponentPartDefinitions.h"

#include <Oriv_Platform/Files/StringUtils.h>

namespace kvon {
namespace BridgeViewModels {

namespace {

Dom componentPartChoice(const std::wstring& name)
{
    Dom item = Dom::Object();
    item["key"] = std::string();
    item["name"] = ToUtf8(name);
    return item;
}

} // namespace

Dom partDefinitionChoices(const ComponentPartDefinitions& definitions)
{
    Dom list = Dom::Array();
    for (const ComponentPartDefinition& definition : definitions.definitions)
        list.append(componentPartChoice(definition.name));
    return list;
}

Dom partMaterialChoices(const ComponentPartTextures& textures)
{
    Dom list = Dom::Array();
    for (const ComponentPartMaterialTexture& material : textures.materials)
        list.append(componentPartChoice(material.material));
    return list;
}

} // namespace BridgeViewModels
} // namespace kvon
