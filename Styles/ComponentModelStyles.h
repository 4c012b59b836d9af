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
}

namespace kvon {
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
