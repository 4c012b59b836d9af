/*
 * Declares the manager through which callers reach catalogues, families and sizes, and the type
 * enum that indexes its storage. Sizes sit in one slot per type, keyed by size id, while
 * catalogues and families are held once for the whole manager. Size lookups fill the type's slot
 * first; LoadNewCatalog, RefreshCatalog and ClearCache replace or drop what was filled. Sizes are
 * handed out by reference or raw pointer into those slots, so they must not be kept across such a
 * call.
 */
#pragma once

// The parametric part catalogues of one content domain, loaded type by
// type on the first question about the type, from every catalogue that the
// content library's parts manager knows; when two catalogues carry one size
// id, the one loaded last wins.

#include <Styles/parametric/PartSizeDefinition.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ContentManagement {
class ContentLibrary;
class PartsManager;
} // namespace ContentManagement

namespace kvon {
class ParametricInstanceManager;
}

namespace kvon::ParametricPartCatalog {

class PartCatalog;
class PartDefinition;

// The values index the type slots and the class name table, so they must run from 0 without gaps.
// NoCatalogType lies outside that range and has no slot.
enum CatalogType : int32_t {
    NoCatalogType = -1,
    Girder = 0,
    SteelPlateGirder = 1,
    Abutment = 2,
    Pier = 3,
    Foundation = 4,
    Deck = 5,
    Decoration = 6,
    TunnelSegment = 7,
};

class CatalogManager {
public:
    // A size together with where it came from.
    struct PartSizeLocation {
        std::wstring catalogName;
        // The id under which the catalogue lists the family, not necessarily the family's own
        // FamilyId().
        std::string familyId;
        PartSizeDefinition partSize;
    };

    // Stores the settings only; no library is looked up until PartsManager() is first needed.
    CatalogManager(const std::wstring& modelFolder, const std::wstring& resourcesFolder,
                   const std::wstring& cacheFolder, const std::wstring& contentDomain);
    // Uses the given library instead of looking one up through modelFolder; a null library falls
    // back to that lookup.
    CatalogManager(std::shared_ptr<ContentManagement::ContentLibrary> library, const std::wstring& modelFolder,
                   const std::wstring& resourcesFolder, const std::wstring& cacheFolder,
                   const std::wstring& contentDomain);
    // A copy has maps of its own but shares the objects in them, along with both managers. What
    // one copy loads or unloads later does not show in the other's maps.
    CatalogManager(const CatalogManager&) = default;
    CatalogManager& operator=(const CatalogManager&) = default;
    virtual ~CatalogManager();

    // The cross sections of a size for the overrides (null overrides: the
    // size's own); null, or an empty list, for a size that is not found.
    virtual const std::shared_ptr<ShapeExport::CrossSections> GetCrossSections(CatalogType type,
                                                                               const std::string& sizeId,
                                                                               bool normalised,
                                                                               const PartSizeOverrides* overrides);
    virtual std::vector<std::shared_ptr<ShapeExport::CrossSections>>
    GetMultipleCrossSections(CatalogType type, const std::string& sizeId, bool normalised,
                             const std::vector<PartSizeOverrides>& overrides);

    const std::wstring& ModelFolder() const { return modelFolder; }
    const std::wstring& ResourcesFolder() const { return resourcesFolder; }
    const std::wstring& CacheFolder() const { return cacheFolder; }
    const std::wstring& ContentDomain() const { return contentDomain; }
    // Made on first need from the library registered for the model's
    // content folder.
    const std::shared_ptr<ContentManagement::PartsManager>& PartsManager() const;
    std::shared_ptr<ParametricInstanceManager> GetParametricManager();
    std::wstring getFilePath(const std::wstring& libraryPath) const;

    // An unknown type gives an empty string, and an unknown name gives NoCatalogType.
    static std::wstring CatalogTypeToClass(CatalogType type);
    static CatalogType StringToCatalogType(const std::wstring& className);

    // Sorted and without duplicates. The reference is to the cached list, which ClearCache
    // empties.
    const std::vector<std::wstring>& GetCatalogNames() const;
    // Null if there is no library or the library does not know the name.
    std::shared_ptr<PartCatalog> GetCatalog(const std::wstring& name);
    // Looks up or creates one family without loading the type's sizes; null for a null catalogue
    // or a family the library does not know.
    std::shared_ptr<PartDefinition> GetPart(const std::shared_ptr<PartCatalog>& catalog, CatalogType type,
                                            const std::string& familyId);
    // False for an unknown type, or if the type was loaded before and the named catalogue cannot
    // be loaded again.
    bool LoadNewCatalog(const std::wstring& name, CatalogType type);
    bool RefreshCatalog(CatalogType type, const std::string& familyId);
    // Told, on the calling thread, of every catalogue type that was loaded
    // again; the pickers that show a catalogue's parts refresh from it.
    using RefreshListener = std::function<void(CatalogType)>;
    // The registry is static, so a listener hears of reloads in all managers. Keep the returned id
    // and remove the listener before anything it captures is destroyed.
    static int AddRefreshListener(RefreshListener listener);
    static void RemoveRefreshListener(int id);
    void ClearCache();

