/*
 * Checks what ProgressExchangeReader makes of a ring in each state it can meet. A TestRing plays
 * the writer: push() fills slots, while setMagic() and withData() change the header directly.
 * attach() must succeed before take() is called, and take() then answers with one record or with
 * Empty, Quit or Damaged. The header is judged again on later takes, so a ring that was good at
 * attach() can still end the reading.
 */
#include "RingFixture.h"

#include <ActivityIndicator/ProgressExchangeReader.h>

#include <gtest/gtest.h>

namespace {

namespace ring = kvon::ProgressExchangeRing;
using Result = kvon::ProgressExchangeReader::Result;

TEST(ProgressExchangeReaderTest, AttachesOnlyToALiveRing)
{
    // The same reader makes all the attempts, so a refused attach must leave it able to attach to
    // the next ring.
    kvon::ProgressExchangeReader reader;
    EXPECT_FALSE(reader.attach(QStringLiteral("no-such-ring")));
    EXPECT_FALSE(reader.attach(QString())) << "the bare prefix names no ring";

    oriv::test::TestRing finished;
    ASSERT_TRUE(finished.valid());
    finished.setMagic(0);
    EXPECT_FALSE(reader.attach(finished.suffix));

    oriv::test::TestRing small(4096);
    ASSERT_TRUE(small.valid());
    // The magic is written by hand, so that the size is left as the reason for the refusal.
    small.withData([](void* d) { ring::WriteMagic(d, ring::Magic); });
    EXPECT_FALSE(reader.attach(small.suffix)) << "a segment smaller than the ring is not one";
    EXPECT_FALSE(reader.isAttached());

    oriv::test::TestRing live;
    EXPECT_TRUE(reader.attach(live.suffix));
    EXPECT_TRUE(reader.isAttached());
    ring::Record record;
    EXPECT_EQ(reader.take(record), Result::Empty);
}

TEST(ProgressExchangeReaderTest, TakesWaitingRecordsInOrderAfterTheRingFilledUp)
{
    oriv::test::TestRing testRing;
    kvon::ProgressExchangeReader reader;
    ASSERT_TRUE(reader.attach(testRing.suffix));

    ASSERT_TRUE(testRing.push(ring::Description, QString()));
    // With the record above this makes 511. One of the 512 slots stays free, because equal indexes
    // mean an empty ring.
    for (int i = 1; i < 511; ++i)
        ASSERT_TRUE(testRing.push(ring::Total, QString::number(i), static_cast<quint64>(i)));
    EXPECT_FALSE(testRing.push(ring::Step)) << "the 512th record does not fit";

    ring::Record record;
    ASSERT_EQ(reader.take(record), Result::Record);
    EXPECT_EQ(record.command, ring::Description);
    EXPECT_TRUE(record.text.isEmpty());
    for (int i = 1; i < 511; ++i) {
        ASSERT_EQ(reader.take(record), Result::Record) << i;
        ASSERT_EQ(record.command, ring::Total);
        ASSERT_EQ(record.value, i);
        ASSERT_EQ(record.text, QString::number(i));
    }
    EXPECT_EQ(reader.take(record), Result::Empty);
    // The read index has reached the write index at the last slot; neither has wrapped to 0 yet.
    EXPECT_EQ(testRing.readIndex(), 511u);
}

TEST(ProgressExchangeReaderTest, QuitWinsOverWaitingRecords)
{
    oriv::test::TestRing testRing;
    kvon::ProgressExchangeReader reader;
    ASSERT_TRUE(reader.attach(testRing.suffix));
    testRing.push(ring::Description, QStringLiteral("waiting"));
    // A gone magic ends the reading at once, whereas a quit record waits for its turn behind the
    // others.
    testRing.setMagic(0);

    ring::Record record;
    EXPECT_EQ(reader.take(record), Result::Quit);
    EXPECT_EQ(testRing.readIndex(), 0u) << "the waiting record stays unread";
}

TEST(ProgressExchangeReaderTest, RefusesADamagedHeaderAndReportsOneMetLater)
{
    oriv::test::TestRing damaged;
    // Only the write index is out of range; the read index is left alone.
    damaged.withData([](void* d) { ring::WriteU64(d, ring::WriteIndexOffset, 1000); });
    kvon::ProgressExchangeReader reader;
    EXPECT_FALSE(reader.attach(damaged.suffix));

    oriv::test::TestRing testRing;
    ASSERT_TRUE(reader.attach(testRing.suffix));
    testRing.push(ring::Description, QStringLiteral("waiting"));
    testRing.withData([](void* d) { ring::WriteU64(d, ring::ReadIndexOffset, 600); });
    ring::Record record;
    // Had the index only been masked, 600 would have named slot 88 and a record that was never
    // written.
    EXPECT_EQ(reader.take(record), Result::Damaged);
    EXPECT_EQ(testRing.readIndex(), 600u);
}

TEST(ProgressExchangeReaderTest, NeverReadsATextBeyondItsField)
{
    // A damaged slot: the text fills all 240 units without a NUL, and the
    // next slot holds text too.
    oriv::test::TestRing testRing;
    testRing.withData([](void* d) {
        auto* bytes = static_cast<uchar*>(d);
        for (int slot = 0; slot < 2; ++slot)
            for (int i = 0; i < ring::TextUnits; ++i)
                qToLittleEndian<quint16>('z', bytes + ring::SlotOffset(slot) + ring::TextOffset + 2 * i);
        // The slots were filled without push(), so the write index has to be set by hand. With 1,
        // only slot 0 is waiting.
        ring::WriteU64(d, ring::WriteIndexOffset, 1);
    });
    kvon::ProgressExchangeReader reader;
    ASSERT_TRUE(reader.attach(testRing.suffix));

    ring::Record record;
    ASSERT_EQ(reader.take(record), Result::Record);
    // Running on into the next field or slot would give a text that differs from these 240 units.
    EXPECT_EQ(record.text, QString(ring::TextUnits, QLatin1Char('z')));
}

} // namespace
