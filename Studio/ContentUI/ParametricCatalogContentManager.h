#pragma once

// Publishes the model's parametric part catalogues (bridge parts,
// decorations, tunnel segments) into the view's content browser, one
// collection per catalogue type, and opens the browser for a choice of
// part. The studio view makes one for each document with a model.
//
// Main thread only.

#include <Studio/CanvasUI/ContentBrowserRecords.h>

#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class StudioView;

namespace kvon {

class StyleModel;

class ParametricCatalogContentManager : public QObject {
    Q_OBJECT

public:
    // Catalogue types of the parametric part catalogues (-1: none).
    using CatalogType = int32_t;
    // 0: an item names its part by content type and size id; 1: by the
    // family's parametric-model style and size id.
    using IdentifierType = int32_t;

    ParametricCatalogContentManager(StudioView* view, const std::wstring& modelDataFolder,
                                    const std::wstring& resourceDataPath, const std::wstring& resourceCacheFolder);
    ~ParametricCatalogContentManager() override;

    // Reads one catalogue type again and publishes it.
    void InitCatalogContent(CatalogType type);
    // Reads and publishes every published type; ends at girders.
    void InitCatalogContent();

    // Of the active type; read once, then kept until the type is read again.
    std::vector<ContentUI::PartCatalogContent>& GetActiveCatalogContents();

    CatalogType GetActiveCatalogType() const { return activeCatalogType; }
    void SetActiveCatalogType(CatalogType type);
    const std::wstring& GetActiveContentDomain() const { return activeContentDomain; }
    void SetActiveContentDomain(const std::wstring& domain);
    IdentifierType GetContentIdentifierType() const { return contentIdentifierType; }
    void SetContentIdentiferType(IdentifierType type) { contentIdentifierType = type; }

    // `title` empty: the default title.
    void ShowCatalogBrowser(const std::wstring& activeStyle, const std::string& title);
    void HideCatalogBrowser();
    void ShowTemplateBrowser(const std::wstring& activeStyle);
    void HideTemplateBrowser();

    // The style model connects its signals to the slots below.
    friend class StyleModel;

protected Q_SLOTS:
    void OnStyleAdded(const QString& styleId);
    void OnStyleChanged(const QString& styleId);
    void OnStyleDeleted(const QString& styleId);
    void OnStyleRenamed(const QString& oldId, const QString& newId);
    void OnCatalogAdded(const QString& catalogId);
    void OnCatalogDeleted(const QString& catalogId);
    void OnCatalogRenamed(const QString& oldId, const QString& newId);
    void OnCollectionRefreshed();

private:
    void InitComponentCatalogContent(CatalogType type, const QString& contentType, const QString& name,
                                     const QString& icon);
    void InitFamilyToParametricStyleContent();
    void publishType(CatalogType type);

    StudioView* view;
    std::wstring modelDataFolder;
    std::wstring resourceDataPath;
    std::wstring resourceCacheFolder;
    std::wstring activeContentDomain;
    CatalogType activeCatalogType = -1;
    IdentifierType contentIdentifierType = 0;
    std::vector<std::pair<CatalogType, std::vector<ContentUI::PartCatalogContent>>> catalogCache;
    std::map<std::string, std::wstring> familyStyles;
};

} // namespace kvon
