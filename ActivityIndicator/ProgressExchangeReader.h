#pragma once

// The reader's side of the progress exchange ring (layout and rules in
// Framework/ActivityIndicator/ProgressExchangeRing.h). It attaches to the
// segment that the application created and takes one record at a time,
// holding the segment's lock only while it copies the record.

#include <Framework/ActivityIndicator/ProgressExchangeRing.h>

#include <QSharedMemory>
#include <QString>

namespace kvon {

class ProgressExchangeReader {
public:
    enum class Result {
        Record,     // the record was taken
        Empty,      // nothing is waiting
        Quit,       // the writer has finished (magic gone)
        Damaged,    // the header's indexes lie outside the ring
        Unavailable // lock refused or memory unreachable: try again later
    };

    ProgressExchangeReader() = default;
    ProgressExchangeReader(const ProgressExchangeReader&) = delete;
    ProgressExchangeReader& operator=(const ProgressExchangeReader&) = delete;

    // Attaches under KeyPrefix + keySuffix. True only for a live ring: the
    // segment exists, is large enough, can be locked, carries the magic and
    // its indexes lie inside the ring.
    bool attach(const QString& keySuffix);
    void detach();
    bool isAttached() const { return m_segment.isAttached(); }

    Result take(ProgressExchangeRing::Record& record);

private:
    QSharedMemory m_segment;
};

} // namespace kvon
