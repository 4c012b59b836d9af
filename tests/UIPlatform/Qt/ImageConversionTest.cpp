/*
 * These tests convert images between Qt's types and the platform's IImage, and between QImage and
 * the text form kept in a Dom. A small fixture with awkward alpha values goes through each
 * conversion and is compared pixel by pixel, so lost colour precision or swapped channels show up.
 * The rest covers grey and compressed sources, target formats that are refused, and what becomes
 * of null or unreadable input.
 */
#include <UIPlatform/Qt/ImageConversion.h>

#include "common/BlockImage.h"
#include "common/TestSupport.h"

#include <Oriv_Image/ImageUtil.h>
#include <Oriv_Json/Dom.h>

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <vector>

namespace kvon {
namespace {

// 3 x 2, every pixel different, including translucent and fully transparent ones.
QImage conversionFixture()
{
    // The format is not premultiplied. A premultiplied one would lose the colours of the pixels
    // with alpha 1 and 0, and the exact comparisons would fail.
    QImage image(3, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(10, 20, 30, 40));
    image.setPixel(1, 0, qRgba(255, 0, 0, 255));
    image.setPixel(2, 0, qRgba(0, 255, 0, 128));
    image.setPixel(0, 1, qRgba(0, 0, 255, 1));
    image.setPixel(1, 1, qRgba(1, 2, 3, 0));
    image.setPixel(2, 1, qRgba(250, 251, 252, 253));
    return image;
}

// Reads the raw bytes in memory order, which QImage::pixel would hide. The step of 4 fits the
// RGBA8 and BGRA8 images it is used for. The bytes are widened to int so that a failure prints
// numbers instead of characters.
std::vector<int> bytesAt(const IImage& image, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* p = image.lineData(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

void expectSamePixels(const QImage& actual, const QImage& expected)
{
    // Differing sizes end the helper here, before pixels outside the actual image are read.
    ASSERT_EQ(actual.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            EXPECT_EQ(actual.pixel(x, y), expected.pixel(x, y)) << "at " << x << ", " << y;
}

TEST(ImageConversionTest, QImageToPlatformImageAndBackIsExact)
{
    const QImage fixture = conversionFixture();

    const std::unique_ptr<IImage> rgba = ImageConversion::ConvertToKvonImage(fixture, IImage::RGBA8);
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->format(), IImage::RGBA8);
    EXPECT_EQ(bytesAt(*rgba, 0, 0), (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(bytesAt(*rgba, 2, 1), (std::vector<int>{250, 251, 252, 253}));

    const std::unique_ptr<IImage> bgra = ImageConversion::ConvertToKvonImage(fixture, IImage::BGRA8);
    ASSERT_TRUE(bgra);
    // The same pixel as above with red and blue swapped in memory: 10, 20, 30 becomes 30, 20, 10,
    // and the alpha of 40 stays last.
    EXPECT_EQ(bytesAt(*bgra, 0, 0), (std::vector<int>{30, 20, 10, 40}));

    for (const IImage* image : {rgba.get(), bgra.get()}) {
        const QImage back = ImageConversion::ConvertToQImage(image);
        EXPECT_EQ(back.format(), QImage::Format_ARGB32);
        expectSamePixels(back, fixture);
    }

    // Other source formats arrive as the colours QImage::pixel gives.
    const QImage rgb888 = fixture.convertToFormat(QImage::Format_RGB888);
    // RGB888 has no alpha, so the expected pixels are all opaque. The temporary platform image
    // lives until the end of the full expression, long enough for the conversion that reads it
    // through a raw pointer.
    expectSamePixels(ImageConversion::ConvertToQImage(
                         ImageConversion::ConvertToKvonImage(rgb888, IImage::RGBA8).get()),
                     rgb888.convertToFormat(QImage::Format_ARGB32));
}

TEST(ImageConversionTest, GreyAndUnsupportedFormats)
{
    const std::unique_ptr<IImage> grey = ImageUtil::CreateImage(2, 1, IImage::Grey8);
    grey->lineData(0)[0] = 7;
    grey->lineData(0)[1] = 200;
    const QImage fromGrey = ImageConversion::ConvertToQImage(grey.get());
    ASSERT_EQ(fromGrey.size(), QSize(2, 1));
    // A grey value is copied to all three colour channels and made opaque.
    EXPECT_EQ(fromGrey.pixel(0, 0), qRgba(7, 7, 7, 255));
    EXPECT_EQ(fromGrey.pixel(1, 0), qRgba(200, 200, 200, 255));

    EXPECT_TRUE(ImageConversion::ConvertToQImage(nullptr).isNull());
    EXPECT_TRUE(ImageConversion::ConvertToKvonImage(QImage(), IImage::RGBA8) == nullptr);
    // Converting to a grey or compressed format is refused with null, although both can be
    // converted from.
    EXPECT_TRUE(ImageConversion::ConvertToKvonImage(conversionFixture(), IImage::Grey8) == nullptr);
    EXPECT_TRUE(ImageConversion::ConvertToKvonImage(conversionFixture(), IImage::DXT1) == nullptr);
}

TEST(ImageConversionTest, PixmapOfAPlatformImage)
{
    // QPixmap needs a running GUI application, which QImage does not.
    oriv::test::app();
    EXPECT_TRUE(ImageConversion::ConvertToQPixmap(nullptr).isNull());
    const std::unique_ptr<IImage> image = ImageConversion::ConvertToKvonImage(conversionFixture(), IImage::RGBA8);
    const QPixmap pixmap = ImageConversion::ConvertToQPixmap(image.get());
    ASSERT_EQ(pixmap.size(), QSize(3, 2));
    // Opaque pixels survive any pixmap storage unchanged.
    EXPECT_EQ(pixmap.toImage().pixel(1, 0), qRgba(255, 0, 0, 255));
}

TEST(ImageConversionTest, DomRoundTripThroughPlatformImage)
{
    const QImage fixture = conversionFixture();
    const std::unique_ptr<IImage> platform = ImageConversion::ConvertToKvonImage(fixture, IImage::RGBA8);

    Dom dom;
    ASSERT_TRUE(ImageConversion::toDom(dom, ImageConversion::ConvertToQImage(platform.get())));
    // The image is stored as a plain string, so it can pass through JSON.
    EXPECT_EQ(dom.type(), Dom("").type());
    // Through JSON text, as the value is stored.
    const Dom reread = Dom::FromJson(dom.ToJson());

    QImage back;
    ASSERT_TRUE(ImageConversion::fromDom(reread, back));
    expectSamePixels(back.convertToFormat(QImage::Format_ARGB32), fixture);
    EXPECT_EQ(bytesAt(*ImageConversion::ConvertToKvonImage(back, IImage::RGBA8), 2, 1),
              (std::vector<int>{250, 251, 252, 253}));
}

TEST(ImageConversionTest, DomNullAndBadText)
{
    // Starts with a value to show that a null image overwrites it with a null Dom and still counts
    // as success.
    Dom dom("something");
    ASSERT_TRUE(ImageConversion::toDom(dom, QImage()));
    EXPECT_TRUE(dom == Dom());

    QImage image = conversionFixture();
    // An empty string and a null Dom both mean "no image": the call succeeds and clears the
    // picture passed in. A caller thus has to check isNull as well as the result.
    ASSERT_TRUE(ImageConversion::fromDom(Dom(""), image));
    EXPECT_TRUE(image.isNull());
    image = conversionFixture();
    ASSERT_TRUE(ImageConversion::fromDom(Dom(), image));
    EXPECT_TRUE(image.isNull());

    const QByteArray notPng = QByteArray("plain text, not a picture").toBase64();
    // Two ways to fail: text that is not base64, and valid base64 whose bytes are no picture.
    for (const std::string& text : {std::string("@@ not base64 @@"), notPng.toStdString()}) {
        image = conversionFixture();
        EXPECT_FALSE(ImageConversion::fromDom(Dom(text), image)) << text;
        EXPECT_EQ(image.size(), QSize(3, 2)) << "left alone on failure";
    }
}

// A compressed image is decoded before it is converted: a DXT1 block whose
// third index lies a third of the way from red to blue.
TEST(ImageConversionTest, ACompressedImageConvertsToItsDecodedPixels)
{
    // The end colours are pure red and pure blue in 5-6-5 bits. As the first is the larger number,
    // the block has four colours: index 2 gives red 2 * 255 / 3 = 170 and blue 255 / 3 = 85, and
    // index 3 the reverse.
    const std::vector<std::uint8_t> block = oriv::test::colourBlock(0xF800, 0x001F, {0, 1, 2, 3});
    const oriv::test::BlockImage image(4, 4, IImage::DXT1, block, block.size());
    const QImage converted = ImageConversion::ConvertToQImage(&image);
    ASSERT_EQ(converted.size(), QSize(4, 4));
    EXPECT_EQ(converted.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(converted.pixel(2, 0), qRgba(170, 0, 85, 255));
    EXPECT_EQ(converted.pixel(3, 0), qRgba(85, 0, 170, 255));
}

} // namespace
} // namespace kvon
