#include "Log.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace kvon {
namespace {

struct HandlerRecord {
    Log::HandlerId id = 0;
    Log::Level level = 0;
    Log::Handler handler;
    std::atomic<bool> active{true};
    std::atomic<int> running{0};
};

using HandlerList = std::vector<std::shared_ptr<HandlerRecord>>;

struct LogState {
    std::mutex sinkMutex;
    std::FILE* file = nullptr;
    std::wstring filePath;
    std::atomic<Log::Level> level{Log::Info};
    std::atomic<Log::Level> consoleLevel{Log::Warning};

    std::mutex handlerMutex;
    std::shared_ptr<const HandlerList> handlers = std::make_shared<HandlerList>();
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
        std::shared_ptr<const HandlerList> list;
        {
            std::lock_guard<std::mutex> lock(handlerMutex);
            list = handlers;
        }
        for (const auto& h : *list)
            if (h->active.load())
                t = std::min(t, h->level);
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

    std::shared_ptr<const HandlerList> list;
    {
        std::lock_guard<std::mutex> lock(s.handlerMutex);
        list = s.handlers;
    }
    for (const auto& h : *list) {
        if (level < h->level || !h->active.load())
            continue;
        h->running.fetch_add(1);
        struct Guard {
            HandlerRecord* h;
            Log::HandlerId previous;
            ~Guard()
            {
                t_handlerInCall = previous;
                h->running.fetch_sub(1);
            }
        } guard{h.get(), t_handlerInCall};
        if (!h->active.load())
            continue;
        t_handlerInCall = h->id;
        try {
            h->handler(entry);
        } catch (...) {
            // A failing handler must not take the logging thread down.
        }
    }
}

Log::HandlerId Log::RegisterHandler(Handler handler, Level level)
{
    LogState& s = state();
    auto record = std::make_shared<HandlerRecord>();
    record->level = level;
    record->handler = std::move(handler);
    {
        std::lock_guard<std::mutex> lock(s.handlerMutex);
        record->id = s.nextId++;
        auto list = std::make_shared<HandlerList>();
        for (const auto& h : *s.handlers)
            if (h->active.load())
                list->push_back(h);
        list->push_back(record);
        s.handlers = std::move(list);
    }
    s.recomputeThreshold();
    return record->id;
}

void Log::UnregisterCallback(HandlerId id)
{
    LogState& s = state();
    std::shared_ptr<HandlerRecord> found;
    {
        std::lock_guard<std::mutex> lock(s.handlerMutex);
        auto list = std::make_shared<HandlerList>();
        for (const auto& h : *s.handlers) {
            if (h->id == id)
                found = h;
            else if (h->active.load())
                list->push_back(h);
        }
        s.handlers = std::move(list);
    }
    if (!found)
        return;
    found->active.store(false);
    s.recomputeThreshold();
    // Wait for calls on other threads; a handler removing itself cannot wait
    // for its own call.
    if (t_handlerInCall != id)
        while (found->running.load() > 0)
            std::this_thread::yield();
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
