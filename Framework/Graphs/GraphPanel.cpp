/*
 * Builds a panel around a graph: initialize() creates one section, then adds the canvas row and
 * the settings row through virtual methods that a subclass can replace. The Qt graph widget sits
 * inside a platform host kept in m_widgetHost, and the accessors and show() reach it through
 * hostedGraphWidget(). User settings are written when the panel hides; loading them is left to the
 * subclass.
 */
#include "GraphPanel.h"

#include <Framework/Graphs/GraphWidget.h>
#include <Framework/KvonApplication.h>

#include <UIPlatform/API/Qt/QtHostWidget.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/Section.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdown.h>

#include <QSettings>

namespace kvon::GraphFramework {

namespace {

// A titled drop-down of the library whose items show their keys.
std::shared_ptr<uiplatform::dropdown::LabeledDropdown>
graphPanelDropdown(const std::string& title, std::initializer_list<const char*> keys, const char* selected)
{
    auto dropdown = std::make_shared<uiplatform::dropdown::LabeledDropdown>(
        title, std::string(), uiplatform::dropdown::Dropdown::Style::PanelStyle, std::wstring());
    for (const char* key : keys)
        dropdown->addItem(key);
    // Selected once the items are in, since the key names one of them: "Three" among "One", "Two"
    // and "Three" for XScaling.
    dropdown->setSelectedItemKey(selected);
    return dropdown;
}

} // namespace

GraphPanel::GraphPanel(uiplatform::widget::UIContext* context, const std::string& title, const std::string& name,
                       const std::wstring& styleSheet, const std::wstring& configStyleSheet)
    : Panel(context, title, name, styleSheet, configStyleSheet, false)
{
}

GraphPanel::~GraphPanel() = default;

// Replaces the title given to the constructor with panelTitle(). Each call creates a section and a
// new hosted widget, so it belongs to the setup of the panel and is not a refresh.
void GraphPanel::initialize()
{
    enableCollapseButton(false);
    setTitle(panelTitle().toStdString());
    std::shared_ptr<uiplatform::panel::Section> section =
        createSection(std::string(), false, false, "graphcontents", sectionStyleSheeName(), std::wstring());
    addGraphCanvasWidget(section);
    addGraphSettingsControls(section);
}

QString GraphPanel::panelTitle() const
{
    return QString();
}

// Needs the pure virtual settingsGroup(), so the constructor of a subclass that implements it is
// the earliest place to call this from. Without an application or its settings nothing happens.
void GraphPanel::loadUserSettings()
{
    KvonApplication* app = KvonApplication::Instance();
    QSettings* settings = app ? app->UserSettings() : nullptr;
    if (!settings)
        return;
    loadSettings(*settings);
    settings->beginGroup(settingsGroup());
    settings->endGroup();
}

void GraphPanel::saveUserSettings()
{
    KvonApplication* app = KvonApplication::Instance();
    QSettings* settings = app ? app->UserSettings() : nullptr;
    if (!settings)
        return;
    storeSettings(*settings);
    settings->beginGroup(settingsGroup());
    settings->endGroup();
}

std::wstring GraphPanel::sectionStyleSheeName() const
{
    return L"graphs/GraphSection.qss";
}

std::wstring GraphPanel::rowStyleSheetName() const
{
    return L"graphs/GraphRow.qss";
}

std::wstring GraphPanel::canvasRowStyleSheetName() const
{
    return std::wstring();
}

void GraphPanel::addGraphSettingsControls(std::shared_ptr<uiplatform::panel::Section>& section)
{
    if (!section)
        return;
    auto row = section->createRow(nullptr, "graphsettings", rowStyleSheetName(), std::wstring());
    row->addSpacer();
    // The scaling choices are shown, not read: the graph keeps its own scale.
    const auto x = graphPanelDropdown("XScaling", {"One", "Two", "Three"}, "Three");
    const auto y = graphPanelDropdown("YScaling", {"Five", "Six", "Seven"}, "Six");
    row->addItems({x, y});
}

void GraphPanel::addGraphCanvasWidget(std::shared_ptr<uiplatform::panel::Section>& section)
{
    if (!section)
        return;
    auto row = section->createRow(nullptr, "graphcanvas", canvasRowStyleSheetName(), std::wstring());
    auto widget = std::make_unique<GraphWidget>(row->getQWidget());
    // The raw pointer is taken before the widget moves into the host, because it is still needed
    // below.
    GraphWidget* graph = widget.get();
    m_widgetHost = std::make_shared<uiplatform::qt::QtHostWidget>(std::move(widget), std::wstring(), std::string());
    row->addItems({m_widgetHost});
    // Comes after the widget is placed in the row: the canvas is set up with the size the widget
    // has at this moment.
    graph->initializeCanvas();
}

GraphWidget* GraphPanel::hostedGraphWidget() const
{
    // Null both before the canvas row is built and when the host holds a widget of another class,
    // so callers test the result.
    return m_widgetHost ? qobject_cast<GraphWidget*>(m_widgetHost->getHostedQWidget()) : nullptr;
}

GraphCanvas* GraphPanel::graphCanvas() const
{
    GraphWidget* widget = hostedGraphWidget();
    return widget ? widget->canvas() : nullptr;
}

QWidget* GraphPanel::graphCanvasWidget() const
{
    return hostedGraphWidget();
}

void GraphPanel::show()
{
    // The empty rectangle asks for the extent of all curves, so a zoom or pan made before hiding
    // is not kept.
    if (GraphWidget* widget = hostedGraphWidget())
        widget->zoomToBox(QRectF());
    Panel::show();
}

void GraphPanel::hide()
{
    saveUserSettings();
    Panel::hide();
}

} // namespace kvon::GraphFramework
