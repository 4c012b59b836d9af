// DDS cube maps read from bytes: BC1, BC3 and 32-bit faces in the file's
// order, and the damaged or unusable files that must be refused.

#include <Oriv_Image/DDSFileUtil.h>

#include <common/DdsCubeFile.h>
#include <common/MappedLibrary.h>

#include <gtest/gtest.h>

using kvon::DDSFileUtil;
using oriv::test::DdsPixels;

TEST(DDSFileUtil, ReadsTheSixFacesOfEachPixelFormat)
{
    const std::array<QRgb, 6> colors = oriv::test::ddsTestFaces();
    for (DdsPixels pixels : {DdsPixels::BC1, DdsPixels::BC3, DdsPixels::RGBA32}) {
        SCOPED_TRACE(int(pixels));
        // 6 is no multiple of the 4-pixel blocks: the last blocks are partial.
        const std::string bytes = oriv::test::ddsCubeFile(pixels, 6, colors);
        EXPECT_TRUE(DDSFileUtil::IsCubeMap(bytes));
        DDSFileUtil::CubeFaces faces;
        std::string error;
        ASSERT_TRUE(DDSFileUtil::ReadCubeMap(bytes, faces, &error)) << error;
        for (size_t face = 0; face < 6; ++face) {
            ASSERT_EQ(faces[face].size(), QSize(6, 6));
            // A 6 x 6 face takes 2 x 2 blocks. (0, 0) lies in the full first block, (5, 5) in the
            // last one, of which 2 x 2 pixels are used, and (4, 1) in the narrow block at the
            // right edge.
            for (const QPoint at : {QPoint(0, 0), QPoint(5, 5), QPoint(4, 1)})
                EXPECT_EQ(faces[face].pixel(at), colors[face]) << "face " << face;
        }
    }
    // The blocks went through the decoder library loaded with the first of them.
    EXPECT_TRUE(oriv::test::isLibraryMapped("libOriv_SquishImages.so"));
}

TEST(DDSFileUtil, RefusesDamagedAndUnusableFiles)
{
    const std::string good = oriv::test::ddsCubeFile(DdsPixels::BC1, 8, oriv::test::ddsTestFaces());
    // The bytes come in by value, so good stays whole and a patched case differs from it just in
    // the words written. The low byte goes first: 0x32495441 is stored as 41 54 49 32, which reads
    // ATI2 in the file.
    auto withWord = [](std::string bytes, size_t offset, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + size_t(i)] = char((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    // Patches both side words, at 12 and 16, so that the faces stay square and the refusal has to
    // come from the size itself.
    auto withSide = [&](uint32_t side) { return withWord(withWord(good, 12, side), 16, side); };
    // cubeHeader is what IsCubeMap must answer. It is true for a file whose header still declares
    // a cube map, even where ReadCubeMap must refuse it, so a true answer is no promise that the
    // faces can be read.
    const struct {
        const char* name;
        std::string bytes;
        bool cubeHeader;
    } cases[] = {
        {"empty", std::string(), false},
        {"a picture of another kind", std::string("\x89PNG\r\n\x1a\n") + std::string(200, '\0'), false},
        {"cut off inside the header", good.substr(0, 100), false},
        {"cut off inside the last face", good.substr(0, good.size() - 1), true},
        {"a plain texture", withWord(good, 112, 0), false},
        {"a face missing", withWord(good, 112, 0x200 | 0x7C00), true},
        {"faces not square", withWord(good, 12, 16), true},
        {"faces far too large", withSide(1u << 20), true},
        {"faces larger than the data", withSide(4096), true},
        {"faces of no size", withSide(0), true},
        {"a block format not read", withWord(good, 84, 0x32495441 /* ATI2 */), true},
        {"an impossible mip count", withWord(good, 28, 1000), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DDSFileUtil::IsCubeMap(c.bytes), c.cubeHeader);
        DDSFileUtil::CubeFaces faces;
        // One face is filled beforehand: six null images would pass the check below even if a
        // failed read left its output untouched.
        faces[0] = QImage(1, 1, QImage::Format_RGB32);
        std::string error;
        EXPECT_FALSE(DDSFileUtil::ReadCubeMap(c.bytes, faces, &error));
        EXPECT_FALSE(error.empty());
        for (const QImage& face : faces)
            EXPECT_TRUE(face.isNull());
    }
}
