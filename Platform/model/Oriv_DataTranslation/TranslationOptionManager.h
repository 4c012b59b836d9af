#pragma once

// What the cloud translation service reports about itself, once reached:
// whether it has an end date, and that date.

#include <QDateTime>

namespace kvon {

class TranslationOptionManager {
public:
    TranslationOptionManager(bool hasEndDate, const QDateTime& endDate)
        : m_hasEndDate(hasEndDate)
        , m_endDate(endDate)
    {
    }

    bool hasServiceEndDate() const { return m_hasEndDate; }
    // May be invalid.
    QDateTime serviceEndDate() const { return m_endDate; }

private:
    bool m_hasEndDate = false;
    QDateTime m_endDate;
};

} // namespace kvon