    std::shared_ptr<PartDefinition> FindPartDefinition(CatalogType type, const std::string& familyId);
    // A miss returns m_emptyPartSize, so test IsValid() rather than comparing ids.
    const PartSizeDefinition& FindPartSizeById(CatalogType type, const std::string& sizeId);
    // The pointers are borrowed from the manager; the caller must not delete them.
    bool GetCatalogPartSizes(CatalogType type, std::vector<const PartSizeDefinition*>& sizes,
                             const std::set<std::string>* familyFilter);
    std::string GetContentBrowserID(CatalogType type, const std::string& sizeId);
    std::string GetPartSizeFromContentBrowserID(const std::string& id, CatalogType& type);

    // The cross-section file names and geometry files of a size; empty
    // for a size that is not found.
    void CrossSectionCacheFileName(CatalogType type, const std::string& sizeId, const PartSizeOverrides* overrides,
                                   std::wstring& name);
    std::vector<std::wstring> GetMultipleSFF(CatalogType type, const std::string& sizeId,
                                             const std::vector<PartSizeOverrides>& overrides,
                                             const std::vector<const AssemblyGenerationInfo*>& infos);

    static const PartSizeDefinition m_emptyPartSize;

    static const wchar_t* const S_BRIDGE_CONTENT_DOMAIN;
    static const wchar_t* const S_DECORATION_CONTENT_DOMAIN;
    static const wchar_t* const S_TUNNEL_CONTENT_DOMAIN;
    static const wchar_t* const S_DRAINAGE_CONTENT_DOMAIN;
    static const wchar_t* const S_BRIDGE_CATEGORY_TYPE;
    static const wchar_t* const S_DECORATION_CATEGORY_TYPE;
    static const wchar_t* const S_TUNNEL_CATEGORY_TYPE;
    static const wchar_t* const S_GIRDER_CONTENT_TYPE;
    static const wchar_t* const S_STEEL_GIRDER_CONTENT_TYPE;
    static const wchar_t* const S_ABUTMENT_CONTENT_TYPE;
    static const wchar_t* const S_PIER_CONTENT_TYPE;
    static const wchar_t* const S_FOUNDATION_CONTENT_TYPE;
    static const wchar_t* const S_DECK_CONTENT_TYPE;
    static const wchar_t* const S_DECORATION_CONTENT_TYPE;
    static const wchar_t* const S_TUNNEL_SEGMENT_CONTENT_TYPE;
    static const char* const SC_BRIDGE_CONTENT_DOMAIN;
    static const char* const SC_DECORATION_CONTENT_DOMAIN;
    static const char* const SC_TUNNEL_CONTENT_DOMAIN;
    static const char* const SC_DRAINAGE_CONTENT_DOMAIN;
    static const char* const SC_BRIDGE_CATEGORY_TYPE;
    static const char* const SC_DECORATION_CATEGORY_TYPE;
    static const char* const SC_TUNNEL_CATEGORY_TYPE;
    static const char* const SC_GIRDER_CONTENT_TYPE;
    static const char* const SC_STEEL_GIRDER_CONTENT_TYPE;
    static const char* const SC_ABUTMENT_CONTENT_TYPE;
    static const char* const SC_PIER_CONTENT_TYPE;
    static const char* const SC_FOUNDATION_CONTENT_TYPE;
    static const char* const SC_DECK_CONTENT_TYPE;
    static const char* const SC_DECORATION_CONTENT_TYPE;
    static const char* const SC_TUNNEL_SEGMENT_CONTENT_TYPE;

private:
    struct TypeSlot {
        // Kept apart from the map because a type may be loaded and still have no sizes; without
        // the flag it would be read again on each lookup.
        bool loaded = false;
        // Held through shared_ptr, so a size keeps its address when typeSlots grows and its slots
        // move.
        std::map<std::string, std::shared_ptr<PartSizeLocation>> sizes;
    };

    TypeSlot& slot(CatalogType type);
    void EnsureCatalogLoaded(CatalogType type);
    void addCatalogSizes(const std::shared_ptr<PartCatalog>& catalog, CatalogType type);
    // slotIndex is the type once more, as an index into typeSlots. If it is past the end, families
    // and sizes are left alone and only the catalogue is dropped.
    void UnloadCatalog(const std::wstring& name, CatalogType type, uint64_t slotIndex);

    std::wstring modelFolder;
    std::wstring resourcesFolder;
    std::wstring cacheFolder;
    std::wstring contentDomain;
    std::shared_ptr<ParametricInstanceManager> parametricManager;
    // Mutable, like catalogNames, because const getters fill it on first use.
    mutable std::shared_ptr<ContentManagement::PartsManager> partsManager;
    mutable std::vector<std::wstring> catalogNames;
    std::vector<TypeSlot> typeSlots;
    // Keyed by the name passed to GetCatalog.
    std::map<std::wstring, std::shared_ptr<PartCatalog>> catalogs;
    // Keyed by family id across types, so ids must not repeat between types.
    std::map<std::string, std::shared_ptr<PartDefinition>> families;
};

} // namespace kvon::ParametricPartCatalog
