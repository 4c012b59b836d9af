#pragma once

// Records the part items of the parametric styles being deleted and, after
// the deletion, removes the items, catalogue entries and template folders
// that no remaining parametric style uses.

#include <Styles/StyleHandlers.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace kvon::ParametricContent {

class ParametricContentBaseHelper;

class StyleCleanupHandler : public IStyleCleanupHandler {
public:
    struct PraxItemReference {
        std::string category;
        std::wstring catalogUri;
        std::wstring templateFolderUri; // empty when the item has none
        std::string itemId;             // the item file's base name
    };

    explicit StyleCleanupHandler(std::shared_ptr<ParametricContentBaseHelper> helper);
    ~StyleCleanupHandler() override;

    // The first record of an item uri is kept.
    void addReference(const std::wstring& itemUri, const std::wstring& catalogUri,
                      const std::wstring& templateFolderUri, const std::string& category);
    void cleanup() override;
    static bool removeCatalogItem(const std::wstring& catalogPath, const std::string& itemId);

private:
    std::map<std::wstring, std::shared_ptr<PraxItemReference>> m_references;
    std::set<std::string> m_categories;
    std::shared_ptr<ParametricContentBaseHelper> m_helper;
};

} // namespace kvon::ParametricContent
