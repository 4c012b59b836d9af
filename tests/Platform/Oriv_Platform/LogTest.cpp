#include "common/LogCapture.h"

#include <Oriv_Platform/Log.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

using kvon::Log;

namespace {

TEST(Log, HandlerLevelDecidesWhatIsComposedAndDelivered)
{
    Log::SetLevel(Log::Info);
    Log::SetConsoleLevel(Log::Fatal + 1);
    EXPECT_FALSE(Log::DoAdd(Log::Debug));
    {
        oriv::test::LogCapture capture(Log::Trace);
        EXPECT_TRUE(Log::DoAdd(Log::Trace));
        bool composed = false;
        auto compose = [&] {
            composed = true;
            return 1;
        };
        KVON_LOG(Log::Debug, L"value " << compose());
        EXPECT_TRUE(composed);
        ASSERT_EQ(capture.entries().size(), 1u);
    }
    EXPECT_FALSE(Log::DoAdd(Log::Debug));
    bool composed = false;
    KVON_LOG(Log::Debug, [&] { composed = true; return 1; }());
    EXPECT_FALSE(composed); // text is only composed when someone listens
    Log::SetConsoleLevel(Log::Warning);
}

TEST(Log, EntryCarriesTextSourceAndConvertedNarrowTexts)
{
    oriv::test::LogCapture capture(Log::Info);
    const int line = __LINE__ + 1;
    KVON_LOG(Log::Info, L"pi " << 0.1 << " " << std::string("stra\xc3\x9f" "e") << QString(" q ") << true);
    Log::Entry e;
    ASSERT_TRUE(capture.find(L"pi ", &e));
    EXPECT_EQ(e.message, L"pi 0.10000000000000001 stra\u00dfe q true");
    EXPECT_EQ(e.level, Log::Info);
    EXPECT_EQ(e.line, line);
    EXPECT_NE(e.file.find("LogTest.cpp"), std::string::npos);
    EXPECT_NE(e.function.find("TestBody"), std::string::npos);
}

TEST(Log, HandlerSeesOnlyItsLevelAndUp)
{
    oriv::test::LogCapture warnings(Log::Warning);
    KVON_LOG(Log::Info, L"info line");
    KVON_LOG(Log::Error, L"error line");
    EXPECT_FALSE(warnings.find(L"info line"));
    EXPECT_TRUE(warnings.find(L"error line"));
}

TEST(Log, FileSinkAppendsEntriesOfTheSetLevel)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("app.log");
    Log::SetLevel(Log::Warning);
    ASSERT_TRUE(Log::SetLogFile(path.toStdWString()));
    EXPECT_EQ(Log::GetLogFile(), path.toStdWString());
    KVON_LOG(Log::Info, L"not in file");
    KVON_LOG(Log::Error, L"in file \u00e9");
    Log::SetLogFile(std::wstring());
    Log::SetLevel(Log::Info);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_FALSE(text.contains("not in file"));
    EXPECT_TRUE(text.contains(QString::fromWCharArray(L"[Error] in file \u00e9")));

    EXPECT_FALSE(Log::SetLogFile(dir.filePath("missing/dir/app.log").toStdWString()));
}

TEST(Log, UnregisterWaitsForAHandlerRunningOnAnotherThread)
{
    std::atomic<bool> inside{false};
    std::atomic<bool> finished{false};
    const auto id = Log::RegisterHandler(
        [&](const Log::Entry& e) {
            if (e.message != L"slow")
                return;
            inside = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            finished = true;
        },
        Log::Info);
    std::thread logger([] { KVON_LOG(Log::Info, L"slow"); });
    while (!inside)
        std::this_thread::yield();
    Log::UnregisterCallback(id);
    EXPECT_TRUE(finished.load());
    logger.join();
}

TEST(Log, HandlerMayUnregisterItselfAndLogFromInside)
{
    oriv::test::LogCapture capture(Log::Info);
    Log::HandlerId id = 0;
    int calls = 0;
    id = Log::RegisterHandler(
        [&](const Log::Entry& e) {
            if (e.message != L"once")
                return;
            ++calls;
            KVON_LOG(Log::Info, L"nested from handler");
            Log::UnregisterCallback(id);
        },
        Log::Info);
    KVON_LOG(Log::Info, L"once");
    KVON_LOG(Log::Info, L"once");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(capture.find(L"nested from handler"));
}

TEST(LogTiming, WritesTheTextFollowedByTheDuration)
{
    oriv::test::LogCapture capture(Log::Debug);
    {
        kvon::LogTiming timing(L"loading took ", Log::Debug);
    }
    Log::Entry e;
    ASSERT_TRUE(capture.find(L"loading took ", &e));
    EXPECT_EQ(e.message.rfind(L"loading took ", 0), 0u);
    EXPECT_EQ(e.message.back(), L's');
}

TEST(Log, LevelNamesAreDistinct)
{
    std::set<std::wstring> names;
    for (int level = 0; level <= 6; ++level)
        names.insert(Log::LevelString(level));
    EXPECT_EQ(names.size(), 7u);
}

} // namespace
