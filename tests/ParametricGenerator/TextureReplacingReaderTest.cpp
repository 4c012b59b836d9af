#include "GeneratorFixture.h"

#include <Styles/parametric/TextureReplacingReader.h>
#include <Styles/parametric/sff_read.h>
#include <Styles/parametric/sff_write.h>

#include <gtest/gtest.h>

using kvon::TextureReplacingReader;

namespace {

class TrrTestBuffer : public kvon::sff_output_stream {
public:
    bool write(const void* data, uint32_t count) override
    {
        bytes.append(static_cast<const char*>(data), int(count));
        return true;
    }
    QByteArray bytes;
};

struct TrrTestTextures : kvon::sff_read_callback {
    void texture_path(const std::string& text) override { paths.push_back(text); }
    std::vector<std::string> paths;
};

TEST(TextureReplacingReader, CoversAndGratesPointAtTheSharedTexturesThatExist)
{
    QTemporaryDir root;
    const std::string shared = "shared_textures/DrainageStructure/";
    oriv::test::writeText(root.filePath(QString::fromStdString(shared + "Cover/R7/Round/Cover.R7.Round.base.png")), "x");
    oriv::test::writeText(root.filePath(QString::fromStdString(shared + "Grate/R7/Square/Grate.R7.Square.Heavy.jpg")), "x");
    const TextureReplacingReader reader(nullptr, L"R7", (root.path() + '/').toStdWString());
    const std::pair<const char*, std::string> cases[] = {
        {"textures/Cover.M1.Round.png", shared + "Cover/R7/Round/Cover.R7.Round.base.png"},
        {"textures\\Grate.M1.Square.Heavy.jpg", shared + "Grate/R7/Square/Grate.R7.Square.Heavy.jpg"},
        {"Cover.M1.Round.png", "Cover.M1.Round.png"},                       // no folder
        {"textures/Lid.M1.Round.png", "textures/Lid.M1.Round.png"},         // not a cover or grate
        {"textures/Cover.M1.png", "textures/Cover.M1.png"},                 // too few parts
        {"textures/Cover.M1.Square.png", "textures/Cover.M1.Square.png"},   // no such image
    };
    for (const auto& c : cases)
        EXPECT_EQ(reader.replaced(c.first), c.second) << c.first;

    // Copied through a stream, every other record stays as it was.
    TrrTestBuffer source;
    {
        kvon::sff_writer writer;
        writer.open(&source);
        writer.begin_block64();
        writer.texture_path("textures/Cover.M1.Round.png");
        writer.string_tag34("Cover");
        writer.end_block();
    }
    TrrTestBuffer copy;
    {
        kvon::sff_writer writer;
        writer.open(&copy);
        TextureReplacingReader replacing(&writer, L"R7", (root.path() + '/').toStdWString());
        std::string error;
        ASSERT_TRUE(kvon::sff_reader::read(source.bytes, replacing, error)) << error;
        EXPECT_TRUE(writer.ok());
    }
    TrrTestTextures seen;
    std::string error;
    ASSERT_TRUE(kvon::sff_reader::read(copy.bytes, seen, error)) << error;
    EXPECT_EQ(seen.paths, std::vector<std::string>{shared + "Cover/R7/Round/Cover.R7.Round.base.png"});
}

} // namespace
