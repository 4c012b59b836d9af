/*
 * Builds the application's main window, connects it to the graphics, movie and UI platform layers,
 * and switches it between the home screen and document views. The constructor makes the form, the
 * image loaders and the first features; Initialize, called afterwards, applies stored settings,
 * sets up docks and commands and subscribes to application events. A document view comes on screen
 * through SetActiveView, which first cuts the previous view's connections. The window's own state
 * sits in the private object d, while view options and placement go through the user settings. The
 * destructor takes everything down in an order that keeps the form alive until its last use.
 */
#include "StudioMainWindow.h"

#include <Studio/AnalysisCard/BridgeUIAnalysisManager.h>
#include <Studio/CanvasUI/HUDGizmo.h>

#include "ui_StudioMainWindow.h"

#include <Studio/MainWindow/StudioMainWindowPrivate.h>

#include <Framework/ActionManager.h>
#include <Framework/Analytics/ToolbarLogger.h>
#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/FeatureOps/WriteableDocCheck.h>
#include <Framework/KvonAppSettings.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/ProgressDialogEx.h>
#include <Framework/TooltipManager.h>
#include <Framework/Utils/SettingUtil.h>
#include <Framework/Widgets/MessageBoxPrompt.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Flarex/Debugger.h>
#include <Oriv_Flarex/FlarexContext.h>
#include <UIPlatform/API/toolbar/ToolbarFeature.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/CmdDispatch.h>
#include <Oriv_Platform/Tasks.h>
#include <Oriv_Visualization/BrivoGraphicsShare.h>
#include <Studio/ImportDnDHandler.h>
#include <Studio/Login/Login.h>
#include <Studio/Login/LoginImpl.h>
#include <Studio/SaveAsCityDialog.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioImageCreator.h>
#include <Studio/CanvasUI/ModelBrowser/ModelBrowserViewModel.h>
#include <Studio/Features/Home/Impl/HomeFeature.h>
#include <Studio/StudioDoc.h>
#include <Studio/StudioView.h>
#include <Framework/Proposals/ProposalHandler.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/Tool.h>
#include <Framework/Tools/ToolManager.h>
#include <Oriv_DataTranslation/TranslationManager.h>
#include <Oriv_Flarex/IView.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>
#include <UIPlatform/API/service/HomeUIState.h>
#include <Studio/Visibility/SurfaceLayerModule.h>
#include <UIPlatform/API/service/ModelUIState.h>
#include <UIPlatform/API/service/UIPlatform.h>
#include <UIPlatform/Qt/ImageConversion.h>
#include <UIPlatform/Qt/LazyIconEngine.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFileDialog>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>

using kvon::uiplatform::service::UIPlatform;

namespace {

// Not an owner. It is set once the form exists and cleared after DestroyingSig, so listeners of
// that signal can still reach the window through Instance().
StudioMainWindow* mainWindowInstance = nullptr;

const char kMainWindowFullScreenKey[] = "View/FullScreen";
// The show commands that the stored placement speaks of.
const int kMainWindowShowNormal = 1;
// ReadGeometrySettings compares with this value alone, so any other stored number brings back a
// window that is not maximised.
const int kMainWindowShowMaximized = 3;
const char kMainWindowTranslationPrefix[] = "Ulvar_TR ";

// A pixmap without area gives no image.
std::shared_ptr<kvon::IImage> mainWindowImageFromPixmap(const QPixmap& pixmap)
{
    if (pixmap.width() == 0 || pixmap.height() == 0)
        return {};
    return kvon::ImageConversion::ConvertToKvonImage(pixmap.toImage(), kvon::IImage::Format(0));
}

// The form names each command's picture in "icon_file". They are read when
// first drawn: most sit in menus and panels that start-up never shows, and a
// QIcon made from a file decodes it at once. (The window's own icon stays the
// form's: setting it asks whether it is null, which reads it anyway.) One icon
// per file, as the form compiler shares an icon set used twice.
void mainWindowSetFormIcons(QMainWindow& window)
{
    const char* const property = "icon_file";
    QHash<QString, QIcon> icons;
    // Only actions parented directly to the window are visited; those owned by nested widgets keep
    // the icons they have.
    for (QAction* action : window.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QVariant file = action->property(property);
        if (!file.isValid())
            continue;
        // Setting an invalid QVariant removes a dynamic property, so the action does not carry the
        // path any longer and a second pass would skip it.
        action->setProperty(property, QVariant());
        // Two actions naming the same file get copies of one QIcon, which share their data, so the
        // picture is read at most once for both.
        auto it = icons.find(file.toString());
        if (it == icons.end())
            it = icons.insert(file.toString(), kvon::LazyIconEngine::FromFile(file.toString()));
        action->setIcon(*it);
    }
}

// Takes the getter as a member pointer so that one null check serves each path the constructor
// asks for; without an application the path is empty.
QString mainWindowApplicationPath(QString (kvon::KvonApplication::*path)() const)
{
    const kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    return app ? (app->*path)() : QString();
}

} // namespace

