#pragma once

// The part catalogues of one content domain in a chain of content
// libraries: the ".PraxCat" files in "/Parts/<domain>/" of each library.
// Catalogues load from the farthest library of the chain to the nearest,
// so a model's own catalogues come last; a catalogue name found in two
// libraries is read from the nearest one.

#include <Oriv_ContentManager/PartCatalog.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ContentManagement {

class ContentLibrary;

class PartsManager {
public:
    // A domain with a separator or a "." segment names no folder: the
    // manager then has no catalogues.
    PartsManager(std::shared_ptr<ContentLibrary> library, const std::wstring& contentDomain);

    std::shared_ptr<ContentLibrary> library() const { return m_library; }
    const std::wstring& contentDomain() const { return m_domain; }
    // Catalogue names (UTF-8) in loading order.
    std::vector<std::string> getCatalogNames() const;
    // Read afresh from the library; not valid when missing.
    PartCatalog getPartCatalogByName(const std::wstring& name) const;
    // The part of a class and id in the catalogues, the last loaded one
    // winning; not valid when missing.
    PartDefinition getPartDefinition(const std::wstring& className, const std::wstring& partId) const;
    PartDefinition getPartDefinitionById(const std::string& partId) const;
    // The family's own item "<domain>/<id>/<id>.PraxItem" from the nearest
    // library that has it, read alone, without the catalogues; not valid
    // when there is none or it holds another family.
    PartDefinition getPartItem(const std::string& familyId) const;
    // A name of one folder or file: no separator, drive or "." segment.
    static bool IsPlainName(const std::wstring& name);

private:
    PartDefinition findPart(const std::string& className, const std::string& partId) const;

    std::shared_ptr<ContentLibrary> m_library;
    std::wstring m_domain;
    std::string m_folderUri;
    // The catalogues as last read, so part lookups need not read them again.
    mutable std::map<std::string, PartCatalog> m_read;
};

} // namespace ContentManagement
