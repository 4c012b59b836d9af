#include "KvonAppModelOpener.h"

#include <Framework/ActivityIndicator/ExternalProgressNotifier.h>
#include <Framework/CityDirectory.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonModelSession.h>
#include <Framework/KvonPrompt.h>
#include <Framework/KvonView.h>
#include <Framework/Utils/OverrideCursor.h>
#include <UIPlatform/API/impl/Dialog/ModalMessageBox.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_CoreAPI/NewModelConfig.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Git/GitRepo.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/CleanupGuard.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Services/Progress.h>
#include <Oriv_Platform/ThreadCheck.h>
#include <Oriv_ServiceFoundation/ServiceFoundation.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <memory>
#include <vector>

namespace kvon {

namespace {

// One message for every side file the open set aside: the model opened
// without them, and the user learns which ones and where they are kept. The
// log already names each one, with its reason, where it was set aside.
void modelOpenerReportSetAside(bool interactive)
{
    const std::vector<std::wstring> files = SideFile::TakeSetAside();
    if (files.empty() || !interactive)
        return;
    QString list;
    for (const std::wstring& file : files)
        list += QStringLiteral("\n") + QString::fromStdWString(file);
    const QString text = KvonApplication::tr("These files of the model could not be read. They were kept beside "
                                             "their place with the ending \".unreadable\", and the model opened "
                                             "without them:")
                         + list;
    uiplatform::ModalMessageBox box(KvonApplication::tr("Some Model Files Were Set Aside").toStdString(),
                                    text.toStdString(), uiplatform::StandardButton::OK, true);
    box.show();
}

// A change that a killed program left without an undo step and that the
// open kept as it was (too large to become a step, or its step could not be
// written): the model holds it, but neither it nor the steps before it undo.
// The log names the model and the change's size where the store kept it.
void modelOpenerReportKeptWithoutUndo(bool interactive, const QString& appName)
{
    if (Database::TakeChangesKeptWithoutUndo().empty() || !interactive)
        return;
    const QString text = KvonApplication::tr("%1 ended before it could record the last changes to this model as a "
                                             "step that can be undone. The changes were kept, but they cannot be "
                                             "undone, nor can the steps before them.")
                             .arg(appName);
    uiplatform::ModalMessageBox box(KvonApplication::tr("Changes Kept Without Undo").toStdString(), text.toStdString(),
                                    uiplatform::StandardButton::OK, true);
    box.show();
}

std::wstring modelOpenerW(const QString& text)
{
    return text.toStdWString();
}

void modelOpenerCloseFreeConnections(const QString& path)
{
    const std::wstring file = File::AbsoluteFilePath(modelOpenerW(path));
    Database::CloseAllFreeConnections(file.c_str());
}

QString modelOpenerFilesFolder(const QString& path)
{
    const std::wstring file = modelOpenerW(path);
    const CityDirectory folder(QString::fromStdWString(File::AbsoluteDir(file)));
    return folder.filesFolder(QString::fromStdWString(File::BaseName(file)));
}

// Neither a source version recorded nor an upgrade noted.
bool modelOpenerNoUpgradeRecorded(const DatabaseUpgradeJournal& journal)
{
    return !journal.upgraded && journal.sourceVersion == DbVersion();
}

// The message for a database that cannot be read: the file as the user
// named it, and whether it is no model at all or a damaged one.
QString modelOpenerUnreadable(const QString& appName, const QString& path, DatabaseSchema::UnreadableReason reason)
{
    const QString text = KvonApplication::tr("%1 cannot open the database file.").arg(appName);
    const QString name = QFileInfo(path).fileName();
    switch (reason) {
    case DatabaseSchema::NotAModel:
        return text + QStringLiteral("\n\n") + KvonApplication::tr("The file \"%1\" is not a model.").arg(name);
    case DatabaseSchema::Damaged:
        return text + QStringLiteral("\n\n") + KvonApplication::tr("The model file \"%1\" is damaged.").arg(name);
    default:
        return text;
    }
}

const char* const kModelOpenerUpgradeHelpUrl = "https://help.corvane.com/terrovan/upgrade-options";
const char* const kModelOpenerUpgradeAuthorEmail = "upgrade@terrovan.invalid";

} // namespace

KvonDocument* KvonAppModelOpener::OpenDocument(const QString& path, bool interactive, bool readOnly,
                                               bool markUpgraded, DatabaseUpgradeJournal* journal)
{
    ORIV_ASSERT_MAIN_THREAD();
    // A file that cannot be opened leaves the open model as it is: it is
    // checked before the open model closes. The open model's own file is
    // in use by it and is checked after.
    if (!m_app.m_documentPending && m_app.isInitialized() && m_app.ActiveDocument() && !m_app.IsActiveDocument(path)) {
        QString error;
        bool needsUpgrade = false;
        std::wstring details;
        if (!ModelFilesAreOpenable(path, error) || !DatabaseIsOpenable(path, needsUpgrade, error, details)) {
            ReportOpenFailure(error, details, interactive);
            modelOpenerCloseFreeConnections(path);
            return nullptr;
        }
    }
    if (!m_app.ReadyToAddDocument())
        return nullptr;
    // The log handler that peeks into the Windows message queue while a
    // model opens has no counterpart here: Qt's queue needs no peeking.
    std::unique_ptr<DatabaseUpgradeJournal> fresh;
    if (!journal) {
        fresh = std::make_unique<DatabaseUpgradeJournal>();
        journal = fresh.get();
    }
    SideFile::TakeSetAside(); // only what this open sets aside is reported
    Database::TakeChangesKeptWithoutUndo();
    KvonDocument* doc = m_app.OpenDocumentImpl(path, interactive, readOnly, markUpgraded, *journal);
    if (!doc)
        modelOpenerCloseFreeConnections(path);
    modelOpenerReportSetAside(interactive);
    modelOpenerReportKeptWithoutUndo(interactive && doc, m_app.GetApplicationName());
    return doc;
}

void KvonAppModelOpener::ReportOpenFailure(const QString& error, const std::wstring& details, bool interactive) const
{
    if (error.isEmpty())
        return;
    if (interactive) {
        uiplatform::ModalMessageBox box(KvonApplication::tr("Unable to Open Model").toStdString(), error.toStdString(),
                                        uiplatform::StandardButton::OK, true);
        box.setButtonText(uiplatform::StandardButton::OK, KvonApplication::tr("Close").toStdString());
        box.show();
    } else {
        QString text = error;
        if (!details.empty())
            text += QStringLiteral("\nDetails: ") + QString::fromStdWString(details);
        KVON_LOG(Log::Warning, "Opening Document Failed: " << text);
    }
}

KvonDocument* KvonAppModelOpener::OpenDocumentImpl(const QString& path, bool interactive, bool readOnly,
                                                   bool markUpgraded, DatabaseUpgradeJournal& journal)
{
    const cleanup_guard pending = m_app.setDocPending();

    journal.setNotifier(std::make_unique<ExternalProgressNotifier>(&m_app));
    const cleanup_guard indicator([&journal] { journal.setNotifier(nullptr); });

    const std::wstring pathW = modelOpenerW(path);
    {
        Analytics::Waypoint waypoint(L"Pravo.OpenModel", L"Pravo.OpenModel_State");
        waypoint.addAttribute(L"Pravo.OpenModel.OnNetworkDrive", File::IsOnNetworkDrive(pathW, false));
        waypoint.addAttribute(L"Pravo.OpenModel.ModelLocked", api::CoreModel::IsLocked(pathW));
        Analytics::WaypointReached(waypoint);
    }

    QString error;
    bool ok = ModelFilesAreOpenable(path, error);

    bool needsUpgrade = false;
    std::wstring details;
    if (ok) {
        ok = DatabaseIsOpenable(path, needsUpgrade, error, details);
        if (needsUpgrade && !modelOpenerNoUpgradeRecorded(journal)) {
            KVON_LOG(Log::Error, "Cannot open a model failed to upgrade.");
            return nullptr;
        }
    }

    QString newPath = path;
    bool copied = false;
    if (ok && needsUpgrade && interactive) {
        journal.setNotifier(nullptr); // no indicator while the user decides
        copied = CopyModelIfRequested(path, error, newPath, markUpgraded, journal);
        ok = !newPath.isEmpty() && error.isEmpty();
        if (ok)
            journal.setNotifier(std::make_unique<ExternalProgressNotifier>(&m_app));
    }

    bool movedToCache = false;
    auto fail = [&]() -> KvonDocument* {
        // The progress window closes before the message, or it hides it.
        journal.setNotifier(nullptr);
        ReportOpenFailure(error, details, interactive);
        // A copy, or the model moved into the cache, goes. A moved model is
        // the only one left when the move did not keep its source: then it
        // stays, or the user would lose the model.
        const std::wstring newPathW = modelOpenerW(newPath);
        const bool sourceStays = !movedToCache || File::IsFile(pathW);
        if ((copied || movedToCache) && sourceStays && !File::Equals(newPathW, pathW) && File::IsFile(newPathW)) {
            modelOpenerCloseFreeConnections(newPath);
            m_app.DeleteCityModel(newPath, false, copied);
            journal.keepUpgrade();
        }
        return nullptr;
    };
    if (!ok)
        return fail();

    if (!copied) {
        const OverrideCursor cursor(Qt::WaitCursor);
        const Progress progress(modelOpenerW(KvonApplication::tr("Caching the model...")), 0, false, true);
        movedToCache = MoveModelToCacheIfRequired(path, newPath, true);
        ok = !newPath.isEmpty();
        if (movedToCache)
            journal.keepUpgrade();
        if (!ok)
            return fail();
    }

    {
        const OverrideCursor cursor(Qt::WaitCursor);
        ok = CreateAndActivateDocument(newPath, interactive, readOnly, journal, error);
    }
    if (!ok)
        return fail();

    journal.keepUpgrade();
    KvonDocument* doc = m_app.ActiveDocument();
    KvonModel* model = doc ? doc->Model() : nullptr;
    if (model && (needsUpgrade || markUpgraded)) {
        MarkModelAsUpgraded(model);
        Q_EMIT m_app.ModelUpgraded(model);
    }
    if (model) {
        if (journal.regenerate)
            model->Generate(nullptr, false, false, false, true);
        else
            model->SynchronizeTileCacheToDb();
    }
    if (journal.featuresModified) {
        if (interactive) {
            journal.setNotifier(nullptr); // no progress window over the message
            uiplatform::ModalMessageBox box(KvonApplication::tr("Model Upgraded").toStdString(),
                                            KvonApplication::tr("Some model features were modified during the upgrade.").toStdString(),
                                            uiplatform::StandardButton::OK | uiplatform::StandardButton::Cancel, true,
                                            L"ModalMessageBoxDefault.qss");
            box.setButtonText(uiplatform::StandardButton::OK, KvonApplication::tr("View Details").toStdString());
            box.setButtonText(uiplatform::StandardButton::Cancel, KvonApplication::tr("Close").toStdString());
            if (box.show() == uiplatform::StandardButton::OK) {
                if (KvonView* view = m_app.ActiveDocumentView())
                    view->ShowLogView(true);
            }
        } else {
            KVON_LOG(Log::Warning, "Model upgraded with warnings");
        }
    }

    // True when an upgrade was recorded while the model opened.
    Q_EMIT m_app.DocumentOpened(doc, !modelOpenerNoUpgradeRecorded(journal), journal.upgradeInPlace);

    const std::wstring newPathW = modelOpenerW(newPath);
    if (movedToCache && !File::Equals(newPathW, pathW) && File::IsFile(pathW)) {
        modelOpenerCloseFreeConnections(path);
        m_app.DeleteCityModel(path, false, false);
    }
    return doc;
}

bool KvonAppModelOpener::CreateAndActivateDocument(const QString& path, bool interactive, bool readOnly,
                                                DatabaseUpgradeJournal& journal, QString& error)
{
    error = KvonApplication::tr("Cannot open the document you specified.\n\n"
               "See the Message Log (in Help menu or Ctrl+3) for further details.");
    std::shared_ptr<KvonModel> model = m_app.OpenCityModel(path, journal);
    if (!model)
        return false;

    m_app.m_activeModelSession = std::make_shared<KvonModelSession>(model.get());
    cleanup_guard resetSession([this] { m_app.m_activeModelSession.reset(); });

    KvonDocument* doc = m_app.DocumentFactory();
    if (!doc)
        return false;
    if (!doc->SetModel(model, interactive, journal) || !m_app.ActivateDocument(doc, readOnly)) {
        delete doc;
        return false;
    }
    resetSession.release();
    error.clear();
    // Managers made with the last model's folders, on any thread, are not
    // used for this one.
    if (auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>())
        services->clearCaches();
    return true;
}

KvonDocument* KvonAppModelOpener::NewDocument(const api::NewModelConfig& config, const QString& folder)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (!m_app.ReadyToAddDocument())
        return nullptr;
    // Creation runs its own nested boxes; nothing else may start meanwhile.
    const cleanup_guard pending = m_app.setDocPending();

