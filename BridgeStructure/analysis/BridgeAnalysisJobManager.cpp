/*
 * Runs the girder-line analysis as an outside program, with at most one current job per bridge. A
 * request writes the input and a marker into a run folder and starts the program on that folder;
 * its output lines become progress reports, and its exit leads to completion, one retry or
 * failure. Every state change goes through one report step, which stores the status, removes the
 * marker when the job has ended and emits the signal. The model folder, and the catalog needed for
 * input, must be set before a job is requested. A marker left by an earlier session is how an
 * unfinished run is recognised later.
 */
#include "BridgeAnalysisJobManager.h"

#include "AnalysedBridgeRows.h"

#include <BridgeStructure/analysis/BridgeAnalysisConfigurationManager.h>
#include <BridgeStructure/analysis/BridgeAnalysisConstants.h>
#include <BridgeStructure/analysis/Input/Bridge.h>
#include <BridgeStructure/analysis/Output/AnalysisResults.h>

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace kvon::BridgeAnalysis {

namespace {
// Milliseconds, used both as the grace between a polite stop and a kill and as the longest wait
// for a killed program at shutdown.
constexpr int KillAfterMs = 2000;

// States in which a bridge refuses a second job and accepts a cancel. Canceling counts, since the
// program may still be writing into its folder.
bool running(int32_t state)
{
    return state == BridgeAnalysisStateCreating || state == BridgeAnalysisStateRunning
           || state == BridgeAnalysisStateRetrying || state == BridgeAnalysisStateDownloading
           || state == BridgeAnalysisStateChecking || state == BridgeAnalysisStateCanceling;
}

// A job id names a folder: letters, digits and "-" only.
bool isFolderName(const QString& id)
{
    // An empty name would make the path end at the parent folder, so it is refused along with
    // names over 64 characters.
    if (id.isEmpty() || id.size() > 64)
        return false;
    // Dots and slashes fail here, so a name cannot climb out of its parent: "run-7" passes,
    // "../run" does not. The limit of 128 keeps out non-ASCII letters, which isLetterOrNumber
    // alone would accept.
    for (const QChar ch : id)
        if (!(ch.unicode() < 128 && (ch.isLetterOrNumber() || ch == '-')))
            return false;
    return true;
}

std::wstring text(const QString& s) { return s.toStdWString(); }

// Not the opposite of running(): BridgeAnalysisStateNone is in neither group.
bool jobEnded(int32_t state)
{
    return state == BridgeAnalysisStateComplete || state == BridgeAnalysisStateCanceled
           || state == BridgeAnalysisStateFailed;
}

// "<data>/Resources/LineGirderAnalysis/(<feature number>)<reference>/<id>"
QString jobRunFolder(const QString& modelDataFolder, int64_t featureNumber, const QString& reference,
                     const QString& id)
{
    // With feature number 42, reference "ab-1" and id "r7" the path ends in
    // "Resources/LineGirderAnalysis/(42)ab-1/r7". Callers check reference and id with isFolderName
    // first, because both go into the path as they are.
    return QDir(modelDataFolder)
        .filePath("Resources/" + QString::fromWCharArray(BridgeAnalysisPurchasedFolder()) + "("
                  + QString::number(featureNumber) + ")" + reference + "/" + id);
}

QString jobRunMarker(const QString& folder)
{
    return QDir(folder).filePath(QString::fromWCharArray(BridgeAnalysisRunningMarkerName()));
}

// The analysis program ends with this program, even when this one is
// killed: a run left going would write on into a folder the next open has
// set aside.
class GirderLineJobProcess : public QProcess {
public:
    explicit GirderLineJobProcess(QObject* parent) : QProcess(parent) {}

protected:
    // Runs in the child between fork and exec, so only plain system calls belong here.
    void setupChildProcess() override
    {
#ifdef Q_OS_LINUX
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Ended before the line above: nothing would stop the program.
        if (::getppid() != m_parent)
            ::_exit(127);
#endif
    }

private:
#ifdef Q_OS_LINUX
    // Taken when the object is built, thus in the parent. The child compares it with its own
    // parent id to notice that the parent died before the death signal was armed.
    const pid_t m_parent = ::getpid();
#endif
};
} // namespace

// The state of one run, owned by m_jobs under its bridge. A new request for the bridge replaces
// the whole object, so callbacks that come later must look it up again instead of keeping a
// reference.
struct BridgeAnalysisJobManager::Job {
    ClassFeatureID bridge;
    std::wstring id;
    // Empty until writeInput has settled the path; report() then has no marker to remove.
    QString folder;
    QString root; // the model's files folder the run folder lies in
    BridgeAnalysisStateStatus status;
    std::vector<std::wstring> errors;
    // Turns null by itself when the process object is deleted, and is set to null by finished()
    // once the exit is handled.
    QPointer<QProcess> process;
    QByteArray pending; // a partial output line
    // Counts starts of the program, the first included.
    int attempts = 0;
    // Set once by a cancel request and not cleared. It outranks the program's exit code and
    // silences progress lines still arriving.
    bool cancelled = false;
};

// The context object is the parent of the processes and the receiver of their signals and timers,
// so its thread is where all callbacks run.
BridgeAnalysisJobManager::BridgeAnalysisJobManager()
    : m_context(std::make_unique<QObject>())
{
}

BridgeAnalysisJobManager::~BridgeAnalysisJobManager()
{
    // No program outlives the manager, and no late signal reaches a job.
    for (auto& [bridge, job] : m_jobs) {
        if (job->process) {
            // Disconnected before the kill; otherwise the exit would call finished(), which could
            // start a retry during destruction.
            QObject::disconnect(job->process, nullptr, nullptr, nullptr);
            job->process->kill();
            job->process->waitForFinished(KillAfterMs);
        }
    }
    // Deletes the process objects, which are its children, and drops timers still waiting on it.
    m_context.reset();
}

BridgeAnalysisJobManager* BridgeAnalysisJobManager::Instance()
{
    // Built on first use, so that first call decides which thread the context object belongs to.
    static BridgeAnalysisJobManager manager;
    return &manager;
}

// Only remembers the values for later requests. A job that has its folder keeps its own copy of
// the root, so its marker is still removed under the right model after a switch.
void BridgeAnalysisJobManager::setModel(int64_t modelContext, const QString& modelDataFolder)
{
    m_modelContext = modelContext;
    m_modelDataFolder = modelDataFolder;
}

void BridgeAnalysisJobManager::setCatalogManager(const std::shared_ptr<ParametricPartCatalog::CatalogManager>& catalog)
{
    m_catalog = catalog;
}

void BridgeAnalysisJobManager::setProgramPath(const QString& path) { m_programPath = path; }

// The single place where a job's status changes. The signal is emitted last, when the status is
// stored and the marker of an ended job is gone, so a listener sees both settled.
void BridgeAnalysisJobManager::report(Job& job, int32_t state, int64_t completed, int64_t pending)
{
    job.status = {state, completed, pending};
    // Seen to end here: the folder no longer says it is under way.
    if (jobEnded(state) && !job.folder.isEmpty())
        SideFile::Remove(jobRunMarker(job.folder).toStdWString(), job.root.toStdWString());
    const ClassFeatureID bridge = job.bridge;
    const std::wstring id = job.id;
    jobStateChanged.emit(true, bridge, id, job.status);
}

// The errors are stored before the state is reported, so a listener can call getErrors() from
// within the signal.
void BridgeAnalysisJobManager::fail(Job& job, const std::vector<std::wstring>& errors)
{
    job.errors = errors;
    for (const auto& e : errors)
        KVON_LOG(Log::Error, "Girder-line analysis " << job.id << ": " << e);
    report(job, BridgeAnalysisStateFailed);
}

// Prepares the run folder and returns false only after fail() has reported the reason, so the
// caller must not report again.
bool BridgeAnalysisJobManager::writeInput(Job& job, const std::set<ClassFeatureID>& girders)
{
    std::shared_ptr<Input::Configuration> configuration;
    BridgeAnalysisConfigurationManager generator(m_modelContext, job.bridge, girders);
    generator.setCatalogManager(m_catalog);
    // Without a catalog the generator is not run at all; its error list is then empty and the
    // generic text below is used.
    if (!m_catalog || !generator.generateInputAnalysisConfiguration(configuration) || !configuration
        || configuration->bridges().empty()) {
        std::vector<std::wstring> errors = generator.getLastErrors();
        if (errors.empty())
            errors.push_back(BridgeAnalysisConfigurationManager::generationFailedText());
        fail(job, errors);
        return false;
    }
    const QString reference = QString::fromStdWString(configuration->bridges().front()->referenceID());
    // The reference becomes part of a folder name, so it must pass the same test as the job id.
    if (m_modelDataFolder.isEmpty() || !isFolderName(reference)) {
        fail(job, {L"The bridge's analysis folder cannot be made under the model."});
        return false;
    }
    // Set before anything is written, so that a failure further down also removes the marker
    // through report().
    job.folder = jobRunFolder(m_modelDataFolder, job.bridge.featureID, reference, QString::fromStdWString(job.id));
    job.root = m_modelDataFolder;
    // The model's files folder travels with the model: a link in it is never
    // followed (it could lead the input, and the program's files, outside).
    const QString input = QDir(job.folder).filePath("Json/" + QString::fromWCharArray(BridgeAnalysisUserInputFileName()));
    std::string error;
    // Marked before the program starts: a program killed from then on
    // leaves a run that the next look knows did not finish.
    if (!SideFile::Write(input.toStdWString(), configuration->toJson("\t", "\r\n"), &error,
                         m_modelDataFolder.toStdWString())
        || !SideFile::Write(jobRunMarker(job.folder).toStdWString(), "running\n", &error,
                            m_modelDataFolder.toStdWString())) {
        fail(job, {QString::fromStdString(error).toStdWString()});
        return false;
    }
    // What the bridge held, so its results read out of date after an edit.
    const QString rows = analysedBridgeRows(m_modelContext, job.bridge);
    // A missing record does not stop the analysis; it only costs the later comparison with the
    // edited bridge, hence a warning and no failure.
    if (rows.isEmpty()
        || !SideFile::Write(QDir(job.folder).filePath(QStringLiteral("Json/") + analysedBridgeRowsFileName()).toStdWString(),
                            rows.toStdString(), &error, m_modelDataFolder.toStdWString()))
        KVON_LOG(Log::Warning, "The girder-line analysis " << job.id
                                   << " keeps no record of its bridge: its results will read out of date");
    return true;
}

// Returns false only when the request is refused, for a running job or an unusable id, and then no
// state is reported. True means that the outcome comes through the signal, even if it is a
// failure.
bool BridgeAnalysisJobManager::sendCreateJobRequest(const ClassFeatureID& bridge, const std::wstring& jobId,
                                                    const std::set<ClassFeatureID>& girders)
{
    // The jobs have no lock; requests must come on the thread where the process callbacks run.
    Q_ASSERT(QThread::currentThread() == m_context->thread());
    // Creates an empty entry for a new bridge, which stays null if the id is refused below. That
    // is why lookups elsewhere test the pointer as well as the iterator.
    auto& slot = m_jobs[bridge];
    if (slot && running(slot->status.state)) {
        KVON_LOG(Log::Warning, "A girder-line analysis of bridge " << bridge.featureID << " is running already");
        return false;
    }
    if (!isFolderName(QString::fromStdWString(jobId))) {
        KVON_LOG(Log::Error, "The analysis id " << jobId << " cannot name a run folder");
        return false;
    }
    slot = std::make_unique<Job>();
    Job& job = *slot;
    job.bridge = bridge;
    job.id = jobId;
    if (!writeInput(job, girders))
        return true; // started and failed: the state says so
    report(job, BridgeAnalysisStateCreating);
    start(job);
    return true;
}

// Used for the first run and for the retry. Each call makes a new process on the same folder, with
// the marker still in place.
void BridgeAnalysisJobManager::start(Job& job)
{
    ++job.attempts;
    // A half line from the attempt before must not be joined to the first line of this one.
    job.pending.clear();
    auto* process = new GirderLineJobProcess(m_context.get());
    job.process = process;
    process->setProgram(m_programPath.isEmpty()
                            ? QDir(QCoreApplication::applicationDirPath()).filePath("terrovan-girderline")
                            : m_programPath);
    process->setArguments({job.folder});
    // Standard output carries the progress lines and standard error the failure text, so the two
    // must not be mixed.
    process->setProcessChannelMode(QProcess::SeparateChannels);
    const ClassFeatureID bridge = job.bridge;
    // Each callback finds its job again: a later job of the bridge replaces it.
    auto find = [this, bridge, process]() -> Job* {
        // Comparing the process as well as the bridge makes signals of a replaced job or an
        // earlier attempt find nothing.
        auto it = m_jobs.find(bridge);
        return it != m_jobs.end() && it->second && it->second->process == process ? it->second.get() : nullptr;
    };
    QObject::connect(process, &QProcess::readyReadStandardOutput, m_context.get(), [this, find] {
        if (Job* j = find())
            readOutput(*j);
    });
    QObject::connect(process, &QProcess::errorOccurred, m_context.get(), [this, find, process](QProcess::ProcessError e) {
        // Other errors, such as a crash, are followed by the finished signal and handled there. A
        // program that failed to start sends no such signal, so it is dealt with here, without a
        // retry.
        if (e != QProcess::FailedToStart)
            return;
        process->deleteLater();
        if (Job* j = find(); j && !j->cancelled)
            fail(*j, {text("The analysis program could not start: " + process->errorString())});
    });
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), m_context.get(),
                     [this, find, process](int code, QProcess::ExitStatus status) {
                         // Deletion waits for the event loop, so finished() can still read the
                         // remaining output from the process.
                         process->deleteLater();
                         if (Job* j = find())
                             finished(*j, status == QProcess::NormalExit, code);
                     });
    process->start();
}

