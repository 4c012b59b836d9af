#include "StudioMainWindow.h"

#include "ui_StudioMainWindow.h"

#include <Framework/ActionManager.h>
#include <Framework/Analytics/ToolbarLogger.h>
#include <Framework/FeatureOps/ClipboardContainsData.h>
#include <Framework/FeatureOps/DocumentOpenCheck.h>
#include <Framework/FeatureOps/FeaturesSelectedCheck.h>
#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/FeatureOps/NavToolsUnlocked.h>
#include <Framework/FeatureOps/WriteableDocCheck.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/ProgressDialogEx.h>
#include <Framework/Utils/SettingUtil.h>
#include <Framework/Widgets/MessageBoxPrompt.h>
#include <Oriv_Application/FeatureOpCheckSequence.h>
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
#include <Studio/Features/Home/Impl/FlyoutMenuSortButtonImpl.h>
#include <Studio/Features/Home/Impl/HomeContext.h>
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
#include <Oriv_ServiceFoundation/Service.h>
#include <UIPlatform/API/Button.h>
#include <UIPlatform/API/SlideMenu.h>
#include <UIPlatform/API/service/HomeUIState.h>
#include <Studio/Visibility/SurfaceLayerModule.h>
#include <UIPlatform/API/service/ModelUIState.h>
#include <UIPlatform/API/service/UIPlatform.h>
#include <UIPlatform/Qt/ImageConversion.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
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

StudioMainWindow* StudioMainWindow::s_instance = nullptr;

namespace {

const char kMainWindowFullScreenKey[] = "View/FullScreen";
// The show commands that the stored placement speaks of.
const int kMainWindowShowNormal = 1;
const int kMainWindowShowMaximized = 3;
const char kMainWindowTranslationPrefix[] = "Ulvar_TR ";

// A pixmap without area gives no image.
std::shared_ptr<kvon::IImage> mainWindowImageFromPixmap(const QPixmap& pixmap)
{
    if (pixmap.width() == 0 || pixmap.height() == 0)
        return {};
    return kvon::ImageConversion::ConvertToKvonImage(pixmap.toImage(), kvon::IImage::Format(0));
}

QString mainWindowApplicationPath(QString (kvon::KvonApplication::*path)() const)
{
    const kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    return app ? (app->*path)() : QString();
}

} // namespace

