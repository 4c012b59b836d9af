#pragma once

// How the cross-section engine finds definitions, assemblies and
// decorations: implemented by the styles library over its style cache.

#include <Oriv_Json/Dom.h>

#include <map>
#include <string>

namespace kvon {
struct Style;
}
namespace vrex::api::ComponentModel {
class Assembly;
}

namespace kvon::ComponentModel {

class Definition;

// Where a decoration is placed along a component and, for a parametric
// part, its size and parameters.
struct DecorationInfo {
    std::wstring decorationId;
    std::string partSizeId;
    double translation[3] = {0.0, 0.0, 0.0};
    double scaling[3] = {1.0, 1.0, 1.0};
    double rotation[3] = {0.0, 0.0, 0.0};
    std::map<std::wstring, kvon::Dom> parameters;

    void setDecorationId(const std::wstring& id) { decorationId = id; }
    void setPartSizeId(const std::string& id) { partSizeId = id; }
};

class IDefinitionTemplateLoader {
public:
    virtual ~IDefinitionTemplateLoader() = default;
    // Throws std::runtime_error when no definition is found.
    virtual const Definition* loadDefinition(const std::wstring& styleId) = 0;
    virtual const vrex::api::ComponentModel::Assembly* loadAssembly(const kvon::Style* style) = 0;
    virtual bool loadDecoration(const std::wstring& styleId, const std::string& partSizeId, DecorationInfo* info) = 0;
    // False once what the loader reads from is gone (its model closed).
    virtual bool available() const { return true; }
};

} // namespace kvon::ComponentModel
