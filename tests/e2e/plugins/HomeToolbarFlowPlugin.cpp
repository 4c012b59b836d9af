// A plug-in for the home-toolbar end-to-end test, built only with the
// tests. In the real program, on the home screen of a first start, it reads
// the toolbar's web-home item by its address, then adds a command of the
// manage appearance (6) to the main window as a plug-in of the program
// does: the toolbar's manage item appears with a sub-item for it, drawn as
// a Manage button whose menu entry runs the command once.
// The web-home button clicked says that nothing here opens web pages.
// It writes status.txt in ORIV_E2E_HOMEBAR_OUT ("web", "manage", "shown",
// "item", "ran" lines, then "ok <text>" or "failed <text>"). ORIV_E2E_HOMEBAR_MODEL
// must be set (to anything). Without the variables it does nothing.

#include "E2eFlow.h"

#include <Framework/KvonMainWindow.h>
#include <UIPlatform/API/service/UIPlatform.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

namespace {

using kvon::uiplatform::toolbar::ToolbarItem;
using oriv::e2e::Step;

oriv::e2e::Flow& homeBarFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

int& commandRuns()
{
    static int runs = 0;
    return runs;
}

std::shared_ptr<ToolbarItem> toolbarItem(const std::string& uri)
{
    if (!kvon::uiplatform::service::UIPlatform::IsInitialized())
        return nullptr;
    return std::dynamic_pointer_cast<ToolbarItem>(kvon::uiplatform::service::UIPlatform::Instance().findObject(uri));
}

std::string textOf(const std::shared_ptr<kvon::Platform::Properties::Property>& property)
{
    return property && property->getValue().isString() ? property->getValue().asString() : std::string();
}

const char kToolbar[] = "gui://home/options/toolbar/";

// The drawn buttons of the toolbar items that the user sees, in order.
QList<QToolButton*> shownItemButtons()
{
    QList<QToolButton*> shown;
    kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
    QWidget* bar = window ? window->findChild<QWidget*>(QStringLiteral("m_flarexToolbar")) : nullptr;
    if (!bar || !bar->isVisible())
        return shown;
    for (QToolButton* button : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (button->isVisible())
            shown.push_back(button);
    return shown;
}

QString shownItemTexts()
{
    QStringList texts;
    for (QToolButton* button : shownItemButtons())
        texts << button->text();
    return texts.join(QStringLiteral(", "));
}

std::vector<Step> homeBarSteps()
{
    oriv::e2e::Flow& flow = homeBarFlow();
    std::vector<Step> steps;
    steps.push_back({QStringLiteral("the web-home item on the home screen"), [] {
                         kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
                         const auto web = toolbarItem(std::string(kToolbar) + "terrovan360web");
                         // The buttons once the home screen is laid out and drawn.
                         if (!window || !window->HomeScreenActive() || !web || shownItemButtons().size() < 2)
                             return false;
                         homeBarFlow().note(QStringLiteral("web %1 | %2 | %3")
                                                .arg(QString::fromStdString(textOf(web->text())),
                                                     QString::fromStdString(web->getToolTip()),
                                                     QString::fromStdString(textOf(web->icon()))));
                         homeBarFlow().note(QStringLiteral("manage before %1")
                                                .arg(toolbarItem(std::string(kToolbar) + "manage") ? "yes" : "no"));
                         homeBarFlow().note(QStringLiteral("shown %1").arg(shownItemTexts()));
                         // A first start has no model to go back to or open.
                         homeBarFlow().note(QStringLiteral("back enabled %1")
                                                .arg(shownItemButtons().front()->isEnabled() ? "yes" : "no"));
                         return true;
                     }});
    // The web home clicked: where nothing opens web pages the foot of the
    // window says so, with the address.
    steps.push_back({QStringLiteral("click the web-home button"), [] {
                         const QList<QToolButton*> buttons = shownItemButtons();
                         if (buttons.size() < 2)
                             return false;
                         QTest::mouseClick(buttons.at(1), Qt::LeftButton);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the web home said what it did"), [] {
                         for (QWidget* top : QApplication::topLevelWidgets())
                             for (const QLabel* label : top->findChildren<QLabel*>(QStringLiteral("m_Contents")))
                                 if (top->isVisible() && label->text().startsWith(QLatin1String("No program here opens web pages: "))) {
                                     homeBarFlow().note(QStringLiteral("web said %1").arg(label->text()));
                                     return true;
                                 }
                         return false;
                     }});
    steps.push_back({QStringLiteral("add a manage command"), [] {
                         kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
                         auto* action = new QAction(QStringLiteral("Groups"), window);
                         action->setObjectName(QStringLiteral("ID_E2e_ManageGroups"));
                         action->setIconText(QStringLiteral("My Groups"));
                         action->setToolTip(QStringLiteral("See the groups"));
                         action->setProperty("cmd_icon", QStringLiteral("flash/icon_groups"));
                         QObject::connect(action, &QAction::triggered, [] { ++commandRuns(); });
                         if (!window->AddCommand(action, {}, {}, kvon::CommandAppearanceFlags(6), false))
                             homeBarFlow().finish(false, QStringLiteral("the window refused the command"));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the manage item and its sub-item"), [] {
                         const auto manage = toolbarItem(std::string(kToolbar) + "manage");
                         const auto item = toolbarItem(std::string(kToolbar) + "manage/ID_E2e_ManageGroups");
                         if (!manage || !item)
                             return false;
                         homeBarFlow().note(QStringLiteral("manage %1 | %2")
                                                .arg(QString::fromStdString(textOf(manage->text())),
                                                     QString::fromStdString(manage->getToolTip())));
                         homeBarFlow().note(QStringLiteral("item %1 | %2 | %3")
                                                .arg(QString::fromStdString(textOf(item->text())),
                                                     QString::fromStdString(textOf(item->icon())),
                                                     QString::fromStdString(item->getToolTip())));
                         // The user's way: the drawn Manage button's menu entry.
                         const QList<QToolButton*> buttons = shownItemButtons();
                         if (buttons.size() < 3 || !buttons.back()->menu())
                             return false;
                         homeBarFlow().note(QStringLiteral("shown %1").arg(shownItemTexts()));
                         const QList<QAction*> entries = buttons.back()->menu()->actions();
                         if (entries.size() != 1)
                             return false;
                         entries.front()->trigger();
                         return true;
                     }});
    steps.push_back({QStringLiteral("the command ran from the menu"), [] {
                         const auto item = toolbarItem(std::string(kToolbar) + "manage/ID_E2e_ManageGroups");
                         if (!item || commandRuns() == 0)
                             return false;
                         homeBarFlow().note(QStringLiteral("ran %1, toggled %2")
                                                .arg(commandRuns())
                                                .arg(item->toggled()->getValue().asBool() ? "yes" : "no"));
                         return true;
                     }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("home toolbar flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = homeBarFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_HOMEBAR_MODEL", "ORIV_E2E_HOMEBAR_OUT"))
        return 0;
    flow.logName = QStringLiteral("home toolbar flow");
    flow.noteSteps = true;
    flow.ready = &oriv::e2e::windowShown;
    flow.steps = homeBarSteps();
    flow.start(50);
    return 0;
}
