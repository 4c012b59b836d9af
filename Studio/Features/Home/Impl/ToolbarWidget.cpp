#include "ToolbarWidget.h"

#include <Studio/Features/Home/Impl/HomeWebLink.h>
#include <Studio/Features/Home/Impl/ToolbarItemsBar.h>
#include <Studio/StudioFeature.h>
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
#include <QVariant>

#include <climits>

namespace kvon {

namespace {

QString toolbarWidgetText(const char* text)
{
    return QCoreApplication::translate("ToolbarWidget", text);
}

// The web-home link's address, in the system browser.
void toolbarWidgetOpen(const char* url)
{
    uiplatform::studio::StudioFeature::ViewUrl(url);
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

    // Where the toolbar movie would play: this build has no movie player,
    // so the items are drawn as Qt buttons.
    m_flarexToolbar = new ToolbarItemsBar(this);
    m_flarexToolbar->setObjectName(QStringLiteral("m_flarexToolbar"));
    layout->addWidget(m_flarexToolbar);
    layout->addItem(new QSpacerItem(263, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

ToolbarQWidget::~ToolbarQWidget()
{
    // The bar watches the context's items: it goes before the context.
    delete m_flarexToolbar;
}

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
    widget->fendraButton()->setToolTip(QString::fromStdString(HomeWebLink::For(true).tooltip));
    widget->fendraButton()->setEnabled(FendraAccess::IsTrue());
    m_qtConnections.push_back(QObject::connect(widget->fendraButton(), &QPushButton::clicked, widget,
                                               [] { toolbarWidgetOpen(HomeWebLink::For(true).url); }));

    m_backToModel = std::make_shared<uiplatform::toolbar::ToolbarItem>("back_to_model",
                                                                        toolbarWidgetText("Back").toStdString(),
                                                                        "back_to_model");
    m_backToModel->setURI(uri + "/back_to_model");
    widget->flarexToolbar()->showItems(m_backToModel, widget->toolbar());

    m_window = window;
    if (window)
        m_qtConnections.push_back(QObject::connect(window, &KvonMainWindow::CommandAdded, widget,
                                                   [this](QAction* action) { onCommandAdded(action); }));
    createWebHomeItem();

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

uiplatform::toolbar::ToolbarContext& ToolbarWidget::toolbar()
{
    return form()->toolbar();
}

const uiplatform::toolbar::ToolbarContext& ToolbarWidget::toolbar() const
{
    return form()->toolbar();
}

void ToolbarWidget::createWebHomeItem()
{
    IFeatureOpCheck& support = Service::GetFendraSupport();
    const HomeWebLink link = HomeWebLink::For(support.isTrue());
    std::shared_ptr<uiplatform::toolbar::ToolbarItem> item =
        toolbar().createMainItem("terrovan360web", link.label, link.itemId);
    item->setToolTip(link.tooltip);
    m_connections += item->clicked.connect(
        [] { toolbarWidgetOpen(HomeWebLink::For(Service::GetFendraSupport().isTrue()).url); });
    const std::weak_ptr<uiplatform::toolbar::ToolbarItem> weak = item;
    m_connections += support.stateChanged.connect([weak](IFeatureOpCheck* check) {
        const std::shared_ptr<uiplatform::toolbar::ToolbarItem> current = weak.lock();
        if (!current)
            return;
        const HomeWebLink now = HomeWebLink::For(check && check->isTrue());
        current->setToolTip(now.tooltip);
        current->setText(now.label);
        current->setIcon(now.itemId);
    });
}

void ToolbarWidget::onCommandAdded(QAction* action)
{
    if (!action || !m_window)
        return;
    const KvonCommandDef* command = m_window->FindCommand(action->objectName().toUtf8().constData());
    if (command && static_cast<int>(command->appearance) == 6)
        addAction(*action);
}

std::shared_ptr<uiplatform::toolbar::ToolbarItem> ToolbarWidget::getOrCreateManageItem()
{
    if (std::shared_ptr<uiplatform::toolbar::ToolbarItem> existing = toolbar().getMainItem("manage"))
        return existing;
    std::shared_ptr<uiplatform::toolbar::ToolbarItem> item = toolbar().createMainItem(
        "manage", toolbarWidgetText("Manage").toStdString(), "administrate_toolbar");
    item->setToolTip(toolbarWidgetText("Manage groups and cloud models").toStdString());
    item->setToggled(true);
    return item;
}

void ToolbarWidget::addAction(QAction& action)
{
    const std::string id = action.objectName().toStdString();
    std::string icon = action.property("cmd_icon").toString().toStdString();
    static const std::string flashPrefix = "flash/icon_";
    if (icon.compare(0, flashPrefix.size(), flashPrefix) == 0)
        icon.erase(0, flashPrefix.size());
    std::shared_ptr<uiplatform::toolbar::ToolbarItem> item =
        getOrCreateManageItem()->createSubItem(id, action.iconText().toStdString(), icon, INT_MAX);
    if (!item)
        return;
    item->setHasDarkIcon(true);
    item->setToolTip(action.toolTip().toStdString());
    item->setEnabled(action.isEnabled());

    const std::weak_ptr<uiplatform::toolbar::ToolbarItem> weak = item;
    const QPointer<QAction> guarded(&action);
    m_qtConnections.push_back(QObject::connect(&action, &QAction::changed, form(), [weak, guarded] {
        const std::shared_ptr<uiplatform::toolbar::ToolbarItem> current = weak.lock();
        if (!current || !guarded)
            return;
        current->setToolTip(guarded->toolTip().toStdString());
        current->setEnabled(guarded->isEnabled());
    }));
    m_connections += item->clicked.connect([weak, guarded] {
        const std::shared_ptr<uiplatform::toolbar::ToolbarItem> current = weak.lock();
        if (!current)
            return;
        // Toggled exactly while the action's trigger runs; the hook keeps
        // the item from being switched meanwhile.
        const void* key = guarded.data();
        if (guarded) {
            current->setToggled(true);
            current->toggled()->bindChanging(key, [](const Platform::Properties::Property*, const kvon::Dom&,
                                                     bool* cancel) { *cancel = true; });
            guarded->trigger();
        }
        current->toggled()->unbind(key);
        current->setToggled(false);
    });
}

void ToolbarWidget::removeAction(QAction& action)
{
    removeManageSubItem(action.objectName().toUtf8().constData());
}

void ToolbarWidget::removeManageSubItem(const char* id)
{
    const std::shared_ptr<uiplatform::toolbar::ToolbarItem> manage = toolbar().getMainItem("manage");
    if (!manage)
        return;
    if (const std::shared_ptr<uiplatform::toolbar::ToolbarItem> item = manage->getSubItem(id))
        item->remove();
    if (manage->getSubItems().empty())
        manage->remove();
    if (ToolbarQWidget* widget = form())
        widget->flarexToolbar()->scheduleRebuild();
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
