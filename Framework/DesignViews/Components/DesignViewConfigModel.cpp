#include "DesignViewConfigModel.h"

#include <Framework/DesignViews/DesignViewAttributes.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonView.h>
#include <Framework/DynamicSky/SunShadow.h>
#include <Framework/PerformanceOptions.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Generator/TileCacheUpdater.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_TextRendering/QtTextRenderer.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ContourLinesConfig.h>
#include <Oriv_Visualization/VisOptions.h>

#include <QAction>
#include <QColor>
#include <QKeySequence>

namespace kvon {

namespace {

KvonView* designViewConfigActiveView()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->ActiveDocumentView() : nullptr;
}

// Colours are kept in the settings as "#AARRGGBB" texts.
Dom designViewConfigColorText(const QColor& color)
{
    return Dom(color.name(QColor::HexArgb).toStdString());
}

Dom designViewConfigColorText(const Color& color)
{
    return designViewConfigColorText(QColor(color.r, color.g, color.b, color.a));
}

// A text that names no colour gives all four bytes 0.
QColor designViewConfigQColor(const Dom& value)
{
    const QColor color(QString::fromStdString(value.asString()));
    return color.isValid() ? color : QColor(0, 0, 0, 0);
}

Color designViewConfigColor(const Dom& value)
{
    const QColor color = designViewConfigQColor(value);
    return Color(uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue()), uint8_t(color.alpha()));
}

// The view-settings panel writes the colourise mode as the text of a
// number ("0", "1", "2"); design views may hold it as a number.
int64_t designViewConfigInteger(const Dom& value)
{
    if (!value.isString())
        return value.asInt(0);
    const QString text = QString::fromStdString(value.asString()).trimmed();
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    return ok ? number : 0;
}

void designViewConfigNavigationFlag(int bit, const Dom& value)
{
    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return;
    const int flags = app->NavigationFlags();
    app->SetNavigationFlags(value.asBool(false) ? (flags | bit) : (flags & ~bit));
}

// The style sets are files of the resource folder; a design view names
// them without the suffix.
void designViewConfigAnnotationStyle(KvonView* view, const Dom& value)
{
    const QString name = QString::fromStdString(value.asString("incanvas-styles-default"));
    const QString file = name.endsWith(QLatin1String(".json"), Qt::CaseInsensitive) ? name : name + QLatin1String(".json");
    BrivoGraphicsContext* gc = view->GetGC();
    auto* texts = gc ? dynamic_cast<QtTextRenderer*>(gc->getTextRenderer().get()) : nullptr;
    if (texts && texts->loadStyleDefinition(file.toStdWString())) {
        if (AnnoAPI* annotations = gc->getAnnoAPI())
            annotations->updateAllContents(-1);
        view->Update();
        return;
    }
    KVON_LOG(Log::Warning, L"Could not load in-canvas styles: " << name.toStdWString());
}

// The canvas's contour lines changed by `edit` and set back whole; a
// canvas without them is left alone.
void designViewConfigEditContours(KvonView* view, const std::function<void(ContourLinesConfig*)>& edit)
{
    ICanvas* canvas = view ? view->GetGC() : nullptr;
    ContourLinesConfig config;
    if (!canvas || !canvas->getRenderingEffectConfig(config))
        return;
    edit(&config);
    canvas->setRenderingEffect(config);
}

void designViewConfigContourOverlay(KvonView* view, bool overlay)
{
    designViewConfigEditContours(view, [overlay](ContourLinesConfig* config) { config->displayAsOverlay = overlay; });
}

} // namespace

