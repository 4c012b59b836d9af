#pragma once

// A progress exchange ring made by the test, written with the shared layout
// the way the application writes it, for the reader side to consume.

#include <Framework/ActivityIndicator/ProgressExchangeRing.h>

#include <Oriv_Platform/Ipc/SharedSegment.h>

#include <gtest/gtest.h>

#include <QSharedMemory>
#include <QUuid>

#include <cstring>

namespace oriv::test {

class TestRing {
public:
    explicit TestRing(int size = kvon::ProgressExchangeRing::SegmentSize)
    {
        // As the application does: a live segment of another process that
        // answers to the key means the next key.
        for (int attempt = 0; attempt < 3 && !m_segment.isAttached(); ++attempt) {
            suffix = QUuid::createUuid().toString(QUuid::WithoutBraces);
            m_segment.setKey(kvon::ProgressExchangeRing::Key(suffix));
            kvon::SharedSegment::Create(m_segment, size);
        }
        if (m_segment.isAttached() && m_segment.lock()) {
            std::memset(m_segment.data(), 0, size);
            if (size >= kvon::ProgressExchangeRing::SegmentSize)
                kvon::ProgressExchangeRing::Initialize(m_segment.data());
            m_segment.unlock();
        }
    }

    bool valid() const { return m_segment.isAttached(); }

    // A ring that was never made takes nothing.
    bool push(qint32 command, const QString& text = QString(), quint64 value = 0)
    {
        if (!m_segment.isAttached() || !m_segment.lock())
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
        ASSERT_TRUE(m_segment.isAttached()) << "the ring was never made";
        ASSERT_TRUE(m_segment.lock());
        f(m_segment.data());
        m_segment.unlock();
    }

    QString suffix;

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
