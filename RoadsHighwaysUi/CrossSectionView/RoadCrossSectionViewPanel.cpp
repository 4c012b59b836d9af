#include "RoadCrossSectionViewPanel.h"

#include "RoadCrossSectionViewFeature.h"
#include "RoadCrossSectionWidget.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/ToolManager.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Studio/StudioDockWidget.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/API/LabeledIconButton.h>
#include <UIPlatform/API/Qt/PanelQWidget.h>
#include <UIPlatform/API/Qt/QtHostWidget.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/Section.h>
#include <UIPlatform/API/UIContext.h>
#include <UIPlatform/API/UISettings.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace kvon {

namespace {

QString trPanel(const char* text)
{
    return QCoreApplication::translate("kvon::RoadCrossSectionViewPanel", text);
}

AppLayer::InteractionContext* panelContext()
{
    return AppLayer::InteractionContext::GetInteractionContext();
}

// A floating panel takes the width of its first layout, too narrow for the
// plot's legend and station box; the plot asks for 480 pixels.
constexpr int kRcsvpDefaultWidth = 520;

// The dock's content. The panel keeps owning its widget: it is taken out
// before the dock deletes its children.
// `gone` runs first, while the dock dies, so that nobody reaches it then.
class RcsvpDockContent : public QWidget {
public:
    RcsvpDockContent(QWidget* panel, std::function<void()> gone)
        : m_panel(panel)
        , m_gone(std::move(gone))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(panel);
    }
    ~RcsvpDockContent() override
    {
        if (m_gone)
            m_gone();
        if (m_panel)
            m_panel->setParent(nullptr);
    }

private:
    QPointer<QWidget> m_panel;
    std::function<void()> m_gone;
};

// The dock's close button closes the panel.
class RcsvpDockCloseFilter : public QObject {
public:
    RcsvpDockCloseFilter(QObject* parent, std::function<void()> closed)
        : QObject(parent)
        , m_closed(std::move(closed))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Close && m_closed)
            m_closed();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_closed;
};

} // namespace

RoadCrossSectionViewPanel::RoadCrossSectionViewPanel(const std::shared_ptr<RoadCrossSectionViewFeature>& feature)
    : CrossSectionViewPanelBase(feature->getRoot().get(), std::string(), "RoadCrossSectionViewPanel",
                                L"road/CrossSectionViewPanel.qss", std::wstring())
{
    setShowWithoutActivating(true);
    loadUserSettings();
    createContents();
    widenUntilSized();

    if (AppLayer::InteractionContext* context = panelContext()) {
        m_connections += context->ActiveObjectChanged.connect(
            [this](AppLayer::InteractionContext* changed) { onActiveObjectChanged(changed); });
        m_connections += context->ActiveToolHasChanged.connect([this](Tool* tool) { onActiveToolChanged(tool); });
        m_connections += context->ShowRoadCrossSectionPanel.connect(
            [this](bool show, bool given, double station) { onShowRoadCrossSectionPanel(show, given, station); });
        m_connections += context->RoadSuperelevationGizmoVisiblityChanged.connect([this](bool) {
            if (panelState)
                if (RoadCrossSectionWidget* plot = crossSectionWidget())
                    plot->notifyCurrentCrossSection();
        });
        m_connections += context->getDesignGeometryState().CurrentHorizElementForEditChanged.connect(
            [this]() { onHorizontalElementForEditChanged(); });
        m_connections += context->RoadGradingSelected.connect([this](bool selected) {
            if (selected)
                hideWithKeepingPanelState();
            else if (panelState)
                show();
        });
    }
    if (RoadCrossSectionWidget* plot = crossSectionWidget()) {
        m_countConnection = QObject::connect(plot, &RoadCrossSectionWidget::numberOfDisplayConfigsChanged,
                                             [this](int count) { onNumberOfDisplayConfigsChanged(count); });
        // The style sheet may already have declared its configurations.
        onNumberOfDisplayConfigsChanged(plot->numberOfDisplayConfigs());
    }
}

