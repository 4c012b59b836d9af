#pragma once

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

private:
    Debugger() = default;
    ~Debugger() = default;
};

} // namespace kvon::ui
