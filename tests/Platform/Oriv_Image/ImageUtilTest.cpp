/*
 * Checks the in-memory picture functions of ImageUtil against results worked out by hand.
 * CreateImage comes first because the other tests build their input with it and rely on its
 * zeroed, tightly packed rows. Downscaling, blending and the conversion to a QImage are then run
 * on pictures of a few pixels, with the edge cases of each: partial blocks, offsets beyond the
 * target, sizes of zero and formats that are not taken. A refusal shows as a null result, or as
 * false from BlendImage.
 */
#include <Oriv_Image/ImageUtil.h>
#include <QColor>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace kvon {
namespace {

TEST(ImageUtilTest, CreateImageMakesZeroedPackedLevels)
{
    const std::unique_ptr<IImage> image = ImageUtil::CreateImage(5, 3, IImage::RGBA8, 1, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->format(), IImage::RGBA8);
    EXPECT_EQ(image->mipLevels(), 1u);
    EXPECT_EQ(image->bitsPerPixel(), 32u);
    // 5 pixels of 4 bytes make 20 with no padding, and three such rows make the 60 bytes below.
    EXPECT_EQ(image->rowPitch(), 20u);
    EXPECT_EQ(image->sizeInBytes(), 60u);
    EXPECT_EQ(image->lineData(1), image->lineData(0) + 20);
    // Rows 0 to 2 exist and level 0 is the sole level, so a row or level one past the end gives
    // null rather than an address outside the buffer.
    EXPECT_EQ(image->lineData(3), nullptr);
    EXPECT_EQ(image->lineData(0, 1), nullptr);
    const IImage& constImage = *image;
    EXPECT_EQ(constImage.lineData(2), image->lineData(2));
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 20; ++x)
            ASSERT_EQ(image->lineData(y)[x], 0);

    // A level count of 0 with the last argument true gives the whole chain. Each side is halved
    // and rounded down, 5 to 2 and 2 to 1, until the level is 1 x 1.
    const std::unique_ptr<IImage> grey = ImageUtil::CreateImage(5, 4, IImage::Grey8, 0, true);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->mipLevels(), 3u); // 5x4, 2x2, 1x1
    EXPECT_EQ(grey->rowPitch(0), 5u);
    EXPECT_EQ(grey->rowPitch(1), 2u);
    EXPECT_EQ(grey->rowPitch(2), 1u);
    EXPECT_NE(grey->lineData(0, 2), nullptr);
    EXPECT_EQ(grey->lineData(1, 2), nullptr);
    // Levels do not overlap.
    EXPECT_EQ(grey->lineData(0, 1), grey->lineData(3, 0) + 5);
}

TEST(ImageUtilTest, CreateImageRefusesWhatItCannotHold)
{
    struct Case {
        std::uint32_t width, height;
        IImage::Format format;
    };
    // The last case would need about 2 to the power 66 bytes, more than a 64-bit size can hold, so
    // a product that wraps must not pass for a size that fits.
    const Case cases[] = {
        {0, 4, IImage::RGBA8},
        {4, 0, IImage::RGBA8},
        {4, 4, IImage::DXT1},
        {4, 4, IImage::DXT3},
        {4, 4, IImage::DXT5},
        {4, 4, IImage::Format(5)},
        {0xffffffffu, 0xffffffffu, IImage::RGBA8},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ImageUtil::CreateImage(c.width, c.height, c.format))
            << c.width << " x " << c.height << " format " << int(c.format);
}

// Steps four bytes a pixel, so it suits the RGBA8 pictures but not Grey8. The x and y must lie
// inside the image, as a null row is not caught here.
std::vector<int> pixelAt(const IImage& image, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* p = image.lineData(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(ImageUtilTest, DownscaleAveragesBlocksWeightedByAlpha)
{
    // 3 x 2 RGBA, factors 2 x 2: one full block of four and a partial column of two.
    const std::unique_ptr<IImage> image = ImageUtil::CreateImage(3, 2, IImage::RGBA8);
    auto set = [&](std::uint32_t x, std::uint32_t y, std::vector<int> v) {
        for (int c = 0; c < 4; ++c)
            image->lineData(y)[x * 4 + c] = std::uint8_t(v[c]);
    };
    set(0, 0, {200, 0, 0, 255});
    set(1, 0, {0, 0, 0, 0}); // transparent black must not darken the red
    set(0, 1, {100, 0, 0, 255});
    set(1, 1, {0, 0, 0, 0});
    set(2, 0, {10, 20, 30, 100});
    set(2, 1, {30, 40, 50, 100});

    const std::unique_ptr<IImage> small = ImageUtil::CreateDownscaledImage(*image, 2, 2);
    ASSERT_TRUE(small);
    // A partial block still gives a pixel: 3 columns at factor 2 round up to 2.
    ASSERT_EQ(small->width(), 2u);
    ASSERT_EQ(small->height(), 1u);
    EXPECT_EQ(small->format(), IImage::RGBA8);
    // Red is weighted by alpha: (200 * 255 + 100 * 255) / 510 = 150, where a plain mean of the
    // four pixels would give 75. Alpha is a plain mean over the block, 510 / 4 = 127.5, rounded up
    // to 128.
    EXPECT_EQ(pixelAt(*small, 0, 0), (std::vector<int>{150, 0, 0, 128}));
    // The edge block is divided by the two pixels it has, not by four: alpha stays (100 + 100) / 2
    // = 100.
    EXPECT_EQ(pixelAt(*small, 1, 0), (std::vector<int>{20, 30, 40, 100}));

    // Factor 0 counts as 1: a plain copy.
    const std::unique_ptr<IImage> same = ImageUtil::CreateDownscaledImage(*image, 0, 1);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->width(), 3u);
    EXPECT_EQ(pixelAt(*same, 2, 1), (std::vector<int>{30, 40, 50, 100}));

    const std::unique_ptr<IImage> grey = ImageUtil::CreateImage(2, 1, IImage::Grey8);
    grey->lineData(0)[0] = 10;
    grey->lineData(0)[1] = 21;
    const std::unique_ptr<IImage> greySmall = ImageUtil::CreateDownscaledImage(*grey, 2, 1);
    ASSERT_TRUE(greySmall);
    // (10 + 21) / 2 = 15.5, rounded up.
    EXPECT_EQ(greySmall->lineData(0)[0], 16);
}


// An RGBA8 image of one colour.
std::unique_ptr<IImage> solidRgbaImage(uint32_t w, uint32_t h, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // The result is used without a check, so callers must pass sizes that CreateImage accepts.
    std::unique_ptr<IImage> image = ImageUtil::CreateImage(w, h, IImage::RGBA8);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = image->lineData(y) + 4 * x;
            p[0] = r, p[1] = g, p[2] = b, p[3] = a;
        }
    return image;
}

