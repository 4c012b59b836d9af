/*
 * Checks how the static FlarexContext holds what Initialize gives it and lets go of it in Destroy.
 * One test passes in recording callbacks and an image creator, reaches each through the context's
 * static calls, then destroys the context and repeats those calls to see them fail. The other has
 * the command callback destroy the context from inside its own run. The context is shared by the
 * whole process, so both tests leave it destroyed for whatever runs next.
 */
#include <Oriv_Flarex/Debugger.h>
#include <Oriv_Flarex/FlarexContext.h>
#include <Oriv_Flarex/FlashImageCreator.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kvon::Dom;
using kvon::FlarexContext;

namespace {

class CountingImageCreator : public kvon::FlashImageCreator {
public:
    std::shared_ptr<kvon::IImage> LoadProtocolImage(const char* url) override
    {
        urls.push_back(url);
        // An empty pointer makes LoadImage report failure, so only the recorded URL proves that
        // the creator was asked.
        return {};
    }
    std::vector<std::string> urls;
};

TEST(FlarexContext, KeepsWhatItIsGivenUntilDestroyed)
{
    auto creator = std::make_shared<CountingImageCreator>();
    std::vector<std::string> commands;
    FlarexContext::Initialize(
        [&commands](const char* name, const Dom& args) { commands.push_back(std::string(name) + args.ToJson()); },
        creator,
        [](const char* text, Dom& output) {
            output = Dom(std::string("t:") + text);
            return true;
        },
        42, L"/resources/");

    EXPECT_TRUE(FlarexContext::IsInitialized());
    EXPECT_FALSE(FlarexContext::MoviesAvailable());
    EXPECT_EQ(FlarexContext::Window(), 42u);
    EXPECT_EQ(FlarexContext::ResourceDataPath(), L"/resources/");

    Dom output;
    EXPECT_TRUE(FlarexContext::Translate("word", output));
    EXPECT_EQ(output.asString(), "t:word");
    EXPECT_FALSE(FlarexContext::LoadImage("img://qrc/x"));
    EXPECT_EQ(creator->urls, std::vector<std::string>{"img://qrc/x"});
    EXPECT_TRUE(FlarexContext::ExecuteCommand("Run", Dom::FromJson("[1]")));
    EXPECT_EQ(commands, std::vector<std::string>{"Run[1]"});

    FlarexContext::Destroy();
    EXPECT_FALSE(FlarexContext::IsInitialized());
    // The only share left is the test's own, so Destroy has released the context's.
    EXPECT_EQ(creator.use_count(), 1);
    EXPECT_FALSE(FlarexContext::Translate("word", output));
    EXPECT_FALSE(FlarexContext::ExecuteCommand("Run", Dom()));
    EXPECT_FALSE(FlarexContext::LoadImage("img://qrc/x"));
    EXPECT_EQ(FlarexContext::Window(), 0u);
    EXPECT_EQ(kvon::ui::Debugger::Instance(), nullptr);
    kvon::ui::Debugger::Destroy();
}

TEST(FlarexContext, ACommandMayEndTheContextWhileItRuns)
{
    int runs = 0;
    // The lambda captures its own share, so reading it after Destroy needs the closure itself to
    // be alive. One run adds 7; a second would give 14.
    auto guard = std::make_shared<int>(7);
    FlarexContext::Initialize(
        [&runs, guard](const char*, const Dom&) {
            FlarexContext::Destroy();
            // Still alive: the running callback is a copy.
            runs += *guard;
        },
        nullptr, nullptr, 0, std::wstring());
    EXPECT_TRUE(FlarexContext::ExecuteCommand("Close", Dom()));
    EXPECT_EQ(runs, 7);
    EXPECT_FALSE(FlarexContext::IsInitialized());
}

} // namespace
