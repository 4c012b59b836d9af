#pragma once

// A calendar date with an optional time of day, as the feature store hands
// dates over. Read from and written as ISO 8601 text: "YYYY-MM-DD" or
// "YYYY-MM-DDThh:mm:ss" (fractions of a second and a zone are kept as
// written).

#include <string>

namespace kvon {

class DateTime {
public:
    DateTime() = default;
    // An empty or unreadable text gives an invalid value, which writes "".
    explicit DateTime(const std::wstring& iso8601);

    bool IsValid() const { return m_valid; }
    bool HasTime() const { return m_hasTime; }
    int Year() const { return m_year; }
    int Month() const { return m_month; }
    int Day() const { return m_day; }

    // The ISO 8601 text; with `dateOnly` the date part alone.
    std::wstring ToISO8601(bool dateOnly) const;

private:
    bool m_valid = false;
    bool m_hasTime = false;
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    std::wstring m_time; // "hh:mm:ss..." as read
};

} // namespace kvon