    const CityDirectory dir(folder);
    const QString path = dir.cityPath(QString::fromStdWString(config.name));
    {
        Analytics::Waypoint waypoint(L"Pravo.NewModel", L"Pravo.NewModel_State");
        waypoint.addAttribute(L"Pravo.NewModel.OnNetworkDrive", File::IsOnNetworkDrive(modelOpenerW(path), false));
        Analytics::WaypointReached(waypoint);
    }

    QString message;
    if (File::IsOnNetworkDrive(modelOpenerW(path), true))
        message = KvonApplication::tr("%1 cannot create the model on a network drive:\n\t%2\nHowever, you can map the network "
                     "drive to a local drive letter to use it for model storage.");
    else if (!dir.checkAndCreateCityDir())
        message = KvonApplication::tr("%1 cannot create the model directory:\n\t%2");
    else if (path.isEmpty())
        message = KvonApplication::tr("%1 cannot create the model file at:\n\t%2");
    if (!message.isEmpty()) {
        message = message.arg(m_app.GetApplicationName(), folder);
        KVON_LOG(Log::Warning, "Creating Document Failed: " << message);
        KvonPrompt* prompt = m_app.Prompt();
        if (m_app.IsUseDialogsEnabled() && prompt)
            prompt->show(KvonPrompt::Icon::Critical, KvonPrompt::Over::ActiveWindow, KvonApplication::tr("Creating Document Failed"),
                         message, KvonPrompt::Ok, KvonPrompt::NoButton);
        return nullptr;
    }