// The helpers receive the window while it is still being constructed: the form has no widgets yet
// and the window's d is not set. Their constructors must therefore not reach for either.
StudioMainWindow::Private::Private(StudioMainWindow& window)
    : ui(std::make_shared<Ui::StudioMainWindow>())
    , dropHandler(std::make_shared<ImportDnDHandler>())
    , commands(window)
    , toolbar(window)
    , docks(window)
    , modelFiles(window)
    , recentModels(window)
    , homeScreen(window)
    , commandTable(window)
    , requests(window)
{
}

StudioMainWindow::Private::~Private() = default;

StudioMainWindow::StudioMainWindow()
    : d(std::make_unique<Private>(*this))
{
    // Creates the actions, the central widget and the layout that the rest of the constructor
    // works on, so it has to come first. The icon pass after it needs the finished actions.
    d->ui->setupUi(this);
    mainWindowSetFormIcons(*this);
    mainWindowInstance = this;

    // The framework's messages and questions show as boxes while the window exists.
    if (kvon::KvonApplication* application = kvon::KvonApplication::Instance()) {
        // Kept in d as well, so that the destructor can tell whether the application still uses
        // this very prompt.
        d->prompt = std::make_shared<kvon::MessageBoxPrompt>();
        application->SetPrompt(d->prompt);
    }

    // The central widget is the parent and deletes the stack; d holds only a plain pointer to it.
    d->viewsWidget = new QStackedWidget(d->ui->centralwidget);
    d->viewsWidget->setObjectName(QStringLiteral("ViewsWidget"));
    d->ui->vboxLayout->addWidget(d->viewsWidget, 0, Qt::Alignment());

    setAttribute(Qt::WA_AlwaysShowToolTips);

    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    const QString resourceDataPath = mainWindowApplicationPath(&kvon::KvonApplication::GetResourceDataPath);
    // winId() makes Qt create the native window if there is none yet, so a real handle exists
    // before the window is first shown. Failure here ends the process.
    if (!kvon::BrivoGraphicsShare::Initialize(static_cast<std::uintptr_t>(winId()), resourceDataPath.toStdWString(),
                                              mainWindowApplicationPath(&kvon::KvonApplication::GetAppDataPath)
                                                  .toStdWString(),
                                              QCoreApplication::applicationDirPath().toStdWString())) {
        KVON_LOG(kvon::Log::Fatal, "Initialization of DirectX Graphics System failed.");
        // With dialogs disabled, nothing waits for a click and only the log and the analytics
        // record tell of the failure. Without an application object the box is shown.
        if (!app || app->IsUseDialogsEnabled()) {
            QMessageBox::critical(this, tr("Initialization of the DirectX Graphics System Failed"),
                                  tr("Reinstall or upgrade your graphics card driver or\nthe DirectX "
                                     "redistributable package from Microsoft.\nThe application will terminate now."),
                                  QMessageBox::Ok);
        }
        kvon::Analytics::Waypoint waypoint(L"Pravo.DirectXInitialization", L"Pravo.DirectXInitialization_State");
        waypoint.addAttribute(L"Pravo.InitSuccess", false);
        kvon::Analytics::WaypointReached(waypoint);
        // std::exit does not unwind the stack, so the destructor of this half-built window does
        // not run.
        std::exit(1);
    }

    // The movies ask for images by scheme and name.
    d->imageCreator = std::make_shared<kvon::StudioImageCreator>();
    d->imageCreator->addLoadCallback("qrc", [](const char* name) -> std::shared_ptr<kvon::IImage> {
        return kvon::ImageConversion::ConvertToKvonImage(QImage(QLatin1Char(':') + QString::fromUtf8(name)),
                                                         kvon::IImage::Format(0));
    });
    // This loader captures the window, and the creator holding it is shared with the movie layer.
    // It must therefore not be called after the window is gone; the destructor shuts the movie
    // layer down while the window is still whole.
    d->imageCreator->addLoadCallback("action", [this](const char* name) -> std::shared_ptr<kvon::IImage> {
        const kvon::KvonCommandDef* command = FindCommand(name);
        if (!command || !command->action)
            return {};
        return mainWindowImageFromPixmap(command->action->icon().pixmap(32));
    });
    // Previews come from whichever document is active at the moment of the call, so the same
    // address can give another picture, or none, later.
    d->imageCreator->addLoadCallback("style", [](const char* name) -> std::shared_ptr<kvon::IImage> {
        kvon::KvonApplication* application = kvon::KvonApplication::Instance();
        kvon::KvonDocument* document = application ? application->ActiveDocument() : nullptr;
        if (!document)
            return {};
        return mainWindowImageFromPixmap(
            document->GetStylesWrapper().getPreview(QString::fromUtf8(name), false, false));
    });
    // A file that cannot be read makes a null pixmap, whose size is zero, and so ends as an empty
    // image.
    d->imageCreator->addLoadCallback("file", [](const char* name) -> std::shared_ptr<kvon::IImage> {
        return mainWindowImageFromPixmap(QPixmap(QString::fromUtf8(name)));
    });

    // Needs the image creator made above. The first handler passes a movie's command to the
    // application's dispatcher, looking the application up at each call instead of keeping a
    // pointer; the second translates texts.
    kvon::FlarexContext::Initialize(
        [](const char* name, const kvon::Dom& arguments) {
            if (kvon::KvonApplication* application = kvon::KvonApplication::Instance())
                application->CmdHandler().Exec(name, arguments);
        },
        d->imageCreator,
        [](const char* text, kvon::Dom& output) {
            // sizeof counts the closing zero, hence the minus one: 9 characters including the
            // space. "Ulvar_TR Save" looks up "Save" in the context "FLAREX"; a text without the
            // prefix returns false and leaves the output untouched.
            const size_t prefixLength = sizeof(kMainWindowTranslationPrefix) - 1;
            if (std::strncmp(text, kMainWindowTranslationPrefix, prefixLength) != 0)
                return false;
            output = kvon::Dom(QCoreApplication::translate("FLAREX", text + prefixLength).toUtf8().toStdString());
            return true;
        },
        static_cast<std::uintptr_t>(winId()), resourceDataPath.toStdWString());

    // The features are optional: without the UI platform the window still works, but Login()
    // returns false and d->toolbarFeature stays empty.
    if (UIPlatform::IsInitialized()) {
        UIPlatform::Instance().registerFeature(std::make_shared<kvon::LoginImpl>(this));
        d->toolbarFeature = std::make_shared<kvon::uiplatform::toolbar::ToolbarFeature>();
        d->toolbarLogger = std::make_unique<kvon::ToolbarLogger>(d->toolbarFeature.get());
        UIPlatform::Instance().registerFeature(d->toolbarFeature);
    } else {
        KVON_LOG(kvon::Log::Error, "UI platform not initialised: the main window has no sign-in or toolbar feature.");
    }

    AddCommand(
        d->ui->action_View_ShowFullscreen,
        [this](QAction*) {
            // ShowFullScreen updates its flag at once, so the IsFullScreen() call that follows
            // already gives the new state. Leaving full screen therefore stores false.
            ShowFullScreen(!IsFullScreen());
            if (kvon::KvonApplication* application = kvon::KvonApplication::Instance()) {
                if (QSettings* settings = application->UserSettings())
                    settings->setValue(QLatin1String(kMainWindowFullScreenKey), IsFullScreen());
            }
        },
        [](QAction* action) {
            kvon::KvonApplication* application = kvon::KvonApplication::Instance();
            QSettings* settings = application ? application->UserSettings() : nullptr;
            action->setChecked(settings ? settings->value(QLatin1String(kMainWindowFullScreenKey), true).toBool()
                                        : true);
        },
        kvon::CommandAppearanceFlags(0), true);

    d->checks.Build();
}

