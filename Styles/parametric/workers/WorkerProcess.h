#pragma once

// One running generator worker: our program
// ParametricGenerator/QuonexGeneratorBackend, started with an argument list
// and listening on a local socket in a folder private to this user.

#include <sys/types.h>

#include <string>

namespace kvon {

class WorkerProcess {
public:
    // Starts a worker in process group `group` (0: a group of its own) and
    // waits until it answers a ping; null on failure (logged).
    static WorkerProcess* Create(pid_t group = 0);
    static bool Ping(WorkerProcess* worker);
    // Asks the worker to stop, ends it when it does not, and deletes it.
    static void Shutdown(WorkerProcess* worker);

    // Where the program lies; the application folder's "ParametricGenerator"
    // unless set (tests run outside the application folder).
    static std::wstring GeneratorFolder();
    static void SetGeneratorFolder(const std::wstring& folder);
    // The folder of the sockets: made once per process with mode 0700.
    static std::wstring RuntimeFolder();

    // The folders of a manager that sends requests: a worker writes its
    // files only below a registered cache folder, and a request may name
    // only registered model and resources folders. Workers get them on their
    // command line; true when one was new, which makes every running worker
    // stale (FoldersVersion), to be replaced by one that knows it.
    static bool RegisterFolders(const std::wstring& cacheFolder, const std::wstring& modelFolder,
                                const std::wstring& resourcesFolder);
    static unsigned FoldersVersion();

    ~WorkerProcess(); // ends a process still running and reaps it
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    pid_t pid() const { return m_pid; }
    pid_t group() const { return m_group; }
    const std::wstring& pipeName() const { return m_pipeName; }
    bool isRunning();
    void terminate();

    // The pool's generation the worker was started in.
    unsigned generation = 0;
    // The registered folders it was started with.
    unsigned foldersVersion = 0;

private:
    WorkerProcess(pid_t pid, pid_t group, std::wstring pipeName);

    pid_t m_pid;
    pid_t m_group;
    std::wstring m_pipeName;
    bool m_reaped = false;
};

} // namespace kvon
