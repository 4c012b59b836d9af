/*
 * Writes small pictures through ImageIO::Save into a temporary folder, reads them back with
 * ImageIO::Load and compares the bytes, then feeds both functions input they must turn down.
 * makeFixture supplies pictures whose bytes all differ, so a swapped channel or row shows up.
 * Loaded pictures are compared as four bytes a pixel in the order red, green, blue, alpha,
 * whatever format was saved. The size limit is tested twice, through a file and its logged warning
 * and through ReadCheckedBytes and its returned reason.
 */
#include <Oriv_Image/ImageIO.h>
#include <Oriv_Image/ImageUtil.h>

#include <common/ClaimingImages.h>
#include <common/LogCapture.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvon {
namespace {

std::wstring pathIn(const QTemporaryDir& dir, const char* name)
{
    return dir.filePath(QString::fromLatin1(name)).toStdWString();
}

// 3 x 2 pixels, every channel distinct, alpha included.
std::unique_ptr<IImage> makeFixture(IImage::Format format)
{
    std::unique_ptr<IImage> image = ImageUtil::CreateImage(3, 2, format);
    const std::uint32_t bytes = image->bitsPerPixel() / 8;
    // For a four-byte format row 0 runs from 10 to 131 and row 1 from 50 to 171, so nothing wraps
    // at 256. The row step 40 is no multiple of the byte step 11, so no value occurs in both rows.
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 3 * bytes; ++x)
            image->lineData(y)[x] = std::uint8_t(10 + 40 * y + 11 * x);
    return image;
}

TEST(ImageIOTest, PngRoundTripKeepsEveryByte)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::unique_ptr<IImage> original = makeFixture(IImage::RGBA8);
    const std::wstring path = pathIn(dir, "picture.png");
    ASSERT_TRUE(ImageIO::Save(path, *original));

    // The file is a real PNG that Qt reads on its own.
    QImage asQt(QString::fromStdWString(path), "PNG");
    // Checked apart from ImageIO::Load, since a fault shared by Save and Load could cancel out in
    // the round trip.
    ASSERT_FALSE(asQt.isNull());
    EXPECT_EQ(asQt.size(), QSize(3, 2));

    const std::unique_ptr<IImage> loaded = ImageIO::Load(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->format(), IImage::RGBA8);
    ASSERT_EQ(loaded->width(), 3u);
    ASSERT_EQ(loaded->height(), 2u);
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 12; ++x)
            EXPECT_EQ(loaded->lineData(y)[x], original->lineData(y)[x]) << "row " << y << " byte " << x;
}

TEST(ImageIOTest, OtherFormatsAreWrittenAsTheirColours)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    const std::unique_ptr<IImage> bgra = makeFixture(IImage::BGRA8);
    ASSERT_TRUE(ImageIO::Save(pathIn(dir, "bgra.png"), *bgra));
    const std::unique_ptr<IImage> fromBgra = ImageIO::Load(pathIn(dir, "bgra.png"));
    ASSERT_TRUE(fromBgra);
    const std::uint8_t* b = bgra->lineData(1);
    const std::uint8_t* r = fromBgra->lineData(1);
    // Blue and red change places, green and alpha stay: row 1 of the fixture starts with 50, 61,
    // 72, 83 and must come back as 72, 61, 50, 83.
    EXPECT_EQ((std::vector<int>{r[0], r[1], r[2], r[3]}), (std::vector<int>{b[2], b[1], b[0], b[3]}));

    const std::unique_ptr<IImage> grey = makeFixture(IImage::Grey8);
    ASSERT_TRUE(ImageIO::Save(pathIn(dir, "grey.bmp"), *grey));
    const std::unique_ptr<IImage> fromGrey = ImageIO::Load(pathIn(dir, "grey.bmp"));
    ASSERT_TRUE(fromGrey);
    // The third grey pixel of row 1 is 10 + 40 + 22 = 72 and must load as 72, 72, 72, 255. It is
    // one byte wide in the source but four in the loaded picture, hence the different offsets.
    const std::uint8_t g = grey->lineData(1)[2];
    const std::uint8_t* p = fromGrey->lineData(1) + 2 * 4;
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{g, g, g, 255}));
}

