#include "PartsManager.h"

#include "ContentLibrary.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <algorithm>
#include <set>

namespace ContentManagement {

bool PartsManager::IsPlainName(const std::wstring& name)
{
    return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"/\\:") == std::wstring::npos;
}

PartsManager::PartsManager(std::shared_ptr<ContentLibrary> library, const std::wstring& contentDomain)
    : m_library(std::move(library)), m_domain(contentDomain)
{
    if (IsPlainName(m_domain))
        m_folderUri = "/Parts/" + kvon::ToUtf8(m_domain) + "/";
}

std::vector<std::string> PartsManager::getCatalogNames() const
{
    std::vector<std::string> names;
    if (!m_library || m_folderUri.empty())
        return names;
    std::vector<std::shared_ptr<const ContentLibrary>> chain;
    for (std::shared_ptr<const ContentLibrary> at = m_library; at; at = at->forwarder())
        chain.push_back(at);
    std::set<std::string> seen;
    for (auto library = chain.rbegin(); library != chain.rend(); ++library) {
        std::vector<std::string> here;
        (*library)->processUris(
            [&here](const std::wstring& uri) {
                here.push_back(kvon::ToUtf8(kvon::File::BaseName(uri)));
                return true;
            },
            kvon::Utf8ToW(m_folderUri), L"*.PraxCat", 2);
        std::sort(here.begin(), here.end());
        for (const std::string& name : here)
            if (!name.empty() && seen.insert(name).second)
                names.push_back(name);
    }
    return names;
}

PartCatalog PartsManager::getPartCatalogByName(const std::wstring& name) const
{
    if (!m_library || m_folderUri.empty() || !IsPlainName(name))
        return PartCatalog();
    const std::string key = kvon::ToUtf8(name);
    PartCatalog catalog = PartCatalog::Read(m_library, m_folderUri + key + ".PraxCat", m_folderUri);
    if (catalog.isValid())
        m_read[key] = catalog;
    else
        m_read.erase(key);
    return catalog;
}

PartDefinition PartsManager::findPart(const std::string& className, const std::string& partId) const
{
    PartDefinition found;
    for (const std::string& name : getCatalogNames()) {
        auto read = m_read.find(name);
        if (read == m_read.end()) {
            getPartCatalogByName(kvon::Utf8ToW(name));
            read = m_read.find(name);
            if (read == m_read.end())
                continue;
        }
        PartDefinition part = read->second.getPart(partId, className);
        if (part.isValid())
            found = part;
    }
    return found;
}

PartDefinition PartsManager::getPartDefinition(const std::wstring& className, const std::wstring& partId) const
{
    if (className.empty())
        return PartDefinition();
    return findPart(kvon::ToUtf8(className), kvon::ToUtf8(partId));
}

PartDefinition PartsManager::getPartDefinitionById(const std::string& partId) const
{
    return findPart(std::string(), partId);
}

PartDefinition PartsManager::getPartItem(const std::string& familyId) const
{
    if (!m_library || m_folderUri.empty() || !IsPlainName(kvon::Utf8ToW(familyId)))
        return PartDefinition();
    const std::string uri = m_folderUri + familyId + "/" + familyId + ".PraxItem";
    const std::shared_ptr<kvon::Dom> item = m_library->load(kvon::Utf8ToW(uri));
    if (!item)
        return PartDefinition();
    PartDefinition definition(m_library, uri, *item);
    const std::string id = definition.isValid() ? definition["PartFamilyId"].asString() : std::string();
    return definition.isValid() && (id.empty() || id == familyId) ? definition : PartDefinition();
}

} // namespace ContentManagement
