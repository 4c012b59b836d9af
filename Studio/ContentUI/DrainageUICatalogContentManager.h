#pragma once

// Publishes the model's drainage structures (manholes or inlets) into the
// view's content browser and opens the browser for a choice. The studio
// view makes one for each document with a model.
//
// Main thread only.

#include <Studio/CanvasUI/ContentBrowserRecords.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class StudioView;

namespace kvon {

class Database;
class DrainageContentManager;

class DrainageUICatalogContentManager {
public:
    // 0 access structures (manholes), 1 inlets, -1 not chosen; any other
    // value lists every family.
    using CatalogType = int32_t;

    DrainageUICatalogContentManager(const std::wstring& modelDataFolder, const std::wstring& resourceDataPath);
    virtual ~DrainageUICatalogContentManager();
    DrainageUICatalogContentManager(const DrainageUICatalogContentManager&) = default;
    DrainageUICatalogContentManager& operator=(const DrainageUICatalogContentManager&) = default;

    // The family's "<id>_130.png" in the shipped drainage icons, else in
    // the model's resources; empty when neither has it.
    std::wstring FindIconByPartFamily(const std::wstring& familyId) const;
    // Gathered anew on every call.
    std::vector<ContentUI::PartCatalogsContent>& GetActiveCatalogContents();
    CatalogType GetActiveCatalogType() const { return activeCatalogType; }
    void SetActiveCatalogType(CatalogType type) { activeCatalogType = type; }
    void SetContent(std::shared_ptr<DrainageContentManager> content) { contentManager = std::move(content); }

    void InitCatalogContent(StudioView* view);
    void ShowCatalogBrowser(const std::wstring& activeStyle);
    void HideCatalogBrowser();

private:
    const std::shared_ptr<DrainageContentManager>& getContentManager(const Database* db, UnitCulture culture);
    std::wstring familyImage(const std::wstring& familyId, const std::string& geometryTemplate) const;

    std::wstring modelDataFolder;
    std::wstring resourceDataPath;
    std::shared_ptr<DrainageContentManager> contentManager;
    CatalogType activeCatalogType = 0;
    std::vector<ContentUI::PartCatalogsContent> contents;
};

} // namespace kvon