RoadCrossSectionViewPanel::~RoadCrossSectionViewPanel()
{
    saveUserSettings();
    signals::disconnect_all(m_connections, true);
    QObject::disconnect(m_countConnection);
    if (DockWidget* dock = m_dock.data()) {
        m_dock.clear();
        delete dock;
    }
}

DockWidget* RoadCrossSectionViewPanel::dock() const
{
    return m_dock.data();
}

void RoadCrossSectionViewPanel::dockInMainWindow()
{
    if (m_dock)
        return;
    KvonApplication* app = KvonApplication::Instance();
    auto* window = app ? qobject_cast<StudioMainWindow*>(app->MainWindow()) : nullptr;
    QWidget* content = getQWidget();
    if (!window || !content)
        return;
    auto* dock = new StudioDockWidget(panelTitle(), QStringLiteral("RoadCrossSectionDock"),
                                      Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea, Qt::BottomDockWidgetArea,
                                      true, window, app->UserSettings(), 1);
    dock->showDock(false);
    // The dock and the user give the width now, not the floating panel's first layout.
    content->setMinimumWidth(0);
    content->setMaximumWidth(QWIDGETSIZE_MAX);
    if (auto* panel = qobject_cast<PanelQWidget*>(content))
        panel->hideTitleRow();
    dock->setWidget(new RcsvpDockContent(content, [this] { m_dock.clear(); }));
    dock->installEventFilter(new RcsvpDockCloseFilter(dock, [this] {
        if (panelState)
            hide();
    }));
    m_dock = dock;
}

QString RoadCrossSectionViewPanel::userSettingsGroup()
{
    return QStringLiteral("UISettings/RoadCrossSectionViewFeature/RoadCrossSectionViewPanel");
}

QString RoadCrossSectionViewPanel::panelTitle()
{
    return trPanel("Road Cross Section");
}

RoadCrossSectionWidget* RoadCrossSectionViewPanel::crossSectionWidget() const
{
    return plotWidget ? dynamic_cast<RoadCrossSectionWidget*>(plotWidget->getHostedQWidget()) : nullptr;
}

void RoadCrossSectionViewPanel::createContents()
{
    auto section = createSection(std::string(), false, false, "crossSectionView", L"road/CrossSectionViewSection.qss");
    enableCollapseButton(false);
    setTitle(panelTitle().toStdString());
    auto viewer = section->createRow(nullptr, "viewer", L"road/CrossSectionViewRow.qss");

    auto plot = std::make_unique<RoadCrossSectionWidget>();
    plot->setAspectRatio(aspectRatio);
    plot->setDisplayConfig(m_displayConfig, true);
    const std::wstring tag = plot->displayConfigTag().toStdWString();
    plotWidget = std::make_shared<uiplatform::qt::QtHostWidget>(std::move(plot), std::wstring(), "plot");
    viewer->addItem(plotWidget);
    m_usageTimer.setCurrentConfig(tag);
    updateDisplayConfigButtons();

    if (!crossSectionWidget())
        return;
    toolbarRow = section->createRow(nullptr, "toolbar", L"road/CrossSectionViewToolbarRow.qss");
    addAspectRatioDropDown();
    toolbarRow->addSpacer();
    addZoomExtentsButton();
}

void RoadCrossSectionViewPanel::onNumberOfDisplayConfigsChanged(int count)
{
    if (count < 0 || static_cast<size_t>(count) == m_buttons.size())
        return;
    std::vector<std::string> names(static_cast<size_t>(count));
    if (RoadCrossSectionWidget* plot = crossSectionWidget()) {
        const QString current = plot->displayConfigTag();
        for (int j = static_cast<int>(m_buttons.size()); j < count; ++j) {
            plot->setDisplayConfig(j, true);
            const QString tag = plot->displayConfigTag();
            if (tag == QLatin1String("superelevation"))
                names[j] = trPanel("Superelevation View").toStdString();
            else if (tag == QLatin1String("assembly"))
                names[j] = trPanel("Road Assembly View").toStdString();
            else if (tag == QLatin1String("cutfill"))
                names[j] = trPanel("Cut Fill Areas").toStdString();
        }
        // Back to the configuration shown.
        plot->setDisplayConfig(m_displayConfig, true);
        plot->setDisplayConfigTag(current);
    }
    if (m_buttons.size() < static_cast<size_t>(count)) {
        for (int j = static_cast<int>(m_buttons.size()); j < count; ++j)
            addDisplayConfigButton(j, names[j]);
    } else {
        // Fewer configurations: the surplus buttons leave the tool bar too.
        for (size_t j = static_cast<size_t>(count); j < m_buttons.size(); ++j)
            if (toolbarRow)
                toolbarRow->removeItem(m_buttons[j]);
        m_buttons.resize(static_cast<size_t>(count));
    }
    updateDisplayConfigButtons();
}