// The order matters: the document and the active view go first, because detaching a view still
// uses the form, the docks and the view stack. Then listeners are told, connections are cut, and
// only after that are the shared objects and the form released.
StudioMainWindow::~StudioMainWindow()
{
    if (kvon::KvonApplication* application = kvon::KvonApplication::Instance())
        application->CloseDocument();
    kvon::ui::Debugger::Destroy();
    d->commands.Clear();
    if (const auto home = kvon::uiplatform::studio::HomeFeature::Get()) {
        // The view model's listeners are cut before its feature is unregistered.
        if (kvon::ModelBrowserViewModel* viewModel = home->getViewModel())
            viewModel->changed.disconnect_all(true);
        UIPlatform::Instance().unregisterFeature(kvon::uiplatform::studio::HomeFeature::FEATURE_NAME);
    }

    d->toolbarFeature.reset();
    if (UIPlatform::IsInitialized()) {
        UIPlatform::Instance().unregisterFeature(kvon::uiplatform::toolbar::ToolbarFeature::FEATURE_NAME);
        UIPlatform::Instance().unregisterFeature(kvon::Login::FEATURE_NAME);
    }
    // Detaches any view that is still active. This must happen before d->ui is reset, since
    // SetActiveView reads the form and the stack.
    SetActiveView(nullptr);
    kvon::FlarexContext::Destroy();

    // Sent while Instance() still answers and the form still exists, so listeners can make their
    // last calls on the window.
    Q_EMIT DestroyingSig();
    mainWindowInstance = nullptr;
    if (kvon::KvonApplication* application = kvon::KvonApplication::Instance()) {
        // Another prompt may have been set since the constructor ran; that one is left in place.
        if (application->Prompt() == d->prompt.get())
            application->SetPrompt(nullptr);
    }

    // Two passes for each list: every connection is cut before the first wait begins, and the
    // waits finish before anything the handlers use is released. Waiting inside the first loop
    // would leave later connections live meanwhile.
    for (std::vector<signals::connection>* connections : {&d->actionConnections, &d->appConnections}) {
        for (const signals::connection& connection : *connections)
            connection.disconnect(false);
        for (const signals::connection& connection : *connections)
            connection.wait_idle();
        connections->clear();
    }

    d->toolbarLogger.reset();
    d->imageCreator.reset();
    // From here on, methods that go through d->ui must not be called.
    d->ui.reset();
    d->checks.Reset();
    d->commands.Clear();
}

