// The ring's layout functions on plain memory: what the reader takes from a
// header that no writer of ours made.

#include <Framework/ActivityIndicator/ProgressExchangeRing.h>

#include <common/FuzzLoop.h>

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

namespace ring = kvon::ProgressExchangeRing;

// Exactly one segment on the heap, so that the sanitizer sees a read past it.
class RingSegment {
public:
    RingSegment() : m_bytes(new uchar[ring::SegmentSize]) { ring::Initialize(m_bytes.get()); }
    // Accepts input of any length: a short one is padded with zeros, and a long one is cut at the
    // segment's size.
    explicit RingSegment(const QByteArray& input) : m_bytes(new uchar[ring::SegmentSize])
    {
        // new leaves the bytes uninitialized. Clearing them makes the same short input give the
        // same segment each time.
        std::memset(m_bytes.get(), 0, ring::SegmentSize);
        std::memcpy(m_bytes.get(), input.constData(), std::min<size_t>(size_t(input.size()), ring::SegmentSize));
    }

    void* data() { return m_bytes.get(); }
    // A deep copy, so it can serve as a snapshot to compare with after the segment was used.
    QByteArray bytes() const { return QByteArray(reinterpret_cast<const char*>(m_bytes.get()), ring::SegmentSize); }

private:
    std::unique_ptr<uchar[]> m_bytes;
};

TEST(ProgressExchangeRingTest, DamagedIndexesAreNeverTaken)
{
    // Emptiness and damage are separate answers. IsEmpty compares the indexes by slot, so 1000 and
    // 488 are equal to it (1000 - 512 = 488), while Take refuses an index above 511 before it
    // compares them.
    struct Case {
        quint64 write, read;
        ring::TakeResult taken;
        bool empty;
    } const cases[] = {
        {2, 0, ring::TakeResult::Taken, false},
        {0, 511, ring::TakeResult::Taken, false}, // the last slot, before the indexes wrap
        {511, 511, ring::TakeResult::Empty, true},
        {1000, 0, ring::TakeResult::Damaged, false},
        {512, 0, ring::TakeResult::Damaged, true}, // both name slot 0
        {1000, 488, ring::TakeResult::Damaged, true},
        {2, 600, ring::TakeResult::Damaged, false},
        {~0ull, ~0ull, ring::TakeResult::Damaged, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "write " << c.write << ", read " << c.read);
        RingSegment segment;
        // Slots 0 and 1 get real records first, and then the indexes are overwritten, since
        // pushing moves the write index.
        ASSERT_TRUE(ring::Push(segment.data(), ring::Description, QStringLiteral("one"), 0));
        ASSERT_TRUE(ring::Push(segment.data(), ring::Step, QString(), 0));
        ring::WriteU64(segment.data(), ring::WriteIndexOffset, c.write);
        ring::WriteU64(segment.data(), ring::ReadIndexOffset, c.read);
        EXPECT_EQ(ring::IsEmpty(segment.data()), c.empty);
        const QByteArray before = segment.bytes();

        ring::Record record;
        // A marker: a take that is refused must leave the caller's record as it was.
        record.text = QStringLiteral("kept");
        EXPECT_EQ(ring::Take(segment.data(), record), c.taken);
        if (c.taken == ring::TakeResult::Damaged) {
            // A refusal repairs nothing, so asking again gives the same answer and a reader cannot
            // slip past the damage.
            EXPECT_EQ(ring::Take(segment.data(), record), c.taken) << "the header stays damaged";
            EXPECT_EQ(segment.bytes(), before) << "nothing is written";
            EXPECT_EQ(record.text, QStringLiteral("kept"));
            // A gone magic still ends the reader.
            ring::WriteMagic(segment.data(), 0);
            EXPECT_EQ(ring::Take(segment.data(), record), ring::TakeResult::Quit);
        }
    }
}

// Any segment contents: Take stays inside the segment and, on memory that
// nobody writes meanwhile, meets Empty, Quit or Damaged within one ring.
TEST(ProgressExchangeRingFuzz, Segments)
{
    std::vector<QByteArray> seeds;
    {
        RingSegment empty;
        // The header and one record are enough as a seed, because RingSegment pads the rest. Short
        // seeds keep the mutations near the indexes.
        seeds.push_back(empty.bytes().left(ring::HeaderSize + ring::RecordSize));
        RingSegment some;
        ring::Push(some.data(), ring::Description, QStringLiteral("Upgrading"), 0);
        ring::Push(some.data(), ring::SubDescription, QString(ring::MaxTextUnits, QLatin1Char('x')), 0);
        ring::Push(some.data(), ring::Total, QString(), 7);
        ring::Push(some.data(), ring::Step, QString(), 0);
        ring::Push(some.data(), ring::Quit, QString(), 0);
        // The five records fill slots 0 to 4. The cut at the start of slot 6 leaves one unused
        // slot behind them.
        seeds.push_back(some.bytes().left(ring::SlotOffset(6)));
        RingSegment wrapped;
        // Write 3 and read 510 mean five waiting slots across the wrap: 510, 511, 0, 1 and 2.
        ring::WriteU64(wrapped.data(), ring::WriteIndexOffset, 3);
        ring::WriteU64(wrapped.data(), ring::ReadIndexOffset, 510);
        seeds.push_back(wrapped.bytes());
    }
    oriv::test::FuzzOptions options;
    options.maxSize = ring::SegmentSize;
    // Gives a number as eight little-endian bytes, so that the dictionary's words can be placed
    // over a header field whole.
    auto le64 = [](quint64 v) {
        QByteArray bytes(8, '\0');
        qToLittleEndian<quint64>(v, bytes.data());
        return bytes;
    };
    // 511 and 512 are the two sides of the index limit, where a wrong comparison would show.
    options.dictionary = {le64(ring::Magic), le64(0), le64(1), le64(511), le64(512), le64(1000), le64(~0ull),
                          QByteArray("\0\0", 2), QByteArray("\xff\xff", 2)};

    // Holds the first input that broke a rule; later ones do not replace it.
    QByteArray failure;
    oriv::test::fuzzLoop("progress-ring", seeds, [&](const QByteArray& input) {
        RingSegment segment(input);
        ring::Record record;
        int taken = 0;
        while (ring::Take(segment.data(), record) == ring::TakeResult::Taken) {
            // The write index stands still here, so the read index must meet it after at most 511
            // takes. The 512th makes ++taken equal to SlotCount and fails the input. Text length
            // and read index are checked after each take as well.
            const bool bounded = ++taken < ring::SlotCount && record.text.size() <= ring::TextUnits
                && ring::ReadIndex(segment.data()) <= ring::IndexMask;
            if (!bounded) {
                if (failure.isEmpty())
                    failure = input;
                // Ends the loop for an input on which Take might never stop.
                break;
            }
        }
    }, options);
    // Just the header is printed, as hex, since the indexes there decide whether Take goes on.
    EXPECT_TRUE(failure.isEmpty()) << "an input kept Take going; its header: "
                                   << failure.left(ring::HeaderSize).toHex().constData();
}

} // namespace
