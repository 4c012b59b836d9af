/*
 * Works on one catalogue held in memory and tied to a path. A call to initialize comes first: it
 * sets the path and loads or starts the catalogue, which merge, setItem and removeItem then
 * change. Files are written by save and by a merge that finds no file at the path yet. Items are
 * keyed by id and carry a local name and a URI.
 */
#include "ParametricCatalogHelper.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Files/StringUtils.h>

namespace kvon::ParametricContent {

namespace {

bool catalogHelperRead(const std::wstring& path, PraxCatalog& catalog)
{
    Dom value;
    if (SideFile::ReadJson(path, SideFile::DataCap, value, nullptr, std::wstring(), true) != SideFile::Status::Ok)
        return false;
    return catalog.fromDom(value);
}

} // namespace

ParametricCatalogHelper::ParametricCatalogHelper(Initializer initializer)
    : m_catalog(std::make_unique<PraxCatalog>()), m_initializer(std::move(initializer))
{
}

ParametricCatalogHelper::~ParametricCatalogHelper() = default;

// A file that exists must load, and the initialiser is not run for it. For a missing file, no
// initialiser means an empty catalogue and success; with one, success depends on the content
// domain it leaves, which must not be empty.
bool ParametricCatalogHelper::initialize(const std::wstring& path)
{
    m_path = path;
    if (File::Exists(path))
        return catalogHelperRead(path, *m_catalog);
    if (!m_initializer)
        return true;
    m_initializer(*m_catalog);
    return !m_catalog->contentDomain().empty();
}

bool ParametricCatalogHelper::merge(const std::wstring& otherPath, const Exclusion& exclude)
{
    if (!File::Exists(otherPath))
        return false;
    PraxCatalog other;
    if (!catalogHelperRead(otherPath, other))
        return false;
    auto& items = m_catalog->Items();
    // A known id takes the other catalogue's name but keeps its own URI; the exclusion is asked
    // just about new ids.
    for (const auto& entry : other.Items()) {
        const auto it = items.find(entry.first);
        if (it != items.end())
            it->second.first = entry.second.first;
        else if (!exclude || !exclude(entry.first))
            items[entry.first] = entry.second;
    }
    return true;
}

bool ParametricCatalogHelper::merge(const std::wstring& otherPath)
{
    if (!File::Exists(otherPath))
        return false;
    // With no file of its own yet, the other catalogue is copied whole and then loaded, instead of
    // merged item by item.
    if (!File::Exists(m_path)) {
        const std::wstring folder = File::PathName(m_path);
        return SideFile::Copy(otherPath, m_path, false) && initialize(m_path);
    }
    return merge(otherPath, Exclusion());
}

void ParametricCatalogHelper::setItem(const std::string& id, const std::string& localName, const std::string& uri)
{
    auto& items = m_catalog->Items();
    const auto it = items.find(id);
    if (it != items.end())
        it->second.first = localName;
    else
        items[id] = {localName, uri};
}

void ParametricCatalogHelper::setItem(const std::string& id, const std::string& localName)
{
    auto& items = m_catalog->Items();
    const auto it = items.find(id);
    if (it != items.end())
        it->second.first = localName;
}

void ParametricCatalogHelper::removeItem(const std::string& id)
{
    m_catalog->Items().erase(id);
}

void ParametricCatalogHelper::getPartURIs(const Visitor& visitor) const
{
    for (const auto& entry : m_catalog->Items())
        visitor(entry.first, entry.second.second);
}

bool ParametricCatalogHelper::save()
{
    if (m_catalog->Items().empty()) {
        File::Remove(m_path);
        return true;
    }
    const std::wstring folder = File::PathName(m_path);
    if (!folder.empty() && !SideFile::MakeFolder(folder))
        return false;
    const std::wstring baseName = File::BaseName(m_path);
    m_catalog->setLocalName(ToUtf8(baseName));
    // The URI is the path from "/Parts/" on: the folder "C:/lib/Parts/Pipe/" and the base name
    // "Elbow" give "/Parts/Pipe/Elbow.PraxCat". Outside such a folder the URI stays as it was.
    const size_t parts = folder.find(L"/Parts/");
    if (parts != std::wstring::npos)
        m_catalog->setUri(ToUtf8(folder.substr(parts) + baseName + L".PraxCat"));
    Dom value;
    m_catalog->toDom(value);
    return SideFile::WriteJson(m_path, value, "\t", "\r\n");
}

} // namespace kvon::ParametricContent
