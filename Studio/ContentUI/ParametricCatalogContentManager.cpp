#include <Studio/ContentUI/ParametricCatalogContentManager.h>

#include <Studio/StudioView.h>

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/Tools/DrawTools/HUDBaseGizmo.h>
#include <Oriv_ContentManager/PartDimensionDetails.h>
#include <Oriv_Data/BridgeConstantStrings.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Oriv_MarrowUI/StyleModel.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Styles/Style.h>
#include <Styles/StyleManager.h>
#include <Styles/parametric/CatalogManager.h>
#include <Styles/parametric/ParametricContentStyle.h>
#include <Styles/parametric/PartCatalog.h>
#include <Styles/parametric/PartDefinition.h>
#include <Styles/parametric/PartSizeDefinition.h>

#include <QCoreApplication>

#include <cmath>
#include <set>

namespace kvon {

namespace {

using ParametricPartCatalog::CatalogManager;

constexpr int kParametricModelStyleType = 27;
constexpr int kModelStyleType = 9;
constexpr int kBridgeTemplateStyleType = 26;

struct CatalogTypeInfo {
    const char* contentType;
    const wchar_t* domain;
    const char* icon; // null: not published
    const char* name;
    const char* filterList;
};

// Indexed by catalogue type.
const CatalogTypeInfo kParametricCatalogTypes[] = {
    {"Girder", L"BridgeStructure", "img://qrc/Icons/Styles/style_girder_32.png", QT_TRANSLATE_NOOP("QObject", "Girder"),
     "Mru.BridgeGirderSection"},
    {"SteelPlateGirder", L"BridgeStructure", nullptr, nullptr, "Mru.BridgeGirderSection"},
    {"Abutment", L"BridgeStructure", "img://qrc/Icons/Styles/style_abutment_32.png",
     QT_TRANSLATE_NOOP("QObject", "Abutment"), "Mru.BridgeAbutmentSection"},
    {"Pier", L"BridgeStructure", "img://qrc/Icons/Styles/style_bridge_32.png", QT_TRANSLATE_NOOP("QObject", "Pier"),
     "Mru.BridgePierSection"},
    {"Foundation", L"BridgeStructure", "img://qrc/Icons/Styles/style_bridge_32.png",
     QT_TRANSLATE_NOOP("QObject", "Foundation"), "Mru.BridgeFoundationSection"},
    {"Deck", L"BridgeStructure", "img://qrc/Icons/Styles/style_bridge_32.png", QT_TRANSLATE_NOOP("QObject", "Deck"),
     "Mru.BridgeDeckSection"},
    {"Decoration", L"DecorationStructure", "img://qrc/Icons/Styles/style_3d_model_32.png",
     QT_TRANSLATE_NOOP("QObject", "Parametric Model"), "Mru.DecorationSection"},
    {"TunnelSegment", L"TunnelStructure", "img://qrc/Icons/Styles/style_3d_model_32.png",
     QT_TRANSLATE_NOOP("QObject", "Tunnel Segment"), "Mru.TunnelSection"},
};

const CatalogTypeInfo* parametricCatalogType(int32_t type)
{
    return type >= 0 && type <= 7 ? &kParametricCatalogTypes[type] : nullptr;
}

// The folder under which a catalogue's items stand in their ids.
std::wstring parametricCatalogFolder(const std::wstring& name)
{
    static const std::pair<const wchar_t*, const wchar_t*> plurals[] = {
        {L"Pier", L"Piers"}, {L"Abutment", L"Abutments"}, {L"Foundation", L"Foundations"}, {L"Deck", L"Decks"},
        {L"Girder", L"Girders"}, {L"Decoration", L"Decorations"}, {L"TunnelSegment", L"TunnelSegments"}};
    for (const auto& plural : plurals)
        if (name == plural.first)
            return plural.second;
    for (const wchar_t* prefix : {L"Abutments_", L"Piers_", L"Foundations_", L"Decks_", L"Girders_"}) {
        const std::size_t at = name.find(prefix);
        if (at != std::wstring::npos)
            return std::wstring(name).erase(at, std::wcslen(prefix));
    }
    return name;
}

// The family of each catalogue type that is never offered (older content).
const wchar_t* parametricLegacyFamily(int32_t type)
{
    switch (type) {
    case 0: return BridgeConstantStrings::BD_LegacyConcreteGirderFamilyId;
    case 2: return BridgeConstantStrings::BD_LegacyAbutmentFamilyId;
    case 3: return BridgeConstantStrings::BD_LegacyPierFamilyId;
    case 4: return BridgeConstantStrings::BD_LegacyFoundationFamilyId;
    default: return nullptr;
    }
}

std::string parametricUpper(const std::string& text)
{
    return QString::fromStdString(text).toUpper().toStdString();
}

Dom parametricCollection(const std::string& id, const QString& name, const std::string& icon)
{
    Dom collection = Dom::Object();
    collection["id"] = id;
    collection["type"] = std::string(StudioView::CONTENT_TYPE_LIBRARY_PART);
    collection["name"] = name.toStdString();
    collection["icon"] = icon;
    collection["imagePath"] = std::string();
    Dom list = Dom::Array();
    list.append(collection);
    Dom init = Dom::Array();
    init.append(Dom(false));
    init.append(Dom(list.ToJson("\t", "\r\n")));
    return init;
}

std::string parametricMru(const char* list)
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->GetMRUItemAsString(QString::fromLatin1(list)).toStdString() : std::string();
}

} // namespace

