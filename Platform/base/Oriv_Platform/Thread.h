#pragma once

#include <string>

namespace kvon {

// Names of threads as the platform reports them. The kernel keeps only 15
// bytes of a name; the full name stays readable here.
class Thread {
public:
    static void SetCurrentName(const std::string& utf8Name);
    static std::string CurrentName();
};

} // namespace kvon
