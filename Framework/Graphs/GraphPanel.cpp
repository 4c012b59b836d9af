#include "GraphPanel.h"

#include <Framework/Graphs/GraphWidget.h>
#include <Framework/KvonApplication.h>

#include <UIPlatform/API/Qt/QtHostWidget.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/Section.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>

namespace kvon::GraphFramework {

namespace {

// A titled drop-down whose items show their keys.
std::unique_ptr<QWidget> graphPanelDropdown(const QString& title, const QStringList& keys, const QString& selected)
{
    auto box = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(box.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(title, box.get()));
    auto* combo = new QComboBox(box.get());
    combo->setObjectName(title);
    combo->addItems(keys);
    combo->setCurrentText(selected);
    layout->addWidget(combo);
    return box;
}

} // namespace

GraphPanel::GraphPanel(uiplatform::widget::UIContext* context, const std::string& title, const std::string& name,
                       const std::wstring& styleSheet, const std::wstring& configStyleSheet)
    : Panel(context, title, name, styleSheet, configStyleSheet, false)
{
}

GraphPanel::~GraphPanel() = default;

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
    auto x = std::make_shared<uiplatform::qt::QtHostWidget>(
        graphPanelDropdown(QStringLiteral("XScaling"),
                           {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")},
                           QStringLiteral("Three")),
        std::wstring(), std::string());
    auto y = std::make_shared<uiplatform::qt::QtHostWidget>(
        graphPanelDropdown(QStringLiteral("YScaling"),
                           {QStringLiteral("Five"), QStringLiteral("Six"), QStringLiteral("Seven")},
                           QStringLiteral("Six")),
        std::wstring(), std::string());
    row->addItems({x, y});
}

void GraphPanel::addGraphCanvasWidget(std::shared_ptr<uiplatform::panel::Section>& section)
{
    if (!section)
        return;
    auto row = section->createRow(nullptr, "graphcanvas", canvasRowStyleSheetName(), std::wstring());
    auto widget = std::make_unique<GraphWidget>(row->getQWidget());
    GraphWidget* graph = widget.get();
    m_widgetHost = std::make_shared<uiplatform::qt::QtHostWidget>(std::move(widget), std::wstring(), std::string());
    row->addItems({m_widgetHost});
    graph->initializeCanvas();
}

GraphWidget* GraphPanel::hostedGraphWidget() const
{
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
