// Hand-made blocks decoded: each expected colour is worked out from the block
// formats' rules (5:6:5 colours widened by repeating their top bits, the two
// in-between colours at thirds, or halves and transparent black for a DXT1
// block whose first colour is not the larger; DXT5 alpha at sevenths, or at
// fifths with 0 and 255, 3-bit indexes; DXT3 alpha as 4-bit values times 17).

#include <Oriv_Image/ImageDXT.h>

#include "common/BlockImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace kvon {
namespace {

using oriv::test::BlockImage;
using oriv::test::colourBlock;

constexpr std::uint16_t kRed = 0xF800;  // 31, 0, 0: 255, 0, 0
constexpr std::uint16_t kBlue = 0x001F; // 0, 0, 31: 0, 0, 255

// A DXT5 alpha block: two alphas, then the first row's four 3-bit indexes.
std::vector<std::uint8_t> alphaBlock(std::uint8_t a0, std::uint8_t a1, const int (&firstRow)[4])
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= std::uint64_t(firstRow[i]) << (3 * i);
    std::vector<std::uint8_t> block{a0, a1};
    for (int i = 0; i < 6; ++i)
        block.push_back(std::uint8_t(bits >> (8 * i)));
    return block;
}

// A DXT3 alpha block: the first row's four 4-bit alphas, the rest 0.
std::vector<std::uint8_t> explicitAlphaBlock(const int (&firstRow)[4])
{
    return {std::uint8_t(firstRow[0] | firstRow[1] << 4), std::uint8_t(firstRow[2] | firstRow[3] << 4), 0, 0, 0, 0, 0, 0};
}

std::vector<std::uint8_t> joined(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using Rgba = std::vector<int>;

Rgba pixel(const IImage& image, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* p = image.lineData(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(ImageDXTTest, OneBlockOfEachFormatDecodesToTheWorkedColours)
{
    struct Case {
        const char* what;
        IImage::Format format;
        std::vector<std::uint8_t> block;
        Rgba firstRow[4];
        Rgba lastRowStart; // pixel (0, 3): index 0 everywhere
    };
    const Case cases[] = {
        {"DXT1, first colour larger: four colours",
         IImage::DXT1,
         colourBlock(kRed, kBlue, {0, 1, 2, 3}),
         {{255, 0, 0, 255}, {0, 0, 255, 255}, {170, 0, 85, 255}, {85, 0, 170, 255}},
         {255, 0, 0, 255}},
        {"DXT1, first colour not larger: halfway and transparent black",
         IImage::DXT1,
         colourBlock(kBlue, kRed, {0, 1, 2, 3}),
         {{0, 0, 255, 255}, {255, 0, 0, 255}, {127, 0, 127, 255}, {0, 0, 0, 0}},
         {0, 0, 255, 255}},
        {"DXT5: alphas at sevenths; its colours are four whatever their order",
         IImage::DXT5,
         joined(alphaBlock(140, 0, {0, 1, 2, 7}), colourBlock(kBlue, kRed, {0, 1, 2, 3})),
         {{0, 0, 255, 140}, {255, 0, 0, 0}, {85, 0, 170, 120}, {170, 0, 85, 20}},
         {0, 0, 255, 140}},
        {"DXT5, first alpha not larger: fifths, then 0 and 255",
         IImage::DXT5,
         joined(alphaBlock(0, 100, {2, 5, 6, 7}), colourBlock(kRed, kBlue, {0, 0, 0, 0})),
         {{255, 0, 0, 20}, {255, 0, 0, 80}, {255, 0, 0, 0}, {255, 0, 0, 255}},
         {255, 0, 0, 0}},
        {"DXT3: explicit 4-bit alphas",
         IImage::DXT3,
         joined(explicitAlphaBlock({0, 15, 8, 1}), colourBlock(kBlue, kRed, {1, 1, 1, 1})),
         {{255, 0, 0, 0}, {255, 0, 0, 255}, {255, 0, 0, 136}, {255, 0, 0, 17}},
         {0, 0, 255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BlockImage image(4, 4, c.format, c.block, c.block.size());
        const std::unique_ptr<IImage> decoded = ImageDXT::DecompressImage(image);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->format(), IImage::RGBA8);
        ASSERT_EQ(decoded->width(), 4u);
        ASSERT_EQ(decoded->height(), 4u);
        for (std::uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(pixel(*decoded, x, 0), c.firstRow[x]) << "pixel " << x;
        EXPECT_EQ(pixel(*decoded, 0, 3), c.lastRowStart);
    }
}

// 5 x 3 pixels: two blocks a row, of which the image shows the first column
// of the second and three rows of each; the block row is padded.
TEST(ImageDXTTest, AnImageThatEndsInsideItsBlocksTakesEachPixelFromItsOwnBlock)
{
    std::vector<std::uint8_t> row = joined(colourBlock(kRed, kBlue, {0, 0, 0, 0}), colourBlock(kRed, kBlue, {1, 0, 0, 0}));
    row.resize(20, 0xAB);
    const BlockImage image(5, 3, IImage::DXT1, row, row.size());
    const std::unique_ptr<IImage> decoded = ImageDXT::DecompressImage(image);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width(), 5u);
    ASSERT_EQ(decoded->height(), 3u);
    EXPECT_EQ(pixel(*decoded, 3, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(*decoded, 4, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixel(*decoded, 4, 2), (Rgba{255, 0, 0, 255}));
}

TEST(ImageDXTTest, WhatIsNoWholeCompressedImageGivesNone)
{
    const std::vector<std::uint8_t> block = colourBlock(kRed, kBlue, {0, 0, 0, 0});
    // Not compressed; blocks shorter than the width needs; fewer block rows
    // than the height needs; no pixels.
    EXPECT_FALSE(ImageDXT::DecompressImage(BlockImage(4, 4, IImage::RGBA8, std::vector<std::uint8_t>(64), 16)));
    EXPECT_FALSE(ImageDXT::DecompressImage(BlockImage(8, 4, IImage::DXT1, block, block.size())));
    EXPECT_FALSE(ImageDXT::DecompressImage(BlockImage(4, 8, IImage::DXT1, block, block.size())));
    EXPECT_FALSE(ImageDXT::DecompressImage(BlockImage(0, 4, IImage::DXT1, block, block.size())));
}

} // namespace
} // namespace kvon
