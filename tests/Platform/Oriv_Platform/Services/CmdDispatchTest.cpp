#include <Oriv_Platform/Services/CmdDispatch.h>

#include "common/LogCapture.h"
#include "common/TestSupport.h"

#include <Oriv_Json/Dom.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

kvon::Dom cmdArgs(int64_t number, const std::string& text)
{
    kvon::Dom args = kvon::Dom::Array();
    args.append(kvon::Dom(static_cast<long long>(number)));
    args.append(kvon::Dom(text));
    return args;
}

TEST(CmdDispatch, RunsTheHandlerOfTheNameWithItsArguments)
{
    kvon::CmdDispatch dispatch;
    int64_t number = -1;
    std::string text;
    int otherCalls = 0;
    dispatch.AddHandler("ID_Density_Slider", [&](const kvon::Dom& args) {
        number = args[0].asInt();
        text = args[1].asString();
    });
    dispatch.AddHandler("ID_Other", [&](const kvon::Dom&) { ++otherCalls; });

    EXPECT_TRUE(dispatch.Exec("ID_Density_Slider", cmdArgs(42, "dense")));
    EXPECT_EQ(number, 42);
    EXPECT_EQ(text, "dense");
    EXPECT_EQ(otherCalls, 0);

    // Missing arguments read as their defaults.
    EXPECT_TRUE(dispatch.Exec("ID_Density_Slider", kvon::Dom::Array()));
    EXPECT_EQ(number, 0);
    EXPECT_EQ(text, "");
}

TEST(CmdDispatch, UnknownAndRemovedCommandsRunNothingAndAreLogged)
{
    oriv::test::LogCapture log(kvon::Log::Warning);
    kvon::CmdDispatch dispatch;
    int calls = 0;
    dispatch.AddHandler("Close", [&](const kvon::Dom&) { ++calls; });

    EXPECT_FALSE(dispatch.Exec("close", kvon::Dom::Array())); // names are exact
    EXPECT_TRUE(log.find(L"no handler for the command 'close'"));

    EXPECT_TRUE(dispatch.RemoveHandler("Close"));
    EXPECT_FALSE(dispatch.RemoveHandler("Close"));
    EXPECT_FALSE(dispatch.Exec("Close", kvon::Dom::Array()));
    EXPECT_EQ(calls, 0);
}

TEST(CmdDispatch, ALaterHandlerOfTheSameNameReplacesTheEarlierOne)
{
    kvon::CmdDispatch dispatch;
    std::string ran;
    dispatch.AddHandler("Close", [&](const kvon::Dom&) { ran += "card "; });
    dispatch.AddHandler("Close", [&](const kvon::Dom&) { ran += "manager "; });
    EXPECT_TRUE(dispatch.Exec("Close", kvon::Dom::Array()));
    EXPECT_EQ(ran, "manager ");
}

TEST(CmdDispatch, AHandlerMayRemoveItselfOrDestroyItsDispatcher)
{
    auto dispatch = std::make_unique<kvon::CmdDispatch>();
    auto captured = std::make_shared<int>(5);
    int seen = 0;
    // Like a card whose "Close" removes the card: its state must survive the call.
    dispatch->AddHandler("Close", [&, captured](const kvon::Dom&) {
        dispatch.reset();
        seen = *captured;
    });
    EXPECT_TRUE(dispatch->Exec("Close", kvon::Dom::Array()));
    EXPECT_FALSE(dispatch);
    EXPECT_EQ(seen, 5);

    kvon::CmdDispatch other;
    int calls = 0;
    other.AddHandler("Once", [&](const kvon::Dom&) {
        ++calls;
        other.RemoveHandler("Once");
    });
    EXPECT_TRUE(other.Exec("Once", kvon::Dom::Array()));
    EXPECT_FALSE(other.Exec("Once", kvon::Dom::Array()));
    EXPECT_EQ(calls, 1);
}

TEST(CmdDispatch, AThrowingHandlerReportsFailure)
{
    oriv::test::LogCapture log(kvon::Log::Error);
    kvon::CmdDispatch dispatch;
    dispatch.AddHandler("Bad", [](const kvon::Dom&) { throw std::runtime_error("broken binding"); });
    EXPECT_FALSE(dispatch.Exec("Bad", kvon::Dom::Array()));
    EXPECT_TRUE(log.find(L"command 'Bad' failed: broken binding"));
}

TEST(CmdDispatch, RemoveHandlerWaitsForARunOnAnotherThread)
{
    kvon::CmdDispatch dispatch;
    std::atomic<bool> entered{false};
    std::atomic<bool> finished{false};
    dispatch.AddHandler("Slow", [&](const kvon::Dom&) {
        entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        finished = true;
    });
    std::thread runner([&] { dispatch.Exec("Slow", kvon::Dom::Array()); });
    ASSERT_TRUE(oriv::test::waitFor([&] { return entered.load(); }));
    EXPECT_TRUE(dispatch.RemoveHandler("Slow"));
    EXPECT_TRUE(finished.load()); // the handler's owner may go now
    runner.join();
}

} // namespace
