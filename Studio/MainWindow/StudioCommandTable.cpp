// The window's command table: which action becomes a command through which
// path, which check enables it and what running it does. Most commands only
// forward to the window, the active view, the document or the application.

#include "StudioCommandTable.h"

#include "StudioMainWindowPrivate.h"
#include "StudioStructureCommands.h"
#include "ui_StudioMainWindow.h"

#include <Framework/ActionManager.h>
#include <Studio/AnalysisCard/BridgeUIAnalysisManager.h>
#include <Framework/Utils/OverrideCursor.h>
#include <Framework/CityDirectory.h>
#include <Framework/Clipboard/KvonClipboard.h>
#include <Framework/FeatureOps/ClipboardContainsData.h>
#include <Framework/FeatureOps/DocumentOpenCheck.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Services/BridgeFrameworkReactors.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Oriv_Platform/Services/Progress.h>
#include <Framework/Tools/NavToolBase.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Utils/WatchFunc.h>
#include <Framework/Widgets/ScreenShotDialog.h>
#include <Oriv_Application/FeatureOpCheckSequence.h>
#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Flarex/Debugger.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/MainThread.h>
#include <Oriv_Tessaly/IPrimitiveScheduler.h>
#include <Studio/Drainage/DrainageGisCommands.h>
#include <Studio/Drainage/RainfallDialog.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioDoc.h>
#include <Studio/StudioView.h>
#include <UIPlatform/API/service/UILock.h>
#include <UIPlatform/Qt/LazyIconEngine.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QSettings>
#include <QThread>
#include <QUrl>

#include <future>
#include <memory>

namespace kvon {

namespace {

// Where the help actions lead; translations in the context "URL" may replace them.
const char kActionsHelpUrl[] = "https://help.corvane.com/terrovan/";
const char kActionsDiscussionUrl[] = "https://forums.corvane.com/terrovan/";
const char kActionsCommunityUrl[] = "https://community.corvane.com/terrovan/";
const char kActionsTutorialsUrl[] = "https://help.corvane.com/terrovan/tutorials";
const char kActionsTrainingUrl[] = "https://learn.corvane.com/terrovan/";
const char kActionsShortcutsUrl[] = "https://help.corvane.com/terrovan/keyboard-shortcuts";

// Looked up on every call and not captured by the commands, so a command that runs while there is
// no application finds null and does nothing.
StudioApp* actionsApp()
{
    return StudioApp::Instance();
}

// Gives the view that is active when the command runs, not the one at registration time, so the
// commands registered once in Setup serve every document opened later.
StudioView* actionsView()
{
    StudioApp* app = actionsApp();
    return app ? app->ActiveDocumentView() : nullptr;
}

StudioDoc* actionsDoc()
{
    StudioApp* app = actionsApp();
    return app ? app->ActiveDocument() : nullptr;
}

// Null without an application, without a document, or while the document has no model; callers
// test only the result.
kvon::KvonModel* actionsModel()
{
    StudioDoc* doc = actionsDoc();
    return doc ? doc->Model() : nullptr;
}

// Runs `step` on the main thread and returns once it has run. A watched
// operation runs on a worker while the main thread keeps processing events,
// so waiting here cannot block it.
void actionsOnMainThread(const std::function<void()>& step)
{
    // On the main thread the step has to run directly: queued, it would wait for an event loop
    // that this very call is blocking.
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread()) {
        step();
        return;
    }
    // The promise is shared because the queued closure and this function end independently. The
    // closure also holds its own copy of `step`.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    auto run = [step, done] {
        try {
            step();
            done->set_value();
        } catch (...) {
            // Without this an exception would escape into the main thread's event processing and
            // the worker would never be woken. Stored in the promise, it is thrown again by `get`
            // below, on the worker.
            done->set_exception(std::current_exception());
        }
    };
    // The main-thread queue is tried first; when it is not set up or does not take the call, Qt's
    // event queue does the work.
    if (!kvon::MainThread::IsInitialized() || !kvon::MainThread::InvokeAsync(run, kvon::MainThread::High))
        QMetaObject::invokeMethod(application, run, Qt::QueuedConnection);
    // A failure reaches the watched operation, which logs it.
    finished.get();
}

// The current tool of the active view when it navigates; else null.
kvon::NavToolBase* actionsNavTool()
{
    kvon::KvonView* view = actionsView();
    kvon::ToolManager* tools = view ? view->GetToolManager() : nullptr;
    return tools ? dynamic_cast<kvon::NavToolBase*>(tools->CurrentTool()) : nullptr;
}

// Every feature not selected becomes selected and the other way round.
void actionsInvertSelection(kvon::api::SelectionSet& selection)
{
    using kvon::api::SelectionSet;
    // Example: the model has features 1 to 4 and 2 and 3 are selected. `before` keeps {2, 3}, the
    // empty filter selects {1, 2, 3, 4}, and removing `before` leaves {1, 4}. The copy must be
    // made first, since the filter replaces the selection. With nothing selected the result is
    // everything, which Select All uses.
    SelectionSet before(selection.getDatabase());
    before.combineSet(SelectionSet::Replace, selection);
    selection.combineFilter(SelectionSet::Replace, -1, fdo::Expression());
    selection.combineSet(SelectionSet::Remove, before);
}

} // namespace

StudioCommandTable::StudioCommandTable(StudioMainWindow& window)
    : m_window(window)
{
}

StudioCommandTable::~StudioCommandTable() = default;

