// The canvas toolbar, built once from the main menu when the first model is
// shown: one main or utility item per top-level group, sub-items for the
// sub-groups and the menu commands, and the home button.

#include "StudioCanvasToolbar.h"

#include "StudioMainWindowPrivate.h"

#include <Framework/CommandGroup.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonCommandDef.h>
#include <Framework/KvonView.h>
#include <Oriv_Json/Dom.h>
#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/service/UILock.h>
#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/toolbar/ToolbarFeature.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>

#include <QAction>
#include <QPointer>

namespace kvon {

namespace {

using MainToolbarItem = uiplatform::toolbar::ToolbarItem;
// Command name to its menu button; shared by the build and the refresh
// slot, and weak so that removed buttons drop out.
using MainToolbarButtons = std::map<std::string, std::weak_ptr<MainToolbarItem>>;

std::string mainToolbarUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

std::string mainToolbarIcon(QString icon)
{
    return mainToolbarUtf8(icon.remove(QStringLiteral("flash/icon_")));
}

// The button shows the action's tooltip and follows its checked and enabled
// states for as long as both live.
void mainToolbarFollowAction(QObject* context, QAction* action, const std::shared_ptr<MainToolbarItem>& button)
{
    button->setToolTip(mainToolbarUtf8(action->toolTip()));
    const std::weak_ptr<MainToolbarItem> weak = button;
    const QPointer<QAction> guarded(action);
    if (action->isCheckable()) {
        button->setToggled(action->isChecked());
        QObject::connect(action, &QAction::toggled, context, [weak](bool checked) {
            if (const std::shared_ptr<MainToolbarItem> strong = weak.lock())
                strong->setToggled(checked);
        });
    }
    button->enabled()->setValue(Dom(action->isEnabled()));
    QObject::connect(action, &QAction::changed, context, [weak, guarded] {
        const std::shared_ptr<MainToolbarItem> strong = weak.lock();
        if (strong && guarded)
            strong->enabled()->setValue(Dom(guarded->isEnabled()));
    });
}

// The item of that id in `items`; commands placed on the toolbar before it
// was built made some groups and panels already.
std::shared_ptr<MainToolbarItem> mainToolbarFind(const std::vector<std::shared_ptr<MainToolbarItem>>& items,
                                                 const std::string& id)
{
    for (const std::shared_ptr<MainToolbarItem>& item : items)
        if (item && item->getId() == id)
            return item;
    return {};
}

} // namespace

StudioCanvasToolbar::StudioCanvasToolbar(StudioMainWindow& window)
    : m_window(window)
    , m_homeCommand("switch_to_home")
{
}

StudioCanvasToolbar::~StudioCanvasToolbar() = default;

void StudioCanvasToolbar::ConnectSetup()
{
    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return;
    QObject::connect(app, &KvonApplication::DocumentActivated, &m_window, [this](KvonView*) {
        if (!m_built)
            Setup();
    });
}

void StudioCanvasToolbar::Setup()
{
    const std::shared_ptr<uiplatform::toolbar::ToolbarFeature>& feature = m_window.d->toolbarFeature;
    if (m_built || !feature)
        return;
    m_built = true;
    using uiplatform::service::UILock;
    uiplatform::toolbar::ToolbarContext& context = feature->getContext();
    const QPointer<StudioMainWindow> self(&m_window);

    if (const std::shared_ptr<MainToolbarItem> home = context.getHomeButton()) {
        home->setToolTip(mainToolbarUtf8(StudioMainWindow::tr("Switch to Home")));
        m_window.d->actionConnections.push_back(m_homeCommand.triggered.connect([self] {
            if (self)
                self->ShowHomeScreen(true);
        }));
        home->bind(m_homeCommand);
        // Released with the command's property.
        UILock::BeginOverrideProperty(UILock::SwitchToHome, *m_homeCommand.enabled(), Dom(false));
    }

    m_window.FinalizeMainMenu();

    const auto buttons = std::make_shared<MainToolbarButtons>();
    QObject::connect(&m_window, &KvonMainWindow::CommandAdded, &m_window, [this, buttons](QAction* action) {
        if (!action)
            return;
        const auto found = buttons->find(mainToolbarUtf8(action->objectName()));
        if (found == buttons->end())
            return;
        if (const std::shared_ptr<MainToolbarItem> button = found->second.lock())
            mainToolbarFollowAction(&m_window, action, button);
    });

    std::function<void(const std::shared_ptr<MainToolbarItem>&, CommandGroup&)> fill;
    fill = [this, self, buttons, &fill](const std::shared_ptr<MainToolbarItem>& item, CommandGroup& group) {
        group.SortChildren();
        for (const std::shared_ptr<CommandGroup>& child : group.children) {
            if (!child)
                continue;
            const std::string id = mainToolbarUtf8(child->id);
            std::shared_ptr<MainToolbarItem> sub = mainToolbarFind(item->getSubItems(), id);
            // A sub-group nothing was placed in would be a menu entry that
            // does nothing; a command placed there later makes its panel.
            if (!sub && !child->HasCommands())
                continue;
            if (sub) {
                // A panel that a command made first: the menu says where it goes.
                sub->setText(mainToolbarUtf8(child->title));
                sub->setOrder(static_cast<int>(child->order));
            } else
                sub = item->createSubItem(id, mainToolbarUtf8(child->title), mainToolbarIcon(child->icon),
                                          static_cast<int>(child->order));
            if (!sub)
                continue;
            sub->setToolTip(mainToolbarUtf8(child->tooltip));
            fill(sub, *child);
        }
        for (const std::pair<KvonCommandDef*, double>& entry : group.commands) {
            QAction* action = entry.first ? entry.first->action.data() : nullptr;
            if (!action || entry.first->appearance != CommandAppearanceFlags(1))
                continue;
            const std::string name = mainToolbarUtf8(action->objectName());
            const QString text = action->iconText().isEmpty() ? action->text() : action->iconText();
            const std::shared_ptr<MainToolbarItem> button =
                item->createSubItem(name, mainToolbarUtf8(text),
                                    mainToolbarIcon(action->property("cmd_icon").toString()),
                                    static_cast<int>(entry.second));
            if (!button)
                continue;
            button->clicked.connect([self, name] {
                const KvonCommandDef* command = self ? self->FindCommand(name.c_str()) : nullptr;
                // QAction::trigger does not look at the enabled state.
                if (command && command->action && command->action->isEnabled())
                    command->action->trigger();
            });
            mainToolbarFollowAction(&m_window, action, button);
            (*buttons)[name] = button;
        }
    };

    const CommandGroup* menu = m_window.MainMenu();
    if (!menu)
        return;
    for (const std::shared_ptr<CommandGroup>& group : menu->children) {
        if (!group)
            continue;
        std::shared_ptr<MainToolbarItem> item;
        const int order = static_cast<int>(group->order);
        if (group->isUtility) {
            item = context.createUtilsItem(mainToolbarUtf8(group->id), mainToolbarUtf8(group->title),
                                           mainToolbarIcon(group->icon), order);
        } else {
            const std::string id = mainToolbarUtf8(group->id);
            item = mainToolbarFind(context.getMainItems(), id);
            if (item) {
                item->setText(mainToolbarUtf8(group->title));
                item->icon()->setValue(Dom(mainToolbarIcon(group->icon)));
                item->setColor(group->color);
                item->setOrder(order);
            } else {
                item = context.createMainItem(id, mainToolbarUtf8(group->title), mainToolbarIcon(group->icon),
                                              group->color, order, 2);
            }
        }
        if (!item)
            continue;
        item->setToolTip(mainToolbarUtf8(group->tooltip));
        fill(item, *group);
    }
}

} // namespace kvon