ParametricCatalogContentManager::ParametricCatalogContentManager(StudioView* view, const std::wstring& modelDataFolder,
                                                                 const std::wstring& resourceDataPath,
                                                                 const std::wstring& resourceCacheFolder)
    : view(view)
    , modelDataFolder(modelDataFolder)
    , resourceDataPath(resourceDataPath)
    , resourceCacheFolder(resourceCacheFolder)
{
    if (KvonDocument* doc = view ? view->Document() : nullptr)
        doc->GetStylesWrapper().getStyleModel()->connectListener(this);
}

ParametricCatalogContentManager::~ParametricCatalogContentManager() = default;

void ParametricCatalogContentManager::SetActiveCatalogType(CatalogType type)
{
    activeCatalogType = type;
    if (type == 6) {
        activeContentDomain = CatalogManager::S_DECORATION_CONTENT_DOMAIN;
        contentIdentifierType = 1;
    } else if (type >= 0 && type <= 5) {
        activeContentDomain = CatalogManager::S_BRIDGE_CONTENT_DOMAIN;
        contentIdentifierType = 0;
    } else if (type >= 7) {
        activeContentDomain = CatalogManager::S_TUNNEL_CONTENT_DOMAIN;
        contentIdentifierType = 0;
    }
}

void ParametricCatalogContentManager::SetActiveContentDomain(const std::wstring& domain)
{
    activeContentDomain = domain;
    if (domain == CatalogManager::S_DECORATION_CONTENT_DOMAIN && activeCatalogType != 6) {
        activeCatalogType = 6;
        contentIdentifierType = 1;
    } else if (domain == CatalogManager::S_BRIDGE_CONTENT_DOMAIN && activeCatalogType >= 6) {
        activeCatalogType = 0;
        contentIdentifierType = 0;
    } else if (domain == CatalogManager::S_TUNNEL_CONTENT_DOMAIN && activeCatalogType != 7) {
        activeCatalogType = 7;
        contentIdentifierType = 0;
    }
}

void ParametricCatalogContentManager::InitFamilyToParametricStyleContent()
{
    familyStyles.clear();
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    const StyleManager* styles = doc ? doc->GetStylesWrapper().getStyleManager() : nullptr;
    if (!styles)
        return;
    const StyleType type = static_cast<StyleType>(kParametricModelStyleType);
    std::set<std::wstring> catalogs;
    styles->getCatalogs(catalogs, type, true);
    std::set<std::wstring> styleIds;
    for (const std::wstring& catalog : catalogs)
        styles->getStyles(styleIds, catalog, true);
    for (const std::wstring& id : styleIds)
        if (const auto* style =
                dynamic_cast<const ParametricContent::ParametricContentStyle*>(styles->styleCache().getStyle(id, type, false)))
            familyStyles[style->partFamilyId()] = id;
}

