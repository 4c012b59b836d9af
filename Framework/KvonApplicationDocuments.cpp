// KvonApplication: the active document's gate, activation, closing and
// deleting, and the core-model manager's operations. Opening and creating
// a model is the model opener's (KvonAppModelOpener).

#include "KvonApplication.h"
#include "KvonApplicationPrivate.h"

#include <Framework/CrashReport/VeltoWrapper.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonModelSession.h>
#include <Framework/KvonPrompt.h>
#include <Framework/KvonView.h>
#include <Framework/Utils/WatchFunc.h>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/FeaturePropertySystemCheckboxStateSerializer.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/ThreadCheck.h>

#include <QFileInfo>
#include <QtDebug>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kvon {

// ---------------------------------------------------------------------------
// Pending guard and gate

cleanup_guard KvonApplication::setDocPending()
{
    // The flag is a plain bool, not a count: the first guard to go clears it for all. Take a guard
    // only while the flag is false, as CloseDocument does by testing it first.
    m_documentPending = true;
    return cleanup_guard([this] { m_documentPending = false; });
}

bool KvonApplication::ReadyToAddDocument()
{
    // Tested here because CloseDocument returns nothing: on a pending document it would only log
    // and leave the document open, and the gate would still answer true. The caller may set the
    // pending state only after this call, since CloseDocument's own guard has released it by then.
    if (m_documentPending || !isInitialized())
        return false;
    CloseDocument();
    return true;
}

// ---------------------------------------------------------------------------
// Opening and creating: the model opener's

KvonDocument* KvonApplication::OpenDocument(const QString& path, bool interactive, bool readOnly,
                                            bool markUpgraded, DatabaseUpgradeJournal* journal)
{
    return d->modelOpener.OpenDocument(path, interactive, readOnly, markUpgraded, journal);
}

KvonDocument* KvonApplication::OpenDocumentImpl(const QString& path, bool interactive, bool readOnly,
                                                bool markUpgraded, DatabaseUpgradeJournal& journal)
{
    // The journal is a reference here, so the null that OpenDocument accepts must have been
    // replaced by a real journal before this step.
    return d->modelOpener.OpenDocumentImpl(path, interactive, readOnly, markUpgraded, journal);
}

KvonDocument* KvonApplication::NewDocument(const api::NewModelConfig& config, const QString& folder)
{
    return d->modelOpener.NewDocument(config, folder);
}

// ---------------------------------------------------------------------------
// Activating, closing, deleting

bool KvonApplication::ActivateDocument(KvonDocument* doc, bool readOnly)
{
    // A false return leaves the document undeleted, so it stays with the caller. The previous view
    // may already be inactive by then.
    ORIV_ASSERT_MAIN_THREAD();
    if (!doc)
        return false;
    doc->ForceReadOnly(readOnly);
    KvonMainWindow* window = MainWindow();
    if (!window)
        return false;
    window->SetActiveView(nullptr);
    // The view is made without a parent, so it belongs to this method until AddDocumentView
    // accepts it; a refusal therefore deletes it here.
    KvonView* view = ViewFactory(nullptr);
    if (!view) {
        qDebug() << "Error: Unable to create a document view instance.";
        return false;
    }
    Q_EMIT DocumentBeginActivate(doc);
    if (!window->AddDocumentView(view)) {
        qDebug() << "Error: Unable to add the document view to the main window.";
        delete view;
        return false;
    }
    const std::wstring resources = GetResourceDataPath().toStdWString();
    // A failed initialization is only logged: the view is already in the window, and activation
    // goes on with it.
    if (!view->Initialize(resources.c_str(), true, true))
        qDebug() << "Error: Unable to initialize view.";
    view->SetDocument(doc);
    window->SetActiveView(view);
    // The session learns of the document and view before its edit session begins. CloseDocument
    // ends that edit session again.
    if (m_activeModelSession) {
        m_activeModelSession->onDocumentLoaded(doc, view);
        beginEditSession(m_activeModelSession);
    }
    Q_EMIT DocumentActivated(view);

    KvonModel* model = doc->Model();
    VeltoWrapper::SetActiveModelName(model ? QString::fromStdWString(model->getName()) : QString());
    // The absolute path gives one file one list entry: with /data as the current folder,
    // "a.sqlite" and "/data/a.sqlite" both become "/data/a.sqlite". With 8 entries kept, opening a
    // ninth model drops the oldest.
    const QString uri = model ? QFileInfo(model->Uri()).absoluteFilePath() : QString();
    UpdateMRUList(QStringLiteral("Mru.Cities"), uri, 8, false);
    KVON_LOG(Log::Info, "Document \"" << uri << "\" is opened.");
    if (model && model->isTessalyMode())
        KVON_LOG(Log::Info, "--------------------Tessaly Mode ON--------------------");
    return true;
}

