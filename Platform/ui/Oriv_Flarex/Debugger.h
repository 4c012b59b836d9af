#pragma once

#include <string>

namespace kvon::ui {

// The movie debugger of the movie layer. There are no movies here, so there
// is never a debugger: Instance is null.
class Debugger {
public:
    static Debugger* Instance();
    // Releases the debugger, when there is one.
    static void Destroy();

    Debugger(const Debugger&) = delete;
    Debugger& operator=(const Debugger&) = delete;

    // Whether a debugger movie is attached to take log lines.
    bool available() const;
    // Shows a line in the debugger, with a platform log level or without.
    void log(int level, const std::string& text);
    void log(const std::string& text);

private:
    Debugger() = default;
    ~Debugger() = default;
};

} // namespace kvon::ui
