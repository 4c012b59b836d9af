#include "Log.h"

#include <signals.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace kvon {
namespace {

struct LogState {
    std::mutex sinkMutex;
    std::FILE* file = nullptr;
    std::wstring filePath;
    std::atomic<Log::Level> level{Log::Info};
    std::atomic<Log::Level> consoleLevel{Log::Warning};

    // Handlers are targets of one signal; the table keeps each one's level
    // and connection for the threshold and for unregistering by id.
    signals::signal<void(const Log::Entry&)> handlers;
    std::mutex handlerMutex;
    std::map<Log::HandlerId, std::pair<Log::Level, signals::connection>> registered;
    Log::HandlerId nextId = 1;

    // Lowest level that anything listens to; DoAdd reads only this.
    std::atomic<Log::Level> threshold{Log::Info};

    ~LogState()
    {
        if (file)
            std::fclose(file);
    }

    void recomputeThreshold()
    {
        Log::Level t = std::min(level.load(), consoleLevel.load());
        std::lock_guard<std::mutex> lock(handlerMutex);
        for (const auto& entry : registered)
            t = std::min(t, entry.second.first);
        threshold.store(t);
    }
};

LogState& state()
{
    static LogState s;
    return s;
}

thread_local Log::HandlerId t_handlerInCall = 0;

std::string narrow(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

} // namespace

bool Log::DoAdd(Level level)
{
    return level >= state().threshold.load(std::memory_order_relaxed);
}

void Log::Add(Level level, const std::wstring& text, const char* file, int line,
              const char* function)
{
    LogState& s = state();
    if (level < s.threshold.load())
        return;

    Entry entry;
    entry.level = level;
    entry.message = text;
    entry.file = file ? file : "";
    entry.line = line;
    entry.function = function ? function : "";
    entry.time = std::chrono::system_clock::now();
    entry.thread = std::this_thread::get_id();

    const bool toFile = level >= s.level.load();
    const bool toConsole = level >= s.consoleLevel.load();
    if (toFile || toConsole) {
        const std::string line8 = narrow(Format(entry)) + "\n";
        std::lock_guard<std::mutex> lock(s.sinkMutex);
        if (toFile && s.file) {
            std::fwrite(line8.data(), 1, line8.size(), s.file);
            std::fflush(s.file);
        }
        if (toConsole) {
            std::fwrite(line8.data(), 1, line8.size(), stderr);
            std::fflush(stderr);
        }
    }

    s.handlers.emit(true, entry);
}

Log::HandlerId Log::RegisterHandler(Handler handler, Level level)
{
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.handlerMutex);
    const HandlerId id = s.nextId++;
    signals::connection connection = s.handlers.connect(
        [id, level, handler = std::move(handler)](const Entry& entry) {
            if (entry.level < level)
                return;
            struct InCall {
                HandlerId previous = t_handlerInCall;
                ~InCall() { t_handlerInCall = previous; }
            } inCall;
            t_handlerInCall = id;
            try {
                handler(entry);
            } catch (...) {
                // A failing handler must not take the logging thread down.
            }
        });
    s.registered.emplace(id, std::make_pair(level, connection));
    Level t = s.threshold.load();
    s.threshold.store(std::min(t, level));
    return id;
}

void Log::UnregisterCallback(HandlerId id)
{
    LogState& s = state();
    signals::connection connection;
    {
        std::lock_guard<std::mutex> lock(s.handlerMutex);
        auto found = s.registered.find(id);
        if (found == s.registered.end())
            return;
        connection = found->second.second;
        s.registered.erase(found);
    }
    s.recomputeThreshold();
    // Wait for calls on other threads; a handler removing itself cannot wait
    // for its own call.
    connection.disconnect(t_handlerInCall != id);
}

std::wstring Log::LevelString(Level level)
{
    switch (level) {
    case Trace: return L"Trace";
    case Debug: return L"Debug";
    case TaskStart: return L"Task";
    case Info: return L"Info";
    case Warning: return L"Warning";
    case Error: return L"Error";
    case Fatal: return L"Fatal";
    default: return L"Level" + std::to_wstring(level);
    }
}

void Log::SetLevel(Level level)
{
    state().level.store(level);
    state().recomputeThreshold();
}

Log::Level Log::GetLevel()
{
    return state().level.load();
}

void Log::SetConsoleLevel(Level level)
{
    state().consoleLevel.store(level);
    state().recomputeThreshold();
}

bool Log::SetLogFile(const std::wstring& path)
{
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.sinkMutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    s.filePath.clear();
    if (path.empty())
        return true;
    const QByteArray local = QString::fromStdWString(path).toLocal8Bit();
    s.file = std::fopen(local.constData(), "a");
    if (!s.file)
        return false;
    s.filePath = path;
    return true;
}

std::wstring Log::GetLogFile()
{
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.sinkMutex);
    return s.filePath;
}

std::wstring Log::Format(const Entry& entry)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        entry.time.time_since_epoch())
                        .count();
    QString text = QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    text += QStringLiteral(" [%1] ").arg(QString::fromStdWString(LevelString(entry.level)));
    text += QString::fromStdWString(entry.message);
    if (!entry.file.empty())
        text += QStringLiteral(" (%1:%2)").arg(QString::fromStdString(entry.file)).arg(entry.line);
    return text.toStdWString();
}

LogStream& LogStream::operator<<(const char* text)
{
    m_stream << QString::fromUtf8(text ? text : "").toStdWString();
    return *this;
}

LogStream& LogStream::operator<<(const std::string& text)
{
    m_stream << QString::fromStdString(text).toStdWString();
    return *this;
}

LogStream& LogStream::operator<<(const QString& text)
{
    m_stream << text.toStdWString();
    return *this;
}

LogStream& LogStream::operator<<(const QByteArray& text)
{
    m_stream << QString::fromUtf8(text).toStdWString();
    return *this;
}

LogStream& LogStream::operator<<(bool value)
{
    m_stream << (value ? L"true" : L"false");
    return *this;
}

LogTiming::LogTiming(std::wstring text, Log::Level level, const char* file, int line,
                     const char* function)
    : m_text(std::move(text))
    , m_level(level)
    , m_file(file)
    , m_line(line)
    , m_function(function)
    , m_start(std::chrono::steady_clock::now())
{
}

LogTiming::~LogTiming()
{
    if (!Log::DoAdd(m_level))
        return;
    LogStream s;
    s << m_text << QString::number(elapsedSeconds(), 'f', 3) << L"s";
    Log::Add(m_level, s.str(), m_file, m_line, m_function);
}

double LogTiming::elapsedSeconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

} // namespace kvon