DesignViewConfigModel::DesignViewConfigModel(DesignViewAttributes* registry)
    : m_registry(registry)
{
    const char* vfx = "VisualEffects";
    const char* interaction = "Interaction";
    registerVisOptionsAttribute(
        ATTR_BRIGHTNESS, Dom(0.0), [](VisOptions* o, const Dom& v) { o->brightness = v.asFloat(0.0f); }, true);
    registerVisOptionsAttribute(
        ATTR_CONTRAST, Dom(0.0), [](VisOptions* o, const Dom& v) { o->contrast = v.asFloat(0.0f); }, true);
    registerVisOptionsAttribute(
        ATTR_LIGHT_INTENSITY, Dom(1.5), [](VisOptions* o, const Dom& v) { o->lightIntensity = v.asFloat(0.0f); },
        true);
    registerVisOptionsAttribute(
        ATTR_WIREFRAME, Dom(false), [](VisOptions* o, const Dom& v) { o->wireframe = v.asBool(false); }, true);
    registerMainWindowShortcut(wireframe(), "Ctrl+W");
    registerVisOptionsAttribute(
        ATTR_ANIMATION, Dom(true), [](VisOptions* o, const Dom& v) { o->animation = v.asBool(false); }, true);
    registerVisOptionsAttribute(
        ATTR_SURFACE_OPACITY, Dom(1.0), [](VisOptions* o, const Dom& v) { o->surfaceOpacity = v.asFloat(0.0f); },
        true);
    registerVisOptionsAttribute(
        ATTR_FOV, Dom(45), [](VisOptions* o, const Dom& v) { o->fieldOfView = v.asFloat(0.0f); }, true);
    registerVisOptionsAttribute(
        ATTR_COLORIZE, Dom("0"), [](VisOptions* o, const Dom& v) { o->colorizeMode = designViewConfigInteger(v); },
        true);
    registerSunShadowAttribute(
        ATTR_SUNCOLOR_ENABLED, Dom(true), [](SunShadow* sun, const Dom& v) { sun->setSunColorEnabled(v.asBool(false)); },
        true);
    registerAttribute(ATTR_IC_ANNOTATION_STYLE, vfx, Dom("incanvas-styles-default"), true,
                      [](KvonView* view, const Dom& value) { designViewConfigAnnotationStyle(view, value); });
    // Trees stand as their model, or as its simplest form: the tiles of the
    // trees' layer are made again in the new mode.
    registerAttribute(ATTR_REALISTIC_TREES, vfx, Dom(true), true, [](KvonView* view, const Dom& value) {
        BrivoGraphicsContext* gc = view->GetGC();
        if (!gc || gc->getVisOptions().realisticTrees == value.asBool(false))
            return;
        VisOptions options = gc->getVisOptions();
        options.realisticTrees = value.asBool(false);
        gc->setVisOptions(options);
        const Database* db = view->Db();
        const std::vector<ClassID> trees = db ? db->GetClassIDs(ClassType_Tree) : std::vector<ClassID>();
        const std::optional<Layer> layer = trees.empty() ? std::nullopt : Layer::FindContainingLayer(db, trees.front());
        if (!layer)
            return;
        const std::wstring files = db->FilesPath();
        for (const auto& set : TileCacheUpdater::Instance()->tileSets())
            if (set && set->layerId() == layer->getID())
                gc->LoadTileCache(set, files);
    });
    // The preset in use is the user's choice also while no view shows it.
    registerAttribute(
        ATTR_HIGHQUALITY, vfx, Dom(true), true,
        [](KvonView* view, const Dom& value) {
            PerformanceOptions::SetCurrentPreset(value.asBool(false) ? 1 : 0);
            PerformanceOptions options;
            options.loadCurrentFromSettings();
            options.apply(view);
        },
        true);
    registerMainWindowShortcut(highVisualQuality(), "Ctrl+P");
    // A preset chosen elsewhere shows in the setting; the echo of our own
    // change stops at the equality test.
    m_signalConnections.push_back(PerformanceOptions::PerformanceOptionChanged.connect([this](int preset) {
        DesignViewAttribute* attribute = m_registry ? m_registry->getAttributeByID(ATTR_HIGHQUALITY) : nullptr;
        const bool wanted = preset == 1;
        if (attribute && attribute->viewProperty->getValue().asBool(false) != wanted)
            attribute->setValue(Dom(wanted));
    }));
    registerAttribute(ATTR_SKY_ENABLED, vfx, Dom(true), true,
                      [](KvonView* view, const Dom& value) { view->activateDynamicSky(value.asBool(false)); });

    registerAttribute(ATTR_STATUSBAR, interaction, Dom(true), true,
                      [](KvonView* view, const Dom& value) { view->setStatusBarVisible(value.asBool(false)); });
    registerMainWindowShortcut(showStatusBar(), "Alt+Shift+S");
    registerAttribute(ATTR_NADRIX, interaction, Dom(true), true,
                      [](KvonView* view, const Dom& value) { view->setNadrixVisible(value.asBool(false)); });
    registerAttribute(ATTR_TOOLTIPS, interaction, Dom(true), true,
                      [](KvonView* view, const Dom& value) { view->setToolTipsEnabled(value.asBool(false)); });
    registerMainWindowShortcut(showTooltips(), "Ctrl+T");
    registerAttribute(ATTR_LABELS, interaction, Dom(true), true, [](KvonView* view, const Dom& value) {
        BrivoGraphicsContext* gc = view->GetGC();
        if (AnnoAPI* annotations = gc ? gc->getAnnoAPI() : nullptr) {
            annotations->toggleAnnotations(value.asBool(false));
            view->Update();
        }
    });
    registerAttribute(ATTR_LINKS, interaction, Dom(false), true,
                      [](KvonView* view, const Dom& value) { view->setLinksEnabled(value.asBool(false)); });
    registerMainWindowShortcut(showLinks(), "Ctrl+L");
    registerAttribute(ATTR_PROXIMITY, interaction, Dom(false), true,
                      [](KvonView* view, const Dom& value) { view->setProximityEnabled(value.asBool(false)); });
    registerAttribute(ATTR_ZOOMSELECTION, interaction, Dom(false), true,
                      [](KvonView* view, const Dom& value) { view->setZoomToSelection(value.asBool(false)); });
    const bool editable = !isReadOnlyModel();
    registerAttribute(ATTR_EDITMODE, interaction, Dom(editable), editable, [](KvonView* view, const Dom& value) {
        view->setDefaultInteractionMode(value.asBool(false) ? 1 : 0);
    });
    if (KvonView* view = designViewConfigActiveView())
        view->setDefaultInteractionMode(editable ? 1 : 0);
    registerAttribute(ATTR_HIGHLIGHTSKETCHEDFEAT, interaction, Dom(false), true,
                      [](KvonView*, const Dom& value) { designViewConfigNavigationFlag(0x8, value); });
    registerAttribute(ATTR_LOCKMOUSENAV, interaction, Dom(false), true,
                      [](KvonView*, const Dom& value) { designViewConfigNavigationFlag(0x1, value); });
    registerAttribute(ATTR_STATISTICSINEDITMODE, interaction, Dom(false), true,
                      [](KvonView*, const Dom& value) { designViewConfigNavigationFlag(0x4, value); });

    registerContourSettings();

    if (KvonApplication* app = KvonApplication::Instance())
        m_documentActivated = QObject::connect(app, &KvonApplication::DocumentActivated,
                                               [this](KvonView* view) { applyTo(view); });
}

