#pragma once

// A message for the application's notification area: its type (how it is
// shown: 1 information, 2 tip, 3 success, 4 failure, 5 warning, else a
// plain tip), who sends it (the translation context of the text), the text,
// and whether it goes by itself after `duration` milliseconds.

#include <cstdint>
#include <limits>
#include <string>

namespace kvon {

struct UserNotification {
    // The duration that stands for the default one (DefaultDurationMs).
    static constexpr int32_t DefaultDuration = std::numeric_limits<int32_t>::min();
    static constexpr int32_t DefaultDurationMs = 5000;

    int type = 0;
    std::string source;
    std::string text;
    bool timed = false;
    int32_t duration = DefaultDuration;

    UserNotification() = default;
    UserNotification(int t, std::string s, std::string x) : type(t), source(std::move(s)), text(std::move(x)) {}
    bool operator==(const UserNotification& other) const
    {
        return type == other.type && source == other.source && text == other.text && timed == other.timed
               && duration == other.duration;
    }
};

} // namespace kvon