// Registers the commands in several ways: the window's AddCommand and AddToolbarCommand take a
// check that drives enabling, while the framework window's AddCommand and the action manager take
// an update callback instead; docks and recent models have helpers of their own. It is meant to
// run once, after the form and the checks exist, because it creates actions and adds connections
// each time. Without an application it registers nothing.
void StudioCommandTable::Setup()
{
    Ui::StudioMainWindow& ui = *m_window.d->ui;
    StudioCommandChecks& checks = m_window.d->checks;
    StudioApp* app = actionsApp();
    if (!app)
        return;
    kvon::ActionManager& actions = app->GetActionManager();
    // Commands capture `self` and test it, since they may be called after the window has gone. The
    // plain `window` is for closures that cannot outlast it.
    const QPointer<StudioMainWindow> self(&m_window);
    StudioMainWindow* window = &m_window;

    // Undo and redo are held back while the undo-redo lock is taken; the
    // signal may come from any thread.
    m_window.d->actionConnections.push_back(
        kvon::uiplatform::service::UILock::GetStateChangedSignal(kvon::uiplatform::service::UILock::UndoRedo)
            .connect([window](bool) { QMetaObject::invokeMethod(window, [window] { window->UpdateUndoActions(); }); }));
    // Undo and redo need a writeable document: a model turning read-only
    // (or back) changes them. The check may change on another thread.
    // The destructor ends the connection before the window goes.
    m_window.d->actionConnections.push_back(
        checks.editableDocument->stateChanged.connect([window](kvon::IFeatureOpCheck*) {
            // Called on the window's own thread this runs at once; from another thread Qt queues
            // it to the window's thread, and drops it if the window is destroyed first.
            // UpdateUndoActions touches actions, so it must not run elsewhere.
            QMetaObject::invokeMethod(window, [window] { window->UpdateUndoActions(); });
        }));

    // Actions of the window's own: their shortcuts work anywhere in it.
    auto addRegistered = [window, &actions](QAction* action, StudioMainWindow::CommandCallback execute, StudioMainWindow::CommandCallback update) {
        // Qt delivers a shortcut only for an action that belongs to a widget. Registration with
        // the action manager alone would leave these actions, which are in no menu here, without
        // working keys.
        window->addAction(action);
        actions.RegisterAction(action, std::move(execute), std::move(update));
    };

    // Developer commands.
    auto* reloadUi = new QAction(StudioMainWindow::tr("Reload UI"), &m_window);
    reloadUi->setObjectName(QStringLiteral("ID_Reload_UI"));
    reloadUi->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_R));
    addRegistered(reloadUi, [](QAction*) {
        if (StudioView* view = actionsView())
            view->ReloadFlash();
    }, {});
    auto* toggleDebugger = new QAction(StudioMainWindow::tr("Toggle UI Debugger"), &m_window);
    toggleDebugger->setObjectName(QStringLiteral("ID_Toggle_UI_Debugger"));
    toggleDebugger->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_D));
    addRegistered(toggleDebugger, [](QAction*) {
        // The movie layer of this build has no debugger to toggle.
        if (!kvon::ui::Debugger::Instance())
            KVON_LOG(kvon::Log::Debug,
                     "The UI debugger is not started. Please run CopyDebugSWFs.bat and restart Terrovan.");
    }, {});

    m_window.AddCommand(ui.action_App_Exit, nullptr, [] {
        if (StudioApp* application = actionsApp())
            application->AppExit();
    });

    // This action and the two home actions are only created and named here; their handlers are
    // registered further down.
    m_window.d->fpsAction = new QAction(&m_window);
    m_window.d->fpsAction->setObjectName(QStringLiteral("action_Show_FPS"));
    m_window.d->fpsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F));
    auto* showHome = new QAction(StudioMainWindow::tr("Home"), &m_window);
    showHome->setObjectName(QStringLiteral("ID_Show_Home"));
    showHome->setShortcut(QKeySequence(Qt::ALT | Qt::Key_H));
    showHome->setToolTip(StudioMainWindow::tr("Switch to Home"));
    m_window.d->hideHomeAction = new QAction(&m_window);
    m_window.d->hideHomeAction->setObjectName(QStringLiteral("ID_Hide_Home"));
    // Escape is also used by input fields and dialogs. The update callback registered for this
    // action below limits when it is enabled; while it is disabled, its shortcut does not fire.
    m_window.d->hideHomeAction->setShortcut(QKeySequence(Qt::Key_Escape));

    m_window.OnSelectableClassIDsHaveChanged();

    // Pasting and cutting change the model: the editable checks keep them
    // off read-only models.
    checks.BuildEditablePaste();

    // The clipboard commands go to the application's feature clipboard.
    const auto onClipboard = [](void (kvon::KvonClipboard::*command)()) {
        // Only the member pointer is captured. The clipboard is looked up when the command runs,
        // and without an application or a clipboard the command does nothing.
        return [command] {
            kvon::KvonApplication* app = kvon::KvonApplication::Instance();
            if (kvon::KvonClipboard* clipboard = app ? app->Clipboard() : nullptr)
                (clipboard->*command)();
        };
    };
    // The check's pointer is taken now, not when the command runs, so BuildEditablePaste has to be
    // called before this line. The Paste command further down depends on it too.
    m_window.AddCommand(ui.action_Edit_PasteInPlace, checks.editablePaste.get(),
                        onClipboard(&kvon::KvonClipboard::onPasteInPlace));

    // When DeleteSelection reports failure, the selection is left as it is. After a deletion it is
    // emptied, since it would otherwise still refer to features that no longer exist, and only
    // then is the window told, so that it reads the empty set.
    m_window.AddCommand(ui.action_Edit_Delete, checks.editableSelection.get(), [self] {
        StudioDoc* doc = actionsDoc();
        if (!self || !doc || !doc->DeleteSelection(true))
            return;
        if (const std::shared_ptr<kvon::SelectionSet> selection = doc->GetSelectionSet())
            selection->clear(-1);
        self->OnSelectionChanged();
    });
    // Needs a selection to be enabled, although inverting an empty one would work: that case is
    // what Select All covers.
    m_window.AddCommand(ui.action_Edit_Invert_Selection, checks.selection.get(), [self] {
        StudioDoc* doc = actionsDoc();
        const std::shared_ptr<kvon::SelectionSet> selection = doc ? doc->GetSelectionSet() : nullptr;
        if (!self || !selection)
            return;
        actionsInvertSelection(*selection);
        self->OnSelectionChanged();
    });
    m_window.AddCommand(ui.action_Edit_Select_All, checks.selectAll.get(), [self] {
        StudioDoc* doc = actionsDoc();
        const std::shared_ptr<kvon::SelectionSet> selection = doc ? doc->GetSelectionSet() : nullptr;
        if (!self || !selection)
            return;
        // Emptying first makes the inversion select everything: there is nothing left to take away
        // from the full set. Without it, the features already selected would end up unselected.
        selection->clear(-1);
        actionsInvertSelection(*selection);
        self->OnSelectionChanged();
    });

    actions.RegisterAction(
        ui.action_Navigate_Home,
        [](QAction*) {
            if (StudioView* view = actionsView())
                view->goHome();
        },
        &StudioMainWindow::NeedsDocument);
    m_window.AddQActionHandler(ui.action_Navigate_Home);
    actions.RegisterAction(
        ui.action_Navigate_LockAbove,
        [](QAction* action) {
            if (StudioApp* application = actionsApp()) {
                // Only the lowest bit belongs to this action; the others are kept. With flags 6,
                // checking gives 7; unchecking then gives 6 again.
                const int flags = application->NavigationFlags();
                application->SetNavigationFlags(action->isChecked() ? flags | 1 : flags & ~1);
            }
        },
        [](QAction* action) {
            // The order matters: NeedsNavigation sets the checked state from the current tool,
            // which is wrong for a lock. The next lines replace it with the flag's state and keep
            // only the enabling.
            StudioMainWindow::NeedsNavigation(action);
            StudioApp* application = actionsApp();
            action->setChecked(application && (application->NavigationFlags() & 1));
        });
    // Turns a step without captures into a command handler. The tool is looked up at each trigger,
    // and when the current tool does not navigate, the step is skipped.
    const auto navigate = [](void (*step)(kvon::Navigation&)) {
        return [step](QAction*) {
            if (kvon::NavToolBase* tool = actionsNavTool())
                step(tool->navigation());
        };
    };
    // A positive pitch looks down and a negative one up; the two commands differ only in sign.
    actions.RegisterAction(ui.action_Navigate_LookDown, navigate([](kvon::Navigation& n) { n.pitch(100); }),
                           &StudioMainWindow::NeedsNavigation);
    actions.RegisterAction(ui.action_Navigate_LookUp, navigate([](kvon::Navigation& n) { n.pitch(-100); }),
                           &StudioMainWindow::NeedsNavigation);
    // The distance is calculated anew at each trigger and not fixed at registration. Raising uses
    // the same distance with the opposite sign.
    actions.RegisterAction(
        ui.action_Navigate_LowerCamera,
        navigate([](kvon::Navigation& n) { n.elevate(-double(StudioMainWindow::CalcCameraRaiseLowerDelta())); }),
        &StudioMainWindow::NeedsNavigation);
    actions.RegisterAction(
        ui.action_Navigate_RaiseCamera,
        navigate([](kvon::Navigation& n) { n.elevate(double(StudioMainWindow::CalcCameraRaiseLowerDelta())); }),
        &StudioMainWindow::NeedsNavigation);

    // New, Open and Duplicate have their commands already.
    // Placed into the canvas menus by the action's groups.
    m_window.AddToolbarCommand(ui.action_Project_ExportMovra, checks.editableDocument.get(), [self] {
        if (self)
            self->exportToModelFile();
    });
    // Placed into the canvas menus by the action's groups.
    m_window.AddToolbarCommand(ui.action_Project_ExportVexo, checks.editableDocument.get(), [self] {
        if (self)
            self->exportToVexo();
    });

    // Close leaves the model open behind the home screen, which offers it
    // again as "Back to Model"; opening another model closes it.
    ui.action_Project_Close->setToolTip(StudioMainWindow::tr("Switch to Home"));
    // The qualified name calls the framework window's AddCommand and passes by the window's own
    // functions of that name. That form takes an update callback, here NeedsDocument, where the
    // window's form takes a check.
    m_window.kvon::KvonMainWindow::AddCommand(
        ui.action_Project_Close, [](QAction*) {
            if (StudioApp* application = actionsApp())
                if (StudioMainWindow* window = application->MainWindow())
                    window->ShowHomeScreen(true);
        },
        &StudioMainWindow::NeedsDocument, kvon::CommandAppearanceFlags(1), true);
    m_window.kvon::KvonMainWindow::AddCommand(
        ui.action_App_Preferences, [self](QAction*) {
            if (self)
                self->ShowAppPreferences();
        },
        {}, kvon::CommandAppearanceFlags(1), true);
    m_window.AddToolbarCommand(ui.action_Project_UpdateThumbnail, checks.editableDocument.get(), [] {
        StudioView* view = actionsView();
        if (!view)
            return;
        // The wait cursor lasts until the handler returns and is then restored by the destructor,
        // also when the update throws.
        const kvon::OverrideCursor cursor(Qt::WaitCursor);
        // `true` replaces a picture the model already has, as the user asked for a new one; the
        // closing handler below passes `false` and keeps it.
        kvon::ScreenShotDialog::UpdateProjectThumbnail(view, true);
    });
    // Every closing model leaves a picture for its home-screen tile (one it
    // already has is kept), and the window's layout is stored then too, not
    // only at a clean exit: a crash or a killed session keeps it.
    if (kvon::KvonApplication* app = kvon::KvonApplication::Instance()) {
        // The application is the context, so the connection can outlast the window. The thumbnail
        // needs only the view and is made first; storing the layout needs the window and is
        // skipped once `self` is null.
        QObject::connect(app, &kvon::KvonApplication::DocumentClosing, app, [self, app](kvon::KvonDocument*) {
            if (StudioView* view = actionsView())
                kvon::ScreenShotDialog::UpdateProjectThumbnail(view, false);
            if (!self)
                return;
            self->WriteSettings();
            // On disk now, not at the settings' next idle write.
            if (QSettings* settings = app->UserSettings())
                settings->sync();
        });
    }

    // F5 and Shift+F5.
    const QKeySequence generate = ui.action_View_Generate->shortcut();
    // Both keys trigger the same action; the handler tells them apart by the Shift key. A form
    // shortcut of F5 gives the list F5, Shift+F5. The old shortcut was read beforehand because
    // this call replaces it.
    ui.action_View_Generate->setShortcuts(
        {generate, QKeySequence::fromString(QStringLiteral("Shift+") + generate.toString(QKeySequence::PortableText),
                                            QKeySequence::NativeText)});

    // The watched operations hold user input back: the model they work on
    // must not be closed or edited meanwhile.
    m_window.kvon::KvonMainWindow::AddCommand(
        ui.action_View_Generate,
        [self](QAction*) {
            kvon::KvonModel* model = actionsModel();
            if (!self || !model)
                return;
            // Read here, on the main thread and before the watched operation starts: the user may
            // let go of Shift while it runs. Since it is the key state that counts, choosing the
            // menu entry with Shift held recreates too. Outside Tessaly mode Shift has no effect.
            const bool recreate = model->isTessalyMode()
                                  && QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
            // The closure runs on a worker and sends each step that touches tools, undo journal or
            // model generation back to the main thread. Each such step is waited for, so they run
            // strictly in order: default tool, optional recreation with its checkpoint,
            // generation, notice to the bridge editing. `model` is a plain pointer, which holds
            // only because user input is excluded meanwhile.
            kvon::WatchFunc::exec(
                [model, recreate] {
                    // The tool goes first, so that no editing tool is still active on the model
                    // while its primitives are rebuilt.
                    actionsOnMainThread([] {
                        if (StudioView* view = actionsView())
                            view->activateDefaultTool();
                    });
                    if (recreate) {
                        // Null when the model has no scheduler; then both the recreation and its
                        // undo checkpoint are skipped and plain generation follows. The shared
                        // pointer keeps the scheduler alive during the work.
                        if (const std::shared_ptr<kvon::IPrimitiveScheduler> scheduler =
                                model->getPrimitiveScheduler()) {
                            {
                                // The inner block ends this progress display before the checkpoint
                                // and the generation, which are not part of recreating primitives.
                                const kvon::Progress progress(L"Recreating primitives");
                                scheduler->RecreateModelPrimitives(0, false);
                            }
                            // The undo journal belongs to the main thread.
                            actionsOnMainThread([] {
                                // The document is looked up again on the main thread. The
                                // checkpoint comes after the recreation, so that it closes off
                                // what was just done.
                                if (StudioDoc* doc = actionsDoc())
                                    doc->UndoCheckpoint(QStringLiteral("Recreate primitives"), kvon::UndoType(0));
                            });
                        }
                    }
                    // The model generates on the main thread only; the
                    // worker waits under the progress window meanwhile.
                    actionsOnMainThread([model] { model->Generate(nullptr, true, true, false, true); });
                    actionsOnMainThread([] {
                        // Document, reactors and property may each be missing, and each test
                        // depends on the one before it. Without the property nobody is told and
                        // the command still ends normally.
                        StudioDoc* doc = actionsDoc();
                        const auto reactors = doc ? doc->bridgeReactors() : nullptr;
                        const auto request =
                            reactors ? reactors->getProperty(kvon::BridgeFrameworkReactors::BR_COMMAND_REQUEST)
                                     : nullptr;
                        // Tells the bridge editing that the model was regenerated.
                        if (request)
                            request->setValue(kvon::Dom("F5"));
                    });
                },
                StudioMainWindow::tr("Generating model"), kvon::WatchFunc::ExcludeUserInput, true);
        },
        &StudioMainWindow::NeedsDocument, kvon::CommandAppearanceFlags(1), true);
    m_window.kvon::KvonMainWindow::AddCommand(
        ui.action_View_ResumeGeneration,
        [](QAction*) {
            kvon::KvonModel* model = actionsModel();
            if (!model)
                return;
            // The model is worked on by the main thread alone here too. The watched worker does
            // nothing but wait, which gives the user the progress window and keeps input out until
            // FinishGeneration returns.
            kvon::WatchFunc::exec([model] { actionsOnMainThread([model] { model->FinishGeneration({}); }); },
                                  StudioMainWindow::tr("Generating model"), kvon::WatchFunc::ExcludeUserInput, true);
        },
        &StudioMainWindow::NeedsDocument, kvon::CommandAppearanceFlags(1), true);
    m_window.kvon::KvonMainWindow::AddCommand(
        ui.action_model_cleanup,
        [self](QAction*) {
            // The model is only tested for, not passed on: without one there is nothing to clean
            // up.
            if (!self || !actionsModel())
                return;
            // The window outlives the call: it returns once the task has ended.
            StudioMainWindow* window = self.data();
            // Unlike Generate, CleanupModel is called on the worker itself. What it does must
            // therefore suit a thread other than the main one.
            kvon::WatchFunc::exec([window] { window->CleanupModel(); },
                StudioMainWindow::tr("Cleaning up model temporary files"), kvon::WatchFunc::ExcludeUserInput, true);
        },
        &StudioMainWindow::NeedsEditableDocument, kvon::CommandAppearanceFlags(1), true);

    addRegistered(m_window.d->fpsAction,
                  [](QAction*) {
                      if (StudioView* view = actionsView())
                          view->ToggleFPS();
                  },
                  {});

    m_window.addAction(showHome);
    // Does the same as Close, but is enabled by a different rule: whenever the home screen is not
    // showing, whether or not a document is open.
    m_window.kvon::KvonMainWindow::AddCommand(
        showHome, [](QAction*) {
            if (StudioApp* application = actionsApp())
                if (StudioMainWindow* window = application->MainWindow())
                    window->ShowHomeScreen(true);
        },
        [self](QAction* action) { action->setEnabled(self && !self->HomeScreenActive()); },
        kvon::CommandAppearanceFlags(0), true);
    m_window.addAction(m_window.d->hideHomeAction);
    m_window.kvon::KvonMainWindow::AddCommand(
        m_window.d->hideHomeAction,
        [](QAction*) {
            StudioApp* application = actionsApp();
            if (!application)
                return;
            // Two ways back from the home screen: with a document still open behind it, the screen
            // is simply hidden; otherwise the most recent model that still exists is opened. With
            // neither, nothing happens.
            if (application->ActiveDocument()) {
                if (StudioMainWindow* window = application->MainWindow())
                    window->ShowHomeScreen(false);
                return;
            }
            const QString recent = application->getFirstExistingMRUModel();
            if (!recent.isEmpty())
                application->OpenDocument(recent, true, false, false, nullptr);
        },
        // Esc in a field of the home screen stays in the field, and with
        // nothing to go back to there is nowhere to go.
        [self](QAction* action) {
            StudioApp* application = actionsApp();
            const bool target =
                application && (application->ActiveDocument() || !application->getFirstExistingMRUModel().isEmpty());
            // All conditions must hold: the window exists, the home screen is showing, there is a
            // document or recent model to go to, and the focus is not in a line edit. A document
            // open in the normal view thus leaves Escape to the tools and widgets.
            action->setEnabled(self && self->HomeScreenActive() && target
                               && !qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        },
        kvon::CommandAppearanceFlags(0), true);

    // Builds the handler for both directions from the document method to call. The order matters:
    // the step changes the model first, then the gizmos are placed on the result, and last the
    // menu texts are read from the journal at its new position.
    const auto undoRedo = [self](void (kvon::KvonDocument::*step)()) {
        return [self, step](QAction*) {
            if (!self)
                return;
            kvon::KvonView* view = self->ActiveDocumentView();
            kvon::KvonDocument* doc = view ? view->Document() : nullptr;
            if (!doc)
                return;
            (doc->*step)();
            // The edit gizmos stand on what the step brought back.
            if (kvon::ToolManager* tools = view->GetToolManager())
                if (auto* edit = dynamic_cast<kvon::EditTool*>(tools->CurrentTool()))
                    edit->UpdateGizmos(true);
            // The texts follow the new position in the undo journal.
            self->UpdateUndoActions();
        };
    };
    // No update callback is given, because UpdateUndoActions alone decides whether undo and redo
    // are enabled and what they say. Code that changes either condition has to call it.
    m_window.kvon::KvonMainWindow::AddCommand(ui.action_Undo, undoRedo(&kvon::KvonDocument::UndoSomething), {},
                                     kvon::CommandAppearanceFlags(0), true);
    m_window.kvon::KvonMainWindow::AddCommand(ui.action_Redo, undoRedo(&kvon::KvonDocument::RedoSomething), {},
                                     kvon::CommandAppearanceFlags(0), true);

    // With the searcher turned off, the search action gets no handler here at all.
    if (m_window.d->searcherEnabled) {
        m_window.kvon::KvonMainWindow::AddCommand(
            ui.action_Edit_Search, [](QAction* action) {
                StudioView* view = actionsView();
                // Tested before the setting is stored, so that the stored visibility and the panel
                // change together or not at all.
                if (!view)
                    return;
                StudioMainWindow::SetWidgetVisibility(QStringLiteral("Edit/Search"), action->isChecked());
                view->ShowPanelSearch(action->isChecked());
            },
            [](QAction*) {}, kvon::CommandAppearanceFlags(1), true);
    }

    // Written out because `onClipboard` accepts only methods without arguments, and cutting takes
    // one; Duplicate below is written out for the same reason.
    m_window.AddCommand(ui.action_Edit_Cut, checks.editableSelection.get(), [] {
        kvon::KvonApplication* app = kvon::KvonApplication::Instance();
        if (kvon::KvonClipboard* clipboard = app ? app->Clipboard() : nullptr)
            clipboard->onCutSelection(true);
    });
    // Copying leaves the model unchanged, so it asks for a selection only and also works in a
    // read-only model. Cut and Duplicate change the model and use `editableSelection`.
    m_window.AddCommand(ui.action_Edit_Copy, checks.selection.get(),
                        onClipboard(&kvon::KvonClipboard::onCopySelection));
    m_window.AddCommand(ui.action_Edit_Paste, checks.editablePaste.get(), onClipboard(&kvon::KvonClipboard::onPaste));
    m_window.AddToolbarCommand(ui.action_Edit_Duplicate, checks.editableSelection.get(), [] {
        kvon::KvonApplication* app = kvon::KvonApplication::Instance();
        if (kvon::KvonClipboard* clipboard = app ? app->Clipboard() : nullptr)
            clipboard->onDuplicateSelection(false);
    });

    m_window.AddToolbarCommand(ui.action_Edit_Zoom_to_Selected_Now, checks.selection.get(), [] {
        if (StudioView* view = actionsView())
            view->ZoomToSelection();
    });
    // Shares its check with Select All: neither needs an existing selection, unlike Zoom to
    // Selected and Unselect All around it.
    m_window.AddToolbarCommand(ui.action_Edit_Select_All_Visible, checks.selectAll.get(), [self] {
        if (self)
            self->SelectAllVisible();
    });
    m_window.AddToolbarCommand(ui.action_Edit_AttributeFilter, checks.editableDocument.get(), [self] {
        if (self)
            self->ShowFdoExpressionEditor();
    });
    m_window.AddToolbarCommand(ui.action_Edit_Unselect_All, checks.selection.get(), [self] {
        StudioDoc* doc = actionsDoc();
        const std::shared_ptr<kvon::SelectionSet> selection = doc ? doc->GetSelectionSet() : nullptr;
        if (!self || !selection)
            return;
        // The set is emptied before the window is told, so that whatever OnSelectionChanged reads
        // is already the new state.
        selection->clear(-1);
        self->OnSelectionChanged();
    });
    // The panels' docks; each command's toggled state follows its dock.
    kvon::IFeatureOpCheck* editable = checks.editableDocument.get();
    m_window.d->docks.AddDockCommand(
        ui.action_Window_DataSources, &StudioMainWindow::ShowDataSourceExplorerDock, editable);
    m_window.d->docks.AddDockCommand(
        ui.action_Window_PropertyInspector, &StudioMainWindow::ShowPropertiesDock, editable);
    m_window.d->docks.AddDockCommand(ui.action_Window_DataTable, &StudioMainWindow::ShowDataTableDock, editable);
    m_window.d->docks.AddDockCommand(ui.action_Window_Proposal, &StudioMainWindow::ShowProposalDock, editable);
    m_window.d->docks.AddDockCommand(ui.action_Window_StylePalettes, &StudioMainWindow::ShowStylizationDock, editable);
    m_window.d->docks.AddDockCommand(ui.action_Window_StyleRules, &StudioMainWindow::ShowRuleExplorerDock, editable);
    // Registered without the editable check, as are the model explorer and the log: these docks
    // are not tied to a writeable document by this table.
    m_window.d->docks.AddDockCommand(ui.action_Window_Scripting, &StudioMainWindow::ShowScriptingDock);
    m_window.d->docks.AddDockCommand(ui.action_Window_ModelExplorer, &StudioMainWindow::ShowModelExplorerDock);
    m_window.d->docks.AddDockCommand(ui.action_Window_Watermarks, &StudioMainWindow::ShowWatermarksDock, editable);
    m_window.d->docks.AddDockCommand(ui.action_Window_Chronell, &StudioMainWindow::ShowChronellDock, editable);
    m_window.d->docks.AddDockCommand(ui.action_Window_Theming, &StudioMainWindow::ShowThemingDock, editable);
    m_window.d->docks.AddDockCommand(
        ui.action_Window_TerrainShading, &StudioMainWindow::ShowTerrainShadingDock, editable);
    m_window.d->docks.AddDockCommand(
        ui.action_Window_PointCloudShading, &StudioMainWindow::ShowPointCloudShadingDock, editable);
    m_window.d->docks.AddDockCommand(ui.action_Window_Log, &StudioMainWindow::ShowLogViewDock);

    // Placed into the canvas menus by the action's groups.
    m_window.AddToolbarCommand(ui.action_Project_Properties, checks.editableDocument.get(), [self] {
        if (self)
            self->ShowCityProperties();
    });
    // Placed into the canvas menus by the action's groups.
    // The water library's command, made here as the roads plug-in makes
    // its own: the form keeps the framework's actions.
    auto* rainfall = new QAction(StudioMainWindow::tr("Rainfall..."), &m_window);
    // Name, texts and `cmd_*` properties are all set before the action is handed over below, so
    // that registration sees the finished action. A new canvas command made in code should follow
    // the same order.
    rainfall->setObjectName(QStringLiteral("action_Drainage_Rainfall"));
    rainfall->setIconText(StudioMainWindow::tr("Rainfall"));
    rainfall->setToolTip(StudioMainWindow::tr("View and edit the model's rainfall curves and choose its default"));
    rainfall->setProperty("cmd_icon", QStringLiteral("flash/icon_drainage"));
    rainfall->setProperty("cmd_group", QStringLiteral("Drainage"));
    rainfall->setProperty("cmd_subgroup", QStringLiteral("Design"));
    rainfall->setProperty("cmd_order", QStringLiteral("1000"));
    m_window.kvon::KvonMainWindow::AddCommand(
        rainfall,
        [self](QAction*) {
            StudioDoc* doc = actionsDoc();
            // NeedsDocument enables the action by document and home screen but does not ask for a
            // model, so the handler tests for that itself.
            if (!self || !doc || !doc->Model())
                return;
            kvon::RainfallDialog dialog(doc->Model(), self);
            // The dialog is modal and lives on the stack: the handler returns only when it is
            // closed, and the dialog is destroyed with it.
            dialog.exec();
        },
        &StudioMainWindow::NeedsDocument, kvon::CommandAppearanceFlags(1), true);
    // The GIS exchange of the watershed work, beside it.
    kvon::DrainageGisCommands::Add(m_window, &m_window);
    // New bridges and tunnels, as a design road's menu lays them out.
    kvon::StudioStructureCommands::Add(m_window);
    // The girder-line analysis card of the selected bridge. In the
    // configured Structures group: the Bridges group has no title or icon of
    // its own, and a toolbar command there made a blank menu button.
    auto* girderLine = new QAction(StudioMainWindow::tr("Line Girder Analysis"), &m_window);
    girderLine->setObjectName(QStringLiteral("action_Bridge_LineGirderAnalysis"));
    girderLine->setToolTip(StudioMainWindow::tr("Analyse the girder lines of the selected bridge"));
    girderLine->setProperty("cmd_icon", QStringLiteral("flash/icon_bridge"));
    girderLine->setProperty("cmd_group", QStringLiteral("Structures"));
    girderLine->setProperty("cmd_subgroup", QStringLiteral("Review & Modify"));
    girderLine->setProperty("cmd_order", QStringLiteral("950"));
    m_window.kvon::KvonMainWindow::AddCommand(
        girderLine,
        [](QAction*) {
            StudioView* view = actionsView();
            // The manager belongs to the active view, so each view has its own card; without a
            // view or manager the command does nothing.
            if (kvon::BridgeUIAnalysisManager* analysis = view ? view->BridgeAnalysisMan() : nullptr)
                analysis->ShowGirderLineManager();
        },
        &StudioMainWindow::NeedsDocument, kvon::CommandAppearanceFlags(1), true);
    // Placed into the canvas menus by the action's groups.
    m_window.kvon::KvonMainWindow::AddCommand(
        ui.action_View_CameraSnapshotDialog,
        [](QAction*) {
            if (StudioView* view = actionsView())
                kvon::ScreenShotDialog::SaveScreenShot(view);
        },
        &StudioMainWindow::NeedsDocument, kvon::CommandAppearanceFlags(1), true);

    m_window.kvon::KvonMainWindow::AddCommand(
        ui.action_Present_StoryboardPlayer, [](QAction* action) {
            StudioView* view = actionsView();
            if (!view)
                return;
            // The choice is stored under its own key before the panel is switched, as the search
            // panel does it, and likewise only when there is a view.
            StudioMainWindow::SetWidgetVisibility(QStringLiteral("View/SBPlayerVisible"), action->isChecked());
            view->ShowPanelStoryboardPlayer(action->isChecked());
        },
        [](QAction*) {}, kvon::CommandAppearanceFlags(1), true);

    // Replaces the name given by the form. Commands take their name from the object name at
    // registration and GetCommand searches by it, so the renaming has to come before anything
    // registers or looks up this action.
    ui.action_Proposal_Add->setObjectName(QStringLiteral("ID_Create_Proposal"));

    // One help action. The texts are only marked for translation in the table and translated when
    // the action is built, so the static table does not freeze a language. `icon` is the file for
    // the Qt action, while `cmdIcon` goes into the `cmd_icon` property.
    struct HelpRow {
        const char* name;
        const char* text;
        const char* toolTip;
        const char* icon;
        const char* cmdIcon;
        const char* url; // null: the getting-started pages
    };
    // The order of the rows counts: the first one gets the F1 key in the loop below, and the
    // actions are registered in this order. A new row needs a unique object name.
    static const HelpRow helpRows[] = {
        {"ID_View_WikiPage", QT_TR_NOOP("Online Help"), QT_TR_NOOP("Display online help"),
         ":/Icons/MainMenu/help_32.ico", "flash/icon_help", kActionsHelpUrl},
        {"ID_View_GettingStarted", QT_TR_NOOP("Getting Started"), QT_TR_NOOP("Provide an overview of the application"),
         ":/Icons/MainMenu/getting_started_guide_32.png", "flash/icon_getting_started_guide", nullptr},
        {"ID_View_DiscussionGroupPage", QT_TR_NOOP("Discussion Group"),
         QT_TR_NOOP("Display a forum for product discussion with other users"),
         ":/Icons/MainMenu/discussion_group_32.ico", "flash/icon_discussion_group", kActionsDiscussionUrl},
        {"ID_View_CommunityPage", QT_TR_NOOP("Community"), QT_TR_NOOP("Display the Terrovan Community page"),
         ":/Icons/MainMenu/icon_community.ico", "flash/icon_community", kActionsCommunityUrl},
        {"ID_View_TutorialsPage", QT_TR_NOOP("Tutorials"), QT_TR_NOOP("Display the Terrovan tutorials"),
         ":/Icons/MainMenu/icon_tutorials.ico", "flash/icon_tutorials", kActionsTutorialsUrl},
        {"ID_View_OnlineTrainingOffersPage", QT_TR_NOOP("Online Training Offers"),
         QT_TR_NOOP("Free online training offers"), ":/Icons/MainMenu/icon_tutorials.ico", "flash/icon_tutorials",
         kActionsTrainingUrl},
        {"ID_View_KeyboardShortcutsPage", QT_TR_NOOP("Keyboard Shortcuts"), QT_TR_NOOP("Display keyboard shortcuts"),
         ":/Icons/MainMenu/discussion_group_32.ico", "flash/icon_keyboard_shortcuts", kActionsShortcutsUrl},
    };
    QAction* firstHelp = nullptr;
    for (const HelpRow& row : helpRows) {
        auto* action = new QAction(kvon::LazyIconEngine::FromFile(QLatin1String(row.icon)), StudioMainWindow::tr(row.text), &m_window);
        action->setObjectName(QLatin1String(row.name));
        action->setToolTip(StudioMainWindow::tr(row.toolTip));
        action->setProperty("cmd_icon", QLatin1String(row.cmdIcon));
        StudioMainWindow::CommandCallback execute;
        if (row.url) {
            // The address is resolved once, here, and stored in the action. The handler reads it
            // from the action that was triggered, so it needs no capture of the row.
            action->setData(app->GetUrl(row.url));
            execute = [](QAction* triggered) {
                if (StudioApp* application = actionsApp())
                    application->OpenUrl(triggered->data().toUrl());
            };
        } else {
            // The one row with a null `url` opens the window's own getting-started page and
            // carries no data.
            execute = [self](QAction*) {
                if (self)
                    self->OpenGettingStartedPage();
            };
        }
        // True for the first row only. The pointer is kept because this action is also added to
        // the window further down.
        if (!firstHelp) {
            firstHelp = action;
            action->setShortcut(QKeySequence(StudioMainWindow::tr("F1")));
            // F1 works in every window of the application, such as an open dialog; the other
            // shortcuts set here keep Qt's default and need this window to be active.
            action->setShortcutContext(Qt::ApplicationShortcut);
        }
        m_window.AddCommand(QStringLiteral("General"), StudioMainWindow::tr("Help"), -1, action, std::move(execute), {},
                   kvon::CommandAppearanceFlags(0), true);
    }

    m_window.kvon::KvonMainWindow::AddCommand(
        ui.action_View_YarrelDialog, [](QAction*) {
            if (StudioApp* application = actionsApp())
                application->ShowYarrelDialog();
        },
        {}, kvon::CommandAppearanceFlags(0), true);
    m_window.kvon::KvonMainWindow::AddCommand(
        ui.action_View_AboutDialog, [](QAction*) {
            if (StudioApp* application = actionsApp())
                application->AppAbout();
        },
        {}, kvon::CommandAppearanceFlags(0), true);

    // The recent-model actions have to exist before UpdateCityMRUListMenuItems fills them at the
    // end of Setup.
    m_window.d->recentModels.CreateActions(actions);

    // Their shortcuts work anywhere in the window.
    m_window.addActions({firstHelp, ui.action_App_Exit, ui.action_Project_New, ui.action_Project_Open,
                ui.action_Edit_Cut, ui.action_Edit_Copy, ui.action_Edit_Paste, ui.action_Edit_PasteInPlace,
                ui.action_Edit_Duplicate, ui.action_Edit_Delete, ui.action_Edit_Invert_Selection,
                ui.action_Edit_Select_All, ui.action_Edit_Zoom_to_Selected_Now, ui.action_Undo, ui.action_Redo,
                ui.action_View_CameraSnapshotDialog, ui.action_View_Generate, ui.action_View_ResumeGeneration,
                ui.action_View_ShowFullscreen, m_window.d->fpsAction, showHome, m_window.d->hideHomeAction,
                ui.action_Window_DataSources, ui.action_Window_DataTable, ui.action_Window_Log,
                ui.action_Window_ModelExplorer, ui.action_Window_PropertyInspector, ui.action_Window_Proposal,
                ui.action_Window_Watermarks, ui.action_Window_Scripting, ui.action_Window_StylePalettes,
                ui.action_Window_StyleRules, ui.action_Window_TerrainShading,
                ui.action_Window_PointCloudShading, ui.action_Window_Theming, ui.action_Window_Chronell,
                ui.action_VisualEffects_ShowBackFaces});

    // The signals connected at the top report changes only, so the first state of undo and redo
    // has to be set by hand.
    m_window.UpdateUndoActions();
    m_window.UpdateCityMRUListMenuItems();
}