    std::shared_ptr<KvonModel> model = m_app.NewCityModel(config, path);
    m_app.m_activeModelSession = model ? std::make_shared<KvonModelSession>(model.get()) : nullptr;
    cleanup_guard resetSession([this] { m_app.m_activeModelSession.reset(); });

    KvonDocument* doc = m_app.DocumentFactory();
    if (model && model->Db() && doc) {
        DatabaseUpgradeJournal journal;
        journal.setSourceVersion(model->Db()->GetVersion(), modelOpenerW(path));
        if (doc->SetModel(model, false, journal) && m_app.ActivateDocument(doc, false)) {
            resetSession.release();
            Q_EMIT m_app.DocumentOpened(doc, false, false);
            return doc;
        }
    }
    KVON_LOG(Log::Error, "Unable to create a new model.");
    delete doc;
    return nullptr;
}

bool KvonAppModelOpener::ModelFilesAreOpenable(const QString& path, QString& error) const
{
    error.clear();
    const std::wstring pathW = modelOpenerW(path);
    if (File::IsOnNetworkDrive(pathW, true)) {
        error = KvonApplication::tr("Cannot open a model from a network drive:\n\t%1\nHowever, you can map the network drive to a "
                   "local drive letter and open the model from there.")
                    .arg(path);
        return false;
    }
    const bool locked = api::CoreModel::IsLocked(pathW);
    if (locked || !File::Exists(pathW)) {
        error = locked ? KvonApplication::tr("The model is currently in use and cannot be opened simultaneously.\n"
                            "Close it first in the other running instance of Terrovan.")
                       : KvonApplication::tr("Specify an existing model file with read and write access.");
        return false;
    }
    const std::wstring test =
        File::UniquePath(File::ConcatPaths(modelOpenerW(modelOpenerFilesFolder(path)), L"WriteTest_"));
    QFile probe(QString::fromStdWString(test));
    const bool writable = probe.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    probe.close();
    if (File::Exists(test))
        File::Remove(test);
    if (!writable) {
        // A file that is not a model has no files folder either; the user
        // must hear about the database, not the folder.
        std::wstring details;
        DatabaseSchema::UnreadableReason reason = DatabaseSchema::CannotOpen;
        if (DatabaseSchema::ValidateModel(pathW, &details, &reason) == DatabaseSchema::Unreadable) {
            KVON_LOG(Log::Warning, QString::fromStdWString(details));
            error = modelOpenerUnreadable(m_app.GetApplicationName(), path, reason);
        } else {
            error = KvonApplication::tr("Specify an existing model files directory with read and write access.");
        }
    }
    return writable;
}

