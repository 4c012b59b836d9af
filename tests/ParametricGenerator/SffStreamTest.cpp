/*
 * Writes small streams of records into memory and reads them back through callbacks, to hold
 * writer and reader to the same format. A writer is opened on an output, given its blocks and
 * records, then closed; the bytes go whole to the reader, which calls a collector record by
 * record. One collector keeps values for direct checks, the other a line per record so that whole
 * streams can be compared. Further checks cut, corrupt or compress the bytes, or make the output
 * fail.
 */
#include <Styles/parametric/sff_read.h>
#include <Styles/parametric/sff_write.h>

#include <gtest/gtest.h>

#include <QByteArray>

#include <vector>
#include <zlib.h>

using kvon::sff_read_callback;
using kvon::sff_reader;
using kvon::sff_writer;

namespace {

// An output in memory that can be made to fail: a write that would take the total past failAfter
// is refused whole, so with a limit of 10 and 4 bytes held, 6 more pass and 7 do not. A negative
// limit, the default, refuses nothing.
class SffTestBuffer : public kvon::sff_output_stream {
public:
    bool write(const void* data, uint32_t count) override
    {
        if (failAfter >= 0 && bytes.size() + int(count) > failAfter)
            return false;
        bytes.append(static_cast<const char*>(data), int(count));
        return true;
    }
    QByteArray bytes;
    int failAfter = -1;
};

// Arrays are kept as tag and count alone, so this collector shows a stream's structure but not its
// coordinates.
struct SffTestCollector : sff_read_callback {
    void begin_block(uint64_t tag, uint64_t value) override { blocks.push_back({tag, value}); }
    void array12(uint64_t tag, const unsigned char*, size_t count) override { arrays.push_back({tag, count}); }
    void integer_list(uint64_t, const uint32_t* values, size_t count) override { list.assign(values, values + count); }
    void string_value(uint64_t tag, const std::string& text) override { strings.push_back(std::to_string(tag) + ":" + text); }
    std::vector<std::pair<uint64_t, uint64_t>> blocks, arrays;
    std::vector<uint32_t> list;
    std::vector<std::string> strings;
};

QByteArray sffTestMesh(bool compressed = false)
{
    SffTestBuffer out;
    sff_writer writer;
    EXPECT_TRUE(writer.open(&out, compressed));
    const float xyz[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // The index 200000 names none of the three points, yet has to come back as given: the stream
    // carries indices without checking them against the points.
    const uint32_t triangle[3] = {0, 1, 200000};
    writer.begin_block64();
    writer.begin_block66(3);
    writer.array12_tag16(xyz, 3);
    writer.array12_tag17(xyz, 3);
    writer.integer_list_tag19(triangle, 3);
    writer.string_tag34("Concrete");
    writer.string_tag34(nullptr); // nothing for a missing text
    writer.end_block();
    writer.end_block();
    EXPECT_TRUE(writer.close());
    return out.bytes;
}

// Every record as one line, so two streams compare record for record.
struct SffTestTranscript : sff_read_callback {
    void add(const std::string& line) { lines.push_back(line); }
    void begin_block(uint64_t tag, uint64_t value) override { add("block " + std::to_string(tag) + " " + std::to_string(value)); }
    void end_block() override { add("end"); }
    void array12(uint64_t tag, const unsigned char* e, size_t count) override
    {
        // The raw bytes go into the line, 12 for each point of three floats, so a single changed
        // bit in a coordinate makes two transcripts differ.
        add("a12 " + std::to_string(tag) + " " + std::string(reinterpret_cast<const char*>(e), count * 12));
    }
    void integer_list(uint64_t tag, const uint32_t* values, size_t count) override
    {
        std::string line = "list " + std::to_string(tag);
        for (size_t i = 0; i < count; ++i)
            line += " " + std::to_string(values[i]);
        add(line);
    }
    void string_value(uint64_t tag, const std::string& text) override { add("text " + std::to_string(tag) + " " + text); }
    std::vector<std::string> lines;
};

TEST(SffStream, VarintsTakeTheirLengthAndReadBack)
{
    // The lengths change where 7 more bits are needed: 127 fits one byte, 128 takes two, 16384
    // three. Eight bytes reach 2^56 - 1, and the ninth gives 8 bits instead of 7, so that 8 * 7 +
    // 8 covers all 64 and no value needs a tenth.
    const std::pair<uint64_t, size_t> cases[] = {{0, 1}, {127, 1}, {128, 2}, {16383, 2}, {16384, 3},
                                                 {(uint64_t(1) << 56) - 1, 8}, {uint64_t(1) << 56, 9},
                                                 {~uint64_t(0), 9}};
    for (const auto& c : cases) {
        unsigned char bytes[9];
        ASSERT_EQ(sff_writer::encode_varint(c.first, bytes), c.second) << c.first;
        // read_varint moves the cursor it is given, so a cursor that stops at the end shows that
        // it took as many bytes as were written.
        const unsigned char* at = bytes;
        uint64_t back = 0;
        ASSERT_TRUE(sff_reader::read_varint(at, bytes + c.second, back));
        EXPECT_EQ(back, c.first);
        EXPECT_EQ(at, bytes + c.second);
    }
}

TEST(SffStream, AMeshReadsBackRecordByRecord)
{
    const QByteArray bytes = sffTestMesh();
    ASSERT_TRUE(bytes.startsWith("SFF0"));
    SffTestCollector got;
    std::string error;
    ASSERT_TRUE(sff_reader::read(bytes, got, error)) << error;
    const std::vector<std::pair<uint64_t, uint64_t>> blocks{{64, 0}, {66, 3}}, arrays{{16, 3}, {17, 3}};
    EXPECT_EQ(got.blocks, blocks);
    EXPECT_EQ(got.arrays, arrays);
    EXPECT_EQ(got.list, (std::vector<uint32_t>{0, 1, 200000}));
    EXPECT_EQ(got.strings, std::vector<std::string>{"34:Concrete"});
}

TEST(SffStream, ShortOrDamagedStreamsReadShortAndNeverPastTheirEnd)
{
    const QByteArray plain = sffTestMesh();
    // A cut that falls between two records still leaves the outer block unclosed, and that has to
    // be refused like a cut inside a record.
    for (int n = 0; n < plain.size(); ++n) {
        SffTestCollector got;
        std::string error;
        // The header alone is an empty stream; any other cut is refused.
        EXPECT_EQ(sff_reader::read(plain.left(n), got, error), n == 4) << n;
    }
    // A length far beyond the bytes left.
    QByteArray huge("SFF0");
    huge.append(char(42)).append(char(34)).append("\x8f\xff\xff\xff\x7f", 5).append("abc");
    SffTestCollector got;
    std::string error;
    EXPECT_FALSE(sff_reader::read(huge, got, error));
    EXPECT_EQ(error, "a record is longer than the bytes left");

    // Compressed here by zlib directly, not by the writer, so the reader is checked on its own.
    const QByteArray records = plain.mid(4);
    std::vector<unsigned char> packed(compressBound(uLong(records.size())));
    // Goes in as the room available and comes back as the size used; only that many bytes belong
    // to the stream.
    uLongf packedSize = uLongf(packed.size());
    ASSERT_EQ(compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(records.constData()),
                        uLong(records.size()), 1), Z_OK);
    QByteArray compressed("SFZ0");
    compressed.append(reinterpret_cast<const char*>(packed.data()), int(packedSize));
    SffTestCollector whole;
    ASSERT_TRUE(sff_reader::read(compressed, whole, error)) << error;
    EXPECT_EQ(whole.strings, std::vector<std::string>{"34:Concrete"});
    SffTestCollector cut;
    EXPECT_FALSE(sff_reader::read(compressed.left(compressed.size() / 2), cut, error));
    EXPECT_EQ(error, "the compressed stream is cut short");
}

TEST(SffStream, ACompressedStreamReadsBackAsThePlainOne)
{
    const QByteArray plain = sffTestMesh(false), packed = sffTestMesh(true);
    ASSERT_TRUE(packed.startsWith("SFZ0"));
    // The header stays outside the compression; the rest is one zlib stream of the records.
    const QByteArray records = plain.mid(4);
    std::vector<unsigned char> inflated(size_t(records.size()) + 16);
    uLongf inflatedSize = uLongf(inflated.size());
    ASSERT_EQ(uncompress(inflated.data(), &inflatedSize, reinterpret_cast<const Bytef*>(packed.constData() + 4),
                         uLong(packed.size() - 4)), Z_OK);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(inflated.data()), int(inflatedSize)), records);

    SffTestTranscript fromPlain, fromPacked;
    std::string error;
    ASSERT_TRUE(sff_reader::read(plain, fromPlain, error)) << error;
    ASSERT_TRUE(sff_reader::read(packed, fromPacked, error)) << error;
    EXPECT_EQ(fromPacked.lines, fromPlain.lines);
    // Two blocks, two arrays, one list, one text and two ends; the missing text adds no line.
    EXPECT_EQ(fromPlain.lines.size(), 8u);

    // No records: the header and an empty zlib stream.
    SffTestBuffer out;
    {
        // Not closed by hand: leaving the scope has to finish the zlib stream. The buffer is
        // declared outside because the writer still writes to it then.
        sff_writer writer;
        ASSERT_TRUE(writer.open(&out, true));
    }
    SffTestTranscript none;
    ASSERT_TRUE(sff_reader::read(out.bytes, none, error)) << error;
    EXPECT_TRUE(none.lines.empty());
    // Even an empty zlib stream has 2 bytes of header and 4 of checksum with something between
    // them, after the 4 bytes of the stream's own header.
    EXPECT_GT(out.bytes.size(), 4 + 2 + 4);
}

TEST(SffStream, AFailedWriteIsRemembered)
{
    // Plain: the failing record. Compressed: deflate holds the records back,
    // so only the header write or the finishing write can fail.
    for (const auto& c : {std::make_pair(false, 10), std::make_pair(true, 2), std::make_pair(true, 10)}) {
        SffTestBuffer out;
        out.failAfter = c.second;
        sff_writer writer;
        const bool opened = writer.open(&out, c.first);
        // The header takes 4 bytes, so a limit of 2 fails the opening itself while a limit of 10
        // lets it through.
        EXPECT_EQ(opened, c.second >= 4) << c.first << c.second;
        const float xyz[9] = {};
        // The calls go on after a failure without a check between them. The writer has to bear
        // that and still report the failure at close.
        writer.begin_block64();
        writer.array12_tag16(xyz, 3);
        writer.end_block();
        EXPECT_FALSE(writer.close()) << c.first << c.second;
        EXPECT_FALSE(writer.ok());
    }
}

} // namespace