void RoadCrossSectionViewPanel::addDisplayConfigButton(int index, const std::string& tooltip)
{
    const std::string text = tooltip.empty() ? trPanel("Changes the display configuration").toStdString() : tooltip;
    auto button = std::make_shared<uiplatform::controls::LabeledIconButton>(
        std::string(), text, "circle", false, std::to_string(index), L"road/CrossSectionViewDisplayConfigButton.qss");
    button->setRightAligned(true);
    button->clicked.connect([this, index]() { onDisplayConfigButtonClicked(index); });
    if (toolbarRow)
        toolbarRow->addItem(button);
    m_buttons.push_back(button);
}

void RoadCrossSectionViewPanel::onDisplayConfigButtonClicked(int index)
{
    m_displayConfig = index < 0 || static_cast<size_t>(index) > m_buttons.size() ? 0 : index;
    updateDisplayConfigButtons();
    RoadCrossSectionWidget* plot = crossSectionWidget();
    if (!plot)
        return;
    plot->setDisplayConfig(m_displayConfig, false);
    const QString tag = plot->displayConfigTag();
    m_usageTimer.setCurrentConfig(tag.toStdWString());
    if (tag == QLatin1String("superelevation"))
        Analytics::LogUsage(50);
    else if (tag == QLatin1String("assembly"))
        Analytics::LogUsage(51);
    else if (tag == QLatin1String("cutfill"))
        Analytics::LogUsage(52);
}

void RoadCrossSectionViewPanel::startUsageTimer()
{
    if (RoadCrossSectionWidget* plot = crossSectionWidget())
        m_usageTimer.setCurrentConfig(plot->displayConfigTag().toStdWString());
}

void RoadCrossSectionViewPanel::updateDisplayConfigButtons()
{
    const std::string current = std::to_string(m_displayConfig);
    for (const auto& button : m_buttons)
        button->setSelected(button->getName() == current);
}

void RoadCrossSectionViewPanel::fireVisibility(bool visible)
{
    if (AppLayer::InteractionContext* context = panelContext())
        context->fireRoadCrossSectionVisiblityChanged(visible);
}

void RoadCrossSectionViewPanel::setWidgetValue(const std::string& name, const Dom& value)
{
    if (name == "visible" && value.asBool(false) != panelState) {
        panelState = value.asBool(false);
        if (panelState)
            startUsageTimer();
        else
            m_usageTimer.stop();
        fireVisibility(panelState);
    }
    const bool visibility = name == "visible";
    const bool shown = value.asBool(false);
    // Docked before it shows: a floating panel would flash at the screen's corner.
    if (visibility && shown)
        dockInMainWindow();
    // The size the user gave the dock outlasts its closing.
    DockWidget* dock = visibility ? m_dock.data() : nullptr;
    if (dock && !shown && dock->isVisible())
        m_dockSize = dock->size();
    Panel::setWidgetValue(name, value);
    if (!dock)
        return;
    dock->showDock(shown);
    if (!shown || !m_dockSize.isValid())
        return;
    // Once the window has laid the shown dock out at its own hint.
    const QSize size = m_dockSize;
    QTimer::singleShot(0, dock, [dock, size] {
        if (dock->isFloating()) {
            dock->resize(size);
            return;
        }
        if (QMainWindow* window = dock->mainWindow()) {
            const Qt::DockWidgetArea area = window->dockWidgetArea(dock);
            const bool across = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
            window->resizeDocks({dock}, {across ? size.height() : size.width()},
                                across ? Qt::Vertical : Qt::Horizontal);
        }
    });
}

