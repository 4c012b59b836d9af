#pragma once

#include <Oriv_Platform/ClassFeatureID.h>

#include <cstdint>
#include <string>

namespace kvon {

// The kind of a feature class (205 component road, 101 file-backed data
// source, 4 terrain overlay, ...); -1 unknown.
using ClassType = int;
inline constexpr ClassType ClassType_Unknown = -1;

// Version of a model database's schema, compared major, minor, patch.
struct DbVersion {
    int32_t major = 0, minor = 0, patch = 0;

    DbVersion() = default;
    DbVersion(int32_t a, int32_t b, int32_t c) : major(a), minor(b), patch(c) {}

    friend bool operator==(const DbVersion& a, const DbVersion& b)
    {
        return a.major == b.major && a.minor == b.minor && a.patch == b.patch;
    }
    friend bool operator!=(const DbVersion& a, const DbVersion& b) { return !(a == b); }
    friend bool operator<(const DbVersion& a, const DbVersion& b)
    {
        if (a.major != b.major)
            return a.major < b.major;
        if (a.minor != b.minor)
            return a.minor < b.minor;
        return a.patch < b.patch;
    }
    friend bool operator>(const DbVersion& a, const DbVersion& b) { return b < a; }
    friend bool operator<=(const DbVersion& a, const DbVersion& b) { return !(b < a); }
    friend bool operator>=(const DbVersion& a, const DbVersion& b) { return !(a < b); }

    std::string toString() const; // "a.b.c"
    // "a.b.c" (missing parts 0); false for anything else.
    static bool fromString(const std::string& text, DbVersion& out);
};

} // namespace kvon