DesignViewConfigModel::~DesignViewConfigModel()
{
    QObject::disconnect(m_documentActivated);
    for (const QMetaObject::Connection& connection : m_shortcutConnections)
        QObject::disconnect(connection);
    for (signals::connection& connection : m_signalConnections)
        connection.disconnect(true);
}

void DesignViewConfigModel::registerContourSettings()
{
    // The defaults are those of the graphics layer's configuration.
    const ContourLinesConfig defaults;
    using Config = ContourLinesConfig;
    registerContourLinesAttribute(
        ATTR_TERRAIN_DISPLAYCONTOURS, Dom(defaults.displayContours),
        [](Config* c, const Dom& v) { c->displayContours = v.asBool(false); }, true);
    registerContourLinesAttribute(
        ATTR_CONTOUR_LINETHICKNESS, Dom(defaults.lineThickness),
        [](Config* c, const Dom& v) { c->lineThickness = v.asFloat(0.0f); }, true);
    registerContourLinesAttribute(
        ATTR_CONTOUR_LINECOLOR, designViewConfigColorText(defaults.lineColor),
        [](Config* c, const Dom& v) { c->lineColor = designViewConfigColor(v); }, true);
    registerContourLinesAttribute(
        ATTR_CONTOUR_SHADOWTHICKNESS, Dom(defaults.shadowThickness),
        [](Config* c, const Dom& v) { c->shadowThickness = v.asFloat(0.0f); }, true);
    registerContourLinesAttribute(
        ATTR_CONTOUR_SHADOWCOLOR, designViewConfigColorText(defaults.shadowColor),
        [](Config* c, const Dom& v) { c->shadowColor = designViewConfigColor(v); }, true);
    registerContourLinesAttribute(
        ATTR_CONTOUR_DISPLAY_ELEVATIONTEXT, Dom(defaults.displayElevationText),
        [](Config* c, const Dom& v) { c->displayElevationText = v.asBool(false); }, true);
    registerContourLinesAttribute(
        ATTR_CONTOUR_MINOR_INTERVAL, Dom(defaults.minorInterval()),
        [](Config* c, const Dom& v) { c->setMinorInterval(v.asDouble(0.0)); }, true);
    registerContourLinesAttribute(
        ATTR_CONTOUR_MAJOR_INTERVAL, Dom(defaults.majorInterval()),
        [](Config* c, const Dom& v) { c->setMajorInterval(v.asDouble(0.0)); }, true);
    registerContourLinesAttribute(
        ATTR_CONTOUR_CUSTOM_INTERVAL_RANGE, Dom(defaults.customIntervalRange()),
        [](Config* c, const Dom& v) { c->setCustomIntervalRange(v.asDouble(0.0)); }, true);
    registerContourLinesAttribute(
        ATTR_CONTOUR_ELEVATIONTEXT_MULTIPLICITY, Dom(defaults.elevationTextMultiplicity),
        [](Config* c, const Dom& v) { c->elevationTextMultiplicity = int(v.asInt(0)); }, true);
    // The elevation labels' text style is the style elevationTextStyle of the
    // active view's text renderer; its defaults are that style as shipped.
    TextSettings labels;
    if (KvonView* view = designViewConfigActiveView(); view && view->GetGC())
        if (const auto* texts = dynamic_cast<const QtTextRenderer*>(view->GetGC()->getTextRenderer().get()))
            labels = texts->loadStyle(ContourLinesConfig::elevationTextStyle);
    registerContourLabelAttribute(ATTR_CONTOUR_ELEVATIONTEXT_COLOR, designViewConfigColorText(labels.textColor),
                                  [](TextSettings& s, const Dom& v) { s.textColor = designViewConfigQColor(v); });
    registerContourLabelAttribute(ATTR_CONTOUR_ELEVATIONTEXT_SIZE, Dom(labels.font.pointSize()),
                                  [](TextSettings& s, const Dom& v) {
                                      // Qt ignores a size of 0 or less.
                                      const int64_t size = v.asInt(9);
                                      s.font.setPointSize(size > 0 && size < 1000 ? int(size) : 9);
                                  });
    registerContourLabelAttribute(
        ATTR_CONTOUR_ELEVATIONTEXT_OUTLINE_COLOR, designViewConfigColorText(labels.outlineColor),
        [](TextSettings& s, const Dom& v) { s.outlineColor = designViewConfigQColor(v); });
    registerContourLabelAttribute(
        ATTR_CONTOUR_ELEVATIONTEXT_OUTLINE_THICKNESS, Dom(labels.outlineThickness),
        [](TextSettings& s, const Dom& v) { s.outlineThickness = v.asFloat(1.0f); });
}

