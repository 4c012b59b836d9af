#pragma once

// A progress exchange ring made by the test, written with the shared layout
// the way the application writes it, for the reader side to consume.

#include <Framework/ActivityIndicator/ProgressExchangeRing.h>

#include <gtest/gtest.h>

#include <QSharedMemory>
#include <QUuid>

#include <cstring>

namespace oriv::test {

class TestRing {
public:
    explicit TestRing(int size = kvon::ProgressExchangeRing::SegmentSize)
        : suffix(QUuid::createUuid().toString(QUuid::WithoutBraces))
        , m_segment(kvon::ProgressExchangeRing::Key(suffix))
    {
        if (m_segment.create(size) && m_segment.lock()) {
            std::memset(m_segment.data(), 0, size);
            if (size >= kvon::ProgressExchangeRing::SegmentSize)
                kvon::ProgressExchangeRing::Initialize(m_segment.data());
            m_segment.unlock();
        }
    }

    bool valid() const { return m_segment.isAttached(); }

    bool push(qint32 command, const QString& text = QString(), quint64 value = 0)
    {
        if (!m_segment.lock())
            return false;
        const bool pushed = kvon::ProgressExchangeRing::Push(m_segment.data(), command, text, value);
        m_segment.unlock();
        return pushed;
    }

    void setMagic(quint64 magic) { withData([&](void* d) { kvon::ProgressExchangeRing::WriteMagic(d, magic); }); }

    quint64 readIndex() { return header(kvon::ProgressExchangeRing::ReadIndexOffset); }
    quint64 writeIndex() { return header(kvon::ProgressExchangeRing::WriteIndexOffset); }

    template <typename F>
    void withData(F f)
    {
        ASSERT_TRUE(m_segment.lock());
        f(m_segment.data());
        m_segment.unlock();
    }

    const QString suffix;

private:
    quint64 header(int offset)
    {
        quint64 value = ~0ull;
        withData([&](void* d) { value = kvon::ProgressExchangeRing::ReadU64(d, offset); });
        return value;
    }

    QSharedMemory m_segment;
};

} // namespace oriv::test