bool KvonAppModelOpener::DatabaseIsOpenable(const QString& path, bool& needsUpgrade, QString& error,
                                         std::wstring& details) const
{
    needsUpgrade = false;
    error.clear();
    details.clear();
    const std::wstring pathW = modelOpenerW(path);
    DatabaseSchema::UnreadableReason reason = DatabaseSchema::CannotOpen;
    const int result = DatabaseSchema::ValidateModel(pathW, &details, &reason);
    switch (result) {
    case 0:
        needsUpgrade = DatabaseSchema::NeedsUpgrade(pathW);
        return true;
    case 5: {
        Analytics::Waypoint waypoint(L"Pravo.OpenModel", L"Pravo.OpenModel_State");
        waypoint.addAttribute(L"Pravo.OpenModel.CorruptedGitRepoLog", details);
        Analytics::WaypointReached(waypoint);
        error = KvonApplication::tr("%1 cannot open the database since some of the support files are corrupted.\n\n"
                   "Please contact technical support.")
                    .arg(m_app.GetApplicationName());
        return false;
    }
    case 1:
        error = modelOpenerUnreadable(m_app.GetApplicationName(), path, reason);
        return false;
    case 2:
        error = KvonApplication::tr("The database schema version is unknown.");
        return false;
    case 3:
        error = KvonApplication::tr("This model is a newer version. Install the new Terrovan to use it.");
        return false;
    case 4:
        error = KvonApplication::tr("%1 cannot open or upgrade models with 'Arbitrary XY' coordinate system.\n"
                   "Recreate the model using correct geolocation.")
                    .arg(m_app.GetApplicationName());
        return false;
    default:
        return false;
    }
}