// Null before the constructor has set up the form and after the destructor has announced the end,
// so callers have to check.
StudioMainWindow* StudioMainWindow::Instance()
{
    return mainWindowInstance;
}

void StudioMainWindow::Initialize()
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    // Stays null without an application; the two reads below then count as false.
    d->settings = app ? app->UserSettings() : nullptr;

    ShowFullScreen(d->settings && d->settings->value(QLatin1String(kMainWindowFullScreenKey), false).toBool());
    RegisterRpcActions();
    kvon::SettingUtil::ApplyGlobalSettings();
    d->searcherEnabled = d->settings && d->settings->value(QStringLiteral("EnableSearcher"), false).toBool();
    SetupDockWindows();

    d->docks.InitLogAndScriptingDocks();
    d->toolbar.ConnectSetup();
    d->modelFiles.Setup();
    SetupActions();

    // Dropped files are imported only while the model may be edited.
    if (kvon::ModelCanBeEditedByUser::IsTrue())
        dragDropEventHandlers().append(d->dropHandler);
    // The check is read here, on the thread that reports the change, and only the resulting bool
    // travels on. The posted step therefore does not depend on the check object still existing. A
    // null check counts as not writeable.
    auto followWriteable = [this](kvon::IFeatureOpCheck* check) {
        const bool passes = check && check->isTrue();
        QMetaObject::invokeMethod(this, [this, passes] {
            // On the window's thread this runs at once, from another thread it is queued. The
            // contains() tests make repeated reports harmless: two passes in a row add the handler
            // once, and two failures remove it once.
            kvon::DragDropEventHandlers& chain = dragDropEventHandlers();
            if (passes && !chain.contains(d->dropHandler))
                chain.append(d->dropHandler);
            else if (!passes && chain.contains(d->dropHandler))
                chain.remove(d->dropHandler);
            setWindowTitle(GenerateWindowTitle());
        });
    };
    // The handler captures the window, so its connection is kept where the destructor cuts it and
    // waits for it.
    d->appConnections.push_back(kvon::WriteableDocCheck::Get().stateChanged.connect(followWriteable));

    if (app) {
        // These connections are matched by text at run time. The signatures, namespaces included,
        // must equal the declared ones, or Qt only prints a warning and the slot is not called.
        connect(app, SIGNAL(DocumentActivated(kvon::KvonView*)), this, SLOT(OnDocumentOpen(kvon::KvonView*)));
        connect(app, SIGNAL(DocumentBeginActivate(kvon::KvonDocument*)), this,
                SLOT(OnDocumentBeginOpen(kvon::KvonDocument*)));
    }

    // Translation jobs report to the window's notifications from here on.
    // Drawing translation itself is not part of this platform, so the
    // "Enable2dZorvik" switch has nothing to start.
    kvon::TranslationManager::instance();

    // The window opens on the home screen once the application is ready.
    if (StudioApp* studio = qobject_cast<StudioApp*>(app))
        connect(studio, &StudioApp::Initialized, this, &StudioMainWindow::OnAppInitialized, Qt::QueuedConnection);

    // The menus and the button belong to the home screen, so they are set up only when its feature
    // was accepted by the platform.
    if (UIPlatform::IsInitialized()
        && UIPlatform::Instance().registerFeature(std::make_shared<kvon::uiplatform::studio::HomeFeature>(this))) {
        setHomeCreateMenuCommands();
        setHomeSortMenuCommands();
        d->modelFiles.SetHomeDownloadCommand();
        d->homeScreen.ConnectBackToModelButton();
    }
}

void StudioMainWindow::RestoreGeometry()
{
    ReadSettings();
}

