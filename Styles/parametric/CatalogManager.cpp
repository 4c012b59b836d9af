/*
 * Loads part catalogues lazily, type by type, and answers lookups by size id, family id or
 * catalogue name from maps in memory. A size lookup checks the type, runs EnsureCatalogLoaded,
 * which takes the parts manager's catalogue names through GetCatalog and addCatalogSizes, and then
 * reads the type's slot. Catalogues and families are shared between the types, while sizes and the
 * loaded flag belong to one type. A reload runs UnloadCatalog, GetCatalog and addCatalogSizes in
 * that order and then tells the refresh listeners. The mutex here covers the listener registry,
 * not a manager's maps.
 */
#include "CatalogManager.h"

#include "PartCatalog.h"
#include "PartDefinition.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_ContentManager/PartsManager.h>
#include <Styles/parametric/ParametricInstanceManager.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/ModelPaths.h>
#include <Oriv_ShapeExport/CrossSections.h>

#include <algorithm>
#include <mutex>

namespace kvon::ParametricPartCatalog {

namespace {

// Indexed by the CatalogType value, so the order must follow the enum: entry 1 is SteelPlateGirder
// and entry 7 is TunnelSegment. A new type has to extend the enum, this table and the range check
// below together.
const wchar_t* const catalogManagerClasses[] = {L"Girder",     L"SteelPlateGirder", L"Abutment",  L"Pier",
                                                L"Foundation", L"Deck",             L"Decoration", L"TunnelSegment"};

// Turns away NoCatalogType (-1) and values above 7 before they are used as an index into the class
// names or the type slots.
bool catalogManagerKnownType(CatalogType type)
{
    return type >= Girder && type <= TunnelSegment;
}

} // namespace

// Lookups that miss return a reference to this object, so it needs static lifetime; callers test
// IsValid() on what they get.
const PartSizeDefinition CatalogManager::m_emptyPartSize;

// The wide S_ strings and the narrow SC_ strings carry the same texts, so a change to one must be
// made in its twin too.
const wchar_t* const CatalogManager::S_BRIDGE_CONTENT_DOMAIN = L"BridgeStructure";
const wchar_t* const CatalogManager::S_DECORATION_CONTENT_DOMAIN = L"DecorationStructure";
const wchar_t* const CatalogManager::S_TUNNEL_CONTENT_DOMAIN = L"TunnelStructure";
const wchar_t* const CatalogManager::S_DRAINAGE_CONTENT_DOMAIN = L"DrainageStructure";
const wchar_t* const CatalogManager::S_BRIDGE_CATEGORY_TYPE = L"Bridge";
const wchar_t* const CatalogManager::S_DECORATION_CATEGORY_TYPE = L"Decoration";
const wchar_t* const CatalogManager::S_TUNNEL_CATEGORY_TYPE = L"Tunnel";
// The content type texts also equal the entries of catalogManagerClasses, which CatalogTypeToClass
// hands to the parts manager.
const wchar_t* const CatalogManager::S_GIRDER_CONTENT_TYPE = L"Girder";
const wchar_t* const CatalogManager::S_STEEL_GIRDER_CONTENT_TYPE = L"SteelPlateGirder";
const wchar_t* const CatalogManager::S_ABUTMENT_CONTENT_TYPE = L"Abutment";
const wchar_t* const CatalogManager::S_PIER_CONTENT_TYPE = L"Pier";
const wchar_t* const CatalogManager::S_FOUNDATION_CONTENT_TYPE = L"Foundation";
const wchar_t* const CatalogManager::S_DECK_CONTENT_TYPE = L"Deck";
const wchar_t* const CatalogManager::S_DECORATION_CONTENT_TYPE = L"Decoration";
const wchar_t* const CatalogManager::S_TUNNEL_SEGMENT_CONTENT_TYPE = L"TunnelSegment";
const char* const CatalogManager::SC_BRIDGE_CONTENT_DOMAIN = "BridgeStructure";
const char* const CatalogManager::SC_DECORATION_CONTENT_DOMAIN = "DecorationStructure";
const char* const CatalogManager::SC_TUNNEL_CONTENT_DOMAIN = "TunnelStructure";
const char* const CatalogManager::SC_DRAINAGE_CONTENT_DOMAIN = "DrainageStructure";
const char* const CatalogManager::SC_BRIDGE_CATEGORY_TYPE = "Bridge";
const char* const CatalogManager::SC_DECORATION_CATEGORY_TYPE = "Decoration";
const char* const CatalogManager::SC_TUNNEL_CATEGORY_TYPE = "Tunnel";
const char* const CatalogManager::SC_GIRDER_CONTENT_TYPE = "Girder";
const char* const CatalogManager::SC_STEEL_GIRDER_CONTENT_TYPE = "SteelPlateGirder";
const char* const CatalogManager::SC_ABUTMENT_CONTENT_TYPE = "Abutment";
const char* const CatalogManager::SC_PIER_CONTENT_TYPE = "Pier";
const char* const CatalogManager::SC_FOUNDATION_CONTENT_TYPE = "Foundation";
const char* const CatalogManager::SC_DECK_CONTENT_TYPE = "Deck";
const char* const CatalogManager::SC_DECORATION_CONTENT_TYPE = "Decoration";
const char* const CatalogManager::SC_TUNNEL_SEGMENT_CONTENT_TYPE = "TunnelSegment";

CatalogManager::CatalogManager(const std::wstring& modelFolder_, const std::wstring& resourcesFolder_,
                               const std::wstring& cacheFolder_, const std::wstring& contentDomain_)
    : modelFolder(modelFolder_), resourcesFolder(resourcesFolder_), cacheFolder(cacheFolder_),
      contentDomain(contentDomain_)
{
}

CatalogManager::CatalogManager(std::shared_ptr<ContentManagement::ContentLibrary> library,
                               const std::wstring& modelFolder_, const std::wstring& resourcesFolder_,
                               const std::wstring& cacheFolder_, const std::wstring& contentDomain_)
    : CatalogManager(modelFolder_, resourcesFolder_, cacheFolder_, contentDomain_)
{
    // With a null library the manager stays unset and PartsManager() looks one up by folder later.
    // The contentDomain member is already filled here by the delegated constructor.
    if (library)
        partsManager = std::make_shared<ContentManagement::PartsManager>(std::move(library), contentDomain);
}

CatalogManager::~CatalogManager() = default;

const std::shared_ptr<ShapeExport::CrossSections> CatalogManager::GetCrossSections(CatalogType type,
                                                                                   const std::string& sizeId,
                                                                                   bool normalised,
                                                                                   const PartSizeOverrides* overrides)
{
    // The reference leads either into the type's slot or to the shared empty size, so IsValid()
    // tells a hit from a miss.
    const PartSizeDefinition& size = FindPartSizeById(type, sizeId);
    return size.IsValid() ? size.GetCrossSections(normalised, overrides) : nullptr;
}

std::vector<std::shared_ptr<ShapeExport::CrossSections>>
CatalogManager::GetMultipleCrossSections(CatalogType type, const std::string& sizeId, bool normalised,
                                         const std::vector<PartSizeOverrides>& overrides)
{
    const PartSizeDefinition& size = FindPartSizeById(type, sizeId);
    return size.IsValid() ? size.GetMultipleCrossSections(normalised, overrides)
                          : std::vector<std::shared_ptr<ShapeExport::CrossSections>>();
}

const std::shared_ptr<ContentManagement::PartsManager>& CatalogManager::PartsManager() const
{
    // A lookup that finds no library is not remembered: the pointer stays null and the next call
    // tries again.
    if (!partsManager) {
        std::shared_ptr<ContentManagement::ContentLibrary> library =
            ContentManagement::ContentManager::Instance().getLibrary(modelFolder + UNVER_CONTENT_PATH, true);
        if (library)
            partsManager = std::make_shared<ContentManagement::PartsManager>(std::move(library), contentDomain);
    }
    return partsManager;
}

std::shared_ptr<ParametricInstanceManager> CatalogManager::GetParametricManager()
{
    // Built once and passed to the PartCatalog objects that GetCatalog makes, so they share one
    // instance manager.
    if (!parametricManager) {
        // The catalogue's own part sizes are keyed by rounded values.
        parametricManager = std::make_shared<LocalParametricInstanceManager>(modelFolder, resourcesFolder, cacheFolder);
        parametricManager->setContentDomain(contentDomain);
    }
    return parametricManager;
}

std::wstring CatalogManager::getFilePath(const std::wstring& libraryPath) const
{
    const auto& parts = PartsManager();
    // Without a parts manager or a library the path is empty.
    return parts && parts->library() ? parts->library()->getFilePath(libraryPath) : std::wstring();
}

std::wstring CatalogManager::CatalogTypeToClass(CatalogType type)
{
    return catalogManagerKnownType(type) ? catalogManagerClasses[type] : std::wstring();
}

CatalogType CatalogManager::StringToCatalogType(const std::wstring& className)
{
    // The match is exact and case-sensitive: "Pier" gives 3, while "pier" falls through to
    // NoCatalogType.
    for (int i = Girder; i <= TunnelSegment; ++i)
        if (className == catalogManagerClasses[i])
            return CatalogType(i);
    return NoCatalogType;
}

const std::vector<std::wstring>& CatalogManager::GetCatalogNames() const
{
    // An empty list doubles as the mark for not yet read, so a library without catalogues is asked
    // again on the next call. Calling PartsManager() here also fills the partsManager member used
    // below.
    if (catalogNames.empty() && PartsManager()) {
        for (const std::string& name : partsManager->getCatalogNames())
            catalogNames.push_back(Utf8ToW(name));
        // std::unique removes only neighbouring duplicates, so the sort must come first: B, A, B
        // becomes A, B, B and then A, B.
        std::sort(catalogNames.begin(), catalogNames.end());
        catalogNames.erase(std::unique(catalogNames.begin(), catalogNames.end()), catalogNames.end());
    }
    return catalogNames;
}

std::shared_ptr<PartCatalog> CatalogManager::GetCatalog(const std::wstring& name)
{
    // Besides the null test, this call fills partsManager, which the code below uses directly.
    if (!PartsManager())
        return nullptr;
    const auto found = catalogs.find(name);
    if (found != catalogs.end())
        return found->second;
    const ContentManagement::PartCatalog library = partsManager->getPartCatalogByName(name);
    // A name the library does not know is not cached, so a catalogue added later can still be
    // found.
    if (!library.isValid())
        return nullptr;
    auto catalog = std::make_shared<PartCatalog>(partsManager, GetParametricManager(), library);
    // The new wrapper is cached without asking its own isValid(), so callers have to ask, as
    // EnsureCatalogLoaded and LoadNewCatalog do.
    catalogs[name] = catalog;
    return catalog;
}

std::shared_ptr<PartDefinition> CatalogManager::GetPart(const std::shared_ptr<PartCatalog>& catalog,
                                                        CatalogType type, const std::string& familyId)
{
    if (!catalog)
        return nullptr;
    // The cache is keyed by family id alone: a hit returns the stored family, whatever catalogue
    // or type was passed in.
    const auto found = families.find(familyId);
    if (found != families.end())
        return found->second;
    if (!PartsManager())
        return nullptr;
    const ContentManagement::PartDefinition library =
        partsManager->getPartDefinition(CatalogTypeToClass(type), Utf8ToW(familyId));
    if (!library.isValid())
        return nullptr;
    auto family = std::make_shared<PartDefinition>(catalog, library);
    families[familyId] = family;
    return family;
}

CatalogManager::TypeSlot& CatalogManager::slot(CatalogType type)
{
    // Grows the vector just far enough: asking for Deck (5) gives six slots. Growth may move the
    // slots, so a TypeSlot reference must not be kept across a call for a higher type. The type
    // must not be negative, which callers check beforehand.
    if (typeSlots.size() < std::size_t(type) + 1)
        typeSlots.resize(std::size_t(type) + 1);
    return typeSlots[std::size_t(type)];
}

void CatalogManager::addCatalogSizes(const std::shared_ptr<PartCatalog>& catalog, CatalogType type)
{
    // This reference may be held through the loop because GetPart touches families but not
    // typeSlots.
    TypeSlot& sizes = slot(type);
    for (const auto& part : catalog->getPartNamesAndIds(ToUtf8(CatalogTypeToClass(type)))) {
        const std::shared_ptr<PartDefinition> family = GetPart(catalog, type, part.second);
        if (!family || !family->isValid())
            continue;
        // GetPart stored the family under the id the catalogue lists; this adds the family's own
        // id, so that either one finds it.
        families[family->FamilyId()] = family;
        for (const ContentManagement::Match& match : *family) {
            PartSizeDefinition size(family, match);
            // Assigning by size id replaces an entry from an earlier catalogue. The stored family
            // id is the listed one, which UnloadCatalog and the family filter compare against.
            sizes.sizes[size.Id()] = std::make_shared<PartSizeLocation>(PartSizeLocation{catalog->Name(), part.second, size});
        }
    }
}

void CatalogManager::EnsureCatalogLoaded(CatalogType type)
{
    TypeSlot& loading = slot(type);
    if (loading.loaded)
        return;
    // Set before the work starts, so a nested call for the same type returns at once. It also
    // stays set when there is no parts manager, and the type then counts as loaded with no sizes.
    loading.loaded = true;
    if (!PartsManager())
        return;
    for (const std::string& name : partsManager->getCatalogNames()) {
        const std::shared_ptr<PartCatalog> catalog = GetCatalog(Utf8ToW(name));
        if (catalog && catalog->isValid())
            addCatalogSizes(catalog, type);
    }
}

// Forgets a catalogue together with its families and sizes of one type. Slots of other types are
// left alone, but the catalogue object leaves the shared map, so the next GetCatalog for the name
// builds a new one.
void CatalogManager::UnloadCatalog(const std::wstring& name, CatalogType type, uint64_t slotIndex)
{
    const auto found = catalogs.find(name);
    if (found == catalogs.end())
        return;
    if (found->second->isValid() && slotIndex < typeSlots.size()) {
        auto& sizes = typeSlots[slotIndex].sizes;
        for (const auto& part : found->second->getPartNamesAndIds(ToUtf8(CatalogTypeToClass(type)))) {
            // Nothing erased means that the family was not held, so the scan over the sizes is
            // skipped.
            if (!families.erase(part.second))
                continue;
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns, or
            // else from the next entry.
            for (auto size = sizes.begin(); size != sizes.end();)
                size = size->second->familyId == part.second ? sizes.erase(size) : std::next(size);
        }
    }
    // Comes last, because the part list above is asked of this very catalogue.
    catalogs.erase(found);
}

namespace {
// The mutex and the listener map are function-local statics, created on first use, so static
// objects in other source files can register listeners whatever the initialisation order.
std::mutex& catalogManagerRefreshMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::map<int, CatalogManager::RefreshListener>& catalogManagerRefreshListeners()
{
    static std::map<int, CatalogManager::RefreshListener> listeners;
    return listeners;
}
void catalogManagerRefreshed(CatalogType type)
{
    // The listeners are copied under the lock and called after it is released. A listener may
    // therefore add or remove listeners without deadlocking on the non-recursive mutex, but one
    // removed on another thread in the meantime may still get this call.
    std::map<int, CatalogManager::RefreshListener> listeners;
    {
        std::lock_guard<std::mutex> lock(catalogManagerRefreshMutex());
        listeners = catalogManagerRefreshListeners();
    }
    for (const auto& entry : listeners)
        entry.second(type);
}
} // namespace

int CatalogManager::AddRefreshListener(RefreshListener listener)
{
    // Ids count up from 1 under the lock and are not reused: after adding 1 and 2 and removing 2,
    // the next id is 3. The listener must hold a callable, since calling an empty std::function
    // throws.
    static int next = 0;
    std::lock_guard<std::mutex> lock(catalogManagerRefreshMutex());
    catalogManagerRefreshListeners()[++next] = std::move(listener);
    return next;
}

void CatalogManager::RemoveRefreshListener(int id)
{
    std::lock_guard<std::mutex> lock(catalogManagerRefreshMutex());
    catalogManagerRefreshListeners().erase(id);
}

bool CatalogManager::LoadNewCatalog(const std::wstring& name, CatalogType type)
{
    if (!catalogManagerKnownType(type))
        return false;
    // The first load of a type reads the catalogues the parts manager lists, so nothing needs
    // unloading. The result is true whether or not name is among them.
    if (!slot(type).loaded) {
        EnsureCatalogLoaded(type);
        catalogManagerRefreshed(type);
        return true;
    }
    // Must come before GetCatalog, which would otherwise return the cached catalogue with its old
    // contents.
    UnloadCatalog(name, type, uint64_t(type));
    const std::shared_ptr<PartCatalog> catalog = GetCatalog(name);
    // The old entries are already gone at this point, and no listener is told.
    if (!catalog || !catalog->isValid())
        return false;
    addCatalogSizes(catalog, type);
    catalogManagerRefreshed(type);
    return true;
}

bool CatalogManager::RefreshCatalog(CatalogType type, const std::string& familyId)
{
    if (!catalogManagerKnownType(type))
        return false;
    if (!slot(type).loaded) {
        EnsureCatalogLoaded(type);
        catalogManagerRefreshed(type);
        return true;
    }
    const auto found = families.find(familyId);
    // A family that is not held counts as success, with nothing reloaded and no listener told.
    if (found == families.end())
        return true;
    // Takes its own shared pointer, since the unload below drops the family it was read from.
    const std::shared_ptr<PartCatalog> catalog = found->second->catalog();
    std::wstring name;
    // UnloadCatalog searches by the key the catalogue was cached under, which need not equal its
    // Name(), so that key is looked up first.
    for (const auto& entry : catalogs)
        if (entry.second == catalog)
            name = entry.first;
    // The catalogue may have left the cache while its family stayed, for instance after a reload
    // for another type; its own name then has to serve.
    if (name.empty())
        name = catalog ? catalog->Name() : std::wstring();
    // This removes the cached catalogue, so the unload inside LoadNewCatalog finds nothing and
    // goes straight on to loading.
    UnloadCatalog(name, type, uint64_t(type));
    return LoadNewCatalog(name, type);
}

// Drops what was loaded but keeps the parts manager and the parametric manager, so the next lookup
// loads again through the same library. Size references and pointers handed out earlier dangle
// afterwards.
void CatalogManager::ClearCache()
{
    typeSlots.clear();
    catalogs.clear();
    families.clear();
    catalogNames.clear();
}

std::shared_ptr<PartDefinition> CatalogManager::FindPartDefinition(CatalogType type, const std::string& familyId)
{
    if (!catalogManagerKnownType(type))
        return nullptr;
    EnsureCatalogLoaded(type);
    // The type decides what gets loaded, not what may be found: families holds the families of all
    // loaded types.
    const auto found = families.find(familyId);
    return found == families.end() ? nullptr : found->second;
}

const PartSizeDefinition& CatalogManager::FindPartSizeById(CatalogType type, const std::string& sizeId)
{
    if (!catalogManagerKnownType(type))
        return m_emptyPartSize;
    EnsureCatalogLoaded(type);
    // Indexing directly is fine here because EnsureCatalogLoaded has just grown typeSlots to cover
    // the type.
    const auto& sizes = typeSlots[std::size_t(type)].sizes;
    const auto found = sizes.find(sizeId);
    return found == sizes.end() ? m_emptyPartSize : found->second->partSize;
}

bool CatalogManager::GetCatalogPartSizes(CatalogType type, std::vector<const PartSizeDefinition*>& sizes,
                                         const std::set<std::string>* familyFilter)
{
    // Cleared before the type check, so the caller's list is empty on a false return too.
    sizes.clear();
    if (!catalogManagerKnownType(type))
        return false;
    EnsureCatalogLoaded(type);
    // A null filter and an empty one both mean no filter. The results come in order of size id, as
    // the map keeps them.
    const bool filtered = familyFilter && !familyFilter->empty();
    for (const auto& entry : typeSlots[std::size_t(type)].sizes)
        if (!filtered || familyFilter->count(entry.second->familyId))
            sizes.push_back(&entry.second->partSize);
    return true;
}

std::string CatalogManager::GetContentBrowserID(CatalogType type, const std::string& sizeId)
{
    const PartSizeDefinition& size = FindPartSizeById(type, sizeId);
    const std::wstring className = CatalogTypeToClass(type);
    // Gives ids such as "Pier/P10" for the size P10, the form that GetPartSizeFromContentBrowserID
    // takes apart.
    if (!size.IsValid() || size.Id().empty() || !size.Family() || className.empty())
        return std::string();
    return ToUtf8(className) + "/" + size.Id();
}

std::string CatalogManager::GetPartSizeFromContentBrowserID(const std::string& id, CatalogType& type)
{
    type = NoCatalogType;
    std::string sizeId;
    // Splits at the first slash, so a size id may contain slashes itself: "Pier/a/b" gives Pier
    // and "a/b". Without a slash the type stays NoCatalogType and the result is empty.
    const std::size_t slash = id.find('/');
    if (slash != std::string::npos) {
        type = StringToCatalogType(Utf8ToW(id.substr(0, slash)));
        if (slash + 1 < id.size())
            sizeId = id.substr(slash + 1);
    }
    if (type == NoCatalogType)
        return std::string();
    EnsureCatalogLoaded(type);
    for (const auto& entry : typeSlots[std::size_t(type)].sizes)
        if (entry.second->partSize.IsValid() && entry.second->partSize.Id() == sizeId)
            return sizeId;
    // The type keeps the value read from the id even though the size was not found.
    return std::string();
}

void CatalogManager::CrossSectionCacheFileName(CatalogType type, const std::string& sizeId,
                                               const PartSizeOverrides* overrides, std::wstring& name)
{
    name.clear();
    const PartSizeDefinition& size = FindPartSizeById(type, sizeId);
    if (size.IsValid())
        size.CrossSectionCacheFileName(overrides, name);
}

std::vector<std::wstring> CatalogManager::GetMultipleSFF(CatalogType type, const std::string& sizeId,
                                                         const std::vector<PartSizeOverrides>& overrides,
                                                         const std::vector<const AssemblyGenerationInfo*>& infos)
{
    const PartSizeDefinition& size = FindPartSizeById(type, sizeId);
    return size.IsValid() ? size.GetMultipleSFF(overrides, infos) : std::vector<std::wstring>();
}

} // namespace kvon::ParametricPartCatalog
