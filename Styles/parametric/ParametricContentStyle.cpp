/*
 * Binds a style to one part family, known by content domain, category and family id, and keeps the
 * part's item and catalogue files in step when the style is stored, copied, renamed, exported,
 * imported or deleted. Lookups go through the domain's helper, while the item and catalogue files
 * are read and written here. prepareForUpdate and prepareToDom must run before to(), and the
 * finish calls after it: to() is const but acts on the mutable state they set, and during an
 * update it may write library files. Export, import and deletion gather their work in a handler
 * passed by reference, so several styles can share one.
 */
#include "ParametricContentStyle.h"

#include "ParametricCatalogHelper.h"
#include "ParametricContentBaseHelper.h"
#include "PraxItem.h"
#include "StyleCleanupHandler.h"
#include "StyleExportHandler.h"
#include "StyleImageHandler.h"

#include <Styles/StyleArchive.h>

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_ContentManager/PartCatalog.h>
#include <Oriv_ContentManager/PartDefinition.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <set>

namespace kvon::ParametricContent {

using ContentManagement::ContentLibrary;

namespace {

// Content domain -> the folder of its catalogues under "Parametric Models/".
const std::map<std::wstring, std::wstring> DomainFolderNames = {
    {L"BridgeStructure", L"Bridge"},
    {L"DrainageStructure", L"Drainage"},
    {L"DecorationStructure", L"City Furniture"},
    {L"TunnelStructure", L"Tunnel"},
};

// Dropping the empty pieces makes leading, trailing and doubled slashes irrelevant: "/A//B/" gives
// A and B.
std::vector<std::wstring> parametricStyleNonEmptyPieces(const std::wstring& text)
{
    std::vector<std::wstring> pieces, kept;
    StringUtils::Split(text, L"/", pieces);
    for (const std::wstring& piece : pieces)
        if (!piece.empty())
            kept.push_back(piece);
    return kept;
}

// The local path of a uri when something is there, else the library's file.
std::wstring parametricStylePath(const ContentLibrary& library, const std::wstring& uri)
{
    // The local copy is tried first so that a part present on this machine wins over whatever file
    // the library names for the same uri.
    const std::wstring local = library.getLocalPath(uri);
    if (!local.empty() && File::Exists(local))
        return local;
    return library.getFilePath(uri);
}

bool parametricStyleWriteJson(const std::wstring& path, const Dom& value)
{
    return SideFile::WriteJson(path, value, "\t", "\r\n");
}

} // namespace

const std::string ParametricContentStyle::DefaultIconPath;

ParametricContentStyle::ParametricContentStyle() = default;

// Copies the base and the five stored fields. The helper, the target id, the update flags and the
// uri of a duplicated item belong to the operation running on the other object and are left out;
// the copy creates its own helper on demand.
ParametricContentStyle::ParametricContentStyle(const ParametricContentStyle& other)
    : Style(other), m_name(other.m_name), m_description(other.m_description), m_category(other.m_category),
      m_contentDomain(other.m_contentDomain), m_partFamilyId(other.m_partFamilyId)
{
}

ParametricContentStyle& ParametricContentStyle::operator=(const ParametricContentStyle& other)
{
    m_name = other.m_name;
    m_description = other.m_description;
    m_category = other.m_category;
    m_contentDomain = other.m_contentDomain;
    m_partFamilyId = other.m_partFamilyId;
    return *this;
}

ParametricContentStyle::~ParametricContentStyle() = default;

std::unique_ptr<Style> ParametricContentStyle::CreateObject()
{
    return std::make_unique<ParametricContentStyle>();
}

// Created on first use and then kept. While the content domain is empty, or no helper could be
// created, nothing is cached and the next call tries again, so callers must test the result and
// set the domain first.
std::shared_ptr<ParametricContentBaseHelper> ParametricContentStyle::helper() const
{
    if (!m_helper && !m_contentDomain.empty())
        m_helper = createParametricContentHelper(Utf8ToW(m_contentDomain));
    return m_helper;
}

bool ParametricContentStyle::from(const Dom& body)
{
    if (!Style::from(body))
        return false;
    const std::pair<const char*, std::string*> fields[] = {{"name", &m_name},
                                                           {"description", &m_description},
                                                           {"category", &m_category},
                                                           {"contentDomain", &m_contentDomain},
                                                           {"partFamilyId", &m_partFamilyId}};
    for (const auto& field : fields) {
        // Cleared before the key is looked up, so a body without it leaves the field empty instead
        // of keeping the value of an earlier load.
        field.second->clear();
        if (body.has(field.first))
            *field.second = body[field.first].asString();
    }
    return true;
}

void ParametricContentStyle::to(Dom& body) const
{
    Style::to(body);
    // The target id decides the name first, then the style's own id, and m_name last. The result
    // is kept in m_writtenName because duplicateFamilyPart and updateReferencedPart write the same
    // name into the part, so it must be settled before either runs.
    if (!m_targetStyleId.empty())
        m_writtenName = ToUtf8(File::BaseName(m_targetStyleId));
    else if (!id.empty())
        m_writtenName = ToUtf8(File::BaseName(id));
    else if (!m_name.empty())
        m_writtenName = m_name;
    if (!m_targetStyleId.empty() || !id.empty() || !m_name.empty())
        body["name"] = m_writtenName;
    if (!m_description.empty())
        body["description"] = m_description;
    if (!m_category.empty())
        body["category"] = m_category;
    if (!m_contentDomain.empty())
        body["contentDomain"] = m_contentDomain;

    // Stored or copied under another id: the copy gets a family of its own,
    // unless a part was just bound to it.
    if (m_updating && !m_targetStyleId.empty() && !id.empty() && m_targetStyleId != id && !m_referencesResolved) {
        const std::string newId = ToUtf8(StringUtils::CreateGuid());
        body["partFamilyId"] = newId;
        // Needs m_partFamilyId still to be the old family, since the part to copy is looked up
        // through it. For that reason the new id goes into the body alone and this object keeps
        // its own family.
        duplicateFamilyPart(m_partFamilyId, m_targetStyleId, newId);
        body["revision"] = int(m_revision);
        return;
    }
    if (!m_partFamilyId.empty())
        body["partFamilyId"] = m_partFamilyId;
    body["revision"] = int(m_revision);
    // The part takes over the new name during an update only; writing the style out at other times
    // leaves the library files alone.
    if (m_writtenName != m_name && m_updating)
        updateReferencedPart();
    // A binding made by resolveReferences holds for one pass through to(). A later store under
    // another id then duplicates the family again.
    m_referencesResolved = false;
}

void ParametricContentStyle::prepareToDom(const std::wstring& styleId) const
{
    // A style without an id is new, so no target is noted and to() cannot mistake it for a copy.
    if (!id.empty())
        m_targetStyleId = styleId;
}

void ParametricContentStyle::finishToDom() const
{
    // Ends the state of one write. Until this call referencedParts reports the item duplicated by
    // to(), so the references of a copy have to be collected before it.
    m_targetStyleId.clear();
    m_duplicatedItemUri.clear();
}

void ParametricContentStyle::prepareForUpdate() const
{
    m_updating = true;
}

void ParametricContentStyle::finishUpdate() const
{
    m_updating = false;
}

std::wstring ParametricContentStyle::previewSource() const
{
    return m_previewSource;
}

bool ParametricContentStyle::readyToUse(const StyleCache*, const PathResolver*, const StyleReportCallback&) const
{
    if (m_category.empty() || m_contentDomain.empty() || m_partFamilyId.empty())
        return false;
    // The three fields only say that a part is named; the helper decides whether that part is
    // valid.
    const auto h = helper();
    return h && h->isValidPart(m_category, m_partFamilyId);
}

// Three sources are tried in order and the first that applies is used alone: the item just
// duplicated by to(), then the override list, then the item found through the helper. An
// incomplete binding or a failed lookup reports nothing. What the callback returns is ignored.
void ParametricContentStyle::referencedParts(const StyleReportCallback& callback) const
{
    if (!m_duplicatedItemUri.empty()) {
        callback(Utf8ToW(m_duplicatedItemUri).c_str());
        return;
    }
    if (!m_referencesOverride.empty()) {
        for (const std::wstring& uri : m_referencesOverride)
            callback(uri.c_str());
        return;
    }
    if (m_category.empty() || m_contentDomain.empty() || m_partFamilyId.empty())
        return;
    const auto h = helper();
    std::string catalogName;
    std::wstring itemUri;
    if (h && h->partItemUri(m_category, m_partFamilyId, catalogName, itemUri))
        callback(itemUri.c_str());
}

// Unlike referencedParts, this skips the duplicated item and the override list and hands the
// visitor straight to the helper, which reports the references of the bound part. exportReferences
// collects its uris this way.
void ParametricContentStyle::referencedPartInfo(const StyleReportCallback& visitor) const
{
    if (m_category.empty() || m_partFamilyId.empty())
        return;
    if (const auto h = helper())
        h->partReferences(m_category, m_partFamilyId, visitor);
}

bool ParametricContentStyle::resolveReferences(const std::string& contentDomain, const std::string& category,
                                               const std::string& partFamilyId)
{
    // Has to come before helper(), which creates nothing while the domain is empty.
    if (m_contentDomain.empty())
        m_contentDomain = contentDomain;
    const auto h = helper();
    if (!h)
        return false;
    std::string localName, domain;
    std::wstring preview;
    if (!h->partDetails(category, partFamilyId, localName, domain, preview))
        return false;
    // Reached only after the lookup succeeded, so a failure leaves the old family, category and
    // preview in place. From here to() treats the style as freshly bound and keeps this family
    // even when it is stored under another id.
    m_referencesResolved = true;
    m_partFamilyId = partFamilyId;
    m_category = category;
    // Name and description are filled only when empty, so what the style already says is not
    // overwritten, whereas family, category and preview always follow the part.
    if (m_name.empty())
        m_name = localName;
    if (m_description.empty())
        m_description = localName;
    if (m_contentDomain.empty())
        m_contentDomain = domain;
    m_previewSource = preview;
    return true;
}

// Binds from a definition the caller already holds, so no helper or lookup is needed. The rules
// match the other overload: family and category are replaced, while name, description and domain
// are filled only when empty. Without dimension details the previous preview stays.
bool ParametricContentStyle::resolveReferences(const std::string& category, const std::string& partFamilyId,
                                               ContentManagement::PartDefinition& definition)
{
    if (!definition.isValid())
        return false;
    m_referencesResolved = true;
    m_partFamilyId = partFamilyId;
    m_category = category;
    if (m_name.empty())
        m_name = definition["PartFamilyLocalName"].asString();
    if (m_description.empty())
        m_description = definition["PartFamilyLocalName"].asString();
    if (m_contentDomain.empty())
        m_contentDomain = definition["PartContentDomain"].asString();
    if (const auto details = definition.partDimensionDetails())
        m_previewSource = details->partPreviewImage();
    return true;
}

// Failure shows as a null value and not as an error: an empty path, a missing file and an
// unreadable one look alike to callers, which test isNull.
Dom ParametricContentStyle::domFromFile(const std::wstring& path)
{
    Dom value;
    // A damaged file is left where it is: it belongs to the library.
    if (path.empty()
        || SideFile::ReadJson(path, SideFile::DataCap, value, nullptr, std::wstring(), true) != SideFile::Status::Ok)
        return Dom();
    return value;
}

// Reports the template folders an item refers to. False means there is no library or, with
// localOnly, that the item itself lies outside the local model catalogues; an item that cannot be
// read or has no references still gives true with no visits. onBeforeDelete relies on this
// difference.
bool ParametricContentStyle::getPraxitemTemplates(const ContentLibrary* library, const std::wstring& itemUri,
                                                  const StyleReportCallback& visitor, bool localOnly)
{
    using ContentManagement::PartCatalog;
    if (!library)
        return false;
    const std::wstring path = parametricStylePath(*library, itemUri);
    if (localOnly && !PartCatalog::isLocalModelCatalog(path))
        return false;
    const Dom item = domFromFile(path);
    if (item.isNull() || !item["References"].isArray())
        return true;
    for (const Dom& reference : item["References"].array()) {
        const std::string uri = reference["Uri"].asString();
        // A template reference is a folder, so its uri must end in a slash: "/Parts/Templates/A/"
        // passes, "/Parts/Templates/A/x.jpg" does not.
        if (uri.empty() || uri.back() != '/' || uri.find("/Parts/Templates") == std::string::npos)
            continue;
        const std::wstring wide = Utf8ToW(uri);
        if (localOnly && !PartCatalog::isLocalModelCatalog(parametricStylePath(*library, wide)))
            continue;
        visitor(wide.c_str());
    }
    return true;
}

// Derives the catalogue name from where the style is stored. For BridgeStructure, "Parametric
// Models/Bridge/A/B/x" gives "A_B", "Parametric Models/Bridge/A/x" gives "A" and "Parametric
// Models/Bridge/x" gives "x"; levels below the second folder do not count. Outside the domain's
// folder the last piece of the id is used, and when no piece is left the domain itself, so a
// non-empty domain never yields an empty name.
std::wstring ParametricContentStyle::getTargetStyleCatalogName(const std::wstring& styleId,
                                                               const std::wstring& contentDomain)
{
    const auto known = DomainFolderNames.find(contentDomain);
    // A domain outside the table loses the word Structure: "RoadStructure" would look for the
    // folder "Road".
    const std::wstring folder =
        known != DomainFolderNames.end() ? known->second : StringUtils::Replace(contentDomain, L"Structure", L"");
    const std::wstring prefix = L"Parametric Models/" + folder + L"/";
    const size_t at = styleId.find(prefix);
    if (at != std::wstring::npos) {
        const std::vector<std::wstring> pieces =
            parametricStyleNonEmptyPieces(styleId.substr(at + prefix.size() - 1));
        std::wstring name;
        if (!pieces.empty()) {
            name = pieces[0];
            // The last piece is the style itself, so a second folder exists only from three pieces
            // on.
            if (pieces.size() >= 3)
                name += L"_" + pieces[1];
        }
        if (!name.empty())
            return name;
    } else {
        const std::vector<std::wstring> pieces = parametricStyleNonEmptyPieces(styleId);
        if (!pieces.empty())
            return pieces.back();
    }
    return contentDomain;
}

// Copies the bound part as a new family: item file first, then its catalogue entry, then a load of
// that catalogue. The source is found through referencedParts and not through the first argument.
// The value returned is that of writing the item file.
bool ParametricContentStyle::duplicateFamilyPart(const std::string&, const std::wstring& targetStyleId,
                                                 const std::string& newId) const
{
    const auto h = helper();
    if (!h)
        return false;
    const auto library = h->modelContentLibrary();
    if (!library)
        return false;
    std::set<std::wstring> uris;
    referencedParts([&uris](const wchar_t* uri) {
        if (uri)
            uris.insert(uri);
        return true;
    });
    if (uris.empty())
        return false;
    // The set is sorted, so when several uris are reported the alphabetically first one is copied.
    const std::wstring uri = *uris.begin();
    const size_t slash = uri.rfind(L'/');
    if (slash == std::wstring::npos)
        return false;
    // The copy lies beside its source and is named by the new family id: "/Parts/D/old.PraxItem"
    // becomes "/Parts/D/", the id and ".PraxItem".
    const std::string newItemUri = ToUtf8(uri.substr(0, slash + 1)) + newId + ".PraxItem";
    const std::wstring newItemPath = library->getLocalPath(Utf8ToW(newItemUri));
    const Dom source = domFromFile(parametricStylePath(*library, uri));
    if (source.isNull() || newItemPath.empty())
        return false;
    PraxItem record;
    if (!record.fromDom(source))
        return false;

    record.setUri(newItemUri);
    record.setLocalName(m_writtenName);
    const auto data = record.embeddedData();
    // The embedded data repeats the names and id of the record, so both places have to be changed
    // together.
    data->setPartFamilyGlobalName(record.globalName());
    data->setPartFamilyLocalName(record.localName());
    data->setPartFamilyId(newId);
    // A copy of the records is needed because the originals are cleared before the loop puts them
    // back under new ids.
    const EmbeddedData::Records sizes = data->partRecords();
    data->clearPartRecords();
    for (const auto& size : sizes) {
        // Sizes must not share ids with the source family. Two sizes get two new ids, and the
        // ports of a size take the id of that size.
        const std::string sizeId = ToUtf8(StringUtils::CreateGuid());
        size.second->setPartSizeId(sizeId);
        for (const auto& port : size.second->ports())
            port->setPortId(sizeId);
        data->setPartRecord(size.second);
    }
    const std::wstring folder = File::PathName(newItemPath);
    if (!File::IsDir(folder) && !SideFile::MakeFolder(folder, library->sideFileRoot()))
        return false;
    Dom written;
    record.toDom(written);
    const bool result = parametricStyleWriteJson(newItemPath, written);

    // The catalogue follows the target style's location, not that of the source part, so a copy
    // stored in another folder can be listed in another catalogue.
    const std::wstring catalogName = getTargetStyleCatalogName(targetStyleId, Utf8ToW(record.contentDomain()));
    const std::wstring catalogPath =
        library->getLocalPath(L"/Parts/" + Utf8ToW(record.contentDomain()) + L"/" + catalogName + L".PraxCat");
    const std::string upper = ToUtf8(StringUtils::ToUpperCase(catalogName));
    const std::string description = ToUtf8(catalogName);
    const std::string domain = record.contentDomain();
    // The lambda holds upper, description and domain by reference, so they must outlive the
    // catalogue helper.
    ParametricCatalogHelper catalog([&](PraxCatalog& c) {
        c.setGlobalName(upper);
        c.setLocalDescription(description);
        c.setContentDomain(domain);
    });
    if (catalog.initialize(catalogPath)) {
        catalog.setItem(newId, record.localName(), newItemUri);
        catalog.save();
    }
    // From now on referencedParts reports the new item, until finishToDom clears the uri.
    m_duplicatedItemUri = newItemUri;
    h->loadNewCatalog(Utf8ToW(data->partFamilyClassName()), catalogName);
    return result;
}

// Carries a changed style name into the part. The item file is written first, then the catalogue,
// and the refresh comes last so that the manager is asked to reread finished files. m_writtenName
// must already be set by to().
void ParametricContentStyle::updateReferencedPart() const
{
    const auto h = helper();
    if (m_category.empty() || m_contentDomain.empty() || m_partFamilyId.empty() || !h)
        return;
    std::string catalogName;
    std::wstring itemUri;
    if (!h->partItemUri(m_category, m_partFamilyId, catalogName, itemUri))
        return;
    const auto library = h->modelContentLibrary();
    if (!library)
        return;
    const std::wstring path = parametricStylePath(*library, itemUri);
    const Dom source = domFromFile(path);
    PraxItem record;
    if (source.isNull() || !record.fromDom(source))
        return;
    record.setLocalName(m_writtenName);
    record.embeddedData()->setPartFamilyLocalName(m_writtenName);
    Dom written;
    record.toDom(written);
    // If the item cannot be written, the catalogue is left alone too, so the two do not end up
    // with different names.
    if (!parametricStyleWriteJson(path, written))
        return;
    updateReferencedCatalog(library->getLocalPath(L"/Parts/" + Utf8ToW(record.contentDomain()) + L"/"
                                                  + Utf8ToW(catalogName) + L".PraxCat"));
    h->refreshCatalog(m_category, m_partFamilyId);
}

void ParametricContentStyle::updateReferencedCatalog(const std::wstring& path) const
{
    ParametricCatalogHelper catalog{ParametricCatalogHelper::Initializer()};
    // The file test comes first so that a rename never starts a catalogue where none exists.
    if (!File::IsFile(path) || !catalog.initialize(path))
        return;
    catalog.setItem(m_partFamilyId, m_writtenName);
    catalog.save();
}

bool ParametricContentStyle::mergeCatalogs(const std::wstring& source, const std::wstring& target,
                                           const CatalogVisitor& visitor)
{
    ParametricCatalogHelper catalog{ParametricCatalogHelper::Initializer()};
    if (!catalog.initialize(target))
        return false;
    catalog.merge(source);
    // Runs after the merge, so the visitor sees the parts of the merged catalogue and not just
    // those of the source.
    if (visitor)
        catalog.getPartURIs([&visitor](const std::string& itemId, const std::string& uri) {
            return visitor(itemId.c_str(), uri.c_str());
        });
    return catalog.save();
}

bool ParametricContentStyle::updateCatalogReference(const std::wstring& path, const CatalogVisitor& visitor)
{
    // A missing catalogue gets no content domain, so the helper refuses to start one.
    std::string upper;
    ParametricCatalogHelper catalog([&upper](PraxCatalog& c) { c.setGlobalName(upper); });
    if (!catalog.initialize(path))
        return false;
    if (visitor)
        catalog.getPartURIs([&visitor](const std::string& itemId, const std::string& uri) {
            return visitor(itemId.c_str(), uri.c_str());
        });
    return catalog.save();
}

// Replaces the values of the map in place: each comes in as an item uri and leaves as the path of
// a picture in one of the item's template folders, or empty when none is found. Without a helper
// it returns false and the uris stay as they were.
bool ParametricContentStyle::loadImageParts(std::map<std::string, std::string>& images) const
{
    const auto h = helper();
    if (!h)
        return false;
    const auto library = h->modelContentLibrary();
    for (auto& entry : images) {
        // A missing library yields a null item, so the loop moves on before the library is
        // dereferenced further down.
        const Dom item = library ? domFromFile(parametricStylePath(*library, Utf8ToW(entry.second))) : Dom();
        // The uri has been used by now; clearing it here makes every skip below leave an empty
        // path and not a uri that looks like one.
        entry.second.clear();
        if (item.isNull() || !item["References"].isArray())
            continue;
        for (const Dom& reference : item["References"].array()) {
            const std::string uri = reference["Uri"].asString();
            if (uri.empty() || uri.back() != '/' || uri.find("/Parts/Templates") == std::string::npos)
                continue;
            std::wstring folder = parametricStylePath(*library, Utf8ToW(uri));
            if (!folder.empty() && folder.back() != L'/')
                folder += L'/';
            if (folder.empty())
                continue;
            // 200.jpg is preferred, dim.jpg is the fallback, and the first template folder holding
            // either ends the search.
            if (File::IsFile(folder + L"200.jpg"))
                entry.second = ToUtf8(folder + L"200.jpg");
            else if (File::IsFile(folder + L"dim.jpg"))
                entry.second = ToUtf8(folder + L"dim.jpg");
            if (!entry.second.empty())
                break;
        }
    }
    return true;
}

bool ParametricContentStyle::exportReferences(std::shared_ptr<IStyleExportHandler>& handler) const
{
    const auto h = helper();
    if (!h)
        return false;
    if (!handler)
        handler = std::make_shared<StyleExportHandler>(h);
    // The handler may have come from the caller; one of another kind gives null here and the style
    // is not exported.
    auto* exporter = dynamic_cast<StyleExportHandler*>(handler.get());
    if (!exporter)
        return false;
    // The first style to use the handler sets its domain; later ones leave it unchanged.
    if (exporter->contentDomain().empty())
        exporter->setContentDomain(m_contentDomain);
    std::vector<std::wstring> uris;
    referencedPartInfo([&uris](const wchar_t* uri) {
        if (uri)
            uris.emplace_back(uri);
        return true;
    });
    // An item without references carries no geometry of its own to pack.
    if (uris.size() < 2)
        return false;
    exporter->add(uris, m_name);
    return true;
}

// The handler stands for one package that several styles may share. The first call unpacks it and
// brings its parts into the library; later calls only pick up their own preview. Without a handler
// there is nothing to import, which counts as success.
bool ParametricContentStyle::importReferences(std::shared_ptr<IStyleImportHandler>& handler) const
{
    if (!handler)
        return true;
    if (handler->done()) {
        if (const auto images = handler->privateHandler())
            m_previewSource = Utf8ToW(images->mapName(m_partFamilyId));
        return true;
    }
    // Set before the checks, so a package that fails is not unpacked again for the next style.
    handler->setDone();
    const auto h = helper();
    if (!h || !File::IsFile(handler->importFileName()))
        return false;
    const auto library = h->modelContentLibrary();
    if (!library)
        return false;
    // The new guid gives each import a folder of its own, so two running at once do not mix their
    // files.
    const std::wstring work = File::TempPath() + L"/Ulvar/ParametricImport" + StringUtils::CreateGuid() + L"/";
    const std::wstring content = work + L"/Content/";
    File::DeleteFolder(content, true);
    if (!File::CheckCreateDirectory(content))
        return false;
    // A package holds parts only; an entry elsewhere, absolute or with ".."
    // refuses the whole package before anything reaches the library.
    std::vector<std::wstring> refused;
    const bool unpacked = StyleArchive::UnzipContentToFolder(
        handler->importFileName(), content, [](const std::string& name) { return name.rfind("Parts/", 0) == 0; },
        refused);
    if (!unpacked || !refused.empty()) {
        KVON_LOG(4, "The style package " << ToUtf8(handler->importFileName())
                                         << (unpacked ? " holds entries outside its parts and was not imported"
                                                      : " is no readable zip archive and was not imported"));
        File::DeleteFolder(work, true);
        return false;
    }

    const std::wstring partsRoot = library->getLocalPath(L"/Parts/");
    const std::wstring catalogName = getTargetStyleCatalogName(handler->catalogId(), Utf8ToW(m_contentDomain));
    const std::wstring target = partsRoot + Utf8ToW(m_contentDomain) + L"/" + catalogName + L".PraxCat";
    auto images = std::make_shared<StyleImageHandler>();
    // Handed over while still empty; the steps below fill the same object through the shared
    // pointer, and later styles find their previews in it.
    handler->setPrivateHandler(images);

    const std::wstring moved = work + L"ExpCatalog.PraxCat";
    // Moved out of the content first, so that the folder copy does not put the package's catalogue
    // into the library as a separate file; its entries are merged into the target instead.
    const bool a = File::Rename(content + L"/Parts/" + Utf8ToW(m_contentDomain) + L"/ExpCatalog.PraxCat", moved);
    // The content folder holds "Parts" itself, so the copy goes to the parent of the library's
    // parts folder.
    const bool b = SideFile::CopyFolder(content, File::ParentFolder(partsRoot), true, library->sideFileRoot());
    auto& map = images->images();
    const bool c = mergeCatalogs(moved, target, [&map](const char* itemId, const char* uri) {
        map[itemId] = uri;
        return true;
    });
    // Needs both earlier steps: the merge filled the map with item uris, and the copy put the
    // items and template folders where those uris can be resolved.
    const bool d = loadImageParts(map);
    // The moved catalogue lies in this folder, so it can go only after the merge.
    const bool e = File::DeleteFolder(work, true);
    m_previewSource = Utf8ToW(images->mapName(m_partFamilyId));
    const bool f = h->loadNewCatalog(Utf8ToW(m_category), catalogName);
    // The results are kept apart and joined here, so that one failing step does not keep the later
    // ones, such as removing the work folder, from running.
    return a && b && c && d && e && f;
}

// Deletes nothing itself: it notes the item, its catalogue and a template folder in the cleanup
// handler, which is created on first need.
void ParametricContentStyle::onBeforeDelete(std::shared_ptr<IStyleCleanupHandler>& handler) const
{
    const auto h = helper();
    if (m_category.empty() || m_contentDomain.empty() || m_partFamilyId.empty() || !h)
        return;
    if (!handler)
        handler = std::make_shared<StyleCleanupHandler>(h);
    auto* cleanup = dynamic_cast<StyleCleanupHandler*>(handler.get());
    std::string catalogName;
    std::wstring itemUri;
    if (!cleanup || !h->partItemUri(m_category, m_partFamilyId, catalogName, itemUri))
        return;
    std::set<std::wstring> templates;
    // With localOnly set, false means the part does not belong to a local model catalogue, and
    // nothing is noted for cleanup. A local item without templates passes and is noted with an
    // empty template uri.
    const bool local = getPraxitemTemplates(h->modelContentLibrary().get(), itemUri,
                                            [&templates](const wchar_t* uri) {
                                                templates.insert(uri);
                                                return true;
                                            },
                                            true);
    if (!local)
        return;
    const std::wstring catalogUri = Utf8ToW("/Parts/" + m_contentDomain + "/" + catalogName + ".PraxCat");
    cleanup->addReference(itemUri, catalogUri, templates.empty() ? std::wstring() : *templates.begin(), m_category);
}

} // namespace kvon::ParametricContent
