#pragma once

// The styles of a model by id: loaded once from the styles content library
// ("/Styles/" + id + ".PraxItem"), built on the spot for a colour id or an
// inline JSON body, and one built-in default per style type. The cache owns
// every style it returns; pointers stay valid until remove, clear,
// enableHashing or destruction. No lock: users serialise their calls.

#include <Styles/StyleType.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace ContentManagement {
class ContentLibrary;
}

namespace kvon {

struct Style;
namespace ComponentModel {
class IDefinitionTemplateLoader;
}

class StyleCache {
public:
    StyleCache();
    // An empty folder reads from the content manager's top library.
    explicit StyleCache(const std::wstring& folder);
    // The styles library of the first folder; the list must not be empty.
    explicit StyleCache(const std::vector<std::wstring>& folders);
    explicit StyleCache(std::shared_ptr<ContentManagement::ContentLibrary> library);
    ~StyleCache();
    StyleCache(const StyleCache&) = delete;
    StyleCache& operator=(const StyleCache&) = delete;

    // The style of this id and type (0: any type), else the type's default
    // when `useDefault` is set, else null.
    const Style* getStyle(const std::wstring& id, StyleType type, bool useDefault) const;
    // The first cached material whose uri is `uri`.
    const Style* getMaterialStyleByUri(const std::wstring& uri, bool useDefault) const;
    // Hashes the style and makes it the default of its type.
    void setDefault(Style* style);
    void remove(const std::wstring& id) const;
    void clear() const;
    // Rebuilds (and re-hashes) every default.
    void enableHashing(const std::wstring& unused1, const std::wstring& unused2);

    bool isReadOnly() const { return readOnly; }
    bool isValid() const { return bool(m_library); }
    std::shared_ptr<ContentManagement::ContentLibrary> library() const { return m_library; }

    // The cross-section engine's loader over this cache; the locking one
    // takes `lock` (kept by the caller) around every lookup.
    std::unique_ptr<ComponentModel::IDefinitionTemplateLoader> createDefinitionLoader() const;
    std::unique_ptr<ComponentModel::IDefinitionTemplateLoader> createLockingDefinitionLoader(std::mutex& lock) const;

    // True for an id that is an inline JSON style body (it begins with "{").
    static bool IsInstancedStyle(const std::wstring& id);

    // The styles library for a folder: a registered one, else a new one.
    static std::shared_ptr<ContentManagement::ContentLibrary> LibraryForFolder(const std::wstring& folder);

private:
    void initDefaultStyles();
    void computeHash(Style& style) const;
    const Style* defaultOf(StyleType type) const;

    mutable std::map<std::wstring, Style*> styles;
    std::map<StyleType, Style*> defaults;
    std::shared_ptr<ContentManagement::ContentLibrary> m_library;
    bool readOnly = false;
    // Ids being taken in: a reference back to one of them (a cycle) is not
    // followed, so hashing ends.
    mutable std::set<std::wstring> m_inProgress;
    // Loaders handed out hold this weakly: a toolkit kept after its model
    // closed finds nothing instead of reading the freed cache.
    std::shared_ptr<const StyleCache*> m_lifetime = std::make_shared<const StyleCache*>(this);
};

} // namespace kvon
