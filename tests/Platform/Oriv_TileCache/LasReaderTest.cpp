/*
 * Runs LasReader over small LAS files that lasFile builds in memory and the fixture writes to a
 * temporary folder. Control goes through open, which checks the header against the size of the
 * file, and then readPoints, which passes the points to a callback in chunks. Both return false
 * and put the reason in the error string. The damaged files are made from good bytes, by
 * overwriting header fields with lasPut or by cutting off the end.
 */
#include <Oriv_TileCache/LasReader.h>

#include "common/LasTestFile.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using kvon::LasReader;
using oriv::test::LasTestPoint;
using oriv::test::lasFile;

// GoogleTest builds a new fixture for each test, so tests share no files. Within one test, writing
// the same name again replaces the earlier file.
class LasReaderTest : public ::testing::Test {
protected:
    std::wstring write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        // An ASSERT would not compile here, because it returns without a value and this method
        // returns a path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The path is copied out before the QFile is destroyed. Its destructor flushes and closes
        // the file, so the reader finds all the bytes.
        return f.fileName().toStdWString();
    }
    QTemporaryDir dir;
};

// Each point has its own class and one full colour channel, so swapped points or channels show up.
// The extremes are spread out: the lowest x is in the first point, the highest y and z in the
// third.
const std::vector<LasTestPoint> kLasPoints = {
    {500010.25, 5500020.5, 101.75, 2, 65535, 0, 0},
    {500100.0, 5500000.0, 99.5, 6, 0, 65535, 0},
    {500050.5, 5500200.25, 120.0, 9, 0, 0, 65535},
};