TEST(ImageUtilTest, BlendPaintsOverTheTargetAndCutsAtItsEdges)
{
    const auto at = [](const IImage& image, uint32_t x, uint32_t y) {
        const uint8_t* p = image.lineData(y) + 4 * x;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };

    struct Case {
        const char* name;
        int x, y;
        float opacity;
        uint8_t alpha;
        std::vector<int> inside; // at the target's pixel (1, 1)
    };
    // With offset (-3, -2) the target's pixel (1, 1) is covered by source pixel (4, 3), the last
    // one of the 5 x 4 picture. An opacity that is not a number paints nothing, yet the call still
    // returns true.
    const Case cases[] = {
        {"opaque", 0, 0, 1.0f, 255, {255, 0, 0, 255}},
        {"half the opacity", 0, 0, 0.5f, 255, {128, 0, 128, 255}},
        {"half transparent", 0, 0, 1.0f, 128, {128, 0, 127, 255}},
        {"hanging over the top left", -3, -2, 1.0f, 255, {255, 0, 0, 255}},
        {"not a number", 0, 0, std::numeric_limits<float>::quiet_NaN(), 255, {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One column wider than the source, so that pixel (5, 3) stays uncovered in every case and
        // must keep its exact blue.
        std::unique_ptr<IImage> target = solidRgbaImage(6, 4, 0, 0, 255, 255);
        const std::unique_ptr<IImage> red = solidRgbaImage(5, 4, 255, 0, 0, c.alpha);
        ASSERT_TRUE(ImageUtil::BlendImage(*target, *red, c.x, c.y, c.opacity));
        const std::vector<int> got = at(*target, 1, 1);
        // One step of tolerance, because 255 * 0.5 = 127.5 may be rounded either way.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], c.inside[i], 1) << i;
        EXPECT_EQ(at(*target, 5, 3), (std::vector<int>{0, 0, 255, 255})) << "outside the source";
    }
    // Beyond every edge: nothing changes, nothing is written out of bounds.
    std::unique_ptr<IImage> target = solidRgbaImage(6, 4, 0, 0, 255, 255);
    const std::unique_ptr<IImage> red = solidRgbaImage(5, 4, 255, 0, 0, 255);
    // The first four offsets put the source exactly one pixel outside: at -5 its five columns end
    // at -1. With INT32_MAX, adding the source's size would overflow a 32-bit int.
    for (const auto& xy : {std::pair<int, int>{6, 0}, {0, 4}, {-5, 0}, {0, -4}, {INT32_MAX, INT32_MAX}})
        ASSERT_TRUE(ImageUtil::BlendImage(*target, *red, xy.first, xy.second, 1.0f));
    EXPECT_EQ(at(*target, 0, 0), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_FALSE(ImageUtil::BlendImage(*ImageUtil::CreateImage(2, 2, IImage::BGRA8), *red, 0, 0, 1.0f))
        << "another format";
}

TEST(ImageUtilTest, AnOpaquePictureTakesTheTopLeftPixelsWithFullAlpha)
{
    const std::unique_ptr<IImage> drawn = solidRgbaImage(5, 4, 10, 20, 30, 40);
    const QImage picture = ImageUtil::CreateOpaqueQImage(*drawn, 3, 2);
    ASSERT_EQ(picture.size(), QSize(3, 2));
    // The drawn alpha of 40 is replaced by 255, while the colours are kept as they are and not
    // scaled by it.
    EXPECT_EQ(picture.pixelColor(2, 1), QColor(10, 20, 30, 255));
    // One column too many is enough for a null picture; the request is not cut down to the 5
    // columns there are.
    EXPECT_TRUE(ImageUtil::CreateOpaqueQImage(*drawn, 6, 4).isNull()) << "larger than the image";
    EXPECT_TRUE(ImageUtil::CreateOpaqueQImage(*drawn, 0, 4).isNull());
    EXPECT_TRUE(ImageUtil::CreateOpaqueQImage(*ImageUtil::CreateImage(2, 2, IImage::BGRA8), 2, 2).isNull())
        << "another format";
}

} // namespace
} // namespace kvon
