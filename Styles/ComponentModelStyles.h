#pragma once

// Component-model styles on the cross-section engine: an assembly
// (type 20) places definitions (type 21) across a component road. Their
// bodies are the engine's JSON, kept whole. (Parametric content, type 27,
// is ParametricContentStyle.)

#include <Styles/Style.h>
#include <Styles/parametric/ParametricContentStyle.h>

#include <cstdint>
#include <memory>
#include <string>

namespace vrex::api::ComponentModel {
class Assembly;
class Toolkit;
} // namespace vrex::api::ComponentModel

namespace kvon {
class StyleManager;
namespace ComponentModel {

class Definition;

struct AssemblyStyle : public Style {
    AssemblyStyle();
    AssemblyStyle(const AssemblyStyle& other);
    AssemblyStyle& operator=(const AssemblyStyle& other);
    ~AssemblyStyle() override;

    uint32_t bodyVersion = 0; // 2 after every successful read

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    void to(Dom& body) const override;
    bool from(const Dom& body) override;
    // Each component's definition id (also an empty one), then its style
    // when it names one.
    void referencedStyles(const StyleReportCallback& callback) const override;
    // False without components; with a cache, false when a component's
    // definition is no definition style there.
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver,
                    const StyleReportCallback& report) const override;

    uint64_t numComponents() const;
    const vrex::api::ComponentModel::Assembly& assembly() const { return *m_assembly; }
    // The road's width at station 0; 0.0 when the toolkit gives no cross
    // section or the section has no parts.
    double GetStreetWidth(const vrex::api::ComponentModel::Toolkit& toolkit) const;

    // A street style body (an instanced style id, beginning with "{") that
    // carries a copy of this assembly whose references have new ids.
    std::wstring instantiate(const StyleManager& manager) const;
    std::wstring instantiate(const vrex::api::ComponentModel::Toolkit& toolkit) const;
    // The instanced text of the component style of an id; empty when it is none.
    static std::wstring Instantiate(const std::wstring& styleId, const StyleManager& manager, bool useDefault);
    // The street wrapper around the style's body; empty for a null style.
    static std::wstring InstanceComponentAssemblyStyleHelper(const AssemblyStyle* style);
    // The assembly of an instanced street or component text; null when it holds none.
    static std::unique_ptr<AssemblyStyle> AssemblyStyleFromInstancedStyle(const std::wstring& text);
    static bool IsInstancedAssemblyStyle(const std::wstring& text);
    // Same components and decorations, each with the same definition,
    // material, side, place and dimensions; the ids an instance gets differ.
    static bool IsSameAssembly(const vrex::api::ComponentModel::Assembly& a,
                               const vrex::api::ComponentModel::Assembly& b);
    // The catalogue style of a road's assembly: a style id passes as it is,
    // an instanced assembly gives the first catalogue style with the same
    // assembly; empty when none has it.
    static std::wstring CatalogueStyleOfAssembly(const std::wstring& style, const StyleManager& manager);

    static StyleType GetType() { return StyleType(20); }
    static std::wstring GetTypeName() { return L"Component"; }
    static std::unique_ptr<Style> CreateObject();

private:
    std::unique_ptr<vrex::api::ComponentModel::Assembly> m_assembly;
};

struct DefinitionStyle : public Style {
    DefinitionStyle();
    DefinitionStyle(const DefinitionStyle&) = delete;
    DefinitionStyle& operator=(const DefinitionStyle&) = delete;
    ~DefinitionStyle() override;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    void to(Dom& body) const override;
    bool from(const Dom& body) override;
    void referencedStyles(const StyleReportCallback& callback) const override;
    // False without coordinates or material; with a cache, false when the
    // material is no material style there.
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver,
                    const StyleReportCallback& report) const override;

    const Definition& definition() const { return *m_definition; }

    static StyleType GetType() { return StyleType(21); }
    static std::wstring GetTypeName() { return L"ComponentDefinition"; }
    static std::unique_ptr<Style> CreateObject();
    // The id that replaced a renamed definition's, else the id itself.
    static const std::wstring& mapRenamedStyleId(const std::wstring& id);

private:
    std::unique_ptr<Definition> m_definition;
};

} // namespace ComponentModel
} // namespace kvon