bool KvonAppModelOpener::CopyModelIfRequested(const QString& path, QString& error, QString& newPath,
                                           bool& markUpgraded, DatabaseUpgradeJournal& journal)
{
    error.clear();
    newPath.clear();
    markUpgraded = false;
    const bool noSourceVersion = journal.sourceVersion == DbVersion();
    if (noSourceVersion)
        journal.upgradeInPlace = false;

    const GitRepo repo(modelOpenerW(modelOpenerFilesFolder(path)), false);
    const bool connected = repo.HasRemote(L"origin");

    // The help address is ours; the template escapes it like any outside text.
    const QString help = m_app.GetUrl(kModelOpenerUpgradeHelpUrl).toString().toHtmlEscaped();
    const QString text = KvonApplication::tr("This model was created in an earlier version of Terrovan.<br><br>You can upgrade the "
                            "existing model or upgrade a local copy of the model to verify in advance.")
                         + KvonApplication::tr("<br><br><a href=\"%1\">Which upgrade option do I want?</a>").arg(help);
    uiplatform::ModalMessageBox box(KvonApplication::tr("Upgrade needed").toStdString(), text.toStdString(), 273, true);
    box.setRichText(true);
    using uiplatform::StandardButton;
    box.setButtonText(StandardButton::Custom, KvonApplication::tr("Upgrade Model").toStdString());
    box.setButtonText(StandardButton::OK, KvonApplication::tr("Upgrade a Copy").toStdString());
    if (connected) {
        box.setButtonToolTip(StandardButton::Custom,
                             KvonApplication::tr("Upgrade the model locally. It will stay connected to the cloud.").toStdString());
        box.setButtonToolTip(StandardButton::OK, KvonApplication::tr("Make a local copy of the model and upgrade it. The copy will "
                                                    "be disconnected from the cloud.")
                                                     .toStdString());
    } else {
        box.setButtonToolTip(StandardButton::Custom, KvonApplication::tr("Upgrade the model locally.").toStdString());
        box.setButtonToolTip(StandardButton::OK, KvonApplication::tr("Make a local copy of the model and upgrade it.").toStdString());
    }

    switch (box.show()) {
    case StandardButton::Custom:
        markUpgraded = true;
        newPath = path;
        if (journal.sourceVersion == DbVersion())
            journal.upgradeInPlace = true;
        return false;
    case StandardButton::OK: {
        const OverrideCursor cursor(Qt::ArrowCursor);
        modelOpenerCloseFreeConnections(path);
        KvonMainWindow* window = m_app.MainWindow();
        const int r = window ? window->GetModelCopy(path, newPath, journal) : -1;
        if (r == 0)
            return true;
        newPath.clear();
        if (r != 1)
            error = KvonApplication::tr("Unable to copy model");
        return false;
    }
    default:
        return false;
    }
}