// Sets the enabled state and text of both actions from three sources: the editable check, the
// undo-redo lock and the document's journal. It runs when the lock or the check changes, after
// each undo or redo, and once at the end of Setup. It keeps no state, so an extra call does no
// harm, but it must be made on the main thread.
void StudioCommandTable::UpdateUndoActions()
{
    // May be called while the window has no form; then there are no actions to update.
    if (!m_window.d->ui)
        return;
    Ui::StudioMainWindow& ui = *m_window.d->ui;
    const StudioCommandChecks& checks = m_window.d->checks;
    StudioDoc* doc = actionsDoc();
    // Both conditions are needed: a writeable document and a free lock. The check is tested for
    // null first, as this can run before the checks are built.
    const bool editable = checks.editableDocument && checks.editableDocument->isTrue()
                          && !kvon::uiplatform::service::UILock::IsActionLocked(
                              kvon::uiplatform::service::UILock::UndoRedo);
    // A null message means there is nothing to undo or redo. The message is asked for only when
    // editing is possible and there is a document, so a read-only model, a taken lock and an empty
    // journal all look the same: disabled, with the plain label.
    const auto refresh = [doc, editable](QAction* action, const QString& label,
                                         const char* (kvon::KvonDocument::*message)() const) {
        const char* text = editable && doc ? (doc->*message)() : nullptr;
        action->setEnabled(text != nullptr);
        // Example: the message "Recreate primitives" gives "Undo: Recreate primitives", with the
        // message translated in the context "Undo". Without a message the text falls back to
        // "Undo", so no old step name is left standing.
        action->setText(text ? label + QStringLiteral(": ") + QCoreApplication::translate("Undo", text) : label);
    };
    refresh(ui.action_Undo, StudioMainWindow::tr("Undo"), &kvon::KvonDocument::UndoMessage);
    refresh(ui.action_Redo, StudioMainWindow::tr("Redo"), &kvon::KvonDocument::RedoMessage);
}

} // namespace kvon
