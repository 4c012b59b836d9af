#pragma once

// The format version of the girder-line analysis exchange files: both the
// input and the output document carry it as "version" and are read only when
// it equals their own.

#include <cstdint>
#include <string>

namespace kvon::BridgeAnalysis {

class Version {
public:
    Version(uint32_t major = 0, uint32_t minor = 0, uint32_t patch = 0);

    uint32_t major() const { return m_major; }
    uint32_t minor() const { return m_minor; }
    uint32_t patch() const { return m_patch; }

    // "major.minor.patch" in plain decimal digits.
    std::wstring ToString() const;
    // Never fails: "2.5" is 2.5.0, three or more parts give the first three,
    // a single part or none gives 0.0.0. A part that is no number reads 0.
    static Version FromString(const std::wstring& text);

    bool operator==(const Version& other) const;
    bool operator!=(const Version& other) const { return !(*this == other); }
    bool operator<(const Version& other) const;
    bool operator<=(const Version& other) const { return !(other < *this); }
    bool operator>(const Version& other) const { return other < *this; }
    bool operator>=(const Version& other) const { return !(*this < other); }

private:
    uint32_t m_major;
    uint32_t m_minor;
    uint32_t m_patch;
};

} // namespace kvon::BridgeAnalysis