void DesignViewConfigModel::registerContourLabelAttribute(const char* key, const Dom& defaultValue,
                                                          std::function<void(TextSettings&, const Dom&)> handler)
{
    // As the other contour settings: applied only while the canvas has
    // contour lines, which it gets back unchanged.
    registerAttribute(key, "Contours", defaultValue, true, [handler = std::move(handler)](KvonView* view, const Dom& value) {
        constexpr int32_t style = ContourLinesConfig::elevationTextStyle;
        BrivoGraphicsContext* gc = view->GetGC();
        ContourLinesConfig config;
        if (!gc || !gc->getRenderingEffectConfig(config))
            return;
        if (auto* texts = dynamic_cast<QtTextRenderer*>(gc->getTextRenderer().get())) {
            TextSettings settings = texts->loadStyle(style);
            handler(settings, value);
            texts->setStyle(style, settings);
            if (AnnoAPI* annotations = gc->getAnnoAPI())
                annotations->updateAllContents(style);
        } else {
            KVON_LOG(Log::Warning, "Could not update in-canvas styles: " << style);
        }
        gc->setRenderingEffect(config);
    });
}

void DesignViewConfigModel::registerVisOptionsAttribute(const char* key, const Dom& defaultValue,
                                                        std::function<void(VisOptions*, const Dom&)> handler,
                                                        bool writable)
{
    registerAttribute(key, "VisualEffects", defaultValue, writable,
                      [handler = std::move(handler)](KvonView* view, const Dom& value) {
                          VisOptions options = view->getVisOptions();
                          handler(&options, value);
                          view->setVisOptions(options);
                      });
}

