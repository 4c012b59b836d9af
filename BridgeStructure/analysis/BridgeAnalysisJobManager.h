#pragma once

// Runs girder-line analyses: one job per bridge. A start writes the bridge's
// analysis input into the job's run folder
// "<model>.files/Resources/LineGirderAnalysis/(<feature number>)<bridge reference>/<analysis id>/"
// and runs the analysis program on that folder (an argument list, no shell).
// Every state change is signalled on the main thread:
//   0 creating, 1 running (girders done, left), 2 retrying after an abnormal
//   exit, 3 writing reports (done, left), 4 complete, 8 cancelling,
//   9 cancelled, 10 failed (with errors).

#include <Oriv_Platform/ClassFeatureID.h>

#include <signals.h>

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QObject;
class QProcess;

namespace kvon::ParametricPartCatalog {
class CatalogManager;
}

namespace kvon {

enum BridgeAnalysisStateStatusType : int32_t {
    BridgeAnalysisStateNone = -1,
    BridgeAnalysisStateCreating = 0,
    BridgeAnalysisStateRunning = 1,
    BridgeAnalysisStateRetrying = 2,
    BridgeAnalysisStateDownloading = 3,
    BridgeAnalysisStateComplete = 4,
    BridgeAnalysisStateOutOfDate = 5,
    BridgeAnalysisStateChecking = 7,
    BridgeAnalysisStateCanceling = 8,
    BridgeAnalysisStateCanceled = 9,
    BridgeAnalysisStateFailed = 10,
};

namespace BridgeAnalysis {

struct BridgeAnalysisStateStatus {
    int32_t state = BridgeAnalysisStateNone;
    int64_t completed = -1;
    int64_t pending = -1;
};

class BridgeAnalysisJobManager {
public:
    BridgeAnalysisJobManager();
    ~BridgeAnalysisJobManager();
    BridgeAnalysisJobManager(const BridgeAnalysisJobManager&) = delete;
    BridgeAnalysisJobManager& operator=(const BridgeAnalysisJobManager&) = delete;

    // The process-wide manager; made on first use on the main thread.
    static BridgeAnalysisJobManager* Instance();

    // The open model (its context and its data folder, "<model>.files/"),
    // the catalogue the input's sections come from, and the program (by
    // default "terrovan-girderline" in the application folder, looked up at
    // each start).
    void setModel(int64_t modelContext, const QString& modelDataFolder);
    void setCatalogManager(const std::shared_ptr<ParametricPartCatalog::CatalogManager>& catalog);
    void setProgramPath(const QString& path);

    // Starts a job under `jobId` (a GUID) for the girders (all for an empty
    // set). False, with nothing started, while the bridge has a job running
    // or for an id that cannot name a folder.
    bool sendCreateJobRequest(const ClassFeatureID& bridge, const std::wstring& jobId,
                              const std::set<ClassFeatureID>& girders);
    // Asks the bridge's running job to stop: 8, then 9 once the program has
    // ended (killed if it has not after 2 s). False without a running job.
    bool sendCancelJobRequest(const ClassFeatureID& bridge);
    // Signals the bridge's job state again (queued). False without a job.
    bool sendGetJobStateRequest(const ClassFeatureID& bridge);
    // The job's current state; negative when the bridge has no job of that id.
    int pickJobStateProcess(const ClassFeatureID& bridge, const std::wstring& jobId) const;
    bool getErrors(const ClassFeatureID& bridge, const std::wstring& jobId, std::vector<std::wstring>& errors) const;
    // The run folder of the bridge's last job; empty without one.
    QString runFolder(const ClassFeatureID& bridge) const;

    // The run the bridge's settings name, when it was under way as the
    // program last ended (its folder still marked and no job of it here),
    // did not finish: its folder is set aside as "<id>.unfinished", so its
    // partial reports are never read as results, and the bridge gets a
    // failed job of that id saying so, which a new run replaces. True for
    // such a run, and for one set aside before; false when a job of the run
    // is known here. `modelDataFolder` is the model's "<model>.files/".
    bool recoverUnfinishedRun(int64_t modelContext, const QString& modelDataFolder, const ClassFeatureID& bridge);
    // "The last analysis did not finish."
    static std::wstring unfinishedRunText();

    signals::signal<void(const ClassFeatureID&, const std::wstring&, BridgeAnalysisStateStatus)> jobStateChanged;

private:
    struct Job;
    void report(Job& job, int32_t state, int64_t completed = -1, int64_t pending = -1);
    void fail(Job& job, const std::vector<std::wstring>& errors);
    void start(Job& job);
    void readOutput(Job& job);
    void finished(Job& job, bool normalExit, int exitCode);
    bool writeInput(Job& job, const std::set<ClassFeatureID>& girders);

    std::unique_ptr<QObject> m_context;
    int64_t m_modelContext = 0;
    QString m_modelDataFolder;
    std::shared_ptr<ParametricPartCatalog::CatalogManager> m_catalog;
    QString m_programPath;
    std::map<ClassFeatureID, std::unique_ptr<Job>> m_jobs;
};

} // namespace BridgeAnalysis
} // namespace kvon
