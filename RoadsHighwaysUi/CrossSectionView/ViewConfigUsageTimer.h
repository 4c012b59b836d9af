#pragma once

// How long each display configuration of the cross-section plot is on
// screen, in whole seconds per configuration tag, reported as way points
// when the timer goes.

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace kvon {

class ViewConfigUsageTimer {
public:
    ViewConfigUsageTimer() = default;
    ~ViewConfigUsageTimer();
    ViewConfigUsageTimer(const ViewConfigUsageTimer&) = delete;
    ViewConfigUsageTimer& operator=(const ViewConfigUsageTimer&) = delete;

    // Measures `tag` from now on; an empty tag stops measuring.
    void setCurrentConfig(const std::wstring& tag);
    void stop() { setCurrentConfig(std::wstring()); }
    // The seconds so far per tag, the current measurement not included.
    const std::map<std::wstring, int>& times() const { return m_times; }

private:
    void accumulate();

    std::chrono::system_clock::time_point m_start;
    std::optional<std::wstring> m_current;
    std::map<std::wstring, int> m_times;
};

} // namespace kvon
