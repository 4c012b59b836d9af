#pragma once

// Catalogues and styles of a styles content library by id: listing, adding,
// updating, copying, renaming and deleting, keeping its style cache in step
// with what changed on disk; and the static rules of the id grammar
// ("Street/Imported/Two Lane": a type name, sub-catalogues, a style name).

#include <Styles/StyleCache.h>
#include <Styles/StyleType.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace kvon {

struct Style;
namespace ComponentModel {
class IDefinitionTemplateLoader;
}

class StyleManager {
public:
    explicit StyleManager(const std::wstring& folder);
    explicit StyleManager(std::shared_ptr<ContentManagement::ContentLibrary> library);
    virtual ~StyleManager();

    virtual void getCatalogs(std::set<std::wstring>& out, StyleType type, bool nonEmptyOnly) const;
    virtual void getSubCatalogs(std::set<std::wstring>& out, const std::wstring& catalogId, bool recursive,
                                bool nonEmptyOnly) const;
    virtual bool isCatalogEmpty(const std::wstring& catalogId, bool recursive) const;
    virtual bool addCatalog(const std::wstring& catalogId);
    virtual std::map<std::wstring, std::wstring> renameCatalog(const std::wstring& oldId, const std::wstring& newId);
    virtual bool deleteCatalog(const std::wstring& catalogId);
    virtual bool copyCatalog(const std::wstring& sourceId, const std::wstring& targetId);
    virtual void getStyles(std::set<std::wstring>& out, const std::wstring& catalogId, bool recursive) const;
    // Writes the item whole (or not at all); false when it was not written.
    virtual bool addStyle(const std::wstring& styleId, const Style& style);
    virtual bool updateStyle(const std::wstring& styleId, const Style& style);
    virtual bool renameStyle(const std::wstring& oldId, const std::wstring& newId);
    virtual bool deleteStyle(const std::wstring& styleId);
    virtual bool copyStyle(const std::wstring& sourceId, const std::wstring& targetId);
    virtual std::wstring getFilePath(const std::wstring& styleId, const wchar_t* suffix) const;
    virtual void clearCache() const;
    virtual void uncache(const std::wstring& styleId) const;
    virtual const Style* getStyle(const std::wstring& id, StyleType type, bool useDefault) const;
    virtual const Style* getMaterialStyleByUri(const std::wstring& uri, bool useDefault) const;

    StyleCache& styleCache() const { return m_cache; }
    // The cross-section engine's loaders over this manager's cache.
    std::unique_ptr<ComponentModel::IDefinitionTemplateLoader> createDefinitionLoader() const;
    std::unique_ptr<ComponentModel::IDefinitionTemplateLoader> createLockingDefinitionLoader(std::mutex& lock) const;
    bool isValid() const { return m_cache.isValid(); }
    bool isValidStyle(const std::wstring& styleId, StyleType type) const;

    static std::wstring CatalogID(const std::wstring& parent, const std::wstring& name);
    static std::wstring StyleID(const std::wstring& catalog, const std::wstring& name);
    static std::wstring CatalogName(const std::wstring& id);
    static std::wstring StyleName(const std::wstring& id);
    static std::wstring ParentCatalog(const std::wstring& id);
    // Refuses, besides the grammar, "." and ".." segments and segments with
    // leading or trailing blanks, so an id never names a path outside its
    // catalogue.
    static bool IsValidCatalogID(const std::wstring& id);
    static bool IsValidStyleID(const std::wstring& id);
    static bool IsInstancedStyle(const std::wstring& id);
    static bool SplitID(const std::wstring& id, StyleType& type, std::vector<std::wstring>& catalogs,
                        std::wstring& name);
    static StyleType StyleTypeFromID(const std::wstring& id);
    static std::vector<StyleType> Types();

protected:
    virtual std::wstring fullFileName(const std::wstring& styleId) const;
    bool copyStyleIntenal(const std::wstring& sourceId, const std::wstring& targetId, bool fromCatalog);
    bool deleteStyleIntenal(const std::wstring& styleId, bool notify);
    bool deleteCatalogIntenal(const std::wstring& catalogId);

private:
    bool writeItem(const std::wstring& styleId, const Style& style) const;
    // Re-reads the item stored under `storedId` and writes it under `targetId`
    // with the style's id set to `styleId`.
    void rewriteItem(const std::wstring& storedId, const std::wstring& targetId, const std::wstring& styleId) const;
    // The companion files of a style: its name, one dot and an extension
    // without dots ("A.PraxItem", "A.png"; never the files of "A.b").
    std::vector<std::wstring> companionFiles(const std::wstring& styleId) const;

    mutable StyleCache m_cache;
};

} // namespace kvon