TEST(ImageIOTest, BadFilesAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile notAnImage(dir.filePath("broken.png"));
    ASSERT_TRUE(notAnImage.open(QIODevice::WriteOnly));
    // The eight signature bytes are those of a real PNG, so a look at the start of the file is not
    // enough to refuse it.
    notAnImage.write("\x89PNG\r\n\x1a\n but then nothing of a picture");
    notAnImage.close();

    EXPECT_FALSE(ImageIO::Load(pathIn(dir, "broken.png")));
    EXPECT_FALSE(ImageIO::Load(pathIn(dir, "missing.png")));
    // A folder exists as a path but has no picture bytes to read.
    EXPECT_FALSE(ImageIO::Load(dir.path().toStdWString()));
}

// A few hundred bytes whose header claims gigabytes are refused before
// anything is decoded, with the file and the claimed size in the warning;
// at the cap's side a picture is still taken.
TEST(ImageIOTest, PicturesClaimingMoreThanTheCapAreRefusedFromTheirHeader)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* file;
        QByteArray bytes;
        const wchar_t* claim;
    };
    // The limit is on the product of the sides: 1000000 x 68 is 68000000 pixels, just over
    // 67108864, although 68 alone is tiny.
    const Case cases[] = {
        {"huge.jpg", oriv::test::jpegClaiming(30000, 30000), L"claims 30000 x 30000 pixels"},
        {"huge.png", oriv::test::pngClaiming(23000, 23000), L"claims 23000 x 23000 pixels"},
        // Past the cap in pixels, not in either side alone.
        {"wide.png", oriv::test::pngClaiming(1000000, 68), L"claims 1000000 x 68 pixels"},
        {"huge.bmp", oriv::test::bmpClaiming(16000, 16000), L"claims 16000 x 16000 pixels"},
        {"huge.gif", oriv::test::gifClaiming(65535, 65535), L"claims 65535 x 65535 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Empty input would be refused as well, but not for the size it claims, and the case would
        // then prove nothing about the limit.
        ASSERT_FALSE(c.bytes.isEmpty());
        ASSERT_LT(c.bytes.size(), 4096);
        const std::wstring path = pathIn(dir, c.file);
        QFile file(QString::fromStdWString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();

        // Made anew for each case, so the counts of 1 below cover this one Load and a second
        // warning for the same file would fail the test.
        oriv::test::LogCapture log(Log::Warning);
        EXPECT_FALSE(ImageIO::Load(path));
        EXPECT_EQ(log.count(Log::Warning, path), 1u);
        EXPECT_EQ(log.count(Log::Warning, c.claim), 1u);
        std::wstring why;
        EXPECT_TRUE(ImageIO::ReadCheckedBytes(c.bytes, &why).isNull());
        EXPECT_NE(why.find(c.claim), std::wstring::npos) << QString::fromStdWString(why).toStdString();
        EXPECT_NE(why.find(L"more than 67108864 (8192 x 8192)"), std::wstring::npos);
    }
    // Claims within the cap are decoded (the file's few bytes give what they give).
    std::wstring why;
    EXPECT_FALSE(ImageIO::ReadCheckedBytes(oriv::test::smallPicture("PNG"), &why).isNull()) << why.size();
    // The reason stays empty on success, so text in it can be taken as a sign of refusal.
    EXPECT_TRUE(why.empty());
}

TEST(ImageIOTest, SaveRefusesWhatItCannotWriteAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::unique_ptr<IImage> image = makeFixture(IImage::RGBA8);

    EXPECT_FALSE(ImageIO::Save(pathIn(dir, "no-extension"), *image));
    EXPECT_FALSE(ImageIO::Save(pathIn(dir, "picture.unknownformat"), *image));
    EXPECT_FALSE(ImageIO::Save(pathIn(dir, "no/such/folder.png"), *image));
    // A refused save must not leave an empty or half-written file under the requested name.
    EXPECT_FALSE(QFile::exists(dir.filePath("no-extension")));
    EXPECT_FALSE(QFile::exists(dir.filePath("picture.unknownformat")));

    // A file in the way that is a folder is not replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.png"));
    // The name ends in .png, which Save accepts elsewhere, so it is the folder in the way that
    // must make it fail.
    EXPECT_FALSE(ImageIO::Save(pathIn(dir, "taken.png"), *image));
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.png")).isDir());
}

} // namespace
} // namespace kvon
