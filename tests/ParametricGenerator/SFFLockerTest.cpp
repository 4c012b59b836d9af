/*
 * Drives one shared locker through handles whose reset releases the path, first with tries that
 * come back empty at once when refused, then with a second thread that blocks until the writer
 * lets go.
 */
#include <Styles/parametric/SFFLocker.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using kvon::SFFLocker;

namespace {

TEST(SFFLocker, ReadersShareAPathAndAWriterHasItAlone)
{
    SFFLocker& locker = SFFLocker::Instance();
    auto r1 = locker.lockSFF(L"/cache/a.sff", false, true);
    auto r2 = locker.lockSFF(L"/cache/a.sff", false, true);
    ASSERT_TRUE(r1 && r2);
    EXPECT_FALSE(locker.lockSFF(L"/cache/a.sff", false, false));
    EXPECT_TRUE(locker.lockSFF(L"/cache/A.sff", false, false)); // letter case makes another path
    r1.reset();
    // One reader left is enough to refuse a writer.
    EXPECT_FALSE(locker.lockSFF(L"/cache/a.sff", false, false));
    r2.reset();
    auto writer = locker.lockSFF(L"/cache/a.sff", false, false);
    ASSERT_TRUE(writer);
    EXPECT_FALSE(locker.lockSFF(L"/cache/a.sff", false, true));

    // A waiting reader gets the path once the writer lets it go.
    std::atomic<bool> granted{false};
    std::thread reader([&] {
        auto lock = locker.lockSFF(L"/cache/a.sff", true, true);
        granted = bool(lock);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(granted.load());
    writer.reset();
    reader.join();
    EXPECT_TRUE(granted.load());
    // The reader's handle died with its lambda, so after the join a writer finds the path free.
    EXPECT_TRUE(locker.lockSFF(L"/cache/a.sff", false, false));
}

} // namespace
