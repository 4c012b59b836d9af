#include "ToolbarWidget.h"

#include <Studio/StudioMainWindow.h>

#include <Framework/KvonCommandDef.h>

#include <Oriv_Application/IFeatureOpCheck.h>
#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>
#include <Oriv_ServiceFoundation/Service.h>

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>

namespace kvon {

namespace {

QString toolbarWidgetText(const char* text)
{
    return QCoreApplication::translate("ToolbarWidget", text);
}

QPushButton* makeToolbarButton(QWidget* parent, const char* name, bool checkable)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    button->setCursor(Qt::PointingHandCursor);
    button->setCheckable(checkable);
    button->setFlat(false);
    return button;
}

// Triggers the window's command action `name`, when both still exist and
// the action is enabled (QAction::trigger itself ignores that).
void triggerWindowCommand(const QPointer<StudioMainWindow>& window, const char* name)
{
    if (!window)
        return;
    if (const KvonCommandDef* command = window->FindCommand(name))
        if (command->action && command->action->isEnabled())
            command->action->trigger();
}

} // namespace

ToolbarQWidget::ToolbarQWidget()
    : m_toolbar(std::make_unique<uiplatform::toolbar::ToolbarContext>(nullptr))
{
    setObjectName(QStringLiteral("ToolbarQWidget"));
    resize(590, 158);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    m_fendraToolBar = new QWidget(this);
    m_fendraToolBar->setObjectName(QStringLiteral("m_fendraToolBar"));
    auto* barLayout = new QHBoxLayout(m_fendraToolBar);
    barLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    barLayout->setSpacing(0);
    barLayout->setContentsMargins(0, 0, 0, 0);
    m_homeBtn = makeToolbarButton(m_fendraToolBar, "m_homeBtn", false);
    m_manageBtn = makeToolbarButton(m_fendraToolBar, "m_manageBtn", false);
    m_fendraBtn = makeToolbarButton(m_fendraToolBar, "m_fendraBtn", true);
    barLayout->addWidget(m_homeBtn);
    barLayout->addWidget(m_manageBtn);
    barLayout->addWidget(m_fendraBtn);
    layout->addWidget(m_fendraToolBar);

    // The toolbar movie would play here; this build has no movie player, so
    // the place stays empty and the items are reached as UI objects.
    m_flarexToolbar = new QWidget(this);
    m_flarexToolbar->setObjectName(QStringLiteral("m_flarexToolbar"));
    layout->addWidget(m_flarexToolbar);
    layout->addItem(new QSpacerItem(263, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

ToolbarQWidget::~ToolbarQWidget() = default;

void ToolbarQWidget::setFendraBarVisible(bool visible)
{
    m_fendraToolBar->setVisible(visible);
    m_flarexToolbar->setVisible(!visible);
}

ToolbarWidget::ToolbarWidget(const std::string& uri, StudioMainWindow* window)
    : QtHostWidget(std::make_unique<ToolbarQWidget>(), std::wstring(), std::string())
{
    ToolbarQWidget* widget = form();
    setURI(uri);
    widget->toolbar().setURI(uri + "/");
    setStyleSheetFileName(L"home/FendraToolbar.qss");

    const QPointer<StudioMainWindow> guardedWindow(window);
    widget->homeButton()->setToolTip(toolbarWidgetText("home"));
    if (window) {
        if (const KvonCommandDef* command = window->FindCommand("ID_Hide_Home"); command && command->action) {
            QAction* action = command->action;
            m_qtConnections.push_back(QObject::connect(widget->homeButton(), &QPushButton::clicked, action,
                                                       [action] {
                                                           if (action->isEnabled())
                                                               action->trigger();
                                                       }));
            QPushButton* home = widget->homeButton();
            m_qtConnections.push_back(
                QObject::connect(action, &QAction::changed, home, [action, home] { home->setToolTip(action->toolTip()); }));
        }
    }
    widget->manageButton()->setToolTip(toolbarWidgetText("Manage online models"));
    m_qtConnections.push_back(QObject::connect(widget->manageButton(), &QPushButton::clicked, widget, [guardedWindow] {
        triggerWindowCommand(guardedWindow, "ID_Scenarios_Manage");
    }));
    widget->fendraButton()->setToolTip(QCoreApplication::translate("FendraFolderLink", "Open your projects in Fendra"));
    // Access to the cloud-project service needs the cloud service, which
    // this build does not reach.
    widget->fendraButton()->setEnabled(false);

    m_backToModel = std::make_shared<uiplatform::toolbar::ToolbarItem>("back_to_model",
                                                                        toolbarWidgetText("Back").toStdString(),
                                                                        "back_to_model");
    m_backToModel->setURI(uri + "/back_to_model");

    IFeatureOpCheck& support = Service::GetFendraSupport();
    widget->setFendraBarVisible(support.isTrue());
    m_connections += support.stateChanged.connect([this](IFeatureOpCheck* check) {
        if (ToolbarQWidget* current = form())
            current->setFendraBarVisible(check && check->isTrue());
    });
}

ToolbarWidget::~ToolbarWidget()
{
    for (const QMetaObject::Connection& connection : m_qtConnections)
        QObject::disconnect(connection);
    signals::disconnect_all(m_connections, true);
}

ToolbarQWidget* ToolbarWidget::form() const
{
    return static_cast<ToolbarQWidget*>(getHostedQWidget());
}

std::shared_ptr<uiplatform::toolbar::ToolbarItem> ToolbarWidget::backToModelButton() const
{
    return m_backToModel;
}

std::vector<std::shared_ptr<uiplatform::widget::UIObject>> ToolbarWidget::getChildObjects() const
{
    std::vector<std::shared_ptr<uiplatform::widget::UIObject>> children;
    if (ToolbarQWidget* widget = form())
        children = widget->toolbar().getChildObjects();
    children.insert(children.begin(), m_backToModel);
    return children;
}

std::string ToolbarWidget::getType() const
{
    return "ToolbarWidget";
}

} // namespace kvon