bool StudioMainWindow::Login()
{
    if (!UIPlatform::IsInitialized())
        return false;
    // A missing feature, or one registered under that name with another type, gives a null pointer
    // and so the result false.
    const std::shared_ptr<kvon::Login> login =
        std::dynamic_pointer_cast<kvon::Login>(UIPlatform::Instance().getFeature(kvon::Login::FEATURE_NAME));
    return login && login->login();
}

QStackedWidget* StudioMainWindow::GetMainStackWidget() const
{
    return d->viewsWidget;
}

QAction* StudioMainWindow::ViewFullScreenAction() const
{
    return d->ui->action_View_ShowFullscreen;
}

QAction* StudioMainWindow::BaseLayerManagerAction() const
{
    return d->ui->action_View_BaseLayerManagerDialog;
}

void StudioMainWindow::ShowBaseLayerManager(bool show)
{
    // A request made before the module is loaded or has its dialog is dropped, not remembered for
    // later.
    kvon::SurfaceLayerModule* module = kvon::SurfaceLayerModule::Find();
    if (!module || !module->isLoaded() || !module->dialog())
        return;
    if (show)
        module->show();
    else
        module->hide();
}

// Switches between home screen and model page, in either direction. The steps run in a fixed order
// around activateHome: listeners and tooltips before it, the undo and command states after it,
// since those depend on the page now shown.
void StudioMainWindow::ShowHomeScreen(bool show)
{
    // Set before the test below, so the model state is applied even when there is no home feature
    // or the home screen is already hidden. The home state, in contrast, is set only on a real
    // change.
    if (!show && UIPlatform::IsInitialized())
        UIPlatform::Instance().setUIState(std::make_shared<kvon::uiplatform::service::ModelUIState>());
    const std::shared_ptr<kvon::uiplatform::studio::HomeFeature> home = kvon::uiplatform::studio::HomeFeature::Get();
    // Asking for the state that already holds ends here, so the two signals are not sent twice for
    // one switch.
    if (!home || home->isHomeActive() == show)
        return;
    // The girder line manager is hidden on the way in and on the way out alike, but only while its
    // analysis runs.
    if (auto* view = qobject_cast<StudioView*>(ActiveDocumentView()))
        if (kvon::BridgeUIAnalysisManager* analysis = view->BridgeAnalysisMan())
            if (analysis->IsGirderLineAnalysisRunning())
                analysis->HideGirderLineManager();
    if (show) {
        // The default selection tool is the one to come back to.
        if (ActiveDocumentView())
            d->ui->action_Tools_Select_Picking->trigger();
        if (UIPlatform::IsInitialized())
            UIPlatform::Instance().setUIState(std::make_shared<kvon::uiplatform::service::HomeUIState>());
    }
    // Sent before the change: when going home, a listener that asks HomeScreenActive() here still
    // gets false. HomeScreenToggledSig at the end is the one to use for the finished state.
    Q_EMIT ShowHomeScreenSig(show);
    // Open feature tooltips are windows of their own: they would stand over
    // the home screen.
    if (auto* view = qobject_cast<StudioView*>(ActiveDocumentView()))
        if (kvon::TooltipManager* tooltips = view->getTooltipManager())
            tooltips->showTooltips(!show);
    UpdateBackToModelAction();
    home->activateHome(show);
    UpdateUndoActions();
    // The commands that need the model page (Close among them) follow at
    // once, not at the next refresh: a menu opened meanwhile would offer them
    // in the old state.
    if (kvon::KvonApplication* app = kvon::KvonApplication::Instance())
        app->GetActionManager().UpdateAllActions();
    if (show)
        setWindowTitle(GenerateWindowTitle());
    Q_EMIT HomeScreenToggledSig(show);
}

void StudioMainWindow::setHomeCreateMenuCommands()
{
    d->homeScreen.SetCreateMenuCommands();
}

void StudioMainWindow::setHomeSortMenuCommands()
{
    d->homeScreen.SetSortMenuCommands();
}

void StudioMainWindow::UpdateBackToModelAction()
{
    // SetActiveView calls this too, possibly before the home screen has supplied the action; the
    // call then does nothing.
    QAction* action = d->hideHomeAction;
    if (!action)
        return;
    StudioApp* application = StudioApp::Instance();
    StudioDoc* doc = application ? application->ActiveDocument() : nullptr;
    if (doc) {
        const kvon::KvonModel* model = doc->Model();
        action->setText(tr("Back to Model"));
        action->setToolTip(tr("Go back to %1").arg(model ? model->Name() : tr("model")));
        return;
    }
    // completeBaseName() drops the folder and the last suffix only: "bridge.v2.sqlite" shows as
    // "bridge.v2". Without a recent model the name is empty, and that is what disables the action
    // below.
    const QString recent =
        application ? QFileInfo(application->getFirstExistingMRUModel()).completeBaseName() : QString();
    action->setText(tr("Open Model"));
    action->setToolTip(tr("Open last used model %1").arg(recent));
    action->setEnabled(!recent.isEmpty());
}

