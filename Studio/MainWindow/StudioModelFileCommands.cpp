// The model file commands of the main window: new, open, duplicate, the
// copy made before an upgrade, opening a sample model from the home screen,
// and the window's title.
//
// The copies run as watched operations that hold user input back: the copy
// reads the open model on a pool thread, so nothing may close it meanwhile.

#include "StudioModelFileCommands.h"

#include "StudioMainWindowPrivate.h"
#include "ui_StudioMainWindow.h"

#include <Framework/FeatureOps/DocumentOpenCheck.h>
#include <Framework/FeatureOps/ReadOnlyDocCheck.h>
#include <Framework/Utils/OverrideCursor.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Model/WatermarksUi.h>
#include <Framework/ModelData/ModelData.h>
#include <Framework/ModelData/UserModels.h>
#include <Framework/Utils/WatchFunc.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_CoreAPI/NewModelConfig.h>
#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <WaterAndUtility/WaterCore/Rainfall/RainfallManager.h>
#include <Studio/CanvasUI/ModelBrowser/ModelBrowserUtils.h>
#include <Studio/CanvasUI/ModelBrowser/SampleModelProvider.h>
#include <Studio/Features/Home/Impl/HomeFeature.h>
#include <Studio/NewCityDialog.h>
#include <Studio/SaveAsCityDialog.h>
#include <Studio/StudioApp.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace kvon {

namespace {

StudioMainWindow::OpenFileQuestion& modelFilesOpenQuestion()
{
    static StudioMainWindow::OpenFileQuestion question;
    return question;
}

// The model path the copy commands form from the save-as dialog's answer.
QString modelFilesCopyTarget(const kvon::SaveAsCityDialog& dialog)
{
    QString target = dialog.location();
    if (!target.endsWith(QLatin1Char('/')))
        target += QLatin1Char('/');
    return target + dialog.name() + QStringLiteral(".sqlite");
}

// Neither the database nor the files folder of the model path exists.
bool modelFilesTargetFree(const QString& target)
{
    const std::wstring path = kvon::File::AbsoluteFilePath(target.toStdWString());
    return !kvon::File::Exists(path) && !kvon::File::Exists(kvon::DatabaseSchema::FilesPath(path));
}

// Copies the model under a progress window; user input waits until the copy
// has ended. A failed copy leaves nothing at a target that was free before:
// a model that appeared there meanwhile belongs to someone else.
bool modelFilesCopy(StudioApp* app, const QString& source, const QString& target, bool flag,
                    kvon::DatabaseUpgradeJournal& journal, const std::wstring* description, const QString& title)
{
    if (!app || !modelFilesTargetFree(target))
        return false;
    const bool copied = kvon::WatchFunc::execReturning(
        [&] { return app->CopyCityModel(source, target, flag, journal, description ? description->c_str() : nullptr); },
        title, kvon::WatchFunc::ExcludeUserInput, true);
    if (copied)
        return true;
    const std::wstring path = kvon::File::AbsoluteFilePath(target.toStdWString());
    if (kvon::File::Exists(path))
        app->DeleteCityModel(target, false, true);
    const std::wstring files = kvon::DatabaseSchema::FilesPath(path);
    if (kvon::File::Exists(files))
        kvon::File::DeleteFolder(files, true);
    if (kvon::File::Exists(path) || kvon::File::Exists(files))
        KVON_LOG(kvon::Log::Warning, "The partial copy at " << target << " could not be removed");
    return false;
}

} // namespace

StudioModelFileCommands::StudioModelFileCommands(StudioMainWindow& window)
    : m_window(window)
{
}

StudioModelFileCommands::~StudioModelFileCommands() = default;

void StudioModelFileCommands::SetOpenFileQuestion(StudioMainWindow::OpenFileQuestion question)
{
    modelFilesOpenQuestion() = std::move(question);
}

