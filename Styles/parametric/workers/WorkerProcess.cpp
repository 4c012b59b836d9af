#include "WorkerProcess.h"

#include "WorkerFrame.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUuid>

#include <algorithm>

#include <condition_variable>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kvon {

namespace {

constexpr int WorkerStartTimeoutMs = 60000;
constexpr int WorkerControlTimeoutMs = 1000;

std::mutex& folderMutex()
{
    static std::mutex m;
    return m;
}

std::wstring& generatorFolderSetting()
{
    static std::wstring folder;
    return folder;
}

// The folders registered for the workers, each list in the order it grew.
struct RegisteredFolders {
    std::vector<std::string> caches, models, resources;
    unsigned version = 0;
};

RegisteredFolders& registeredFolders()
{
    static RegisteredFolders folders;
    return folders;
}

std::string workerFolderText(const std::wstring& folder)
{
    const QString text = QDir::fromNativeSeparators(QString::fromStdWString(folder));
    return QDir::isAbsolutePath(text) ? QFile::encodeName(QDir::cleanPath(text)).toStdString() : std::string();
}

bool workerAddFolder(std::vector<std::string>& list, const std::wstring& folder)
{
    const std::string text = workerFolderText(folder);
    if (text.empty() || std::find(list.begin(), list.end(), text) != list.end())
        return false;
    list.push_back(text);
    return true;
}

// Workers ask to die with the thread that started them, so every start runs
// on this one thread, which lives as long as the process.
class SpawnThread {
public:
    static SpawnThread& Instance()
    {
        static SpawnThread thread;
        return thread;
    }

    void run(const std::function<void()>& job)
    {
        std::packaged_task<void()> task(job);
        std::future<void> done = task.get_future();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_jobs.push_back(std::move(task));
        }
        m_cv.notify_one();
        done.get();
    }

    ~SpawnThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_cv.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    SpawnThread() : m_thread([this] { loop(); }) {}

    void loop()
    {
        for (;;) {
            std::packaged_task<void()> task;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_cv.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
                if (m_jobs.empty())
                    return;
                task = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            task();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::packaged_task<void()>> m_jobs;
    bool m_stop = false;
    std::thread m_thread;
};

pid_t spawnWorker(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                  pid_t group, int& error)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attr, group);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    error = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return error == 0 ? pid : 0;
}

} // namespace

std::wstring WorkerProcess::GeneratorFolder()
{
    std::lock_guard<std::mutex> lock(folderMutex());
    if (!generatorFolderSetting().empty())
        return generatorFolderSetting();
    return QDir(QString::fromStdWString(File::ApplicationFolder()))
        .filePath(QStringLiteral("ParametricGenerator"))
        .toStdWString();
}

void WorkerProcess::SetGeneratorFolder(const std::wstring& folder)
{
    std::lock_guard<std::mutex> lock(folderMutex());
    generatorFolderSetting() = folder;
}

bool WorkerProcess::RegisterFolders(const std::wstring& cacheFolder, const std::wstring& modelFolder,
                                    const std::wstring& resourcesFolder)
{
    std::lock_guard<std::mutex> lock(folderMutex());
    RegisteredFolders& folders = registeredFolders();
    bool added = workerAddFolder(folders.caches, cacheFolder);
    added = workerAddFolder(folders.models, modelFolder) || added;
    added = workerAddFolder(folders.resources, resourcesFolder) || added;
    if (added)
        ++folders.version;
    return added;
}

unsigned WorkerProcess::FoldersVersion()
{
    std::lock_guard<std::mutex> lock(folderMutex());
    return registeredFolders().version;
}