// Output arrives in arbitrary pieces: complete lines are taken off the front of the buffer and a
// tail without a line end waits for the next call.
void BridgeAnalysisJobManager::readOutput(Job& job)
{
    job.pending += job.process->readAllStandardOutput();
    int end;
    while ((end = job.pending.indexOf('\n')) >= 0) {
        const QList<QByteArray> words = job.pending.left(end).trimmed().split(' ');
        job.pending.remove(0, end + 1);
        // Lines of another shape are skipped, not treated as errors. After a cancel the lines are
        // still consumed, but must not move the state from Canceling back to Running.
        if (words.size() != 3 || job.cancelled)
            continue;
        bool okDone = false, okTotal = false;
        const qint64 done = words[1].toLongLong(&okDone), total = words[2].toLongLong(&okTotal);
        // Keeps the pending count from going negative: "progress 3 10" reports 3 completed and 7
        // pending, while "progress 11 10" is ignored.
        if (!okDone || !okTotal || done < 0 || total < done)
            continue;
        if (words[0] == "progress")
            report(job, BridgeAnalysisStateRunning, done, total - done);
        else if (words[0] == "reports")
            report(job, BridgeAnalysisStateDownloading, done, total - done);
    }
}

// Decides the outcome in a fixed order: a cancel first, then a bad exit, then whether the results
// can be read.
void BridgeAnalysisJobManager::finished(Job& job, bool normalExit, int exitCode)
{
    if (job.process)
        readOutput(job); // lines that came with the exit
    const QString stderrText = job.process ? QString::fromLocal8Bit(job.process->readAllStandardError()).trimmed() : QString();
    // Cleared after both channels are read and before any report or restart, so that late signals
    // of this process no longer match the job.
    job.process = nullptr;
    if (job.cancelled) {
        report(job, BridgeAnalysisStateCanceled);
        return;
    }
    if (!normalExit || exitCode != 0) {
        std::vector<std::wstring> errors;
        errors.push_back(normalExit ? text(QString("The analysis program ended with code %1").arg(exitCode))
                                    : text(QString("The analysis program stopped unexpectedly")));
        for (const QString& line : stderrText.split('\n', Qt::SkipEmptyParts))
            errors.push_back(text(line));
        // The first start makes attempts 1, so a first bad exit leads to a second run; after that
        // attempts is 2 and the next bad exit is final.
        if (job.attempts < 2) {
            // Kept during the retry, so the reason for the first failure can be asked for
            // meanwhile; success clears it.
            job.errors = errors;
            report(job, BridgeAnalysisStateRetrying);
            start(job);
        } else {
            fail(job, errors);
        }
        return;
    }
    const QString resultsPath = QDir(job.folder).filePath(QString::fromWCharArray(BridgeAnalysisBVOutputName()));
    std::string bytes;
    Output::AnalysisResults results;
    if (SideFile::Read(resultsPath.toStdWString(), SideFile::DataCap, bytes, nullptr, m_modelDataFolder.toStdWString())
        == SideFile::Status::Ok)
        results.fromJson(bytes);
    // An exit code of 0 is not enough: a file that is missing, unreadable or without a bridge
    // leaves the list empty. This fails at once, without a retry.
    if (results.bridges().empty()) {
        fail(job, {L"The analysis left no readable results."});
        return;
    }
    job.errors.clear();
    report(job, BridgeAnalysisStateComplete);
}