void StudioModelFileCommands::Setup()
{
    Ui::StudioMainWindow& ui = *m_window.d->ui;
    const QPointer<StudioMainWindow> self(&m_window);
    const auto call = [self](void (StudioMainWindow::*command)()) {
        return [self, command] {
            if (self)
                (self.data()->*command)();
        };
    };
    m_window.AddCommand(ui.action_Project_New, nullptr, call(&StudioMainWindow::ShowFileNew));
    m_window.AddCommand(ui.action_Project_Open, nullptr, call(&StudioMainWindow::ShowFileOpen));
    m_window.AddToolbarCommand(
        ui.action_Project_SaveAs, m_window.d->checks.editableDocument.get(), call(&StudioMainWindow::ShowFileSaveAs));
    // Close is wired with the window's other commands: it switches to Home.
    // Their shortcuts (Ctrl+N, Ctrl+O) work anywhere in the window.
    m_window.addActions({ui.action_Project_New, ui.action_Project_Open, ui.action_Project_SaveAs,
                ui.action_Project_Close});
}

void StudioModelFileCommands::ShowFileNew()
{
    StudioApp* app = StudioApp::Instance();
    if (!app)
        return;
    // On the heap: the window (its parent) can go while the dialog's loop
    // runs, and deletes its children; a dialog on the stack would be freed twice.
    const QPointer<NewCityDialog> shown = new NewCityDialog(&m_window);
    shown->setDataUri(app->GetUserDataPath());
    shown->setLocalStorage(app->GetUserDataPath());
    const int result = shown->exec();
    if (!shown)
        return; // the window, and this with it, went while the dialog was open
    const std::unique_ptr<NewCityDialog> owned(shown.data());
    NewCityDialog& dialog = *owned;
    if (result != QDialog::Accepted)
        return;

    const bool local = !dialog.isCloudModel();
    if (local)
        app->SetUserDataPath(dialog.dataUri());

    api::NewModelConfig config;
    config.schemaTemplate = dialog.schemaTemplateUri().toStdWString();
    config.name = dialog.name().toStdWString();
    config.description = dialog.description().toStdWString();
    config.userCS = dialog.ucsCoordSysWkt().toStdWString();
    config.databaseCS = dialog.coordSysWkt().toStdWString();
    config.designStandards = dialog.designStandards();
    config.rightSideDriving = dialog.isRightSideDriving();
    const BBox2d extent = dialog.extent();
    if (extent.min[0] <= extent.max[0] && extent.min[1] <= extent.max[1])
        config.extent = extent;
    // A new model starts with the rainfall the drainage rules name; the
    // built-in curve when they name none.
    const std::wstring ruleRainfall =
        RainfallManager::getDefaultRainfallFromRule(app->GetResourceDataPath().toStdWString());
    config.defaultRainfallID =
        RainfallManager::IsValidRainfallID(ruleRainfall) ? ruleRainfall : std::wstring(ModelSettings::DefaultRainfallID);

    KvonDocument* doc = app->NewDocument(config, dialog.dataUri());
    if (doc) {
        // A new model starts empty: its data comes in through the data sources.
        m_window.ShowDataSourceExplorerDock(true);
        Analytics::Waypoint waypoint(local ? L"Pravo.CreateModel.Local" : L"Pravo.CreateModel.Cloud",
                                           local ? L"Pravo.CreateModel.Local_STATE" : L"Pravo.CreateModel.Cloud_STATE");
        if (KvonModel* model = doc->Model()) {
            waypoint.addAttribute(L"Pravo.CreateModel.Model.Guid", model->getModelGuid());
            waypoint.addAttribute(L"Pravo.CreateModel.Model.Id", model->getModelId());
            waypoint.addAttribute(L"Pravo.CreateModel.Model.GroupId", model->getGroupId());
        }
        Analytics::WaypointReached(waypoint);
        return;
    }

    m_window.ShowLogViewDock(true);
    KVON_LOG(Log::Error, QStringLiteral("Creating model failed: URI='%1', name='%2'")
                                   .arg(dialog.dataUri(), dialog.name()));
    QMessageBox::critical(&m_window, StudioMainWindow::tr("Creating Model Failed"),
                          StudioMainWindow::tr("%1 cannot create new model.\nSee the Message Log for further details.")
                              .arg(app->GetApplicationName()),
                          QMessageBox::Ok);
}

