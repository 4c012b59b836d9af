#include <Oriv_TileCache/LasReader.h>

#include "common/LasTestFile.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using kvon::LasReader;
using oriv::test::LasTestPoint;
using oriv::test::lasFile;

class LasReaderTest : public ::testing::Test {
protected:
    std::wstring write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName().toStdWString();
    }
    QTemporaryDir dir;
};

const std::vector<LasTestPoint> kLasPoints = {
    {500010.25, 5500020.5, 101.75, 2, 65535, 0, 0},
    {500100.0, 5500000.0, 99.5, 6, 0, 65535, 0},
    {500050.5, 5500200.25, 120.0, 9, 0, 0, 65535},
};

TEST_F(LasReaderTest, Versions12And14LoadWithTheirCountBoundsClassesColoursAndSystem)
{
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
                read.insert(read.end(), chunk.begin(), chunk.end());
                return true;
            },
            error, 2))
            << "read in chunks of two";
        ASSERT_EQ(read.size(), kLasPoints.size());
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_NEAR(read[i].x, kLasPoints[i].x, 1e-6);
            EXPECT_NEAR(read[i].y, kLasPoints[i].y, 1e-6);
            EXPECT_NEAR(read[i].z, kLasPoints[i].z, 1e-6);
            EXPECT_EQ(read[i].classification, kLasPoints[i].cls);
            EXPECT_EQ(read[i].red, reader.hasColour() ? kLasPoints[i].r : 0);
            EXPECT_EQ(read[i].blue, reader.hasColour() ? kLasPoints[i].b : 0);
        }
    }
}

TEST_F(LasReaderTest, CompressedCutAndForeignFilesAreRefusedWithTheirReason)
{
    LasReader reader;
    std::wstring error;
    EXPECT_FALSE(reader.open(write(QStringLiteral("cloud.laz"), lasFile(2, 3, kLasPoints, 0, nullptr)), error));
    EXPECT_EQ(error, L"Compressed point clouds (LAZ) are not supported; convert them to LAS.");
    QByteArray marked = lasFile(4, 7, kLasPoints, 0, nullptr);
    marked[104] = char(7 | 0x80);
    EXPECT_FALSE(reader.open(write(QStringLiteral("marked.las"), marked), error));
    EXPECT_EQ(error, LasReader::LazNotSupportedText()) << "a compressor's mark, whatever the name";

    EXPECT_FALSE(reader.open(write(QStringLiteral("text.las"), "not a point cloud"), error));
    EXPECT_NE(error.find(L"is not a LAS file"), std::wstring::npos);

    const QByteArray whole = lasFile(2, 3, kLasPoints, 0, nullptr);
    ASSERT_TRUE(reader.open(write(QStringLiteral("cut.las"), whole.left(whole.size() - 20)), error));
    size_t read = 0;
    EXPECT_FALSE(reader.readPoints(
        [&read](const std::vector<LasReader::Point>& chunk) { return read += chunk.size(), true; }, error, 1));
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(error, L"The file ends after 2 of its 3 points.");
}

} // namespace
