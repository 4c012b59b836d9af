#include <Studio/StudioImageCreator.h>

#include <Oriv_Image/ImageUtil.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using kvon::StudioImageCreator;

namespace {

// Records what each protocol's loader was asked for; answers with an image.
struct ImageCreatorProbe {
    std::vector<std::string> calls;

    StudioImageCreator::LoadCallback loader(const std::string& tag)
    {
        return [this, tag](const char* argument) -> std::shared_ptr<kvon::IImage> {
            calls.push_back(tag + ":" + argument);
            return std::shared_ptr<kvon::IImage>(kvon::ImageUtil::CreateImage(1, 1, kvon::IImage::RGBA8, 1));
        };
    }
};

TEST(StudioImageCreator, ResolvesAddressesThroughTheLoaderOfTheirProtocol)
{
    ImageCreatorProbe probe;
    StudioImageCreator creator;
    creator.addLoadCallback("qrc", probe.loader("qrc"));
    creator.addLoadCallback("file", probe.loader("file"));

    const struct {
        const char* url;
        bool image;
        const char* call; // what the loader saw, empty when none ran
    } cases[] = {
        {"img://qrc/Icons/Common/save_32.png", true, "qrc:Icons/Common/save_32.png"},
        {"img://qrc", true, "qrc:"},
        {"img://file//abs/path.png", true, "file:/abs/path.png"},
        {"img:///qrc/x", false, ""},
        {"IMG://qrc/x", false, ""},
        {"see img://qrc/x", false, ""},
        {"img://style/Default", false, ""},
        {"", false, ""},
    };
    for (const auto& row : cases) {
        probe.calls.clear();
        EXPECT_EQ(bool(creator.LoadProtocolImage(row.url)), row.image) << row.url;
        const std::vector<std::string> expected =
            *row.call ? std::vector<std::string>{row.call} : std::vector<std::string>{};
        EXPECT_EQ(probe.calls, expected) << row.url;
    }
    EXPECT_FALSE(creator.LoadProtocolImage(nullptr));
}

TEST(StudioImageCreator, ALaterLoaderReplacesAndRemovalForgets)
{
    ImageCreatorProbe probe;
    StudioImageCreator creator;
    creator.addLoadCallback("qrc", probe.loader("first"));
    creator.addLoadCallback("qrc", probe.loader("second"));
    creator.LoadProtocolImage("img://qrc/a");
    EXPECT_EQ(probe.calls, std::vector<std::string>{"second:a"});

    creator.removeLoadCallback("qrc");
    creator.removeLoadCallback("never");
    EXPECT_FALSE(creator.LoadProtocolImage("img://qrc/a"));

    // An empty loader or one without an image gives nothing.
    creator.addLoadCallback("empty", StudioImageCreator::LoadCallback());
    creator.addLoadCallback("none", [](const char*) { return std::shared_ptr<kvon::IImage>(); });
    EXPECT_FALSE(creator.LoadProtocolImage("img://empty/a"));
    EXPECT_FALSE(creator.LoadProtocolImage("img://none/a"));
}

TEST(StudioImageCreator, CopiesAnswerTheSameProtocolsAndMovesEmptyTheSource)
{
    ImageCreatorProbe probe;
    StudioImageCreator creator;
    creator.addLoadCallback("qrc", probe.loader("qrc"));

    StudioImageCreator copy(creator);
    EXPECT_TRUE(copy.LoadProtocolImage("img://qrc/a"));
    EXPECT_TRUE(creator.LoadProtocolImage("img://qrc/a"));

    StudioImageCreator moved(std::move(copy));
    EXPECT_TRUE(moved.LoadProtocolImage("img://qrc/a"));
    EXPECT_FALSE(copy.LoadProtocolImage("img://qrc/a")); // NOLINT(bugprone-use-after-move)

    StudioImageCreator assigned;
    assigned = moved;
    EXPECT_TRUE(assigned.LoadProtocolImage("img://qrc/a"));
    assigned = std::move(moved);
    EXPECT_TRUE(assigned.LoadProtocolImage("img://qrc/a"));
    EXPECT_FALSE(moved.LoadProtocolImage("img://qrc/a")); // NOLINT(bugprone-use-after-move)
}

} // namespace