StudioMainWindow::StudioMainWindow()
    : m_homeCommand("switch_to_home")
    , ui(std::make_shared<Ui::StudioMainWindow>())
    , m_dropHandler(std::make_shared<ImportDnDHandler>())
{
    ui->setupUi(this);
    s_instance = this;

    // The framework's messages and questions show as boxes while the window exists.
    if (kvon::KvonApplication* application = kvon::KvonApplication::Instance()) {
        m_prompt = std::make_shared<kvon::MessageBoxPrompt>();
        application->SetPrompt(m_prompt);
    }

    m_viewsWidget = new QStackedWidget(ui->centralwidget);
    m_viewsWidget->setObjectName(QStringLiteral("ViewsWidget"));
    ui->vboxLayout->addWidget(m_viewsWidget, 0, Qt::Alignment());

    setAttribute(Qt::WA_AlwaysShowToolTips);

    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    const QString resourceDataPath = mainWindowApplicationPath(&kvon::KvonApplication::GetResourceDataPath);
    if (!kvon::BrivoGraphicsShare::Initialize(static_cast<std::uintptr_t>(winId()), resourceDataPath.toStdWString(),
                                              mainWindowApplicationPath(&kvon::KvonApplication::GetAppDataPath)
                                                  .toStdWString(),
                                              QCoreApplication::applicationDirPath().toStdWString())) {
        KVON_LOG(kvon::Log::Fatal, "Initialization of DirectX Graphics System failed.");
        if (!app || app->IsUseDialogsEnabled()) {
            QMessageBox::critical(this, tr("Initialization of the DirectX Graphics System Failed"),
                                  tr("Reinstall or upgrade your graphics card driver or\nthe DirectX "
                                     "redistributable package from Microsoft.\nThe application will terminate now."),
                                  QMessageBox::Ok);
        }
        kvon::Analytics::Waypoint waypoint(L"Pravo.DirectXInitialization", L"Pravo.DirectXInitialization_State");
        waypoint.addAttribute(L"Pravo.InitSuccess", false);
        kvon::Analytics::WaypointReached(waypoint);
        std::exit(1);
    }

    // The movies ask for images by scheme and name.
    m_imageCreator = std::make_shared<kvon::StudioImageCreator>();
    m_imageCreator->addLoadCallback("qrc", [](const char* name) -> std::shared_ptr<kvon::IImage> {
        return kvon::ImageConversion::ConvertToKvonImage(QImage(QLatin1Char(':') + QString::fromUtf8(name)),
                                                         kvon::IImage::Format(0));
    });
    m_imageCreator->addLoadCallback("action", [this](const char* name) -> std::shared_ptr<kvon::IImage> {
        const kvon::KvonCommandDef* command = FindCommand(name);
        if (!command || !command->action)
            return {};
        return mainWindowImageFromPixmap(command->action->icon().pixmap(32));
    });
    m_imageCreator->addLoadCallback("style", [](const char* name) -> std::shared_ptr<kvon::IImage> {
        kvon::KvonApplication* application = kvon::KvonApplication::Instance();
        kvon::KvonDocument* document = application ? application->ActiveDocument() : nullptr;
        if (!document)
            return {};
        return mainWindowImageFromPixmap(document->GetStylesWrapper().getPreview(QString::fromUtf8(name), false, false));
    });
    m_imageCreator->addLoadCallback("file", [](const char* name) -> std::shared_ptr<kvon::IImage> {
        return mainWindowImageFromPixmap(QPixmap(QString::fromUtf8(name)));
    });

    kvon::FlarexContext::Initialize(
        [](const char* name, const kvon::Dom& arguments) {
            if (kvon::KvonApplication* application = kvon::KvonApplication::Instance())
                application->CmdHandler().Exec(name, arguments);
        },
        m_imageCreator,
        [](const char* text, kvon::Dom& output) {
            const size_t prefixLength = sizeof(kMainWindowTranslationPrefix) - 1;
            if (std::strncmp(text, kMainWindowTranslationPrefix, prefixLength) != 0)
                return false;
            output = kvon::Dom(QCoreApplication::translate("FLAREX", text + prefixLength).toUtf8().toStdString());
            return true;
        },
        static_cast<std::uintptr_t>(winId()), resourceDataPath.toStdWString());

    if (UIPlatform::IsInitialized()) {
        UIPlatform::Instance().registerFeature(std::make_shared<kvon::LoginImpl>(this));
        m_toolbarFeature = std::make_shared<kvon::uiplatform::toolbar::ToolbarFeature>();
        m_toolbarLogger = std::make_unique<kvon::ToolbarLogger>(m_toolbarFeature.get());
        UIPlatform::Instance().registerFeature(m_toolbarFeature);
    } else {
        KVON_LOG(kvon::Log::Error, "UI platform not initialised: the main window has no sign-in or toolbar feature.");
    }

    AddCommand(
        ui->action_View_ShowFullscreen,
        [this](QAction*) {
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

    m_documentCheck = std::make_unique<kvon::DocumentOpenCheck>();
    m_featuresSelectedCheck = std::make_unique<kvon::FeaturesSelectedCheck>();
    m_clipboardDataCheck = std::make_unique<kvon::ClipboardContainsData>();

    m_editableDocumentCheck = std::make_unique<kvon::FeatureOpCheckSequence>();
    m_editableDocumentCheck->addCheck(m_documentCheck.get());
    m_editableDocumentCheck->addCheck(&kvon::WriteableDocCheck::Get());

    m_editableSelectionCheck = std::make_unique<kvon::FeatureOpCheckSequence>();
    m_editableSelectionCheck->addCheck(m_editableDocumentCheck.get());
    m_editableSelectionCheck->addCheck(m_featuresSelectedCheck.get());
    m_editableSelectionCheck->addCheck(&kvon::NavToolsUnlocked::Get());

    m_selectionCheck = std::make_unique<kvon::FeatureOpCheckSequence>();
    m_selectionCheck->addCheck(m_documentCheck.get());
    m_selectionCheck->addCheck(m_featuresSelectedCheck.get());
    m_selectionCheck->addCheck(&kvon::NavToolsUnlocked::Get());

    m_pasteCheck = std::make_unique<kvon::FeatureOpCheckSequence>();
    m_pasteCheck->addCheck(m_documentCheck.get());
    m_pasteCheck->addCheck(m_clipboardDataCheck.get());
}

StudioMainWindow::~StudioMainWindow()
{
    if (kvon::KvonApplication* application = kvon::KvonApplication::Instance())
        application->CloseDocument();
    kvon::ui::Debugger::Destroy();
    ClearCommandRegistry();
    if (const auto home = kvon::uiplatform::studio::HomeFeature::Get()) {
        if (kvon::ModelBrowserViewModel* viewModel = home->getViewModel())
            viewModel->changed.disconnect_all(true);
        UIPlatform::Instance().unregisterFeature(kvon::uiplatform::studio::HomeFeature::FEATURE_NAME);
    }

    m_toolbarFeature.reset();
    if (UIPlatform::IsInitialized()) {
        UIPlatform::Instance().unregisterFeature(kvon::uiplatform::toolbar::ToolbarFeature::FEATURE_NAME);
        UIPlatform::Instance().unregisterFeature(kvon::Login::FEATURE_NAME);
    }
    SetActiveView(nullptr);
    kvon::FlarexContext::Destroy();

    Q_EMIT DestroyingSig();
    s_instance = nullptr;
    if (kvon::KvonApplication* application = kvon::KvonApplication::Instance()) {
        if (application->Prompt() == m_prompt.get())
            application->SetPrompt(nullptr);
    }

    for (std::vector<signals::connection>* connections : {&m_actionConnections, &m_appConnections}) {
        for (const signals::connection& connection : *connections)
            connection.disconnect(false);
        for (const signals::connection& connection : *connections)
            connection.wait_idle();
        connections->clear();
    }

    m_toolbarLogger.reset();
    m_imageCreator.reset();
    ui.reset();
    m_pasteCheck.reset();
    m_editableSelectionCheck.reset();
    m_selectionCheck.reset();
    m_editableDocumentCheck.reset();
    m_clipboardDataCheck.reset();
    m_featuresSelectedCheck.reset();
    m_documentCheck.reset();
    m_commands.clear();
}

StudioMainWindow* StudioMainWindow::Instance()
{
    return s_instance;
}

void StudioMainWindow::Initialize()
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    m_settings = app ? app->UserSettings() : nullptr;

    ShowFullScreen(m_settings && m_settings->value(QLatin1String(kMainWindowFullScreenKey), false).toBool());
    RegisterRpcActions();
    kvon::SettingUtil::ApplyGlobalSettings();
    m_searcherEnabled = m_settings && m_settings->value(QStringLiteral("EnableSearcher"), false).toBool();
    SetupDockWindows();

    InitLogAndScriptingDocks();
    ConnectToolbarSetup();
    SetupModelFileCommands();
    SetupActions();

    // Dropped files are imported only while the model may be edited.
    if (kvon::ModelCanBeEditedByUser::IsTrue())
        dragDropEventHandlers().append(m_dropHandler);
    auto followWriteable = [this](kvon::IFeatureOpCheck* check) {
        const bool passes = check && check->isTrue();
        QMetaObject::invokeMethod(this, [this, passes] {
            kvon::DragDropEventHandlers& chain = dragDropEventHandlers();
            if (passes && !chain.contains(m_dropHandler))
                chain.append(m_dropHandler);
            else if (!passes && chain.contains(m_dropHandler))
                chain.remove(m_dropHandler);
            setWindowTitle(GenerateWindowTitle());
        });
    };
    m_appConnections.push_back(kvon::WriteableDocCheck::Get().stateChanged.connect(followWriteable));

    if (app) {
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

    if (UIPlatform::IsInitialized()
        && UIPlatform::Instance().registerFeature(std::make_shared<kvon::uiplatform::studio::HomeFeature>(this))) {
        setHomeCreateMenuCommands();
        setHomeSortMenuCommands();
        setHomeDownloadCommand();
        ConnectBackToModelButton();
    }
}

void StudioMainWindow::ConnectBackToModelButton()
{
    const std::shared_ptr<kvon::uiplatform::studio::HomeFeature> home = kvon::uiplatform::studio::HomeFeature::Get();
    const std::shared_ptr<kvon::uiplatform::toolbar::ToolbarItem> button =
        home ? home->getContext().getBackToModelButton() : nullptr;
    const kvon::KvonCommandDef* command = FindCommand("ID_Hide_Home");
    QAction* action = command && command->action ? command->action.data() : m_hideHomeAction;
    if (!button || !action)
        return;
    // The home screen owns the button and the window the action: each side
    // checks that the other still exists.
    const QPointer<QAction> guardedAction(action);
    const std::weak_ptr<kvon::uiplatform::toolbar::ToolbarItem> weakButton = button;
    const auto copyLabels = [guardedAction, weakButton] {
        const std::shared_ptr<kvon::uiplatform::toolbar::ToolbarItem> item = weakButton.lock();
        if (!item || !guardedAction)
            return;
        item->setText(guardedAction->text().toStdString());
        item->setToolTip(guardedAction->toolTip().toStdString());
    };
    connect(action, &QAction::changed, this, copyLabels);
    m_appConnections.push_back(button->clicked.connect([guardedAction] {
        // QAction::trigger runs a disabled action too.
        if (guardedAction && guardedAction->isEnabled())
            guardedAction->trigger();
    }));
}

void StudioMainWindow::setHomeCreateMenuCommands()
{
    using kvon::uiplatform::studio::HomeFeature;
    const std::shared_ptr<HomeFeature> home = HomeFeature::Get();
    if (!home)
        return;
    const std::shared_ptr<kvon::uiplatform::controls::SlideMenu> menu = home->getCreateFlyoutMenuWidget();
    const QPointer<StudioMainWindow> self(this);
    if (const auto command = home->createCommand("action_Project_New", {})) {
        m_appConnections.push_back(command->triggered.connect([self] {
            if (self)
                self->ShowFileNew();
        }));
        home->createFlyoutMenuItem(menu, command, tr("New").toStdWString(), tr("Create a new model").toStdWString(),
                                   -1);
    }
    if (const auto command = home->createCommand("action_Project_Open", {})) {
        m_appConnections.push_back(command->triggered.connect([self] {
            if (self)
                self->ShowFileOpen();
        }));
        home->createFlyoutMenuItem(menu, command, tr("Open").toStdWString(), tr("Open Model").toStdWString(), -1);
    }
}

void StudioMainWindow::setHomeSortMenuCommands()
{
    using kvon::ModelBrowserViewModel;
    using kvon::uiplatform::studio::HomeFeature;
    const std::shared_ptr<HomeFeature> home = HomeFeature::Get();
    ModelBrowserViewModel* viewModel = home ? home->getViewModel() : nullptr;
    if (!viewModel)
        return;
    const std::shared_ptr<kvon::uiplatform::controls::SlideMenu> menu = home->getSortFlyoutMenuWidget();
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
    for (const SortRow& row : rows) {
        const ModelBrowserViewModel::SortProperty current = viewModel->getSortProperty();
        const ModelBrowserViewModel::SortOrder order = viewModel->getSortOrder();
        const auto command = home->createCommand(row.command, {});
        if (!command)
            continue;
        kvon::FlyoutMenuSortButtonImpl* item = home->createFlyoutSortMenuItem(
            menu, command, tr(row.label).toStdWString(), tr(row.tooltip).toStdWString(), -1);
        if (!item)
            continue;
        // The menu keeps the item and the home screen the view model; the
        // command, and with it this handler, goes with the home feature.
        const ModelBrowserViewModel::SortProperty key = row.key;
        m_appConnections.push_back(command->triggered.connect([viewModel, key, item] {
            const int direction = item->toggleSortDirection();
            viewModel->Sort(key, direction == 2 ? ModelBrowserViewModel::Descending : ModelBrowserViewModel::Ascending);
        }));
        const bool checked = key == current;
        item->setChecked(checked);
        item->setSortDirection(checked ? (order != ModelBrowserViewModel::Ascending ? 2 : 1) : row.defaultDirection,
                               true);
    }

    const auto applyVisibility = [menu](bool supported) {
        if (!menu)
            return;
        for (const char* name : {"action_Home_SortByGroupName", "action_Home_SortByAuthor"}) {
            for (const std::shared_ptr<kvon::uiplatform::controls::Button>& button : menu->getButtons()) {
                if (button->getName() == name) {
                    button->setVisible(!supported);
                    break;
                }
            }
        }
        menu->updateMenuButtonsGeometry();
    };
    kvon::IFeatureOpCheck& support = kvon::Service::GetFendraSupport();
    m_appConnections.push_back(support.stateChanged.connect(
        [applyVisibility](kvon::IFeatureOpCheck* check) { applyVisibility(check && check->isTrue()); }));
    applyVisibility(support.isTrue());
}

void StudioMainWindow::RestoreGeometry()
{
    ReadSettings();
}

bool StudioMainWindow::Login()
{
    if (!UIPlatform::IsInitialized())
        return false;
    const std::shared_ptr<kvon::Login> login =
        std::dynamic_pointer_cast<kvon::Login>(UIPlatform::Instance().getFeature(kvon::Login::FEATURE_NAME));
    return login && login->login();
}

QStackedWidget* StudioMainWindow::GetMainStackWidget() const
{
    return m_viewsWidget;
}

QAction* StudioMainWindow::ViewFullScreenAction() const
{
    return ui->action_View_ShowFullscreen;
}

QAction* StudioMainWindow::BaseLayerManagerAction() const
{
    return ui->action_View_BaseLayerManagerDialog;
}

void StudioMainWindow::ShowBaseLayerManager(bool show)
{
    kvon::SurfaceLayerModule* module = kvon::SurfaceLayerModule::Find();
    if (!module || !module->isLoaded() || !module->dialog())
        return;
    if (show)
        module->show();
    else
        module->hide();
}

void StudioMainWindow::ShowHomeScreen(bool show)
{
    if (!show && UIPlatform::IsInitialized())
        UIPlatform::Instance().setUIState(std::make_shared<kvon::uiplatform::service::ModelUIState>());
    const std::shared_ptr<kvon::uiplatform::studio::HomeFeature> home = kvon::uiplatform::studio::HomeFeature::Get();
    if (!home || home->isHomeActive() == show)
        return;
    if (show) {
        // The default selection tool is the one to come back to.
        if (ActiveDocumentView())
            ui->action_Tools_Select_Picking->trigger();
        if (UIPlatform::IsInitialized())
            UIPlatform::Instance().setUIState(std::make_shared<kvon::uiplatform::service::HomeUIState>());
    }
    Q_EMIT ShowHomeScreenSig(show);
    // The back-to-model action, the view's tooltips and the undo actions
    // join with the action wiring and the studio view.
    home->activateHome(show);
    if (show)
        setWindowTitle(GenerateWindowTitle());
    Q_EMIT HomeScreenToggledSig(show);
}

void StudioMainWindow::SetActiveView(kvon::KvonView* view)
{
    if (kvon::KvonView* old = kvon::KvonMainWindow::ActiveDocumentView()) {
        // The old view no longer drives the window's commands, nor keeps its
        // document's panels open.
        for (const QMetaObject::Connection& connection : m_activeViewConnections)
            disconnect(connection);
        m_activeViewConnections.clear();
        if (old != view) {
            m_viewsWidget->removeWidget(old);
            if (old->Document())
                HideModelDocks();
        }
    }
    kvon::KvonMainWindow::SetActiveView(view);
    setWindowTitle(GenerateWindowTitle());
    if (!view)
        return;
    AddDocumentView(view);
    kvon::KvonDocument* doc = view->Document();
    if (!doc)
        return;

    // Their shortcuts must work while the view has the focus.
    view->addActions({ui->action_Edit_Cut, ui->action_Edit_Copy, ui->action_Edit_Paste, ui->action_Edit_PasteInPlace,
                      ui->action_Edit_Duplicate, ui->action_Edit_Delete, ui->action_Edit_Select_All,
                      ui->action_Edit_Unselect_All, ui->action_Undo, ui->action_Redo});

    StudioView* studioView = qobject_cast<StudioView*>(view);
    const bool player = WidgetVisibility(QStringLiteral("View/SBPlayerVisible"), false);
    ui->action_Present_StoryboardPlayer->setChecked(player);
    const bool search = WidgetVisibility(QStringLiteral("Edit/Search"), false);
    ui->action_Edit_Search->setChecked(search);
    if (studioView) {
        studioView->ShowPanelStoryboardPlayer(player);
        studioView->ShowPanelSearch(search);
    }

    if (kvon::ToolManager* tools = view->GetToolManager()) {
        m_activeViewConnections.push_back(
            connect(tools, &kvon::ToolManager::ActiveToolHasChanged, this, &StudioMainWindow::OnActiveToolHasChanged,
                    Qt::UniqueConnection));
    }
    if (studioView)
        studioView->UpdateProposalsList();
    UpdateUndoActions();
    if (kvon::ProposalHandler* proposals = doc->GetProposalHandler()) {
        m_activeViewConnections.push_back(
            connect(proposals, &kvon::ProposalHandler::ProposalAdded, this, &StudioMainWindow::updateProposals));
        m_activeViewConnections.push_back(
            connect(proposals, &kvon::ProposalHandler::ProposalRemoved, this, &StudioMainWindow::updateProposals));
        m_activeViewConnections.push_back(
            connect(proposals, &kvon::ProposalHandler::ProposalChanged, this, &StudioMainWindow::OnProposalChanged));
        m_activeViewConnections.push_back(
            connect(proposals, &kvon::ProposalHandler::ProposalMerged, this, &StudioMainWindow::OnProposalMerged));
    }
    if (kvon::KvonModel* model = doc->Model())
        m_activeViewConnections.push_back(
            connect(model, &kvon::KvonModel::ModelSynced, this, &StudioMainWindow::updateProposals));
}

bool StudioMainWindow::AddDocumentView(kvon::KvonView* view)
{
    if (m_viewsWidget->indexOf(view) < 0)
        m_viewsWidget->addWidget(view);
    m_viewsWidget->setCurrentWidget(view);
    return true;
}

bool StudioMainWindow::HomeScreenActive() const
{
    const std::shared_ptr<kvon::uiplatform::studio::HomeFeature> home = kvon::uiplatform::studio::HomeFeature::Get();
    return home && home->isHomeActive();
}

void StudioMainWindow::updateAssetCard(bool)
{
    // The asset card is a panel of the view's heads-up display, which comes
    // with the studio view.
}

void StudioMainWindow::ShowFullScreen(bool bFlag)
{
    if (bFlag == m_fullScreen)
        return;
    m_fullScreen = bFlag;
    setWindowState(bFlag ? windowState() | Qt::WindowFullScreen : windowState() & ~Qt::WindowFullScreen);
    show();
}

bool StudioMainWindow::IsFullScreen() const
{
    return m_fullScreen;
}

bool StudioMainWindow::WidgetVisibility(const QString& key, bool defaultValue)
{
    kvon::KvonApplication* application = kvon::KvonApplication::Instance();
    const QSettings* settings = application ? application->UserSettings() : nullptr;
    return settings ? settings->value(key, defaultValue).toBool() : defaultValue;
}

void StudioMainWindow::SetWidgetVisibility(const QString& key, bool visible)
{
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
    ui->action_Edit_Delete->setEnabled(selection && !selection->queryIsEmpty() && !placing);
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
    if (kvon::KvonApplication* app = kvon::KvonApplication::Instance())
        app->GetActionManager().UpdateAllActions();
    kvon::KvonView* view = kvon::KvonMainWindow::ActiveDocumentView();
    kvon::KvonDocument* doc = view ? view->Document() : nullptr;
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
    return ui->action_Tools_Select_Picking;
}

// --- Docks and placement ---

void StudioMainWindow::SetupDockWindows()
{
    setTabPosition(Qt::LeftDockWidgetArea, QTabWidget::North);
    setTabPosition(Qt::RightDockWidgetArea, QTabWidget::North);
}

void StudioMainWindow::WriteGeometrySettings(QSettings* settings)
{
    if (!settings)
        return;
    // The normal rectangle is kept as its edges, right and bottom exclusive.
    const QRect normal = normalGeometry();
    settings->setValue(QStringLiteral("geom.showCmd"),
                       windowState().testFlag(Qt::WindowMaximized) ? kMainWindowShowMaximized : kMainWindowShowNormal);
    settings->setValue(QStringLiteral("geom.left"), normal.left());
    settings->setValue(QStringLiteral("geom.top"), normal.top());
    settings->setValue(QStringLiteral("geom.right"), normal.left() + normal.width());
    settings->setValue(QStringLiteral("geom.bottom"), normal.top() + normal.height());
}

void StudioMainWindow::ReadGeometrySettings(const QSettings* settings)
{
    if (!settings)
        return;
    const QRect normal = normalGeometry();
    const int showCmd = settings->value(QStringLiteral("geom.showCmd"), kMainWindowShowNormal).toInt();
    const int left = settings->value(QStringLiteral("geom.left"), normal.left()).toInt();
    const int top = settings->value(QStringLiteral("geom.top"), normal.top()).toInt();
    const int right = settings->value(QStringLiteral("geom.right"), normal.left() + normal.width()).toInt();
    const int bottom = settings->value(QStringLiteral("geom.bottom"), normal.top() + normal.height()).toInt();
    // The maximised window comes back to the stored rectangle when restored.
    setGeometry(QRect(left, top, std::max(right - left, 1), std::max(bottom - top, 1)));
    if (showCmd == kMainWindowShowMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}
