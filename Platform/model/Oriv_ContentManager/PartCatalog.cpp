/*
 * Turns a catalogue file into entries in memory. Read loads the file through a library, builds a
 * PartDefinition for each listed item that lies in the allowed folder, and stores the usable ones.
 * The const lookups then scan those entries in the order of the file.
 */
#include "PartCatalog.h"

#include "ContentLibrary.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Files/StringUtils.h>

namespace ContentManagement {

bool PartCatalog::isLocalModelCatalog(const std::wstring& path)
{
    const std::wstring root = kvon::SideFile::RootOf(path);
    // The size check is strict, so a root that is only ".files" does not count, while "12.files"
    // does.
    const std::wstring suffix = L".files";
    return root.size() > suffix.size() && root.compare(root.size() - suffix.size(), suffix.size(), suffix) == 0;
}

PartCatalog PartCatalog::Read(const std::shared_ptr<const ContentLibrary>& library, const std::string& uri,
                              const std::string& folderUri)
{
    PartCatalog catalog;
    if (!library)
        return catalog;
    const std::shared_ptr<kvon::Dom> file = library->load(kvon::Utf8ToW(uri));
    if (!file || !file->isObject())
        return catalog;
    // Set before the items are read: a catalogue whose items are all left out is still valid.
    catalog.m_valid = true;
    for (const auto& member : file->objects())
        if (member.second.isString())
            catalog.m_properties.emplace_back(member.first, member.second.asString());
    for (const kvon::Dom& element : (*file)["Items"].array()) {
        // With folderUri "/Parts/A/", the uri "/Parts/A/x" passes, while "/Parts/AB/x" and the
        // bare folder uri are skipped.
        const std::string itemUri = element["Uri"].asString();
        // Items live below the domain's folder; getLocalPath refuses "..".
        if (itemUri.compare(0, folderUri.size(), folderUri) != 0 || itemUri.size() <= folderUri.size())
            continue;
        const std::shared_ptr<kvon::Dom> item = library->load(kvon::Utf8ToW(itemUri));
        if (!item)
            continue;
        PartDefinition definition(library, itemUri, *item);
        if (!definition.isValid())
            continue;
        // An item without an id is known by its file's base name.
        std::string id = definition["PartFamilyId"].asString();
        if (id.empty())
            id = kvon::ToUtf8(kvon::File::BaseName(kvon::Utf8ToW(itemUri)));
        std::string name = element["LocalName"].asString();
        if (name.empty())
            name = definition["PartFamilyLocalName"].asString();
        catalog.m_entries.push_back({name, id, definition["PartFamilyClassName"].asString(), definition});
    }
    return catalog;
}

std::vector<std::pair<std::string, std::string>> PartCatalog::getPartNamesAndIds() const
{
    std::vector<std::pair<std::string, std::string>> parts;
    for (const Entry& entry : m_entries)
        parts.emplace_back(entry.name, entry.id);
    return parts;
}

std::vector<std::pair<std::string, std::string>> PartCatalog::getPartNamesAndIds(const std::string& className) const
{
    std::vector<std::pair<std::string, std::string>> parts;
    for (const Entry& entry : m_entries)
        if (entry.className == className)
            parts.emplace_back(entry.name, entry.id);
    return parts;
}

std::string PartCatalog::getPartUri(const std::string& partId) const
{
    // Read keeps entries that share an id; the first one wins here.
    for (const Entry& entry : m_entries)
        if (entry.id == partId)
            return entry.definition.uri();
    return std::string();
}

PartDefinition PartCatalog::getPart(const std::string& partId, const std::string& className) const
{
    // A class can pass over the first entry of an id: with one id under classes X and Y, asking
    // for Y returns the second entry, though getPartUri names the first.
    for (const Entry& entry : m_entries)
        if (entry.id == partId && (className.empty() || entry.className == className))
            return entry.definition;
    return PartDefinition();
}

} // namespace ContentManagement