// Works in two halves: the old view is detached, then the new one is attached. Null does the first
// half only, which is how the destructor uses it.
void StudioMainWindow::SetActiveView(kvon::KvonView* view)
{
    // The base class still reports the old view here; it changes with the SetActiveView call
    // further down.
    if (kvon::KvonView* old = kvon::KvonMainWindow::ActiveDocumentView()) {
        // The old view no longer drives the window's commands, nor keeps its
        // document's panels open.
        for (const QMetaObject::Connection& connection : d->activeViewConnections)
            disconnect(connection);
        // Cut and cleared even when the same view is set again. The connections are then made
        // afresh below; otherwise each repeated call would add another updateProposals run per
        // signal.
        d->activeViewConnections.clear();
        // Setting the same view again leaves it in the stack and keeps its document's docks open.
        if (old != view) {
            // Takes the view out of the stack without deleting it; its lifetime is decided
            // elsewhere.
            d->viewsWidget->removeWidget(old);
            if (old->Document())
                d->docks.HideModelDocks();
        }
    }
    kvon::KvonMainWindow::SetActiveView(view);
    setWindowTitle(GenerateWindowTitle());
    // A model closed while the home screen shows leaves nothing to go back to.
    UpdateBackToModelAction();
    if (!view)
        return;
    // Done before the document test, so a view without a document is still shown, though without
    // commands or connections.
    AddDocumentView(view);
    kvon::KvonDocument* doc = view->Document();
    if (!doc)
        return;

    // Their shortcuts must work while the view has the focus.
    view->addActions({ d->ui->action_Edit_Cut, d->ui->action_Edit_Copy, d->ui->action_Edit_Paste,
        d->ui->action_Edit_PasteInPlace, d->ui->action_Edit_Duplicate, d->ui->action_Edit_Delete,
        d->ui->action_Edit_Select_All, d->ui->action_Edit_Unselect_All, d->ui->action_Undo, d->ui->action_Redo });

    StudioView* studioView = qobject_cast<StudioView*>(view);
    // One stored value sets both the check mark and the panel, so the two agree after a change of
    // view. With nothing stored the panel is hidden.
    const bool player = WidgetVisibility(QStringLiteral("View/SBPlayerVisible"), false);
    d->ui->action_Present_StoryboardPlayer->setChecked(player);
    const bool search = WidgetVisibility(QStringLiteral("Edit/Search"), false);
    d->ui->action_Edit_Search->setChecked(search);
    if (studioView) {
        studioView->ShowPanelStoryboardPlayer(player);
        studioView->ShowPanelSearch(search);
    }

    if (kvon::ToolManager* tools = view->GetToolManager()) {
        // This and the connections below go into the list that the next SetActiveView cuts. A
        // connection left out would let a view in the background go on changing the window's
        // actions.
        d->activeViewConnections.push_back(
            connect(tools, &kvon::ToolManager::ActiveToolHasChanged, this, &StudioMainWindow::OnActiveToolHasChanged,
                    Qt::UniqueConnection));
    }
    if (studioView)
        studioView->UpdateProposalsList();
    UpdateUndoActions();
    // An added or removed proposal, like a synced model, goes to updateProposals. A changed or
    // merged one has its own handler, because the selection has to be cleared as well.
    if (kvon::ProposalHandler* proposals = doc->GetProposalHandler()) {
        d->activeViewConnections.push_back(
            connect(proposals, &kvon::ProposalHandler::ProposalAdded, this, &StudioMainWindow::updateProposals));
        d->activeViewConnections.push_back(
            connect(proposals, &kvon::ProposalHandler::ProposalRemoved, this, &StudioMainWindow::updateProposals));
        d->activeViewConnections.push_back(
            connect(proposals, &kvon::ProposalHandler::ProposalChanged, this, &StudioMainWindow::OnProposalChanged));
        d->activeViewConnections.push_back(
            connect(proposals, &kvon::ProposalHandler::ProposalMerged, this, &StudioMainWindow::OnProposalMerged));
    }
    if (kvon::KvonModel* model = doc->Model())
        d->activeViewConnections.push_back(
            connect(model, &kvon::KvonModel::ModelSynced, this, &StudioMainWindow::updateProposals));
}

bool StudioMainWindow::AddDocumentView(kvon::KvonView* view)
{
    // indexOf() is -1 for a view not yet in the stack. A view that is already there is only
    // brought to the front, not inserted again.
    if (d->viewsWidget->indexOf(view) < 0)
        d->viewsWidget->addWidget(view);
    d->viewsWidget->setCurrentWidget(view);
    return true;
}

