#include "ProgressExchangeReader.h"

namespace kvon {

bool ProgressExchangeReader::attach(const QString& keySuffix)
{
    detach();
    m_segment.setKey(ProgressExchangeRing::Key(keySuffix));
    if (!m_segment.attach(QSharedMemory::ReadWrite))
        return false;
    // A segment of another size is not our ring: reading it could run past its end.
    bool live = false;
    if (m_segment.size() >= ProgressExchangeRing::SegmentSize && m_segment.lock()) {
        const void* data = m_segment.constData();
        live = data && ProgressExchangeRing::ReadMagic(data) == ProgressExchangeRing::Magic
            && ProgressExchangeRing::HasValidIndexes(data);
        m_segment.unlock();
    }
    if (!live)
        m_segment.detach();
    return live;
}

void ProgressExchangeReader::detach()
{
    if (m_segment.isAttached())
        m_segment.detach();
}

ProgressExchangeReader::Result ProgressExchangeReader::take(ProgressExchangeRing::Record& record)
{
    if (!m_segment.isAttached() || !m_segment.lock())
        return Result::Unavailable;
    void* data = m_segment.data();
    if (!data) {
        m_segment.unlock();
        return Result::Unavailable;
    }
    const ProgressExchangeRing::TakeResult taken = ProgressExchangeRing::Take(data, record);
    m_segment.unlock();
    switch (taken) {
    case ProgressExchangeRing::TakeResult::Taken:
        return Result::Record;
    case ProgressExchangeRing::TakeResult::Empty:
        return Result::Empty;
    case ProgressExchangeRing::TakeResult::Damaged:
        return Result::Damaged;
    case ProgressExchangeRing::TakeResult::Quit:
        break;
    }
    return Result::Quit;
}

} // namespace kvon
