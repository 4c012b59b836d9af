#include "DesignViewConfigPanel.h"

#include "DesignViewConfigPanelTabWidget.h"
#include "DesignViewConfigPanelViewModel.h"
#include "DesignViewModule.h"

#include <Framework/DesignViews/Components/DesignViewConfigModel.h>
#include <Framework/KvonApplication.h>

#include <UIPlatform/API/Button.h>
#include <UIPlatform/API/LabeledDoubleSpinBox.h>
#include <UIPlatform/API/LabeledLinkButton.h>
#include <UIPlatform/API/LabeledSlider.h>
#include <UIPlatform/API/LabeledToggleButton.h>
#include <UIPlatform/API/Qt/QtHostWidget.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/Section.h>
#include <UIPlatform/API/StylePreviewControl.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdown.h>
#include <UIPlatform/API/service/PanelDefaultUIStateChangeResponder.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QIcon>
#include <QTimer>

namespace kvon {

using Platform::Properties::Property;
using uiplatform::controls::Button;
using uiplatform::controls::LabeledSlider;
using uiplatform::controls::LabeledToggleButton;
using uiplatform::dropdown::LabeledDropdown;
using uiplatform::panel::Row;
using uiplatform::panel::Section;

namespace {

const char* const dvcpContext = "ViewOptionsPanel";

std::string dvcpText(const char* text)
{
    return QCoreApplication::translate(dvcpContext, text).toUtf8().toStdString();
}

std::shared_ptr<Section> dvcpSection(uiplatform::panel::Panel& panel, const char* name, const char* title,
                                     const char* tooltip)
{
    auto section = panel.createSection(dvcpText(title), false, true, name, std::wstring(), std::wstring());
    if (tooltip)
        section->setToolTip(dvcpText(tooltip));
    return section;
}

// Shown as 0..100 for -1..1 would read "50" at 0; the light intensity reads
// as the factor it is.
std::string dvcpLightIntensityTip(int position)
{
    return QString::number(position * 0.01, 'f', 2).toUtf8().toStdString();
}

} // namespace

QString DesignViewConfigPanel::tr(const char* text)
{
    return QCoreApplication::translate(dvcpContext, text);
}

DesignViewConfigPanel::DesignViewConfigPanel(uiplatform::widget::UIContext* context, DesignViewConfigModel* model)
    : Panel(context, dvcpText("View Settings"), "DesignViewConfigPanel", L"designviews/DesignViewConfigPanel.qss",
            std::wstring(), true)
    , m_usageTimer(std::make_unique<QTimer>())
    , m_viewModel(std::make_unique<DesignViewConfigPanelViewModel>(model))
    , m_currentTabKey("Visualization")
{
    auto tabWidget = std::make_unique<uiplatform::qt::DesignViewConfigPanelTabWidget>(
        getQWidget(), QStringLiteral("DesignViewConfigPanelTabWidget"));
    m_tabWidget = tabWidget.get();
    getTopCapRow()->addItem(
        std::make_shared<uiplatform::qt::QtHostWidget>(std::move(tabWidget), std::wstring(), std::string()));

    addTab("Visualization", QT_TRANSLATE_NOOP("ViewOptionsPanel", "Visualization"), "visual_effects",
           QT_TRANSLATE_NOOP("ViewOptionsPanel", "Change rendering and lighting settings"),
           [this] { setVisualizationTabContent(); });
    addTab("Interaction", QT_TRANSLATE_NOOP("ViewOptionsPanel", "Interaction"), "interaction",
           QT_TRANSLATE_NOOP("ViewOptionsPanel", "Change navigation and application feedback settings"),
           [this] { setInteractionTabContent(); });
    addTab("Terrain", QT_TRANSLATE_NOOP("ViewOptionsPanel", "Terrain"), "terrain_theme",
           QT_TRANSLATE_NOOP("ViewOptionsPanel", "Change terrain view settings"), [this] { setTerrainTabContent(); });

    if (KvonApplication* app = KvonApplication::Instance())
        m_connections.push_back(QObject::connect(
            app, &KvonApplication::UnitCultureChanged, app,
            [this](UnitCulture culture) { onUnitCultureChanged(culture); }, Qt::DirectConnection));

    setUIStateChangeResponder(std::make_shared<uiplatform::service::PanelDefaultUIStateChangeResponder>(*this, true));

    m_usageTimer->setInterval(60000);
    m_usageTimer->setSingleShot(true);
    m_connections.push_back(QObject::connect(m_usageTimer.get(), &QTimer::timeout, m_usageTimer.get(),
                                             [this] { onUsageTimeout(); }, Qt::DirectConnection));
}

DesignViewConfigPanel::~DesignViewConfigPanel()
{
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
    m_connections.clear();
    // Controls may outlive the panel in their sections for a moment; none
    // of their hooks may reach it then.
    for (const Tab& tab : m_tabs)
        tab.button->checked()->unbind(this);
    for (const auto& watched : m_usageWatched)
        if (const std::shared_ptr<Property> property = watched.lock())
            property->unbind(this);
    m_bindings.clear();
    m_viewModel.reset();
    m_usageTimer.reset();
}

std::shared_ptr<Button> DesignViewConfigPanel::tabButton(const std::string& key) const
{
    for (const Tab& tab : m_tabs)
        if (tab.key == key)
            return tab.button;
    return {};
}

void DesignViewConfigPanel::addTab(const std::string& key, const char* label, const std::string& iconName,
                                   const char* tooltip, std::function<void()> builder)
{
    std::shared_ptr<Button> button = Button::CreateImageButton(
        key, iconName, dvcpText(tooltip), L"designviews/DesignViewConfigPanelTabButton.qss", std::wstring());
    button->setCheckable(true);
    // The tab's picture comes from the framework's images; the style sheet
    // only frames the button.
    if (auto* push = qobject_cast<QAbstractButton*>(button->getQWidget()))
        push->setIcon(QIcon(QStringLiteral(":/Icons/DesignViews/%1_32.png").arg(QString::fromStdString(iconName))));
    m_tabWidget->addButton(button);
    button->checked()->bindChanged(this, [this, key, label, builder](const Property*, const Dom& value) {
        if (value.asBool(false))
            onTabChecked(key, label, builder);
    });
    m_tabs.push_back(Tab{key, button});
    if (m_currentTabKey == key)
        button->setChecked(true);
}

void DesignViewConfigPanel::onTabChecked(const std::string& key, const char* label,
                                         const std::function<void()>& builder)
{
    removeSections(getSections());
    builder();
    m_tabWidget->setTitle(dvcpText(label));
    m_currentTabKey = key;
}

void DesignViewConfigPanel::bindProperty(const std::shared_ptr<Property>& controlProperty, Property* modelProperty)
{
    if (!controlProperty || !modelProperty)
        return;
    if (modelProperty->bind(controlProperty.get(), true))
        m_bindings.push_back(Binding{controlProperty, modelProperty});
}

void DesignViewConfigPanel::bindEnabled(Property* source, const std::shared_ptr<Property>& target)
{
    if (!source || !target)
        return;
    if (source->bindOneWay(target.get(), true))
        m_bindings.push_back(Binding{target, source});
}

void DesignViewConfigPanel::clearBindings()
{
    // Unbound from the control's side: a control that is gone took its
    // bindings with it, and the other side is never touched through a
    // pointer that may be stale.
    for (const Binding& binding : m_bindings)
        if (const std::shared_ptr<Property> control = binding.controlSide.lock())
            control->unbind(static_cast<const void*>(binding.otherSide));
    m_bindings.clear();
}

bool DesignViewConfigPanel::setRowState(const Property* property, const std::shared_ptr<Row>& row) const
{
    const bool editable = property && !property->isReadOnly();
    row->setVisible(true);
    row->setEnabled(editable);
    return editable;
}

void DesignViewConfigPanel::trackUsageOnChange(const std::shared_ptr<Property>& property)
{
    if (!property)
        return;
    property->bindChanged(this, [this](const Property*, const Dom&) { m_usageTimer->start(); });
    m_usageWatched.push_back(property);
}

void DesignViewConfigPanel::onUsageTimeout()
{
    if (DesignViewModule* module = DesignViewModule::Get())
        module->trackUsage(DesignViewModule::ContoursChangedByUI);
}

void DesignViewConfigPanel::onUnitCultureChanged(UnitCulture culture)
{
    if (m_currentTabKey == "Terrain")
        updateIntervalSuffixes(culture);
}

std::shared_ptr<uiplatform::widget::Widget> DesignViewConfigPanel::findWidget(const std::string& name) const
{
    for (const auto& section : getSections())
        for (const auto& child : section->getChildren(true))
            if (child->getName() == name)
                return child;
    return {};
}

DesignViewConfigPanel::Property* DesignViewConfigPanel::modelProperty(Property* (DesignViewConfigModel::*accessor)()
                                                                          const) const
{
    DesignViewConfigModel* model = m_viewModel->model();
    return model ? m_viewModel->propertyFor((model->*accessor)()) : nullptr;
}

bool DesignViewConfigPanel::addBoundRow(const std::shared_ptr<Section>& section,
                                        const std::shared_ptr<uiplatform::widget::Widget>& control,
                                        Property* property, const char* tooltip,
                                        const std::function<void()>& beforeBinding)
{
    const std::shared_ptr<Row> row = section->createRow(control, std::string(), std::wstring(), std::wstring());
    if (beforeBinding)
        beforeBinding();
    bindProperty(control->value(), property);
    const bool editable = setRowState(property, row);
    if (tooltip)
        control->setToolTip(dvcpText(tooltip));
    return editable;
}

void DesignViewConfigPanel::setVisualizationTabContent()
{
    clearBindings();
    using M = DesignViewConfigModel;
    const auto slider = [](const char* title, int minimum, int maximum, int position, const char* name,
                           LabeledSlider::ValueConverter tip = {}) {
        return std::make_shared<LabeledSlider>(dvcpText(title), minimum, maximum, position, name, std::move(tip),
                                               std::wstring(), std::wstring());
    };
    const auto toggle = [](const char* title, bool checked, const char* name) {
        return std::make_shared<LabeledToggleButton>(dvcpText(title), checked, name, std::wstring(), std::wstring());
    };

    const auto color = dvcpSection(*this, "colorOptions", QT_TRANSLATE_NOOP("ViewOptionsPanel", "Color"),
                                   QT_TRANSLATE_NOOP("ViewOptionsPanel",
                                                     "This section provides controls to adjust the colors options"));
    m_brightness = slider(QT_TRANSLATE_NOOP("ViewOptionsPanel", "Brightness"), 0, 100, 50, "brightness");
    addBoundRow(color, m_brightness, modelProperty(&M::brightness),
                QT_TRANSLATE_NOOP("ViewOptionsPanel", "Brightness"));
    m_contrast = slider(QT_TRANSLATE_NOOP("ViewOptionsPanel", "Contrast"), 0, 100, 50, "contrast");
    addBoundRow(color, m_contrast, modelProperty(&M::contrast), QT_TRANSLATE_NOOP("ViewOptionsPanel", "Contrast"));
    m_lightIntensity = slider(QT_TRANSLATE_NOOP("ViewOptionsPanel", "Light Intensity"), 0, 1100, 150,
                              "lightIntensity", &dvcpLightIntensityTip);
    addBoundRow(color, m_lightIntensity, modelProperty(&M::lightIntensity),
                QT_TRANSLATE_NOOP("ViewOptionsPanel", "Light Intensity"));
    m_sunColor = toggle(QT_TRANSLATE_NOOP("ViewOptionsPanel", "Sun Color"), true, "sunColor");
    addBoundRow(color, m_sunColor, modelProperty(&M::sunColorEnabled),
                QT_TRANSLATE_NOOP("ViewOptionsPanel", "Add a tint to simulate sun position"));
    m_colorize = std::make_shared<LabeledDropdown>(dvcpText(QT_TRANSLATE_NOOP("ViewOptionsPanel", "Colorize")),
                                                   "colorize", uiplatform::dropdown::Dropdown::Style::PanelStyle);
    addBoundRow(color, m_colorize, modelProperty(&M::colorize), QT_TRANSLATE_NOOP("ViewOptionsPanel", "Colorize"),
                [this] {
                    m_colorize->addItem(dvcpText(QT_TRANSLATE_NOOP("ViewOptionsPanel", "Normal")), "0");
                    m_colorize->addItem(dvcpText(QT_TRANSLATE_NOOP("ViewOptionsPanel", "Grayscale")), "1");
                    m_colorize->addItem(dvcpText(QT_TRANSLATE_NOOP("ViewOptionsPanel", "Sepia")), "2");
                    m_colorize->setSelectedItemKey("0");
                });

    const auto rendering =
        dvcpSection(*this, "renderingOptions", QT_TRANSLATE_NOOP("ViewOptionsPanel", "Rendering"),
                    QT_TRANSLATE_NOOP("ViewOptionsPanel",
                                      "This section provides controls to adjust the rendering options"));
    m_highVisualQuality =
        toggle(QT_TRANSLATE_NOOP("ViewOptionsPanel", "High Visual Quality"), true, "highVisualQuality");
    addBoundRow(rendering, m_highVisualQuality, modelProperty(&M::highVisualQuality),
                QT_TRANSLATE_NOOP("ViewOptionsPanel", "Toggles graphics between high speed/low quality and low "
                                                      "speed/high quality mode (Ctrl+P)"));
    m_wireframe = toggle(QT_TRANSLATE_NOOP("ViewOptionsPanel", "Wireframe"), false, "wireframe");
    addBoundRow(rendering, m_wireframe, modelProperty(&M::wireframe),
                QT_TRANSLATE_NOOP("ViewOptionsPanel", "Toggles wireframe display (Ctrl+W)"));
    m_animation = toggle(QT_TRANSLATE_NOOP("ViewOptionsPanel", "Animation"), true, "animation");
    addBoundRow(rendering, m_animation, modelProperty(&M::animation),
                QT_TRANSLATE_NOOP("ViewOptionsPanel", "Toggles animation of water waves and clouds"));
    m_skyEnabled = toggle(QT_TRANSLATE_NOOP("ViewOptionsPanel", "Show Sky"), false, "skyEnabled");
    DesignViewConfigModel* model = m_viewModel->model();
    addBoundRow(rendering, m_skyEnabled, model ? m_viewModel->propertyFor(model->skyEnabled().get()) : nullptr,
                QT_TRANSLATE_NOOP("ViewOptionsPanel", "Toggles display of the sky background"));
    m_realisticTrees = toggle(QT_TRANSLATE_NOOP("ViewOptionsPanel", "Realistic Trees"), false, "realistic_trees");
    addBoundRow(rendering, m_realisticTrees, modelProperty(&M::realisticTreesEnabled),
                QT_TRANSLATE_NOOP("ViewOptionsPanel", "Toggles between realistic and simplified representation of "
                                                      "Trees layer objects."));
    m_surfaceOpacity = slider(QT_TRANSLATE_NOOP("ViewOptionsPanel", "Surface Opacity"), 0, 100, 100, "surfaceOpacity");
    addBoundRow(rendering, m_surfaceOpacity, modelProperty(&M::surfaceOpacity),
                QT_TRANSLATE_NOOP("ViewOptionsPanel", "Control visibility of features below terrain"));

    const auto fieldOfView = dvcpSection(
        *this, "fieldOfViewSection", QT_TRANSLATE_NOOP("ViewOptionsPanel", "Field of View"),
        QT_TRANSLATE_NOOP("ViewOptionsPanel", "This section provides controls to adjust the field of View"));
    m_fieldOfView = slider(QT_TRANSLATE_NOOP("ViewOptionsPanel", "Field of View"), 15, 120, 45, "fieldOfViewSlider");
    addBoundRow(fieldOfView, m_fieldOfView, modelProperty(&M::fieldOfView),
                QT_TRANSLATE_NOOP("ViewOptionsPanel", "Control the distance of the view angle"));
}

void DesignViewConfigPanel::setInteractionTabContent()
{
    clearBindings();
    using M = DesignViewConfigModel;
    struct ToggleRow {
        const char* name;
        const char* label;
        Property* (M::*accessor)() const;
        const char* tooltip;
    };
    struct SectionRows {
        const char* name;
        const char* title;
        const char* tooltip;
        std::vector<ToggleRow> rows;
    };
    const SectionRows sections[] = {
        {"informationLabelSection", QT_TRANSLATE_NOOP("ViewOptionsPanel", "Information Labels"),
         QT_TRANSLATE_NOOP("ViewOptionsPanel",
                           "This section provides controls to configure in-canvas information labels."),
         {{"tooltipToggle", QT_TRANSLATE_NOOP("ViewOptionsPanel", "Tooltips"), &M::showTooltips,
           QT_TRANSLATE_NOOP("ViewOptionsPanel", "Toggle display of feature tooltips")},
          {"linksToggle", QT_TRANSLATE_NOOP("ViewOptionsPanel", "Links"), &M::showLinks,
           QT_TRANSLATE_NOOP("ViewOptionsPanel", "Toggle display of links")},
          {"labelsToggle", QT_TRANSLATE_NOOP("ViewOptionsPanel", "In-Canvas Labels"), &M::showLabels,
           QT_TRANSLATE_NOOP("ViewOptionsPanel", "Toggle display of in-canvas labels")}}},
        {"feedbackSection", QT_TRANSLATE_NOOP("ViewOptionsPanel", "Feedback"),
         QT_TRANSLATE_NOOP("ViewOptionsPanel",
                           "This section provides controls to configure user interaction feedback options"),
         {{"statusBarToggle", QT_TRANSLATE_NOOP("ViewOptionsPanel", "Status Bar"), &M::showStatusBar,
           QT_TRANSLATE_NOOP("ViewOptionsPanel", "Toggle Status Bar visibility")},
          // The tooltip follows the row rule below.
          {"editModeToggle", QT_TRANSLATE_NOOP("ViewOptionsPanel", "Edit mode"), &M::inEditMode, nullptr}}},
        {"navigationSection", QT_TRANSLATE_NOOP("ViewOptionsPanel", "Navigation"),
         QT_TRANSLATE_NOOP("ViewOptionsPanel",
                           "This section provides controls to configure user interaction navigation options"),
         {{"nadrixToggle", QT_TRANSLATE_NOOP("ViewOptionsPanel", "Nadrix"), &M::showNadrix,
           QT_TRANSLATE_NOOP("ViewOptionsPanel", "Toggle Nadrix visibility")},
          {"proximityToggle", QT_TRANSLATE_NOOP("ViewOptionsPanel", "Proximity"), &M::activateProximityTooltips,
           QT_TRANSLATE_NOOP("ViewOptionsPanel", "Display tooltips when the proximity distance is reached")},
          {"zoomSelectionToggle", QT_TRANSLATE_NOOP("ViewOptionsPanel", "Automatic Zoom To Selection"),
           &M::automaticZoomToSelection,
           QT_TRANSLATE_NOOP("ViewOptionsPanel", "Automatically zoom to the extent of selected features")},
          {"highlightingEditToggle", QT_TRANSLATE_NOOP("ViewOptionsPanel", "Highlight Sketched Features"),
           &M::highlightSketchedFeatures,
           QT_TRANSLATE_NOOP("ViewOptionsPanel", "Highlight all sketched features while in edit mode")},
          {"mouseNavigationToggle", QT_TRANSLATE_NOOP("ViewOptionsPanel", "Lock Mouse Above Ground"),
           &M::lockMouseNavigation, QT_TRANSLATE_NOOP("ViewOptionsPanel", "Lock mouse navigation above ground")},
          {"statisticsEditModeToggle", QT_TRANSLATE_NOOP("ViewOptionsPanel", "Show Statistics"),
           &M::showEditStatistics, QT_TRANSLATE_NOOP("ViewOptionsPanel", "Show statistics while editing/drawing")}}},
    };
    for (const SectionRows& entry : sections) {
        const auto section = dvcpSection(*this, entry.name, entry.title, entry.tooltip);
        for (const ToggleRow& row : entry.rows) {
            auto control = std::make_shared<LabeledToggleButton>(dvcpText(row.label), false, row.name, std::wstring(),
                                                                 std::wstring());
            const bool editable = addBoundRow(section, control, modelProperty(row.accessor), row.tooltip);
            if (!row.tooltip)
                control->setToolTip(editable ? dvcpText(QT_TRANSLATE_NOOP("ViewOptionsPanel",
                                                                          "Specifies the default mouse interaction "
                                                                          "mode. set: editing, unset: selection"))
                                             : dvcpText(QT_TRANSLATE_NOOP("ViewOptionsPanel",
                                                                          "No edit in read only model")));
        }
    }
}

} // namespace kvon