bool StudioMainWindow::HomeScreenActive() const
{
    const std::shared_ptr<kvon::uiplatform::studio::HomeFeature> home = kvon::uiplatform::studio::HomeFeature::Get();
    return home && home->isHomeActive();
}

void StudioMainWindow::updateAssetCard(bool show)
{
    // The asset cards belong to the active view's heads-up display.
    StudioView* view = GetView();
    // Without a view, or with a display of another type, nothing happens.
    if (auto* hud = view ? dynamic_cast<kvon::HUDGizmo*>(view->HUD()) : nullptr)
        hud->UpdateAssetCard(show);
}

void StudioMainWindow::ShowFullScreen(bool bFlag)
{
    // Returns without calling show(), so a request for the state already recorded does not make a
    // hidden window visible.
    if (bFlag == d->fullScreen)
        return;
    d->fullScreen = bFlag;
    // Changes the full-screen bit alone. A maximised window goes to maximised plus full screen and
    // comes back maximised, not at its normal size.
    setWindowState(bFlag ? windowState() | Qt::WindowFullScreen : windowState() & ~Qt::WindowFullScreen);
    // On a hidden window the new state takes effect only when it is shown.
    show();
}

bool StudioMainWindow::IsFullScreen() const
{
    // Answers from the flag that ShowFullScreen records, not from windowState().
    return d->fullScreen;
}

bool StudioMainWindow::WidgetVisibility(const QString& key, bool defaultValue)
{
    kvon::KvonApplication* application = kvon::KvonApplication::Instance();
    const QSettings* settings = application ? application->UserSettings() : nullptr;
    // The default serves both when there are no user settings and when the key was not stored yet.
    return settings ? settings->value(key, defaultValue).toBool() : defaultValue;
}

void StudioMainWindow::SetWidgetVisibility(const QString& key, bool visible)
{
    // Without user settings the value is dropped, and a later WidgetVisibility call gives its
    // caller's default.
    kvon::KvonApplication* application = kvon::KvonApplication::Instance();
    if (QSettings* settings = application ? application->UserSettings() : nullptr)
        settings->setValue(key, visible);
}

// --- Handlers of the application's and the active document's events ---

void StudioMainWindow::OnActiveToolHasChanged(kvon::Tool* tool)
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    kvon::KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    const std::shared_ptr<kvon::SelectionSet> selection = doc ? doc->GetSelectionSet() : nullptr;
    // Features being placed from the clipboard are not the selection to delete.
    const bool placing = tool && tool->objectName() == QLatin1String("ClipboardPlacementTool");
    // Delete needs a document with a non-empty selection and a tool other than the clipboard
    // placement. A null tool does not count as placing.
    d->ui->action_Edit_Delete->setEnabled(selection && !selection->queryIsEmpty() && !placing);
    // The card goes away with each change of tool and is updated again by the next
    // OnSelectionChanged.
    updateAssetCard(false);
}

void StudioMainWindow::OnAppInitialized()
{
    ShowHomeScreen(true);
}

void StudioMainWindow::OnDocumentBeginOpen(kvon::KvonDocument*)
{
    if (const auto home = kvon::uiplatform::studio::HomeFeature::Get())
        home->setHomeVisualEnabled(false);
}

void StudioMainWindow::OnProposalChanged()
{
    // The selection is emptied before the lists are refreshed, so the refresh does not see
    // elements chosen under the earlier state of the proposals.
    if (kvon::KvonApplication* app = kvon::KvonApplication::Instance()) {
        if (kvon::KvonDocument* doc = app->ActiveDocument()) {
            if (const std::shared_ptr<kvon::SelectionSet> selection = doc->GetSelectionSet())
                selection->clear();
        }
    }
    if (auto* view = qobject_cast<StudioView*>(ActiveDocumentView()))
        view->UpdateProposalsList();
    UpdateUndoActions();
}

// Like OnProposalChanged, except that the view's list of proposals is not refreshed here.
void StudioMainWindow::OnProposalMerged()
{
    if (kvon::KvonApplication* app = kvon::KvonApplication::Instance()) {
        if (kvon::KvonDocument* doc = app->ActiveDocument()) {
            if (const std::shared_ptr<kvon::SelectionSet> selection = doc->GetSelectionSet())
                selection->clear();
        }
    }
    UpdateUndoActions();
}

void StudioMainWindow::OnSelectableClassIDsHaveChanged()
{
    UpdateUndoActions();
}

void StudioMainWindow::OnUndoCommitted()
{
    UpdateUndoActions();
}

