// A plug-in for the open end-to-end test, built only with the tests and
// copied by the test into an application folder of its own. Inside the real
// program it works the window through the UI automation only, as an outside
// automation client would: it finds the home screen's Open command by
// selector and clicks it, answers Qt's own file dialog through its widgets
// (ORIV_E2E_OPEN_MODEL), waits for the model, has the window show the Data
// Sources explorer, clicks the first source in it, and
// saves a screenshot of the window to screenshot.png. It writes what it saw
// to status.txt in ORIV_E2E_OPEN_OUT ("window <w> <h>", "selected <name>",
// then "ok <text>" or "failed <text>"; on failure also the last snapshot in
// snapshot.json) and quits. Without the variables it does nothing.

#include "E2eFlow.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <UIPlatform/Automation/ConditionParser.h>
#include <UIPlatform/Automation/DomHelper.h>
#include <UIPlatform/Automation/Snapshot.h>
#include <UIPlatform/Automation/UIManager.h>
#include <UIPlatform/Automation/ValidationHelper.h>

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

using kvon::ui::UIManager;
using ElementPtr = std::shared_ptr<const kvon::ui::UIElement>;

// The home screen's Open button, not the menu action of the same name.
constexpr const char* kOpenCommand = "action_Project_Open[enabled=true]:not(#QAction)";

using oriv::e2e::Step;

oriv::e2e::Flow& openFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

std::shared_ptr<const kvon::ui::Snapshot> openLast; // the last snapshot taken

// The last snapshot, for the script to show when the flow failed.
void openWriteSnapshot()
{
    if (!openLast)
        return;
    const kvon::Dom tree = kvon::ui::DomHelper::ToDom(*openLast->getRootElement(), nullptr, false, false, false);
    oriv::e2e::writeFile(openFlow().out, QStringLiteral("snapshot.json"),
                         QByteArray::fromStdString(tree.ToJson("  ", "\n")));
}

// The elements the selector picks in a fresh snapshot.
std::vector<ElementPtr> openFind(const char* selector, bool visibleOnly = true)
{
    openLast = UIManager::Instance().getSnapshot(visibleOnly);
    auto condition = kvon::ui::selector::ConditionParser::parse(selector);
    if (!condition || !openLast)
        return {};
    return condition->search(*openLast->getRootElement(), false, false);
}

ElementPtr openFirst(const char* selector, bool visibleOnly = true)
{
    const auto found = openFind(selector, visibleOnly);
    return found.empty() ? nullptr : found.front();
}

std::vector<Step> openSteps()
{
    std::vector<Step> steps;
    // The creation menu of the home screen may be folded: unfold it first.
    steps.push_back({QStringLiteral("the home screen's Open command"), [] {
                         if (openFirst(kOpenCommand))
                             return true;
                         if (ElementPtr root = openFirst(
                                 "SlideMenuQWidget:has(action_Project_Open) > m_slideMenuRootButton", false))
                             UIManager::Instance().clickElement(root, true, nullptr);
                         return false;
                     }});
    steps.push_back({QStringLiteral("click Open"), [] {
                         ElementPtr open = openFirst(kOpenCommand);
                         if (!open)
                             return false;
                         // The dialog is modal: click from the event loop, so
                         // that the flow goes on inside the dialog's loop.
                         QTimer::singleShot(0, [open] { UIManager::Instance().clickElement(open, true, nullptr); });
                         return true;
                     }});
    steps.push_back({QStringLiteral("the file dialog's name field"), [] {
                         // Set, not typed: typing would bring up the completer's popup.
                         ElementPtr edit = openFirst("#QFileDialog > fileNameEdit");
                         return edit
                                && UIManager::Instance().setProperty(edit, "text",
                                                                     kvon::Dom(openFlow().model.toStdString()));
                     }});
    steps.push_back({QStringLiteral("the file dialog's Open button"), [] {
                         ElementPtr accept =
                             openFirst("#QFileDialog > buttonBox > #QPushButton[text$='Open'][enabled=true]");
                         return accept && UIManager::Instance().clickElement(accept, true, nullptr);
                     }});
    steps.push_back({QStringLiteral("the model shown"), [] { return oriv::e2e::modelShown(openFlow().model); }});
    steps.push_back({QStringLiteral("the Data Sources explorer"), [] {
                         if (openFirst("DataSourceExplorer > treeDataSources"))
                             return true;
                         // Through the Window menu's action, as a user opens it.
                         if (QAction* show = oriv::e2e::action("action_Window_DataSources"))
                             if (!show->isChecked())
                                 show->trigger();
                         return false;
                     }});
    steps.push_back({QStringLiteral("select a data source"), [] {
                         ElementPtr item = openFirst("DataSourceExplorer > treeDataSources > #ModelItem > #ModelItem[visible=true]");
                         if (!item || !UIManager::Instance().clickElement(item, true, nullptr))
                             return false;
                         ElementPtr selected =
                             openFirst("DataSourceExplorer > treeDataSources > #ModelItem > #ModelItem[selected=true]");
                         if (!selected)
                             return false;
                         const kvon::Dom& text = selected->getProperties()["DisplayRole"];
                         openFlow().lines << QStringLiteral("selected ") + QString::fromStdString(text.asString("?"));
                         return true;
                     }});
    steps.push_back({QStringLiteral("screenshot"), [] {
                         kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
                         if (!window)
                             return false;
                         const QRect area = window->geometry(); // the client area, in screen pixels
                         const QString path = QDir(openFlow().out).filePath(QStringLiteral("screenshot.png"));
                         if (!kvon::ui::ValidationHelper::CreateScreenshotWithUI(path, area.x(), area.y(), area.width(),
                                                                                  area.height(), -1, -1, 0, 0, 0, 0, 0))
                             return false;
                         openFlow().lines << QStringLiteral("window %1 %2").arg(area.width()).arg(area.height());
                         openFlow().finish(true, QStringLiteral("open flow done"));
                         oriv::e2e::quit();
                         return true;
                     }});
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = openFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_OPEN_MODEL", "ORIV_E2E_OPEN_OUT"))
        return 0;
    // Qt's own file dialog, whose widgets the automation can reach; the
    // attribute is Qt's, the program is not changed for the test.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    flow.logName = QStringLiteral("open flow");
    flow.stepMs = 60000;
    flow.noteSteps = true;
    flow.ready = &oriv::e2e::windowShown;
    flow.onFailure = &openWriteSnapshot;
    flow.steps = openSteps();
    flow.start(50);
    return 0;
}