void DesignViewConfigModel::registerSunShadowAttribute(const char* key, const Dom& defaultValue,
                                                       std::function<void(SunShadow*, const Dom&)> handler,
                                                       bool writable)
{
    registerAttribute(key, "VisualEffects", defaultValue, writable,
                      [handler = std::move(handler)](KvonView* view, const Dom& value) {
                          if (SunShadow* sun = view->getSunParams())
                              handler(sun, value);
                      });
}

void DesignViewConfigModel::registerContourLinesAttribute(const char* key, const Dom& defaultValue,
                                                          std::function<void(ContourLinesConfig*, const Dom&)> handler,
                                                          bool writable)
{
    registerAttribute(key, "Contours", defaultValue, writable,
                      [handler = std::move(handler)](KvonView* view, const Dom& value) {
                          designViewConfigEditContours(view, [&](ContourLinesConfig* config) { handler(config, value); });
                      });
}

DesignViewConfigModel::Property* DesignViewConfigModel::property(const char* key) const
{
    DesignViewAttribute* attribute = m_registry ? m_registry->getAttributeByID(key) : nullptr;
    return attribute ? attribute->viewProperty.get() : nullptr;
}

std::shared_ptr<DesignViewConfigModel::Property> DesignViewConfigModel::skyEnabled() const
{
    DesignViewAttribute* attribute = m_registry ? m_registry->getAttributeByID(ATTR_SKY_ENABLED) : nullptr;
    return attribute ? attribute->viewProperty : nullptr;
}

void DesignViewConfigModel::registerAttribute(const char* key, const char* group, const Dom& defaultValue,
                                              bool writable, std::function<void(KvonView*, const Dom&)> handler,
                                              bool withoutView)
{
    DesignViewAttribute* attribute =
        m_registry ? m_registry->registerDesignViewAttribute(key, group, defaultValue, writable) : nullptr;
    if (!attribute || !handler)
        return;
    m_appliers.emplace_back(key, handler);
    attribute->viewProperty->bindChanged(this, [handler, withoutView](const Property*, const Dom& value) {
        KvonView* view = designViewConfigActiveView();
        if (view || withoutView)
            handler(view, value);
    });
}

void DesignViewConfigModel::registerMainWindowShortcut(Property* property, const char* keySequence)
{
    if (!property || !property->getValue().isBool() || property->isReadOnly())
        return;
    KvonApplication* app = KvonApplication::Instance();
    KvonMainWindow* window = app ? app->MainWindow() : nullptr;
    if (!window)
        return;
    KvonView* view = designViewConfigActiveView();
    auto* action = new QAction(view ? static_cast<QObject*>(view) : static_cast<QObject*>(window));
    window->addAction(action);
    action->setShortcut(QKeySequence(QString::fromLatin1(keySequence), QKeySequence::NativeText));
    m_shortcutConnections.push_back(QObject::connect(action, &QAction::triggered, [property] {
        property->setValue(Dom(!property->getValue().asBool(false)));
    }));
}

void DesignViewConfigModel::applyTo(KvonView* view)
{
    if (!view)
        return;
    for (const auto& applier : m_appliers)
        if (Property* live = property(applier.first.c_str()))
            applier.second(view, live->getValue());
    designViewConfigContourOverlay(view, m_contoursAsOverlay);
}

void DesignViewConfigModel::setContoursAsOverlay(bool overlay)
{
    m_contoursAsOverlay = overlay;
    designViewConfigContourOverlay(designViewConfigActiveView(), overlay);
}

bool DesignViewConfigModel::isReadOnlyModel() const
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    return document && document->IsReadOnly();
}

} // namespace kvon