TEST_F(LasReaderTest, Versions12And14LoadWithTheirCountBoundsClassesColoursAndSystem)
{
    // With no code and no WKT the coordinate system reads as empty. A code comes back with the
    // prefix "EPSG:", and WKT comes back word for word. Formats 0 and 6 carry no colour, which
    // exercises the other branch of the colour checks below.
    const struct {
        int minor;
        uint8_t format;
        int epsg;
        const char* wkt;
        std::wstring cs;
    } cases[] = {
        {2, 3, 32633, nullptr, L"EPSG:32633"},
        {2, 0, 0, nullptr, L""},
        {3, 2, 32632, nullptr, L"EPSG:32632"},
        {4, 7, 0, "PROJCS[\"WGS 84 / UTM zone 33N\"]", L"PROJCS[\"WGS 84 / UTM zone 33N\"]"},
        {4, 10, 0, nullptr, L""},
        {4, 6, 0, nullptr, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("1." + std::to_string(c.minor) + " format " + std::to_string(c.format));
        const std::wstring path = write(QStringLiteral("cloud.las"), lasFile(c.minor, c.format, kLasPoints, c.epsg, c.wkt));
        LasReader reader;
        std::wstring error;
        ASSERT_TRUE(reader.open(path, error)) << QString::fromStdWString(error).toStdString();
        EXPECT_EQ(reader.versionMinor(), c.minor);
        EXPECT_EQ(reader.pointCount(), kLasPoints.size());
        EXPECT_DOUBLE_EQ(reader.bounds().min.x, 500010.25);
        EXPECT_DOUBLE_EQ(reader.bounds().max.y, 5500200.25);
        EXPECT_DOUBLE_EQ(reader.bounds().max.z, 120.0);
        EXPECT_EQ(reader.coordinateSystem(), c.cs);
        std::vector<LasReader::Point> read;
        ASSERT_TRUE(reader.readPoints(
            [&read](const std::vector<LasReader::Point>& chunk) {
                // Chunks are appended because a chunk holds only part of the cloud: at two points
                // a chunk, three points cannot arrive in one call.
                read.insert(read.end(), chunk.begin(), chunk.end());
                return true;
            },
            error, 2))
            << "read in chunks of two";
        ASSERT_EQ(read.size(), kLasPoints.size());
        for (size_t i = 0; i < read.size(); ++i) {
            // Coordinates are stored as scaled integers, so they are compared with a tolerance
            // instead of exactly.
            EXPECT_NEAR(read[i].x, kLasPoints[i].x, 1e-6);
            EXPECT_NEAR(read[i].y, kLasPoints[i].y, 1e-6);
            EXPECT_NEAR(read[i].z, kLasPoints[i].z, 1e-6);
            EXPECT_EQ(read[i].classification, kLasPoints[i].cls);
            // Without colour in the format the channels must read 0, not bytes taken from a
            // neighbouring field.
            EXPECT_EQ(read[i].red, reader.hasColour() ? kLasPoints[i].r : 0);
            EXPECT_EQ(read[i].blue, reader.hasColour() ? kLasPoints[i].b : 0);
        }
    }
}

// Normals described in the extra bytes are read past the format's own fields
// (and past other extra bytes), scaled and made unit length; a zero one is
// none. Files without them have no normals.
TEST_F(LasReaderTest, NormalsInTheExtraBytesAreReadWhereTheFileDescribesThem)
{
    // The last normal has length 0.5, since 0.09 + 0.16 = 0.25, and so must be read as (0.6, -0.8,
    // 0). The zero one has no direction to scale and must stay zero instead of turning into NaN.
    const std::vector<std::array<double, 3>> normals = {{0.0, 0.0, 1.0}, {0.0, 0.0, 0.0}, {0.3, -0.4, 0.0}};
    for (const auto& [minor, format] : {std::pair<int, uint8_t>{2, 3}, {4, 7}, {4, 6}}) {
        SCOPED_TRACE("1." + std::to_string(minor) + " format " + std::to_string(format));
        LasReader reader;
        std::wstring error;
        ASSERT_TRUE(reader.open(write(QStringLiteral("normals.las"), lasFile(minor, format, kLasPoints, 0, nullptr, normals)),
                                error))
            << QString::fromStdWString(error).toStdString();
        EXPECT_TRUE(reader.hasNormals());
        std::vector<LasReader::Point> read;
        ASSERT_TRUE(reader.readPoints(
            [&read](const std::vector<LasReader::Point>& chunk) {
                read.insert(read.end(), chunk.begin(), chunk.end());
                return true;
            },
            error));
        ASSERT_EQ(read.size(), 3u);
        const float want[3][3] = {{0, 0, 1}, {0, 0, 0}, {0.6f, -0.8f, 0}};
        // The tolerance is wider than for coordinates because the normals are read from scaled
        // values and then normalised.
        for (size_t i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(read[i].normal[k], want[i][k], 1e-4) << "point " << i << " axis " << k;
        EXPECT_NEAR(read[0].z, kLasPoints[0].z, 1e-6) << "the format's own fields unmoved";
        EXPECT_EQ(read[2].classification, kLasPoints[2].cls);
    }
    LasReader plain;
    std::wstring error;
    ASSERT_TRUE(plain.open(write(QStringLiteral("plain.las"), lasFile(2, 3, kLasPoints, 0, nullptr)), error));
    EXPECT_FALSE(plain.hasNormals());
}

TEST_F(LasReaderTest, CompressedCutAndForeignFilesAreRefusedWithTheirReason)
{
    // The same reader goes through every refusal and then opens a good file, so a failed open must
    // leave it usable.
    LasReader reader;
    std::wstring error;
    // The bytes are plain LAS; the name alone leads to the refusal.
    EXPECT_FALSE(reader.open(write(QStringLiteral("cloud.laz"), lasFile(2, 3, kLasPoints, 0, nullptr)), error));
    EXPECT_EQ(error, L"Compressed point clouds (LAZ) are not supported; convert them to LAS.");
    QByteArray marked = lasFile(4, 7, kLasPoints, 0, nullptr);
    // Sets the high bit of the point format byte, turning 7 into 135, while the name still ends in
    // .las.
    marked[104] = char(7 | 0x80);
    EXPECT_FALSE(reader.open(write(QStringLiteral("marked.las"), marked), error));
    EXPECT_EQ(error, LasReader::LazNotSupportedText()) << "a compressor's mark, whatever the name";

    EXPECT_FALSE(reader.open(write(QStringLiteral("text.las"), "not a point cloud"), error));
    EXPECT_NE(error.find(L"is not a LAS file"), std::wstring::npos);

    const QByteArray whole = lasFile(2, 3, kLasPoints, 0, nullptr);
    // Three records of 34 bytes need 102 bytes; with 20 cut off, 82 remain. The open refuses the
    // whole file even though two records are still complete.
    const std::wstring cut = write(QStringLiteral("cut.las"), whole.left(whole.size() - 20));
    EXPECT_FALSE(reader.open(cut, error));
    EXPECT_EQ(error, L"'" + cut + L"' is refused: its header gives 3 points of 34 bytes, more than the 82 bytes after its header hold.");

    // A file cut short after it was opened ends where it ends.
    const std::wstring shrinking = write(QStringLiteral("shrinking.las"), whole);
    ASSERT_TRUE(reader.open(shrinking, error));
    // The header check has already passed, so only readPoints can notice the loss. In chunks of
    // one, the two complete points still reach the callback before the call fails.
    ASSERT_TRUE(QFile::resize(QString::fromStdWString(shrinking), whole.size() - 20));
    size_t read = 0;
    EXPECT_FALSE(reader.readPoints(
        [&read](const std::vector<LasReader::Point>& chunk) { return read += chunk.size(), true; }, error, 1));
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(error, L"The file ends after 2 of its 3 points.");
}

// Headers that promise more than the file holds, or numbers no writer
// meant, are refused at the open, before anything is made for them.
TEST_F(LasReaderTest, HeadersThatDoNotFitTheirFileAreRefusedBeforeAnyPointIsRead)
{
    const QByteArray v12 = lasFile(2, 3, kLasPoints, 0, nullptr);
    const QByteArray v14 = lasFile(4, 7, kLasPoints, 0, nullptr);
    const double nan = std::nan("");
    // The reason is the part of the message after the path, and may stop before the message ends.
    struct Case {
        const char* name;
        QByteArray bytes;
        const wchar_t* reason;
    } cases[] = {
        {"bomb", [] {
             // A bare header: 65,536 records of 65,535 bytes promised.
             QByteArray h = lasFile(2, 3, {}, 0, nullptr).left(227);
             // Together the two fields promise 65,536 x 65,535 = 4,294,901,760 bytes, while the
             // file ends with its 227-byte header. Reserving memory from the header alone would
             // ask for almost 4 GiB.
             oriv::test::lasPut<uint16_t>(h, 105, 65535);
             oriv::test::lasPut<uint32_t>(h, 107, 65536);
             return h;
         }(), L"its header gives 65536 points of 65535 bytes, more than the 0 bytes after its header hold."},
        {"64-bit count", [&] {
             QByteArray b = v14;
             // The cast comes before the shift, because shifting a plain int by 40 bits is
             // undefined.
             oriv::test::lasPut<uint64_t>(b, 247, uint64_t(1) << 40);
             return b;
         }(), L"its header gives 1099511627776 points"},
        {"two counts", [&] {
             QByteArray b = v14;
             // The 32-bit count now says 2 while the 64-bit count still says 3. The reader refuses
             // the file instead of choosing one.
             oriv::test::lasPut<uint32_t>(b, 107, 2);
             return b;
         }(), L"its header gives two point counts, 2 and 3."},
        {"points past the end", [&] {
             QByteArray b = v12;
             oriv::test::lasPut<uint32_t>(b, 96, 1u << 30);
             return b;
         }(), L"its points would start at byte 1073741824"},
        {"scale NaN", [&] {
             QByteArray b = v12;
             oriv::test::lasPut<double>(b, 131, nan);
             return b;
         }(), L"its scale nan on x is no usable number."},
        {"scale infinite", [&] {
             QByteArray b = v12;
             oriv::test::lasPut<double>(b, 139, HUGE_VAL);
             return b;
         }(), L"its scale inf on y is no usable number."},
        {"scale zero", [&] {
             QByteArray b = v12;
             // A zero scale would put every point at the same height, the offset.
             oriv::test::lasPut<double>(b, 147, 0.0);
             return b;
         }(), L"its scale 0 on z is no usable number."},
        {"offset huge", [&] {
             QByteArray b = v12;
             // 1e308 is a finite double, so a test for NaN and infinity alone would let it
             // through.
             oriv::test::lasPut<double>(b, 155, 1e308);
             return b;
         }(), L"its offset 1e+308 on x is no usable number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = write(QString::fromLatin1(c.name) + QStringLiteral(".las"), c.bytes);
        LasReader reader;
        std::wstring error;
        EXPECT_FALSE(reader.open(path, error));
        // rfind from position 0 can match only at the start, so this checks the prefix without
        // searching further.
        EXPECT_EQ(error.rfind(L"'" + path + L"' is refused: ", 0), 0u) << QString::fromStdWString(error).toStdString();
        EXPECT_NE(error.find(c.reason), std::wstring::npos) << QString::fromStdWString(error).toStdString();
    }
}

} // namespace
