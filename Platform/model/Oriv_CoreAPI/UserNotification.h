#pragma once

// A message for the application's notification area: its type (how it is
// shown), who sends it and the text.

#include <string>

namespace kvon {

struct UserNotification {
    int type = 0;
    std::string source;
    std::string text;

    UserNotification() = default;
    UserNotification(int t, std::string s, std::string x) : type(t), source(std::move(s)), text(std::move(x)) {}
    bool operator==(const UserNotification& other) const
    {
        return type == other.type && source == other.source && text == other.text;
    }
};

} // namespace kvon
