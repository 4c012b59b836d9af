#include "WaterContentManager.h"

#include "ContentLibrary.h"
#include "PartCatalog.h"
#include "PartsManager.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <QFileInfo>

#include <iterator>
#include <vector>

namespace ContentManagement {

namespace {

bool wcmIsLocal(const ContentLibrary& library, const std::string& uri)
{
    const std::wstring path = library.getLocalPath(kvon::Utf8ToW(uri));
    return !path.empty() && QFileInfo(QString::fromStdWString(path)).isFile();
}

// One file of the chain written into `library` at the same uri.
bool wcmCopyFile(const ContentLibrary& from, const ContentLibrary& library, const std::string& uri)
{
    if (wcmIsLocal(library, uri))
        return true;
    const std::unique_ptr<std::istream> in = from.getInputStream(kvon::Utf8ToW(uri), true);
    const std::unique_ptr<ContentOutputStream> out = library.getOutputStream(kvon::Utf8ToW(uri));
    if (!in || !out)
        return false;
    *out << in->rdbuf();
    return out->commit();
}

bool wcmWriteJson(const ContentLibrary& library, const std::string& uri, const kvon::Dom& json)
{
    const std::unique_ptr<ContentOutputStream> out = library.getOutputStream(kvon::Utf8ToW(uri));
    return out && json.ToJson(*out, "\t", "\n") && out->commit();
}

} // namespace

bool WaterContentManager::copyContentFromCustomizedForwarder(const std::shared_ptr<ContentLibrary>& library,
                                                             const std::wstring& contentDomain,
                                                             const std::string& partId)
{
    if (!library || !library->forwarder() || partId.empty() || !PartsManager::IsPlainName(contentDomain))
        return false;
    const std::shared_ptr<ContentLibrary> from = library->forwarder();
    const std::string folder = "/Parts/" + kvon::ToUtf8(contentDomain) + "/";
    // The catalogue of the shared libraries that lists the family.
    const PartsManager shared(from, contentDomain);
    std::string catalogUri, itemUri;
    for (const std::string& name : shared.getCatalogNames()) {
        const PartCatalog catalog = shared.getPartCatalogByName(kvon::Utf8ToW(name));
        if (!catalog.getPartUri(partId).empty()) {
            catalogUri = folder + name + ".PraxCat";
            itemUri = catalog.getPartUri(partId);
        }
    }
    if (itemUri.empty()) {
        // Not in the shared content: the model's own family, or none.
        return PartsManager(library, contentDomain).getPartDefinitionById(partId).isValid();
    }
    const std::shared_ptr<kvon::Dom> item = from->load(kvon::Utf8ToW(itemUri));
    if (!item)
        return false;
    std::vector<std::string> files = {itemUri};
    for (const kvon::Dom& reference : (*item)["References"].array()) {
        const std::string uri = reference["Uri"].asString();
        if (uri.compare(0, folder.size(), folder) == 0)
            files.push_back(uri);
    }
    // Files named beside the item.
    const std::string here = itemUri.substr(0, itemUri.rfind('/') + 1);
    for (const std::string& name :
         {(*item)["GalleryImage"].asString(), (*item)["EmbeddedData"]["GeometryParamTemplate"].asString()})
        if (PartsManager::IsPlainName(kvon::Utf8ToW(name)) && !from->getFilePath(kvon::Utf8ToW(here + name)).empty())
            files.push_back(here + name);
    for (const std::string& uri : files)
        if (!wcmCopyFile(*from, *library, uri)) {
            KVON_LOG(kvon::Log::Warning, L"Could not copy " << kvon::Utf8ToW(uri) << L" into the model's library");
            return false;
        }
    // The model's catalogue of that name lists the family too.
    std::shared_ptr<kvon::Dom> catalog = library->load(kvon::Utf8ToW(catalogUri));
    if (!catalog || !catalog->isObject())
        return false;
    for (const kvon::Dom& entry : (*catalog)["Items"].array())
        if (entry["Uri"].asString() == itemUri)
            return wcmIsLocal(*library, catalogUri) || wcmWriteJson(*library, catalogUri, *catalog);
    kvon::Dom entry = kvon::Dom::Object();
    entry["LocalName"] = kvon::Dom((*item)["LocalName"].asString());
    entry["Uri"] = kvon::Dom(itemUri);
    (*catalog)["Items"].append(std::move(entry));
    return wcmWriteJson(*library, catalogUri, *catalog);
}

WaterContentManager& WaterContentManager::Instance()
{
    static WaterContentManager instance;
    return instance;
}

std::shared_ptr<ContentLibrary> WaterContentManager::getLibrary(const std::wstring& folder, bool create) const
{
    return ContentManager::Instance().getLibrary(folder, create);
}

} // namespace ContentManagement