// Returns false when there is nothing to cancel or a cancel is already under way, so a second
// request starts no second kill timer.
bool BridgeAnalysisJobManager::sendCancelJobRequest(const ClassFeatureID& bridge)
{
    auto it = m_jobs.find(bridge);
    if (it == m_jobs.end() || !it->second || !running(it->second->status.state) || it->second->cancelled)
        return false;
    Job& job = *it->second;
    // Set before the report and before the program is stopped, so the exit that follows is read as
    // a cancel and not as a crash to retry.
    job.cancelled = true;
    report(job, BridgeAnalysisStateCanceling);
    // With no live program no exit signal will come, so the final state is reported here;
    // otherwise finished() reports it.
    if (!job.process || job.process->state() == QProcess::NotRunning) {
        report(job, BridgeAnalysisStateCanceled);
        return true;
    }
    QPointer<QProcess> process = job.process;
    process->terminate();
    // The timer holds only a guarded pointer to the process, not the job: by then the process may
    // be deleted or the bridge may have a new job.
    QTimer::singleShot(KillAfterMs, m_context.get(), [process] {
        if (process && process->state() != QProcess::NotRunning)
            process->kill();
    });
    return true;
}

bool BridgeAnalysisJobManager::sendGetJobStateRequest(const ClassFeatureID& bridge)
{
    auto it = m_jobs.find(bridge);
    if (it == m_jobs.end() || !it->second)
        return false;
    // Answers on a later pass of the event loop, never inside the call. The job is looked up again
    // then, so the state sent is the one at delivery.
    QTimer::singleShot(0, m_context.get(), [this, bridge] {
        auto found = m_jobs.find(bridge);
        if (found != m_jobs.end() && found->second)
            jobStateChanged.emit(true, bridge, found->second->id, found->second->status);
    });
    return true;
}

