#include <Studio/ContentUI/DrainageUICatalogContentManager.h>

#include <Studio/StudioView.h>

#include <Framework/KvonApplication.h>
#include <Framework/Tools/DrawTools/HUDBaseGizmo.h>
#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_ContentManager/PartsManager.h>
#include <Oriv_ContentManager/WaterContentManager.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/PathResolver.h>
#include <Oriv_UtilityModelAPI/DrainageContentManager.h>

#include <QCoreApplication>
#include <QString>

namespace kvon {

namespace {

const char kDrainageCategory[] = "InletOrAccessStructure";

std::wstring drainageWide(const Dom& value)
{
    return value.isString() ? QString::fromStdString(value.asString()).toStdWString() : std::wstring();
}

std::string drainageUtf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

std::wstring drainageProperty(const ContentManagement::PartProperties& properties, const char* key)
{
    for (const auto& [name, value] : properties)
        if (name == key)
            return QString::fromStdString(value).toStdWString();
    return {};
}

} // namespace

DrainageUICatalogContentManager::DrainageUICatalogContentManager(const std::wstring& modelDataFolder,
                                                                 const std::wstring& resourceDataPath)
    : modelDataFolder(modelDataFolder)
    , resourceDataPath(resourceDataPath)
{
}

DrainageUICatalogContentManager::~DrainageUICatalogContentManager() = default;

const std::shared_ptr<DrainageContentManager>& DrainageUICatalogContentManager::getContentManager(const Database* db,
                                                                                                UnitCulture culture)
{
    if (contentManager && (!db || !contentManager->validate(db, culture)))
        contentManager.reset();
    if (!contentManager && db)
        contentManager = std::make_shared<DrainageContentManager>(db, culture);
    return contentManager;
}

std::wstring DrainageUICatalogContentManager::FindIconByPartFamily(const std::wstring& familyId) const
{
    PathResolver resolver;
    resolver.push(resourceDataPath + L"Visual_Assets/Icons/Drainage/");
    resolver.push(modelDataFolder + L"Resources/");
    return resolver.resolve(familyId + L"_130.png");
}

std::wstring DrainageUICatalogContentManager::familyImage(const std::wstring& familyId,
                                                          const std::string& geometryTemplate) const
{
    const std::wstring icon = FindIconByPartFamily(familyId);
    if (!icon.empty())
        return icon;
    KvonApplication* app = KvonApplication::Instance();
    const Database* db = app ? app->GetActiveModelDb() : nullptr;
    if (!db)
        return {};
    const std::shared_ptr<ContentManagement::ContentLibrary> library =
        ContentManagement::WaterContentManager::Instance().getLibrary(
            DatabaseSchema::ModelLibraryPath(DatabaseSchema::FilesPath(db->FileName())), true);
    if (!library)
        return {};
    const QString name = QString::fromStdString(geometryTemplate);
    return library->getFilePath(
        QStringLiteral("/Parts/Templates/%1/%2/200.jpg").arg(name.left(2), name.mid(2)).toStdWString());
}

std::vector<ContentUI::PartCatalogsContent>& DrainageUICatalogContentManager::GetActiveCatalogContents()
{
    contents.clear();
    if (modelDataFolder.empty() || resourceDataPath.empty())
        return contents;
    KvonApplication* app = KvonApplication::Instance();
    const Database* db = app ? app->GetActiveModelDb() : nullptr;
    const UnitCulture culture = app ? app->GetUnitCulture() : UC_Metric;
    const std::shared_ptr<DrainageContentManager> content = getContentManager(db, culture);
    if (!content)
        return contents;

    ContentUI::PartCatalogsContent all;
    all.contentDomain = DrainageContentManager::ContentDomain;
    all.unitCulture = culture;
    for (const ContentManagement::PartCatalog& catalog : content->getPartCatalogs())
        all.catalogs.push_back({drainageProperty(catalog.getProperties(), "LocalName"),
                                drainageProperty(catalog.getProperties(), "GlobalName"),
                                drainageProperty(catalog.getProperties(), "LocalDescription")});
    const std::shared_ptr<ContentManagement::PartsManager>& parts = content->getPartsManager();
    for (const auto& [name, id] : content->getAllPartFamilyNamesAndIds(kDrainageCategory)) {
        if (!content->hasPartFamily(id))
            continue;
        const bool inlet = content->isPartFamilyAnInlet(id);
        if ((activeCatalogType == 1 && !inlet) || (activeCatalogType == 0 && inlet))
            continue;
        ContentUI::PartFamilyContent family;
        family.name = L" ";
        std::wstring localName;
        std::string geometryTemplate;
        const ContentManagement::PartDefinition definition =
            parts ? parts->getPartDefinitionById(id) : ContentManagement::PartDefinition();
        if (definition.isValid()) {
            family.category = drainageWide(definition["PartCategory"]);
            family.material = drainageWide(definition["Material"]);
            family.globalName = drainageWide(definition["PartFamilyGlobalName"]);
            family.familyId = drainageWide(definition["PartFamilyId"]);
            family.lengthUnit = drainageWide(definition["LengthUnit"]);
            localName = drainageWide(definition["PartFamilyLocalName"]);
            geometryTemplate = definition["GeometryParamTemplate"].asString();
        }
        // One item per family: its first size under the family's name.
        const auto sizes = content->getPartSizeIdsAndDisplayNames(drainageUtf8(family.familyId), kDrainageCategory);
        if (!sizes.empty()) {
            ContentUI::PartSizeContent size;
            size.id = QString::fromStdString(sizes.front().first).toStdWString();
            size.name = localName;
            size.image = familyImage(family.familyId, geometryTemplate);
            family.sizes.push_back(std::move(size));
        }
        all.families.push_back(std::move(family));
    }
    contents.push_back(std::move(all));
    return contents;
}

void DrainageUICatalogContentManager::InitCatalogContent(StudioView* view)
{
    HUDBaseGizmo* hud = view ? view->HUD() : nullptr;
    if (!hud)
        return;
    if (activeCatalogType == -1)
        activeCatalogType = 0;
    const QString name = activeCatalogType == 0 ? QCoreApplication::translate("QObject", "Manholes")
                                                : QCoreApplication::translate("QObject", "Inlets");
    Dom items = Dom::Array();
    items.append(Dom(true));
    for (const ContentUI::PartCatalogsContent& content : GetActiveCatalogContents())
        for (const ContentUI::PartFamilyContent& family : content.families)
            for (const ContentUI::PartSizeContent& size : family.sizes) {
                items.append(Dom(std::string(kDrainageCategory) + "/" + drainageUtf8(size.name)));
                items.append(Dom(drainageUtf8(size.image)));
                items.append(Dom(std::string()));
                items.append(Dom(std::string()));
            }
    Dom collection = Dom::Object();
    collection["id"] = std::string(kDrainageCategory);
    collection["type"] = std::string(StudioView::CONTENT_TYPE_LIBRARY_PART);
    collection["name"] = name.toStdString();
    collection["icon"] = std::string("img://qrc/Icons/Styles/style_pipe_connector_32.png");
    collection["imagePath"] = std::string("NotUsed");
    Dom list = Dom::Array();
    list.append(collection);
    Dom init = Dom::Array();
    init.append(Dom(false));
    init.append(Dom(list.ToJson("\t", "\r\n")));
    hud->CallActionScript("InitStyleCollection", init);
    hud->CallActionScript("LoadContentStyles", items);
}

void DrainageUICatalogContentManager::ShowCatalogBrowser(const std::wstring& activeStyle)
{
    KvonApplication* app = KvonApplication::Instance();
    auto* view = dynamic_cast<StudioView*>(app ? app->ActiveDocumentView() : nullptr);
    HUDBaseGizmo* hud = view ? view->HUD() : nullptr;
    if (!hud)
        return;
    hud->CallActionScript("SetStyleFacets", Dom(std::string(kDrainageCategory)));
    if (!activeStyle.empty())
        hud->CallActionScript("SetActiveStyle", Dom(drainageUtf8(activeStyle)));
    hud->CallActionScript("SetContentBrowserTitle",
                          Dom(QCoreApplication::translate("QObject", "Select Component").toUpper().toStdString()));
    hud->CallActionScript("SetStyleView", Dom(std::string("Type.ListView.ThumbAndText")));
    hud->CallActionScript("SetStyleFilter",
                          Dom(app->GetMRUItemAsString(QStringLiteral("Mru.PavementDrainageSection")).toStdString()));
    view->ShowPanelContentBrowser(true);
}

void DrainageUICatalogContentManager::HideCatalogBrowser()
{
    KvonApplication* app = KvonApplication::Instance();
    auto* view = dynamic_cast<StudioView*>(app ? app->ActiveDocumentView() : nullptr);
    if (!view)
        return;
    view->ResetContentBrowserTitle();
    view->ShowPanelContentBrowser(false);
}

} // namespace kvon