bool KvonAppModelOpener::MoveModelToCacheIfRequired(const QString& path, QString& newPath, bool flag) const
{
    newPath = path;
    // A model is connected to the cloud when its repository names its cloud
    // copy. The version store keeps no remotes here, so no model is
    // connected and none is moved; the cache path below is where one would go.
    const GitRepo repo(modelOpenerW(modelOpenerFilesFolder(path)), false);
    if (!repo.HasRemote(L"origin"))
        return false;
    const std::wstring pathW = modelOpenerW(path);
    const ServiceFoundation* foundation = ServiceFoundation::Instance(true);
    const ServiceEnvironmentType environment =
        foundation ? foundation->GetConfiguration().GetServiceEnvironmentType() : ServiceEnvironmentProd;
    const QString cacheFolder = m_app.GetModelStoragePath(environment, File::BaseName(pathW));
    const QString target = CityDirectory(cacheFolder).cityPath(QString::fromStdWString(File::BaseName(pathW)));
    const std::wstring targetW = modelOpenerW(target);
    if (target.isEmpty() || File::IsFile(targetW) || File::Equals(pathW, targetW) || !File::IsFile(pathW))
        return false;
    modelOpenerCloseFreeConnections(path);
    const bool moved = m_app.m_coreModelManager->moveCityModel(pathW, targetW, flag);
    if (moved)
        newPath = target;
    else
        KVON_LOG(Log::Warning, "Unable to move model \"" << path << "\", to the cache.");
    return moved;
}

void KvonAppModelOpener::MarkModelAsUpgraded(KvonModel* model) const
{
    if (!model)
        return;
    ServiceFoundation* foundation = ServiceFoundation::Instance(true);
    const QString user =
        QStringLiteral("quillonuser.%1").arg(foundation ? QString::fromStdWString(foundation->GetQuasilId()) : QString());
    const QString author = QStringLiteral("\"%1 <%2>\"").arg(user, QLatin1String(kModelOpenerUpgradeAuthorEmail));
    const QString message =
        KvonApplication::tr("Upgraded to %1 %2").arg(m_app.GetApplicationShortName(), m_app.GetShortAppVersion());
    const QString stamp = QDateTime::currentDateTime().toString(Qt::TextDate) + message;
    const QByteArray digest = QCryptographicHash::hash(stamp.toUtf8(), QCryptographicHash::Sha1).toHex();
    const QString tagMessage =
        QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(digest) + message));

    for (GitRepo* repo : {model->FeatureRepo(), model->MetaRepo()}) {
        if (!repo)
            continue;
        repo->Commit(modelOpenerW(author), modelOpenerW(tagMessage));
        GitCommitId id;
        repo->LastCommitId(id);
        repo->Tag(L"Oriv360." + QString::fromStdString(id.toString()).toStdWString(), modelOpenerW(tagMessage));
    }
}

} // namespace kvon
