#pragma once

// Base of every feature style: the style id under which it is cached and
// stored, its content hash, its kind, reading and writing of its JSON body,
// the references it names and the check before use. A derived style reads
// and writes its own members after the base.

#include <Styles/StyleHandlers.h>
#include <Styles/StyleType.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Hash/MD5Util.h>
#include <Oriv_Platform/Math/Color.h>

#include <functional>
#include <memory>
#include <string>

namespace kvon {

class StyleCache;
class PathResolver;

// Given one text (possibly null) per problem or reference; the collectors
// of this library always return true.
using StyleReportCallback = std::function<bool(const wchar_t*)>;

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
    virtual void prepareToDom(const std::wstring& styleId) const;
    virtual void finishToDom() const;
    virtual void onBeforeDelete(std::shared_ptr<IStyleCleanupHandler>& handler) const;
    virtual bool exportReferences(std::shared_ptr<IStyleExportHandler>& handler) const;
    virtual bool importReferences(std::shared_ptr<IStyleImportHandler>& handler) const;
    virtual void prepareForUpdate() const;
    virtual void finishUpdate() const;
    virtual std::wstring previewSource() const;
    virtual void referencedStyles(const StyleReportCallback& callback) const;
    virtual void referencedResources(const StyleReportCallback& callback) const;
    virtual void referencedParts(const StyleReportCallback& callback) const;
    // False, with one report per problem, when the style cannot be used.
    virtual bool readyToUse(const StyleCache* cache, const PathResolver* resolver,
                            const StyleReportCallback& report) const = 0;

    const std::wstring& getID() const { return id; }
    void setID(const std::wstring& styleId) { id = styleId; }
    const MD5Digest& getHash() const { return hash; }
    void setHash(const MD5Digest& digest) { hash = digest; }

    static StyleType GetType();
    static std::wstring GetTypeName();
    // The type of a type name ("InstancedModel" also gives 9); 0 for any other text.
    static StyleType GetType(const std::wstring& typeName);
    // The type name of a type; empty when it has none.
    static std::wstring GetTypeName(StyleType type);

    // The style factory: the style that a body describes, or null when its
    // "styleType" names no kind or the kind refuses the body.
    static std::unique_ptr<Style> CreateFromEmbedded(const Dom& body);
    // The same for a whole content item: the body is its "EmbeddedData".
    static std::unique_ptr<Style> CreateFrom(const Dom& item);
    // A default-constructed style of a type; null for a type of no kind.
    static std::unique_ptr<Style> CreateDefault(StyleType type);

    // Writes the style, stored under `styleId`, as a content item document.
    void toPraxItem(const std::wstring& styleId, Dom& item) const;

    std::wstring id;
    MD5Digest hash;
};

// A colour text: "x" or "#" and six or eight hexadecimal digits (RRGGBB,
// alpha 255, or RRGGBBAA). `out` is left alone when the text is refused.
bool parseColor(Color& out, const char* text);

} // namespace kvon
