#pragma once

// Styles whose content only the cross-section engine understands:
// component-model assemblies (type 20) and definitions (type 21). They are
// records: they read, keep and write back their body unchanged, so stored
// items survive loading and storing, and they are never ready to use.
// (Parametric content, type 27, is ParametricContentStyle.)

#include <Styles/Style.h>
#include <Styles/parametric/ParametricContentStyle.h>

#include <cstdint>
#include <string>

namespace kvon {

// The body of a style as read, without its "styleType".
struct StyleBodyRecord : public Style {
    Dom body = Dom::Object();

    void to(Dom& out) const override;
    bool from(const Dom& in) override;
    // False without a message: the engine that could check it is missing.
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver,
                    const StyleReportCallback& report) const override;
};

namespace ComponentModel {

struct AssemblyStyle : public StyleBodyRecord {
    uint32_t bodyVersion = 0; // 2 after every successful read

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    bool from(const Dom& in) override;

    static StyleType GetType() { return StyleType(20); }
    static std::wstring GetTypeName() { return L"Component"; }
};

struct DefinitionStyle : public StyleBodyRecord {
    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }

    static StyleType GetType() { return StyleType(21); }
    static std::wstring GetTypeName() { return L"ComponentDefinition"; }
};

} // namespace ComponentModel

} // namespace kvon