std::vector<ContentUI::PartCatalogContent>& ParametricCatalogContentManager::GetActiveCatalogContents()
{
    for (auto& entry : catalogCache)
        if (entry.first == activeCatalogType)
            return entry.second;
    catalogCache.emplace_back(activeCatalogType, std::vector<ContentUI::PartCatalogContent>());
    std::vector<ContentUI::PartCatalogContent>& contents = catalogCache.back().second;

    CatalogManager catalogs(modelDataFolder, resourceDataPath, resourceCacheFolder, activeContentDomain);
    const CatalogTypeInfo* info = parametricCatalogType(activeCatalogType);
    if (!info)
        return contents;
    const auto type = static_cast<ParametricPartCatalog::CatalogType>(activeCatalogType);
    const wchar_t* legacy = parametricLegacyFamily(activeCatalogType);
    const std::string legacyUpper = legacy ? parametricUpper(ToUtf8(legacy)) : std::string();

    for (const std::wstring& listed : catalogs.GetCatalogNames()) {
        const std::shared_ptr<ParametricPartCatalog::PartCatalog> catalog = catalogs.GetCatalog(listed);
        if (!catalog)
            continue;
        contents.push_back(ContentUI::PartCatalogContent{catalog->Name(), listed, {}});
        ContentUI::PartCatalogContent& entry = contents.back();
        for (const auto& [partName, partId] : catalog->getPartNamesAndIds(info->contentType)) {
            const std::shared_ptr<ParametricPartCatalog::PartDefinition> family = catalogs.GetPart(catalog, type, partId);
            if (!family)
                continue;
            if (legacy && parametricUpper(family->FamilyId()) == legacyUpper)
                continue;
            ContentUI::PartFamilyContent content;
            content.name = Utf8ToW(partName);
            content.lengthUnit = Utf8ToW(family->LengthUnit());
            const auto style = familyStyles.find(family->FamilyId());
            if (style != familyStyles.end())
                content.styleId = style->second;
            for (const auto& [key, text] : family->getProperties()) {
                if (key == "PartFamilyId")
                    content.familyId = Utf8ToW(text);
                else if (key == "PartCategory")
                    content.category = Utf8ToW(text);
                else if (key == "PartFamilyGlobalName")
                    content.globalName = Utf8ToW(text);
                else if (key == "Material")
                    content.material = Utf8ToW(text);
            }
            const std::shared_ptr<ContentManagement::PartDimensionDetails> details = family->partDimensionDetails();
            for (const ContentManagement::Match& match : *family) {
                const ParametricPartCatalog::PartSizeDefinition size(family, match);
                ContentUI::PartSizeContent item;
                item.id = Utf8ToW(size.Id());
                item.name = Utf8ToW(size.Name());
                item.image = details ? details->partPreviewImage() : Utf8ToW(size.BitMapFileName());
                item.thumbnail = item.image;
                for (const auto& [name, value] : size.GeometryParameters())
                    item.dimensions.push_back(ContentUI::PartDimension{
                        name, value.isNull() ? std::nan("") : value.asDouble(std::nan(""))});
                content.sizes.push_back(std::move(item));
            }
            entry.families.push_back(std::move(content));
        }
    }
    return contents;
}

void ParametricCatalogContentManager::InitComponentCatalogContent(CatalogType type, const QString& contentType,
                                                                  const QString& name, const QString& icon)
{
    HUDBaseGizmo* hud = view ? view->HUD() : nullptr;
    if (!hud)
        return;
    SetActiveCatalogType(type);
    const std::wstring content = contentType.toStdWString();
    const bool knownDomain = activeContentDomain == CatalogManager::S_BRIDGE_CONTENT_DOMAIN
                             || activeContentDomain == CatalogManager::S_DECORATION_CONTENT_DOMAIN
                             || activeContentDomain == CatalogManager::S_TUNNEL_CONTENT_DOMAIN;
    Dom items = Dom::Array();
    items.append(Dom(true));
    std::map<std::wstring, int> produced;
    for (const ContentUI::PartCatalogContent& catalog : GetActiveCatalogContents()) {
        const std::wstring folder = knownDomain ? parametricCatalogFolder(catalog.name) : catalog.name;
        for (const ContentUI::PartFamilyContent& family : catalog.families) {
            for (const ContentUI::PartSizeContent& size : family.sizes) {
                std::wstring id = content + L"/" + folder + L"/" + family.name + L"/" + size.name;
                // Equal ids are told apart by their count.
                const int count = ++produced[id];
                if (count >= 2)
                    id += L" (" + std::to_wstring(count) + L")";
                const std::wstring identifier =
                    (contentIdentifierType == 1 ? family.styleId : content) + L"/" + size.id;
                const std::wstring reference = family.styleId.empty() ? std::wstring() : family.styleId + L"/" + size.name;
                for (const std::wstring* text : std::initializer_list<const std::wstring*>{&id, &size.image, &identifier, &reference})
                    items.append(Dom(ToUtf8(*text)));
            }
        }
    }
    hud->CallActionScript("InitStyleCollection",
                          parametricCollection(contentType.toStdString(), name, icon.toStdString()));
    hud->CallActionScript("LoadContentStyles", items);
}

