// The home screen's commands that the main window gives it: the creation
// menu (new, open), the sort menu of the model browser and the
// back-to-model button.

#include "StudioHomeScreenCommands.h"

#include "StudioMainWindowPrivate.h"

#include <Framework/KvonCommandDef.h>
#include <Oriv_ServiceFoundation/Service.h>
#include <Studio/CanvasUI/ModelBrowser/ModelBrowserViewModel.h>
#include <Studio/Features/Home/Impl/FlyoutMenuSortButtonImpl.h>
#include <Studio/Features/Home/Impl/HomeContext.h>
#include <Studio/Features/Home/Impl/HomeFeature.h>
#include <UIPlatform/API/Button.h>
#include <UIPlatform/API/SlideMenu.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>

#include <QAction>
#include <QPointer>

namespace kvon {

StudioHomeScreenCommands::StudioHomeScreenCommands(StudioMainWindow& window)
    : m_window(window)
{
}

StudioHomeScreenCommands::~StudioHomeScreenCommands() = default;

void StudioHomeScreenCommands::ConnectBackToModelButton()
{
    const std::shared_ptr<uiplatform::studio::HomeFeature> home = uiplatform::studio::HomeFeature::Get();
    const std::shared_ptr<uiplatform::toolbar::ToolbarItem> button =
        home ? home->getContext().getBackToModelButton() : nullptr;
    const KvonCommandDef* command = m_window.FindCommand("ID_Hide_Home");
    QAction* action = command && command->action ? command->action.data() : m_window.d->hideHomeAction;
    if (!button || !action)
        return;
    // The home screen owns the button and the window the action: each side
    // checks that the other still exists.
    const QPointer<QAction> guardedAction(action);
    const std::weak_ptr<uiplatform::toolbar::ToolbarItem> weakButton = button;
    const auto copyLabels = [guardedAction, weakButton] {
        const std::shared_ptr<uiplatform::toolbar::ToolbarItem> item = weakButton.lock();
        if (!item || !guardedAction)
            return;
        item->setText(guardedAction->text().toStdString());
        item->setToolTip(guardedAction->toolTip().toStdString());
        // The drawn button is greyed while the action has nothing to go back to.
        item->setEnabled(guardedAction->isEnabled());
    };
    QObject::connect(action, &QAction::changed, &m_window, copyLabels);
    copyLabels();
    m_window.d->appConnections.push_back(button->clicked.connect([guardedAction] {
        // QAction::trigger runs a disabled action too.
        if (guardedAction && guardedAction->isEnabled())
            guardedAction->trigger();
    }));
}

void StudioHomeScreenCommands::SetCreateMenuCommands()
{
    using uiplatform::studio::HomeFeature;
    const std::shared_ptr<HomeFeature> home = HomeFeature::Get();
    if (!home)
        return;
    const std::shared_ptr<uiplatform::controls::SlideMenu> menu = home->getCreateFlyoutMenuWidget();
    const uiplatform::controls::SlideMenu::ButtonBatch batch(menu);
    const QPointer<StudioMainWindow> self(&m_window);
    if (const auto command = home->createCommand("action_Project_New", {})) {
        m_window.d->appConnections.push_back(command->triggered.connect([self] {
            if (self)
                self->ShowFileNew();
        }));
        home->createFlyoutMenuItem(menu, command, StudioMainWindow::tr("New").toStdWString(),
            StudioMainWindow::tr("Create a new model").toStdWString(), -1);
    }
    if (const auto command = home->createCommand("action_Project_Open", {})) {
        m_window.d->appConnections.push_back(command->triggered.connect([self] {
            if (self)
                self->ShowFileOpen();
        }));
        home->createFlyoutMenuItem(menu, command, StudioMainWindow::tr("Open").toStdWString(),
            StudioMainWindow::tr("Open Model").toStdWString(), -1);
    }
}

void StudioHomeScreenCommands::SetSortMenuCommands()
{
    using uiplatform::studio::HomeFeature;
    const std::shared_ptr<HomeFeature> home = HomeFeature::Get();
    ModelBrowserViewModel* viewModel = home ? home->getViewModel() : nullptr;
    if (!viewModel)
        return;
    const std::shared_ptr<uiplatform::controls::SlideMenu> menu = home->getSortFlyoutMenuWidget();
    struct SortRow {
        const char* command;
        const char* label;
        const char* tooltip;
        ModelBrowserViewModel::SortProperty key;
        int defaultDirection;
    };
    static const SortRow rows[] = {
        {"action_Home_SortByDate", QT_TR_NOOP("Date"), QT_TR_NOOP("Sort by modification date"),
         ModelBrowserViewModel::Date, 2},
        {"action_Home_SortByModelName", QT_TR_NOOP("Name"), QT_TR_NOOP("Sort by model name"),
         ModelBrowserViewModel::ModelName, 1},
        {"action_Home_SortByGroupName", QT_TR_NOOP("Group"), QT_TR_NOOP("Sort by group name"),
         ModelBrowserViewModel::GroupName, 1},
        {"action_Home_SortByAuthor", QT_TR_NOOP("Author"), QT_TR_NOOP("Sort by modification author"),
         ModelBrowserViewModel::Author, 1},
    };
    {
        // Each button checked and given its direction before the menu
        // measures, and with that styles, it.
        const uiplatform::controls::SlideMenu::ButtonBatch batch(menu);
        for (const SortRow& row : rows) {
            const ModelBrowserViewModel::SortProperty current = viewModel->getSortProperty();
            const ModelBrowserViewModel::SortOrder order = viewModel->getSortOrder();
            const auto command = home->createCommand(row.command, {});
            if (!command)
                continue;
            FlyoutMenuSortButtonImpl* item = home->createFlyoutSortMenuItem(menu, command,
                StudioMainWindow::tr(row.label).toStdWString(), StudioMainWindow::tr(row.tooltip).toStdWString(), -1);
            if (!item)
                continue;
            // The menu keeps the item and the home screen the view model; the
            // command, and with it this handler, goes with the home feature.
            const ModelBrowserViewModel::SortProperty key = row.key;
            m_window.d->appConnections.push_back(command->triggered.connect([viewModel, key, item] {
                const int direction = item->toggleSortDirection();
                viewModel->Sort(key, direction == 2 ? ModelBrowserViewModel::Descending
                                                    : ModelBrowserViewModel::Ascending);
            }));
            const bool checked = key == current;
            item->setChecked(checked);
            const int direction = order != ModelBrowserViewModel::Ascending ? 2 : 1;
            item->setSortDirection(checked ? direction : row.defaultDirection, true);
        }
    }

    const auto applyVisibility = [menu](bool supported) {
        if (!menu)
            return;
        for (const char* name : {"action_Home_SortByGroupName", "action_Home_SortByAuthor"}) {
            for (const std::shared_ptr<uiplatform::controls::Button>& button : menu->getButtons()) {
                if (button->getName() == name) {
                    button->setVisible(!supported);
                    break;
                }
            }
        }
        menu->updateMenuButtonsGeometry();
    };
    IFeatureOpCheck& support = Service::GetFendraSupport();
    m_window.d->appConnections.push_back(support.stateChanged.connect(
        [applyVisibility](IFeatureOpCheck* check) { applyVisibility(check && check->isTrue()); }));
    applyVisibility(support.isTrue());
}

} // namespace kvon
