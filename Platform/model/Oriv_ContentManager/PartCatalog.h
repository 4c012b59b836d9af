#pragma once

// One part catalogue of a content domain: a ".PraxCat" file that lists
// family items by uri, each loaded when the catalogue is read.

#include <Oriv_ContentManager/PartDefinition.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ContentManagement {

class PartCatalog {
public:
    PartCatalog() = default;
    PartCatalog(const PartCatalog&) = default;
    PartCatalog& operator=(const PartCatalog&) = default;
    virtual ~PartCatalog() = default;

    // Reads the catalogue file and its items from the library. `folderUri`
    // ("/Parts/<domain>/") bounds every item uri: one outside it, or one
    // that does not load, is left out.
    static PartCatalog Read(const std::shared_ptr<const ContentLibrary>& library, const std::string& uri,
                            const std::string& folderUri);

    bool isValid() const { return m_valid; }
    // "LocalName" and the other text members of the catalogue file.
    const PartProperties& getProperties() const { return m_properties; }
    // (part name, part id) of every part, or of those of one class
    // ("PartFamilyClassName"), in the catalogue's order.
    std::vector<std::pair<std::string, std::string>> getPartNamesAndIds() const;
    std::vector<std::pair<std::string, std::string>> getPartNamesAndIds(const std::string& className) const;
    // The item uri of a part id; empty when the catalogue has no such part.
    std::string getPartUri(const std::string& partId) const;
    // The part of an id, of one class or (empty class) of any; not valid when missing.
    PartDefinition getPart(const std::string& partId, const std::string& className = std::string()) const;
    // Whether a path lies in a model's own content (below its "*.files"
    // folder) rather than in a shared library.
    static bool isLocalModelCatalog(const std::wstring& path);

private:
    struct Entry {
        std::string name;
        std::string id;
        std::string className;
        PartDefinition definition;
    };
    bool m_valid = false;
    PartProperties m_properties;
    std::vector<Entry> m_entries;
};

} // namespace ContentManagement