bool RoadCrossSectionViewPanel::activeComponentRoad() const
{
    AppLayer::InteractionContext* context = panelContext();
    const std::shared_ptr<ModelCore::IRoadModel> road =
        context ? context->activeRoadModel().lock() : std::shared_ptr<ModelCore::IRoadModel>();
    return road && road->isComponentRoad();
}

void RoadCrossSectionViewPanel::show()
{
    AppLayer::InteractionContext* context = panelContext();
    if (!context || context->isRoadGradingSubSelected())
        return;
    RoadCrossSectionWidget* plot = crossSectionWidget();
    if (!plot || !activeComponentRoad())
        return;
    Panel::show();
    plot->updateCrossSectionView(true);
    plot->zoomExtents();
}

void RoadCrossSectionViewPanel::onShowRoadCrossSectionPanel(bool show, bool stationGiven, double station)
{
    AppLayer::InteractionContext* context = panelContext();
    if (!show) {
        hide();
        fireVisibility(false);
        return;
    }
    if (context)
        context->getDesignGeometryState().clearCurrentHorizElementForEdit();
    // An open panel keeps its configuration and station.
    if (panelState)
        return;
    RoadCrossSectionWidget* plot = crossSectionWidget();
    if (!plot)
        return;
    m_displayConfig =
        context && context->isFacetOn(AppLayer::InteractionContext::eFacetSuperelevation) ? 0 : 1;
    plot->setDisplayConfig(m_displayConfig, true);
    updateDisplayConfigButtons();
    if (stationGiven)
        plot->snapToNearestStation(station);
    this->show();
    fireVisibility(true);
}

void RoadCrossSectionViewPanel::onActiveObjectChanged(AppLayer::InteractionContext* context)
{
    if (!context || context->isRoadGradingSubSelected())
        return;
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    ToolManager* tools = view ? view->GetToolManager() : nullptr;
    if (!tools || !dynamic_cast<EditTool*>(tools->CurrentTool()))
        return;
    const std::shared_ptr<ModelCore::IRoadModel> road = context->activeRoadModel().lock();
    if (panelState && road && road->isComponentRoad()) {
        if (RoadCrossSectionWidget* plot = crossSectionWidget()) {
            const auto alignment = road->horizontalGeometry();
            plot->setCurrentStation(alignment ? alignment->getStartStation() : 0.0, true);
        }
        show();
        return;
    }
    hideWithKeepingPanelState();
}

void RoadCrossSectionViewPanel::onActiveToolChanged(Tool* tool)
{
    // A lane or decoration picked for editing keeps the section in sight:
    // it is what the user watches while changing the component.
    // The tool is named, not cast to: the panel is built without the component tools.
    if (dynamic_cast<EditTool*>(tool) || (tool && tool->inherits("kvon::ComponentRoadSubSelectionTool"))) {
        if (panelState && activeComponentRoad())
            show();
        else
            hideWithKeepingPanelState();
        return;
    }
    hideWithKeepingPanelState();
}

void RoadCrossSectionViewPanel::onHorizontalElementForEditChanged()
{
    AppLayer::InteractionContext* context = panelContext();
    DesignGeom::DesignGeomElementID element;
    if (context && context->getDesignGeometryState().getCurrentHorizElementForEdit(element) && element.isValid()) {
        hideWithKeepingPanelState();
        return;
    }
    if (panelState)
        show();
}

void RoadCrossSectionViewPanel::widenUntilSized()
{
    // A size the user gave it (kept in its settings) stands.
    KvonApplication* app = KvonApplication::Instance();
    QSettings* settings = app ? app->UserSettings() : nullptr;
    Vec<2, int> stored;
    if (settings && createSettings(*settings).tryLoadSize("geometry", stored))
        return;
    const QWidget* widget = getQWidget();
    if (!widget || widget->width() >= kRcsvpDefaultWidth)
        return;
    const Vec<2, int> at = getPosition();
    setPositionSize(at[0], at[1], kRcsvpDefaultWidth, widget->height(), true, false);
}

} // namespace kvon