void StudioMainWindow::OnSelectionChanged()
{
    // Comes first and needs no view, so commands that depend on the selection are updated even
    // when nothing can be zoomed.
    if (kvon::KvonApplication* app = kvon::KvonApplication::Instance())
        app->GetActionManager().UpdateAllActions();
    kvon::KvonView* view = kvon::KvonMainWindow::ActiveDocumentView();
    kvon::KvonDocument* doc = view ? view->Document() : nullptr;
    // Zooming follows the view's own option and is skipped for an empty selection, which has no
    // extent to zoom to. The asset card below is updated in either case.
    if (doc && view->getZoomToSelection()) {
        const std::shared_ptr<kvon::SelectionSet> selection = doc->GetSelectionSet();
        if (selection && !selection->queryIsEmpty())
            view->ZoomToSelection();
    }
    updateAssetCard(true);
}

// --- Shortcuts to the application's objects ---

StudioApp* StudioMainWindow::GetApp()
{
    return StudioApp::Instance();
}

StudioDoc* StudioMainWindow::GetDoc()
{
    StudioApp* app = GetApp();
    // Null stands for no application, no document, or a document of another class. GetModel does
    // not cast, so it also serves documents that are not a StudioDoc.
    return app ? qobject_cast<StudioDoc*>(app->ActiveDocument()) : nullptr;
}

StudioView* StudioMainWindow::GetView()
{
    StudioApp* app = GetApp();
    return app ? qobject_cast<StudioView*>(app->ActiveDocumentView()) : nullptr;
}

kvon::KvonModel* StudioMainWindow::GetModel()
{
    StudioApp* app = GetApp();
    kvon::KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    return doc ? doc->Model() : nullptr;
}

kvon::ICanvas* StudioMainWindow::GetCanvas()
{
    StudioView* view = GetView();
    return view ? view->canvas() : nullptr;
}

QAction* StudioMainWindow::ActionToolsSelectPicking() const
{
    return d->ui->action_Tools_Select_Picking;
}

// --- Docks and placement ---

void StudioMainWindow::SetupDockWindows()
{
    // Docks stacked in the left or right area show their tabs on top; Qt's default is below.
    setTabPosition(Qt::LeftDockWidgetArea, QTabWidget::North);
    setTabPosition(Qt::RightDockWidgetArea, QTabWidget::North);
}

void StudioMainWindow::WriteGeometrySettings(QSettings* settings)
{
    if (!settings)
        return;
    // The normal rectangle is kept as its edges, right and bottom exclusive.
    const QRect normal = normalGeometry();
    using kvon::KvonAppSettings;
    // Full screen is not recorded here, as it has its own key. A full-screen window that was
    // maximised before is stored as 3, otherwise as 1.
    KvonAppSettings::Store(*settings, QStringLiteral("geom.showCmd"),
                           windowState().testFlag(Qt::WindowMaximized) ? kMainWindowShowMaximized
                                                                       : kMainWindowShowNormal);
    KvonAppSettings::Store(*settings, QStringLiteral("geom.left"), normal.left());
    KvonAppSettings::Store(*settings, QStringLiteral("geom.top"), normal.top());
    // Added up by hand because QRect::right() is left + width - 1. With left 100 and width 800 the
    // stored edge is 900, where right() would give 899; the bottom edge follows the same rule.
    KvonAppSettings::Store(*settings, QStringLiteral("geom.right"), normal.left() + normal.width());
    KvonAppSettings::Store(*settings, QStringLiteral("geom.bottom"), normal.top() + normal.height());
}

void StudioMainWindow::ReadGeometrySettings(const QSettings* settings)
{
    if (!settings)
        return;
    // The current rectangle fills in for each missing key, so with nothing stored the window keeps
    // its place.
    const QRect normal = normalGeometry();
    const int showCmd = settings->value(QStringLiteral("geom.showCmd"), kMainWindowShowNormal).toInt();
    const int left = settings->value(QStringLiteral("geom.left"), normal.left()).toInt();
    const int top = settings->value(QStringLiteral("geom.top"), normal.top()).toInt();
    const int right = settings->value(QStringLiteral("geom.right"), normal.left() + normal.width()).toInt();
    // Edges turn back into sizes by subtraction: left 100 and right 900 give a width of 800. Edges
    // that are equal or reversed, such as 900 and 100, give 1, so the rectangle is never empty.
    const int bottom = settings->value(QStringLiteral("geom.bottom"), normal.top() + normal.height()).toInt();
    // The maximised window comes back to the stored rectangle when restored.
    setGeometry(QRect(left, top, std::max(right - left, 1), std::max(bottom - top, 1)));
    // Added after the rectangle is set, and only as one more bit, so a full-screen state already
    // in force stays.
    if (showCmd == kMainWindowShowMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}
