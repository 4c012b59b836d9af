#pragma once

// Base of every feature style: the style id under which it is cached and
// stored, its kind, and reading and writing of its JSON body. A derived
// style reads and writes its own members after the base.

#include <Styles/StyleType.h>

#include <Oriv_Json/Dom.h>

#include <string>

namespace kvon {

struct Style {
    Style() = default;
    Style(const Style&) = default;
    Style& operator=(const Style&) = default;
    virtual ~Style();

    virtual StyleType getType() const;          // 0 for the base
    virtual std::wstring getTypeName() const;   // "Undefined" for the base
    // Writes "styleType" (the type name of getType, as UTF-8).
    virtual void to(Dom& body) const;
    // True when the body's "styleType" names this style's type.
    virtual bool from(const Dom& body);

    const std::wstring& getID() const { return id; }
    void setID(const std::wstring& styleId) { id = styleId; }

    static StyleType GetType();
    static std::wstring GetTypeName();
    // The type of a type name ("InstancedModel" also gives 9); 0 for any other text.
    static StyleType GetType(const std::wstring& typeName);
    // The type name of a type; empty when it has none.
    static std::wstring GetTypeName(StyleType type);

    std::wstring id;
};

} // namespace kvon
