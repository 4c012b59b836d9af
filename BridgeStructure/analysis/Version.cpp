#include "Version.h"

#include <Oriv_Platform/Files/StringUtils.h>

#include <tuple>
#include <vector>

namespace kvon::BridgeAnalysis {

Version::Version(uint32_t major, uint32_t minor, uint32_t patch)
    : m_major(major), m_minor(minor), m_patch(patch)
{
}

std::wstring Version::ToString() const
{
    return std::to_wstring(m_major) + L"." + std::to_wstring(m_minor) + L"." + std::to_wstring(m_patch);
}

Version Version::FromString(const std::wstring& text)
{
    // Read as a line reader with "." as its delimiter would: no part for an
    // empty text, and no empty part after a final ".".
    const std::string utf8 = ToUtf8(text);
    std::vector<uint32_t> parts;
    size_t start = 0;
    while (start < utf8.size() && parts.size() < 3) {
        size_t end = utf8.find('.', start);
        if (end == std::string::npos)
            end = utf8.size();
        const int64_t value = StringUtils::String2Int(utf8.substr(start, end - start), 0);
        parts.push_back(static_cast<uint32_t>(static_cast<uint64_t>(value) & 0xFFFFFFFFu));
        start = end + 1;
    }
    if (parts.size() == 2)
        return Version(parts[0], parts[1], 0);
    if (parts.size() == 3)
        return Version(parts[0], parts[1], parts[2]);
    return Version();
}

bool Version::operator==(const Version& other) const
{
    return m_major == other.m_major && m_minor == other.m_minor && m_patch == other.m_patch;
}

bool Version::operator<(const Version& other) const
{
    return std::tie(m_major, m_minor, m_patch) < std::tie(other.m_major, other.m_minor, other.m_patch);
}

} // namespace kvon::BridgeAnalysis