void ParametricCatalogContentManager::publishType(CatalogType type)
{
    const CatalogTypeInfo* info = parametricCatalogType(type);
    if (!info || !info->icon)
        return;
    SetActiveContentDomain(info->domain);
    InitComponentCatalogContent(type, QString::fromLatin1(info->contentType),
                                QCoreApplication::translate("QObject", info->name), QString::fromLatin1(info->icon));
}

void ParametricCatalogContentManager::InitCatalogContent(CatalogType type)
{
    SetActiveCatalogType(type);
    for (auto it = catalogCache.begin(); it != catalogCache.end(); ++it)
        if (it->first == type) {
            catalogCache.erase(it);
            break;
        }
    InitFamilyToParametricStyleContent();
    publishType(type);
}

void ParametricCatalogContentManager::InitCatalogContent()
{
    catalogCache.clear();
    InitFamilyToParametricStyleContent();
    for (CatalogType type : {6, 7, 2, 3, 4, 5, 0})
        publishType(type);
}

void ParametricCatalogContentManager::ShowCatalogBrowser(const std::wstring& activeStyle, const std::string& title)
{
    HUDBaseGizmo* hud = view ? view->HUD() : nullptr;
    const CatalogTypeInfo* info = parametricCatalogType(activeCatalogType);
    if (!hud || !info)
        return;
    Dom facets = Dom::Array();
    if (activeCatalogType == 6) {
        const std::string model = ToUtf8(Style::GetTypeName(static_cast<StyleType>(kModelStyleType)));
        const bool parametricFirst = activeStyle.rfind(L"Parametric Models/", 0) == 0;
        facets.append(Dom(parametricFirst ? std::string(info->contentType) : model));
        facets.append(Dom(parametricFirst ? model : std::string(info->contentType)));
    } else {
        facets.append(Dom(info->contentType));
    }
    hud->CallActionScript("SetStyleFacets", facets);
    if (!activeStyle.empty())
        hud->CallActionScript("SetActiveStyle", Dom(ToUtf8(activeStyle)));
    hud->CallActionScript("SetContentBrowserTitle",
                          Dom(title.empty() ? QObject::tr("Select Component").toUpper().toStdString() : title));
    hud->CallActionScript("SetStyleView", Dom("Type.ListView.ThumbAndText"));
    hud->CallActionScript("SetStyleFilter", Dom(parametricMru(info->filterList)));
    view->ShowPanelContentBrowser(true);
}

void ParametricCatalogContentManager::ShowTemplateBrowser(const std::wstring& activeStyle)
{
    HUDBaseGizmo* hud = view ? view->HUD() : nullptr;
    if (!hud)
        return;
    Dom facets = Dom::Array();
    facets.append(Dom(ToUtf8(Style::GetTypeName(static_cast<StyleType>(kBridgeTemplateStyleType)))));
    hud->CallActionScript("SetStyleFacets", facets);
    if (!activeStyle.empty())
        hud->CallActionScript("SetActiveStyle", Dom(ToUtf8(activeStyle)));
    hud->CallActionScript("SetContentBrowserTitle", Dom(QObject::tr("Select Template").toUpper().toStdString()));
    hud->CallActionScript("SetStyleView", Dom("Type.ListView.ThumbAndText"));
    hud->CallActionScript("SetStyleFilter", Dom(parametricMru("Mru.BridgeTemplateName")));
    view->ShowPanelContentBrowser(true);
}

void ParametricCatalogContentManager::HideCatalogBrowser()
{
    if (!view)
        return;
    view->ResetContentBrowserTitle();
    view->ShowPanelContentBrowser(false);
}

void ParametricCatalogContentManager::HideTemplateBrowser()
{
    HideCatalogBrowser();
}

void ParametricCatalogContentManager::OnStyleAdded(const QString&) { InitCatalogContent(); }
void ParametricCatalogContentManager::OnStyleChanged(const QString&) { InitCatalogContent(); }
void ParametricCatalogContentManager::OnStyleDeleted(const QString&) { InitCatalogContent(); }
void ParametricCatalogContentManager::OnStyleRenamed(const QString&, const QString&) { InitCatalogContent(); }
void ParametricCatalogContentManager::OnCatalogAdded(const QString&) { InitCatalogContent(); }
void ParametricCatalogContentManager::OnCatalogDeleted(const QString&) { InitCatalogContent(); }
void ParametricCatalogContentManager::OnCatalogRenamed(const QString&, const QString&) { InitCatalogContent(); }
void ParametricCatalogContentManager::OnCollectionRefreshed() { InitCatalogContent(); }

} // namespace kvon