namespace {

// Made on first use; removed at exit, when the workers end with the program.
struct RuntimeFolderHolder {
    RuntimeFolderHolder()
    {
        // A socket path has at most 107 bytes (the folder, a 17-character
        // prefix and a GUID of 36): a long runtime folder gives way to the
        // temporary folder, and a long one of those to /tmp, else no worker
        // could ever listen.
        QString base;
        for (const QString& candidate :
             {QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")), QDir::tempPath(), QStringLiteral("/tmp")})
            if (!candidate.isEmpty() && QFileInfo(candidate).isDir() && QFile::encodeName(candidate).size() <= 32) {
                base = candidate;
                break;
            }
        if (base.isEmpty())
            base = QDir::tempPath();
        // mkdtemp makes the folder with mode 0700, never an existing one.
        QByteArray pattern = QFile::encodeName(base + QStringLiteral("/owk-XXXXXX"));
        if (::mkdtemp(pattern.data()))
            path = pattern;
        else
            KVON_LOG(Log::Error, "The workers' socket folder cannot be made below " << base);
    }
    ~RuntimeFolderHolder()
    {
        if (!path.isEmpty())
            QDir(QFile::decodeName(path)).removeRecursively();
    }
    QByteArray path;
};

} // namespace

std::wstring WorkerProcess::RuntimeFolder()
{
    static const RuntimeFolderHolder holder;
    return QFile::decodeName(holder.path).toStdWString();
}

WorkerProcess::WorkerProcess(pid_t pid, pid_t group, std::wstring pipeName)
    : m_pid(pid), m_group(group), m_pipeName(std::move(pipeName))
{
}

WorkerProcess::~WorkerProcess()
{
    terminate();
    QFile::remove(QString::fromStdWString(m_pipeName));
}

bool WorkerProcess::isRunning()
{
    if (m_reaped)
        return false;
    int status = 0;
    const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
    if (r == m_pid || (r < 0 && errno == ECHILD))
        m_reaped = true;
    return !m_reaped;
}

void WorkerProcess::terminate()
{
    if (m_reaped)
        return;
    if (::kill(m_pid, SIGKILL) != 0 && errno != ESRCH)
        KVON_LOG(Log::Error, "Child process can not be killed.\n");
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_reaped = true;
}

WorkerProcess* WorkerProcess::Create(pid_t group)
{
    const std::wstring runtime = RuntimeFolder();
    if (runtime.empty())
        return nullptr;
    const QString folder = QString::fromStdWString(GeneratorFolder());
    const QString program = QDir(folder).filePath(QStringLiteral("QuonexGeneratorBackend"));
    const QString pipe = QDir(QString::fromStdWString(runtime))
                             .filePath(QStringLiteral("QuonexWorkerPipe-")
                                       + QUuid::createUuid().toString(QUuid::WithoutBraces));
    std::vector<std::string> args{program.toStdString(), "--fifo=" + QFile::encodeName(pipe).toStdString()};
    // Every library of the chain, the top one first, so the worker finds the
    // model's own families before the shipped ones.
    for (auto library = ContentManagement::ContentManager::Instance().top(); library; library = library->forwarder())
        if (!library->libraryRoot().empty())
            args.push_back("--local=" + QFile::encodeName(QString::fromStdWString(library->libraryRoot())).toStdString());
    unsigned foldersVersion = 0;
    {
        std::lock_guard<std::mutex> lock(folderMutex());
        const RegisteredFolders& folders = registeredFolders();
        for (const std::string& folder : folders.caches)
            args.push_back("--cache=" + folder);
        for (const std::string& folder : folders.models)
            args.push_back("--model=" + folder);
        for (const std::string& folder : folders.resources)
            args.push_back("--resources=" + folder);
        foldersVersion = folders.version;
    }

    pid_t pid = 0;
    int error = 0;
    SpawnThread::Instance().run([&] {
        pid = spawnWorker(QFile::encodeName(program).toStdString(), args, QFile::encodeName(folder).toStdString(),
                          group, error);
        // A group whose members have all gone cannot be joined: start a new one.
        if (!pid && group != 0)
            pid = spawnWorker(QFile::encodeName(program).toStdString(), args,
                              QFile::encodeName(folder).toStdString(), 0, error);
    });
    if (!pid) {
        KVON_LOG(Log::Error, "The worker " << program << " cannot be started: " << std::strerror(error));
        return nullptr;
    }
    const pid_t actualGroup = ::getpgid(pid) > 0 ? ::getpgid(pid) : pid;
    auto* worker = new WorkerProcess(pid, actualGroup, pipe.toStdWString());
    worker->foldersVersion = foldersVersion;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (!worker->isRunning()) {
            KVON_LOG(Log::Error, "Child process exited unexpectedly.\n");
            delete worker;
            return nullptr;
        }
        if (QFileInfo::exists(pipe))
            break;
        if (clock.elapsed() > WorkerStartTimeoutMs) {
            KVON_LOG(Log::Error, "Timed out while waiting for initial child process' pipe");
            delete worker;
            return nullptr;
        }
        QThread::msleep(100);
    }
    if (!Ping(worker)) {
        KVON_LOG(Log::Error, "Child process can not be pinged.\n");
        delete worker;
        return nullptr;
    }
    return worker;
}

bool WorkerProcess::Ping(WorkerProcess* worker)
{
    if (!worker)
        return false;
    const std::string reply = SendRequest(worker->pipeName(), "{\"Action\":\"PING\"}", WorkerControlTimeoutMs);
    if (reply.empty())
        return false;
    const Dom value = Dom::FromJson(reply);
    return value["Result"].isBool() && value["Result"].asBool();
}

void WorkerProcess::Shutdown(WorkerProcess* worker)
{
    if (!worker)
        return;
    const std::string reply = SendRequest(worker->pipeName(), "{\"Action\": \"STOP\"}", WorkerControlTimeoutMs);
    if (!reply.empty()) {
        QElapsedTimer clock;
        clock.start();
        while (worker->isRunning() && clock.elapsed() < WorkerControlTimeoutMs)
            QThread::msleep(10);
    }
    delete worker; // ends it when it is still running
}

} // namespace kvon
