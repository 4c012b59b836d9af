#include "DesignViewConfigModel.h"

#include <Framework/DesignViews/DesignViewAttributes.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonView.h>
#include <Framework/PerformanceOptions.h>

#include <QAction>
#include <QKeySequence>

namespace kvon {

namespace {

KvonView* designViewConfigActiveView()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->ActiveDocumentView() : nullptr;
}

void designViewConfigNavigationFlag(int bit, const Dom& value)
{
    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return;
    const int flags = app->NavigationFlags();
    app->SetNavigationFlags(value.asBool(false) ? (flags | bit) : (flags & ~bit));
}

} // namespace

DesignViewConfigModel::DesignViewConfigModel(DesignViewAttributes* registry)
    : m_registry(registry)
{
    const char* vfx = "VisualEffects";
    const char* interaction = "Interaction";
    // Settings the graphics layer has no option for yet are kept and saved
    // with the design views; the view does not show them.
    registerAttribute(ATTR_BRIGHTNESS, vfx, Dom(0.0), true, {});
    registerAttribute(ATTR_CONTRAST, vfx, Dom(0.0), true, {});
    registerAttribute(ATTR_LIGHT_INTENSITY, vfx, Dom(1.5), true, {});
    registerAttribute(ATTR_WIREFRAME, vfx, Dom(false), true, {});
    registerMainWindowShortcut(wireframe(), "Ctrl+W");
    registerAttribute(ATTR_ANIMATION, vfx, Dom(true), true, {});
    registerAttribute(ATTR_SURFACE_OPACITY, vfx, Dom(1.0), true, {});
    registerAttribute(ATTR_FOV, vfx, Dom(45), true, {});
    registerAttribute(ATTR_COLORIZE, vfx, Dom("0"), true, {});
    registerAttribute(ATTR_SUNCOLOR_ENABLED, vfx, Dom(true), true, {});
    registerAttribute(ATTR_IC_ANNOTATION_STYLE, vfx, Dom("incanvas-styles-default"), true, {});
    registerAttribute(ATTR_REALISTIC_TREES, vfx, Dom(true), true, {});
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
    registerAttribute(ATTR_NADRIX, interaction, Dom(true), true, {});
    registerAttribute(ATTR_TOOLTIPS, interaction, Dom(true), true,
                      [](KvonView* view, const Dom& value) { view->setToolTipsEnabled(value.asBool(false)); });
    registerMainWindowShortcut(showTooltips(), "Ctrl+T");
    registerAttribute(ATTR_LABELS, interaction, Dom(true), true, {});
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
}

DesignViewConfigModel::~DesignViewConfigModel()
{
    for (const QMetaObject::Connection& connection : m_shortcutConnections)
        QObject::disconnect(connection);
    for (signals::connection& connection : m_signalConnections)
        connection.disconnect(true);
}

void DesignViewConfigModel::registerContourSettings()
{
    // The graphics layer draws no contour lines yet: its default
    // configuration is these values, and a change has no configuration to
    // reach, so it is kept in the setting and the design view only.
    const char* contours = "Contours";
    registerAttribute(ATTR_TERRAIN_DISPLAYCONTOURS, contours, Dom(false), true, {});
    registerAttribute(ATTR_CONTOUR_LINETHICKNESS, contours, Dom(1.0), true, {});
    registerAttribute(ATTR_CONTOUR_LINECOLOR, contours, Dom("#ff7f6a4f"), true, {});
    registerAttribute(ATTR_CONTOUR_SHADOWTHICKNESS, contours, Dom(0.0), true, {});
    registerAttribute(ATTR_CONTOUR_SHADOWCOLOR, contours, Dom("#80000000"), true, {});
    registerAttribute(ATTR_CONTOUR_DISPLAY_ELEVATIONTEXT, contours, Dom(true), true, {});
    registerAttribute(ATTR_CONTOUR_MINOR_INTERVAL, contours, Dom(1.0), true, {});
    registerAttribute(ATTR_CONTOUR_MAJOR_INTERVAL, contours, Dom(5.0), true, {});
    registerAttribute(ATTR_CONTOUR_CUSTOM_INTERVAL_RANGE, contours, Dom(10.0), true, {});
    registerAttribute(ATTR_CONTOUR_ELEVATIONTEXT_MULTIPLICITY, contours, Dom(2), true, {});
    registerAttribute(ATTR_CONTOUR_ELEVATIONTEXT_COLOR, contours, Dom("#ffffffff"), true, {});
    registerAttribute(ATTR_CONTOUR_ELEVATIONTEXT_SIZE, contours, Dom(9), true, {});
    registerAttribute(ATTR_CONTOUR_ELEVATIONTEXT_OUTLINE_COLOR, contours, Dom("#ff000000"), true, {});
    registerAttribute(ATTR_CONTOUR_ELEVATIONTEXT_OUTLINE_THICKNESS, contours, Dom(1.0), true, {});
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

bool DesignViewConfigModel::isReadOnlyModel() const
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    return document && document->IsReadOnly();
}

} // namespace kvon