void StudioModelFileCommands::ShowFileOpen()
{
    StudioApp* app = StudioApp::Instance();
    if (!app)
        return;
    const QString caption = StudioMainWindow::tr("Open Model");
    const QString filter = StudioMainWindow::tr("Model Files (*.%1)").arg(QStringLiteral("sqlite"));
    const StudioMainWindow::OpenFileQuestion& question = modelFilesOpenQuestion();
    const QString path = question ? question(app->MainWindow(), caption, app->GetUserDataPath(), filter)
                                  : QFileDialog::getOpenFileName(app->MainWindow(), caption,
                                                                 app->GetUserDataPath(), filter);
    if (path.isEmpty())
        return;
    if (app->IsActiveDocument(path)) {
        m_window.ShowHomeScreen(false);
        return;
    }
    app->OpenDocument(path, true, false, false, nullptr);
}

void StudioModelFileCommands::ShowFileSaveAs()
{
    StudioApp* app = StudioApp::Instance();
    KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    KvonModel* model = doc ? doc->Model() : nullptr;
    if (!model)
        return;

    model->updateSizeOnDisk();
    const QString size = QString::fromStdWString(
        StringUtils::ByteCount2String(static_cast<uint64_t>(std::max<int64_t>(model->bytesOnDisk(), 0))));
    const QString question
        = StudioMainWindow::tr("Saving this model requires %1 of disk space.\n\nContinue?").arg(size);
    if (QMessageBox::question(&m_window, StudioMainWindow::tr("Duplicate"), question,
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;

    SaveAsCityDialog dialog(model, &m_window, StudioMainWindow::tr("Duplicate"), StudioMainWindow::tr("Duplicate"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialogs ran an event loop: the document may have gone meanwhile.
    if (app->ActiveDocument() != doc || doc->Model() != model)
        return;

    // What lives beside the database goes into the copy as it is now.
    if (KvonView* view = app->ActiveDocumentView())
        if (WatermarksUi* watermarks = view->GetWatermarks())
            watermarks->writeJSONs();
    if (TimelineModelQt* timeline = doc->GetTimeline())
        timeline->save();

    const QString target = modelFilesCopyTarget(dialog);
    const std::wstring description = dialog.description().toStdWString();
    DatabaseUpgradeJournal journal;
    bool copied = false;
    {
        const OverrideCursor cursor(Qt::WaitCursor);
        copied = modelFilesCopy(app, model->Uri(), target, true, journal, &description,
                                StudioMainWindow::tr("Saving copy of the current model..."));
    }
    if (!copied) {
        KVON_LOG(Log::Error, "SaveAs: Failed or canceled copy of model. No partial copy remains.");
        QMessageBox::warning(&m_window, StudioMainWindow::tr("Duplicate"),
            StudioMainWindow::tr("The model could not be duplicated to\n%1\nSee the Message Log for further details.")
                .arg(target),
            QMessageBox::Ok);
        return;
    }
    app->SetUserSaveAsPath(dialog.location());
    app->OpenDocument(target, true, false, false, &journal);
}

void StudioModelFileCommands::SetHomeDownloadCommand()
{
    using uiplatform::studio::HomeFeature;
    const std::shared_ptr<HomeFeature> home = HomeFeature::Get();
    const std::shared_ptr<uiplatform::service::Command> command =
        home ? home->createCommand("ID_Model_Download", {}) : nullptr;
    if (!command)
        return;
    // The tile names the model in the command's properties before it
    // triggers it.
    const std::weak_ptr<uiplatform::service::Command> weak = command;
    const QPointer<StudioMainWindow> self(&m_window);
    m_window.d->appConnections.push_back(command->triggered.connect([self, weak] {
        const std::shared_ptr<uiplatform::service::Command> triggered = weak.lock();
        if (self && triggered)
            self->d->modelFiles.OpenSampleModel(static_cast<int32_t>(triggered->getPropertyValue("modelId").asInt(-1)));
    }));
}

void StudioModelFileCommands::OpenSampleModel(int32_t modelId)
{
    StudioApp* app = StudioApp::Instance();
    const std::shared_ptr<ModelData> record = ModelBrowserUtils::FindModelDataById(modelId);
    std::wstring local;
    if (!app || !record || !record->isSampleModel || !ModelBrowserUtils::GetLocalModelPath(record, local)) {
        // Other cloud models would come from the cloud service, which this
        // build does not reach.
        KVON_LOG(Log::Info, "cloud services offline: model " << modelId << " cannot be downloaded");
        return;
    }
    // The user works in a copy of the sample, made at the first opening.
    const QString target = QString::fromStdWString(local);
    const QString name = QString::fromStdWString(record->name);
    if (!File::Exists(local)) {
        std::wstring source;
        DatabaseUpgradeJournal journal;
        const OverrideCursor cursor(Qt::WaitCursor);
        const bool copied = SampleModelProvider::GetSampleSource(modelId, source)
                            && File::MakePath(File::AbsoluteDir(local))
                            && modelFilesCopy(app, QString::fromStdWString(source), target, true, journal, nullptr,
                                              StudioMainWindow::tr("Copying the sample model \"%1\"...").arg(name));
        if (!copied) {
            KVON_LOG(Log::Error, "The sample model " << name << " could not be copied to " << target);
            QMessageBox::warning(&m_window, StudioMainWindow::tr("Open Sample Model"),
                StudioMainWindow::tr("The sample model \"%1\" could not be copied to\n%2\nSee the Message Log for "
                                     "further details.")
                    .arg(name, target),
                QMessageBox::Ok);
            return;
        }
    }
    if (app->IsActiveDocument(target)) {
        m_window.ShowHomeScreen(false);
        return;
    }
    app->OpenDocument(target, true, false, false, nullptr);
}

int StudioModelFileCommands::GetModelCopy(const QString& modelPath, QString& copyPath, DatabaseUpgradeJournal& journal)
{
    if (modelPath.isEmpty())
        return -1;
    const std::wstring source = modelPath.toStdWString();
    const QString proposed = QString::fromStdWString(File::ConcatPaths(File::AbsoluteDir(source),
        QStringLiteral("%1 (%2)%3")
            .arg(QString::fromStdWString(File::BaseName(source)), StudioMainWindow::tr("copy"),
                QStringLiteral(".sqlite"))
            .toStdWString()));
    SaveAsCityDialog dialog(proposed, &m_window, StudioMainWindow::tr("Copy Model"), StudioMainWindow::tr("Copy"));
    if (dialog.exec() != QDialog::Accepted)
        return 1;

    const OverrideCursor cursor(Qt::WaitCursor);
    copyPath = modelFilesCopyTarget(dialog);
    StudioApp* app = StudioApp::Instance();
    if (modelFilesCopy(app, modelPath, copyPath, false, journal, nullptr,
            StudioMainWindow::tr("Copying model data of '%1'...")
                .arg(QString::fromStdWString(File::FileName(source))))) {
        app->SetUserSaveAsPath(dialog.location());
        return 0;
    }
    KVON_LOG(Log::Warning, "OpenCopy: Failed or cancelled copy of model.");
    journal.reset();
    return -1;
}

QString StudioModelFileCommands::WindowTitle() const
{
    QString title = QStringLiteral("Corvane Terrovan");
    const KvonView* view = m_window.ActiveDocumentView();
    const KvonDocument* doc = view ? view->Document() : nullptr;
    if (KvonModel* model = doc ? doc->Model() : nullptr) {
        // The name the user knows the model by, from the user's model list.
        StudioApp* app = StudioApp::Instance();
        UserModels* models = app ? app->GetUserModels() : nullptr;
        const std::shared_ptr<ModelData> record = models ? models->getModelData(model) : nullptr;
        const QString name = record ? QString::fromStdWString(record->getModelName()) : QString();
        if (!name.isEmpty())
            title += QStringLiteral(" - %1").arg(name);
        if (ReadOnlyDocCheck::IsTrue())
            title += QStringLiteral(" (%1)").arg(StudioMainWindow::tr("Read Only"));
    }
    return title;
}

} // namespace kvon