void KvonApplication::CloseDocument()
{
    ORIV_ASSERT_MAIN_THREAD();
    if (m_documentPending) {
        KVON_LOG(Log::Warning, "Trying to close the document while it's in pending state.");
        return;
    }
    // Held until the method returns, so a slot called directly by one of the signals below cannot
    // close the document a second time.
    const cleanup_guard pending = setDocPending();

    // Fetched before the window is touched, because the document is found through the active view,
    // which is cleared further down. Without a document no signal is sent and a model session is
    // left as it is.
    KvonDocument* doc = ActiveDocument();
    if (!doc)
        return;
    // The edit session ends while the document and its view still exist, and before listeners hear
    // that the document is closing.
    if (m_activeModelSession) {
        endEditSession(m_activeModelSession);
        m_activeModelSession.reset();
    }
    Q_EMIT DocumentClosing(doc);
    // The window lets go of the view before the document is deleted, so that it no longer has an
    // active view on a dying document.
    if (KvonMainWindow* window = MainWindow()) {
        window->ShowHomeScreen(true);
        window->SetActiveView(nullptr);
    }
    // A null view tells listeners that nothing is active now; they must expect null from this
    // signal.
    Q_EMIT DocumentActivated(nullptr);
    VeltoWrapper::SetActiveModelName(QString());
    doc->DeleteSelf();
    // Comes after DeleteSelf, since connections the document still held would not count as free.
    Database::CloseAllFreeConnections(nullptr);
#ifdef __GLIBC__
    // The model's memory, freed by the tile workers' arenas too, goes back
    // to the system: glibc would keep it for the next open.
    malloc_trim(0);
#endif
    // The road display check boxes kept for this model's session ("Show
    // Design Speed", ...) go with it: the next model starts unticked.
    FeaturePropertySystemCheckboxStateSerializer::Instance().clearModelSessionCheckboxes();
    // Sent while the close still counts as pending: ReadyToAddDocument answers false to a slot
    // called directly from here, so opening the next model has to wait until CloseDocument has
    // returned.
    Q_EMIT DocumentClosed();
}

bool KvonApplication::DeleteDocument(const QString& path)
{
    ORIV_ASSERT_MAIN_THREAD();
    // DeleteCityModel makes no such check itself, so callers that may hold the active model's path
    // should come through here.
    if (IsActiveDocument(path)) {
        KVON_LOG(Log::Warning, "Cannot Delete Open Model: " << path);
        KvonPrompt* prompt = Prompt();
        if (IsUseDialogsEnabled() && prompt)
            prompt->show(KvonPrompt::Icon::Information, KvonPrompt::Over::MainWindow, tr("Cannot Delete Open Model"),
                         tr("Close the model and try again."), KvonPrompt::Ok, KvonPrompt::NoButton);
        return false;
    }
    // A model's files folder can be large: it goes under a progress window.
    return WatchFunc::execReturning([this, path] { return DeleteCityModel(path, false, true); },
                                    tr("Deleting Model..."), WatchFunc::AllowUserInput, true);
}

bool KvonApplication::IsActiveDocument(const QString& path)
{
    KvonDocument* doc = ActiveDocument();
    KvonModel* model = doc ? doc->Model() : nullptr;
    // False without a document or without a model. The paths go through File::Equals rather than a
    // plain string comparison.
    return model && File::Equals(model->getModelUri(), path.toStdWString());
}

// ---------------------------------------------------------------------------
// The core-model manager

bool KvonApplication::DeleteCityModel(const QString& path, bool remote, bool purge) const
{
    const std::wstring pathW = path.toStdWString();
    if (!m_coreModelManager->deleteCityModel(pathW, remote, purge))
        return false;
    KVON_LOG(Log::Info, "Model \"" << path << "\" is deleted.");
    // The signal is a non-const member and this method is const, hence the cast. It is sent only
    // after the manager reports success.
    Q_EMIT const_cast<KvonApplication*>(this)->ModelDeleted(pathW);
    return true;
}

std::shared_ptr<KvonModel> KvonApplication::OpenCityModel(const QString& path, DatabaseUpgradeJournal& journal)
{
    // The result shares ownership with the manager's pointer, and is null when the manager returns
    // null or a model that is not a KvonModel. No document, view or active session changes here.
    return std::dynamic_pointer_cast<KvonModel>(m_coreModelManager->openCityModel(path.toStdWString(), journal));
}

std::shared_ptr<KvonModel> KvonApplication::NewCityModel(const api::NewModelConfig& config, const QString& path)
{
    std::shared_ptr<KvonModel> model =
        std::dynamic_pointer_cast<KvonModel>(m_coreModelManager->newCityModel(config, path.toStdWString()));
    Q_EMIT ModelCreated(path.toStdWString());
    return model;
}

bool KvonApplication::IsOpenCityModel(const QString& path) const
{
    return m_coreModelManager->isOpenCityModel(path.toStdWString());
}

void KvonApplication::GetOpenCityModels(const std::function<bool(std::shared_ptr<KvonModel>)>& visit) const
{
    // Calling an empty std::function would throw, so an empty visitor ends the call at once.
    if (!visit)
        return;
    // The visitor receives null for an open model that is not a KvonModel, so it must test its
    // argument.
    m_coreModelManager->getOpenCityModels([&visit](const std::shared_ptr<api::CoreModel>& model) {
        visit(std::dynamic_pointer_cast<KvonModel>(model));
    });
}

bool KvonApplication::CopyCityModel(const QString& source, const QString& target, bool flag,
                                    DatabaseUpgradeJournal& journal, const wchar_t* text) const
{
    const std::wstring targetW = target.toStdWString();
    if (!m_coreModelManager->copyCityModel(source.toStdWString(), targetW, flag, journal, text))
        return false;
    KVON_LOG(Log::Info, "Model \"" << source << "\" is duplicated as \"" << target << "\".");
    // A copy is announced like a new model, with the target's path; a failed copy sends nothing.
    Q_EMIT const_cast<KvonApplication*>(this)->ModelCreated(targetW);
    return true;
}

bool KvonApplication::GetActiveFendraProject(std::wstring& first, std::wstring& second) const
{
    // With "a" and "" stored, the result is false and both output arguments keep what the caller
    // had in them.
    if (m_activeProjectFirst.empty() || m_activeProjectSecond.empty())
        return false;
    first = m_activeProjectFirst;
    second = m_activeProjectSecond;
    return true;
}

void KvonApplication::SetActiveFendraProject(const std::wstring& first, const std::wstring& second)
{
    // Nothing is checked here; passing an empty string for either part is the way to clear the
    // active project.
    m_activeProjectFirst = first;
    m_activeProjectSecond = second;
}

} // namespace kvon
