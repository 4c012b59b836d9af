#include <Oriv_CoreAPI/LasReader.h>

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

using kvon::api::LasReader;

struct LasTestPoint {
    double x, y, z;
    uint8_t cls;
    uint16_t r, g, b;
};

template <typename T>
void lasPut(QByteArray& bytes, int at, T value)
{
    if (bytes.size() < at + int(sizeof(T)))
        bytes.resize(at + int(sizeof(T)));
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

// A LAS file as a writer of the format lays it out: version 1.`minor`, the
// points in `format`, the system as GeoTIFF keys (a VLR) or as WKT (an EVLR of 1.4).
QByteArray lasFile(int minor, uint8_t format, const std::vector<LasTestPoint>& points, int epsg, const char* wkt)
{
    const uint16_t headerSize = minor == 4 ? 375 : (minor == 3 ? 235 : 227);
    const uint16_t lengths[] = {20, 28, 26, 34, 57, 63, 30, 36, 38, 59, 67};
    const uint16_t colourAt[] = {0, 0, 20, 28, 0, 28, 0, 30, 30, 0, 30};
    QByteArray vlr;
    if (epsg) {
        vlr.fill('\0', 54);
        std::memcpy(vlr.data() + 2, "LASF_Projection\0", 16);
        lasPut<uint16_t>(vlr, 18, 34735);
        lasPut<uint16_t>(vlr, 20, 16); // two entries: header and one key
        lasPut<uint16_t>(vlr, 54, 1);
        lasPut<uint16_t>(vlr, 56, 1);
        lasPut<uint16_t>(vlr, 58, 0);
        lasPut<uint16_t>(vlr, 60, 1);
        lasPut<uint16_t>(vlr, 62, 3072);
        lasPut<uint16_t>(vlr, 64, 0);
        lasPut<uint16_t>(vlr, 66, 1);
        lasPut<uint16_t>(vlr, 68, uint16_t(epsg));
    }
    const uint32_t pointOffset = headerSize + uint32_t(vlr.size());
    QByteArray h(headerSize, '\0');
    std::memcpy(h.data(), "LASF", 4);
    h[24] = 1;
    h[25] = char(minor);
    lasPut<uint16_t>(h, 94, headerSize);
    lasPut<uint32_t>(h, 96, pointOffset);
    lasPut<uint32_t>(h, 100, epsg ? 1 : 0);
    h[104] = char(format);
    lasPut<uint16_t>(h, 105, lengths[format]);
    lasPut<uint32_t>(h, 107, minor == 4 ? 0 : uint32_t(points.size()));
    const double scale = 0.01, ox = 500000.0, oy = 5500000.0, oz = 0.0;
    for (int i = 0; i < 3; ++i)
        lasPut<double>(h, 131 + 8 * i, scale);
    lasPut<double>(h, 155, ox);
    lasPut<double>(h, 163, oy);
    lasPut<double>(h, 171, oz);
    double minX = 1e300, minY = 1e300, minZ = 1e300, maxX = -1e300, maxY = -1e300, maxZ = -1e300;
    QByteArray body;
    for (size_t i = 0; i < points.size(); ++i) {
        const LasTestPoint& p = points[i];
        QByteArray r(lengths[format], '\0');
        lasPut<int32_t>(r, 0, int32_t(std::lround((p.x - ox) / scale)));
        lasPut<int32_t>(r, 4, int32_t(std::lround((p.y - oy) / scale)));
        lasPut<int32_t>(r, 8, int32_t(std::lround((p.z - oz) / scale)));
        if (format <= 5)
            r[15] = char(p.cls | 0x40); // with the synthetic flag above the class
        else
            r[16] = char(p.cls);
        if (colourAt[format]) {
            lasPut<uint16_t>(r, colourAt[format], p.r);
            lasPut<uint16_t>(r, colourAt[format] + 2, p.g);
            lasPut<uint16_t>(r, colourAt[format] + 4, p.b);
        }
        body += r;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    lasPut<double>(h, 179, maxX);
    lasPut<double>(h, 187, minX);
    lasPut<double>(h, 195, maxY);
    lasPut<double>(h, 203, minY);
    lasPut<double>(h, 211, maxZ);
    lasPut<double>(h, 219, minZ);
    QByteArray evlr;
    if (minor == 4) {
        lasPut<uint64_t>(h, 247, points.size());
        if (wkt) {
            const QByteArray text(wkt);
            evlr.fill('\0', 60);
            std::memcpy(evlr.data() + 2, "LASF_Projection\0", 16);
            lasPut<uint16_t>(evlr, 18, 2112);
            lasPut<uint64_t>(evlr, 20, uint64_t(text.size() + 1));
            evlr += text;
            evlr += '\0';
            lasPut<uint64_t>(h, 235, uint64_t(pointOffset) + uint64_t(body.size()));
            lasPut<uint32_t>(h, 243, 1);
        }
    }
    return h + vlr + body + evlr;
}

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
