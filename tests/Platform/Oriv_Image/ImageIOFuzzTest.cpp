// Mutated pictures (PNG, JPEG, BMP, GIF, the shipped style textures, headers
// that claim gigabytes) against the header-checked read every texture goes
// through: each is decoded within the pixel cap or refused with a reason;
// never a crash, a hang or an allocation of what a header merely claims.

#include <Oriv_Image/ImageIO.h>

#include <common/ClaimingImages.h>
#include <common/FuzzLoop.h>

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

namespace {

TEST(ImageIOFuzz, PictureMutations)
{
    std::vector<QByteArray> seeds = {
        oriv::test::smallPicture("PNG"),          oriv::test::smallPicture("JPEG"),
        oriv::test::smallPicture("BMP"),          oriv::test::gifClaiming(1, 1),
        oriv::test::jpegClaiming(30000, 30000),   oriv::test::pngClaiming(23000, 23000),
        oriv::test::bmpClaiming(16000, 16000),    oriv::test::gifClaiming(65535, 65535),
        oriv::test::pngClaiming(1000000, 68),     oriv::test::jpegClaiming(8192, 8193),
    };
    const QString root = oriv::test::fuzzSourceRoot();
    for (QByteArray& shipped :
         oriv::test::fuzzSeedsFromDir(root + QStringLiteral("/AppFolder/data/LocalLibrary/Styles/Railway"), {"*.png", "*.jpg"}))
        seeds.push_back(std::move(shipped));
    oriv::test::FuzzOptions options;
    options.maxSize = 16 * 1024;
    // Size fields and markers of the formats.
    options.dictionary = {QByteArray("\xff\xc0\x00\x11\x08", 5), QByteArray("\xff\xd8\xff", 3), QByteArray("\xff\xd9", 2),
                          QByteArray("\x00\x00\x75\x30", 4), QByteArray("\x75\x30", 2), QByteArray("\xff\xff", 2),
                          QByteArray("\x7f\xff\xff\xff", 4), QByteArray("\x00\x00\x20\x00", 4), "IHDR", "IDAT", "IEND",
                          "BM", "GIF89a", QByteArray("\x00\x00\x00\x00", 4)};
    oriv::test::FuzzFirstFailure failure;
    size_t accepted = 0;
    const oriv::test::FuzzResult result = oriv::test::fuzzLoop(
        "image-texture",
        std::move(seeds),
        [&](const QByteArray& input) {
            std::wstring why;
            const QImage image = kvon::ImageIO::ReadCheckedBytes(input, &why);
            if (image.isNull()) {
                if (why.empty())
                    failure.record(input, "a refusal without a reason");
                return;
            }
            ++accepted;
            if (int64_t(image.width()) * image.height() > kvon::ImageIO::MaxPixels)
                failure.record(input, "a picture past the cap was decoded");
        },
        options);
    EXPECT_TRUE(failure.empty()) << failure.report();
    // A replayed input alone may well be refused.
    if (result.runs > 1) {
        EXPECT_GT(accepted, 0u) << "no picture was read at all";
    }
}

} // namespace
