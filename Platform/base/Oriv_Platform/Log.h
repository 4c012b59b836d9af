#pragma once

// The platform logger. Callers test the level first (DoAdd) and compose the
// text only when it will be written; KVON_LOG does both.

#include <chrono>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

class QString;
class QByteArray;

namespace kvon {

class Log {
public:
    // 0 most detailed, 1 debug, 2 task start, 3 information, 4 warning,
    // 5 error, 6 an exception that escaped (the most severe).
    using Level = int;
    enum : Level { Trace = 0, Debug = 1, TaskStart = 2, Info = 3, Warning = 4, Error = 5, Fatal = 6 };

    struct Entry {
        Level level = Info;
        std::wstring message;
        std::string file;
        int line = 0;
        std::string function;
        std::chrono::system_clock::time_point time;
        std::thread::id thread;
    };

    using Handler = std::function<void(const Entry&)>;
    using HandlerId = uint64_t;

    // Whether an entry of this level reaches any sink or handler.
    static bool DoAdd(Level level);

    static void Add(Level level, const std::wstring& text, const char* file, int line,
                    const char* function);

    // The handler is called, on the logging thread, for every entry of
    // `level` or above written while it is registered. Returns its id (never 0).
    static HandlerId RegisterHandler(Handler handler, Level level);
    // After it returns the handler runs no more (unless called from inside
    // the handler itself, which only stops further calls).
    static void UnregisterCallback(HandlerId id);

    static std::wstring LevelString(Level level);

    // Entries of this level or above go to the log file and standard error.
    static void SetLevel(Level level);
    static Level GetLevel();
    static void SetConsoleLevel(Level level);

    // Appends entries to the file from now on; an empty path closes it.
    static bool SetLogFile(const std::wstring& path);
    static std::wstring GetLogFile();

    // Text of one entry as the file sink writes it (no line end).
    static std::wstring Format(const Entry& entry);
};

// Collects the text of one log entry in a wide stream (precision 17).
// Narrow texts are UTF-8.
class LogStream {
public:
    LogStream() { m_stream.precision(17); }

    template <typename T>
    LogStream& operator<<(const T& value)
    {
        m_stream << value;
        return *this;
    }
    LogStream& operator<<(const char* text);
    LogStream& operator<<(const std::string& text);
    LogStream& operator<<(const QString& text);
    LogStream& operator<<(const QByteArray& text);
    LogStream& operator<<(bool value);

    std::wstring str() const { return m_stream.str(); }

private:
    std::wostringstream m_stream;
};

// Writes "<text> <seconds>s" at `level` when the scope ends.
class LogTiming {
public:
    explicit LogTiming(std::wstring text, Log::Level level = Log::Debug, const char* file = "",
                       int line = 0, const char* function = "");
    ~LogTiming();
    LogTiming(const LogTiming&) = delete;
    LogTiming& operator=(const LogTiming&) = delete;

    double elapsedSeconds() const;

private:
    std::wstring m_text;
    Log::Level m_level;
    const char* m_file;
    int m_line;
    const char* m_function;
    std::chrono::steady_clock::time_point m_start;
};

} // namespace kvon

#define KVON_LOG(level, expr)                                                                  \
    do {                                                                                       \
        const ::kvon::Log::Level kvon_log_level_ = (level);                                    \
        if (::kvon::Log::DoAdd(kvon_log_level_)) {                                             \
            ::kvon::LogStream kvon_log_stream_;                                                \
            kvon_log_stream_ << expr;                                                          \
            ::kvon::Log::Add(kvon_log_level_, kvon_log_stream_.str(), __FILE__, __LINE__,      \
                             __func__);                                                        \
        }                                                                                      \
    } while (0)

#define KVON_LOG_TIMING_CAT2(a, b) a##b
#define KVON_LOG_TIMING_CAT(a, b) KVON_LOG_TIMING_CAT2(a, b)
#define KVON_LOG_TIMING(text)                                                                  \
    ::kvon::LogTiming KVON_LOG_TIMING_CAT(kvon_log_timing_, __LINE__)(text, ::kvon::Log::Debug,\
                                                                      __FILE__, __LINE__, __func__)