// The id must match, so a caller asking about an older run gets None instead of the state of the
// run that replaced it.
int BridgeAnalysisJobManager::pickJobStateProcess(const ClassFeatureID& bridge, const std::wstring& jobId) const
{
    auto it = m_jobs.find(bridge);
    if (it == m_jobs.end() || !it->second || it->second->id != jobId)
        return BridgeAnalysisStateNone;
    return it->second->status.state;
}

// On false, `errors` is left as it was. On true it may be empty, as after a successful run.
bool BridgeAnalysisJobManager::getErrors(const ClassFeatureID& bridge, const std::wstring& jobId,
                                         std::vector<std::wstring>& errors) const
{
    auto it = m_jobs.find(bridge);
    if (it == m_jobs.end() || !it->second || it->second->id != jobId)
        return false;
    errors = it->second->errors;
    return true;
}

QString BridgeAnalysisJobManager::runFolder(const ClassFeatureID& bridge) const
{
    auto it = m_jobs.find(bridge);
    return it == m_jobs.end() || !it->second ? QString() : it->second->folder;
}

std::wstring BridgeAnalysisJobManager::unfinishedRunText()
{
    return L"The last analysis did not finish.";
}

// Returns true only when it has just recorded a failed job for a run that did not finish. That job
// then answers the next call for the same id with false, so the message is reported once per
// session.
bool BridgeAnalysisJobManager::recoverUnfinishedRun(int64_t modelContext, const QString& modelDataFolder,
                                                    const ClassFeatureID& id)
{
    Q_ASSERT(QThread::currentThread() == m_context->thread());
    const auto bridge = id.isValid() ? ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(
                                           modelContext, id)
                                     : nullptr;
    if (!bridge || modelDataFolder.isEmpty())
        return false;
    const std::wstring jobId = bridge->settings().analysis.analysisId;
    const QString reference = QString::fromStdWString(bridge->guid());
    // Both come from the model and go into a path, so an unusable one ends the search before the
    // disk is touched.
    if (!isFolderName(QString::fromStdWString(jobId)) || !isFolderName(reference))
        return false;
    // A job of the run in this program says what became of it.
    if (const auto it = m_jobs.find(id); it != m_jobs.end() && it->second && it->second->id == jobId)
        return false;
    const QString run = jobRunFolder(modelDataFolder, id.featureID, reference, QString::fromStdWString(jobId));
    const std::wstring root = modelDataFolder.toStdWString();
    const std::wstring aside = jobId + L".unfinished";
    // Reached without links (the model's folder travels): a link is never
    // followed or moved.
    bool unfinished = SideFile::IsFile(jobRunMarker(run).toStdWString(), root);
    // The run "r7" is renamed "r7.unfinished", marker included, which frees the original name for
    // a new run.
    if (unfinished) {
        if (!SideFile::Rename(run.toStdWString(), (run + QStringLiteral(".unfinished")).toStdWString(), root))
            KVON_LOG(Log::Warning, L"The unfinished girder-line analysis " << jobId
                                   << L" could not be set aside; its folder stays marked and is not read");
    } else {
        // Set aside at an earlier look, and no run of that id since.
        const auto folders = SideFile::ListFolders(QFileInfo(run).path().toStdWString(), root);
        const auto has = [&folders](const std::wstring& name) {
            return std::find(folders.begin(), folders.end(), name) != folders.end();
        };
        // If both folders exist, a later run took the same id and left no marker, so the old one
        // beside it no longer matters.
        unfinished = has(aside) && !has(jobId);
    }
    if (!unfinished)
        return false;
    auto& slot = m_jobs[id];
    slot = std::make_unique<Job>();
    slot->bridge = id;
    slot->id = jobId;
    // The job's folder is still empty, so this report does not touch the marker; a folder that
    // could not be renamed stays recognisable.
    fail(*slot, {unfinishedRunText()});
    return true;
}

} // namespace kvon::BridgeAnalysis
