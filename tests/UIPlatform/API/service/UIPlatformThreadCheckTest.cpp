// The UI service belongs to the main thread: a call into it from another
// thread aborts a sanitizer build, naming the function. The display units
// stay readable from any thread.

#include "ServiceTestSupport.h"

#include <Oriv_Platform/ThreadCheck.h>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using kvon::uiplatform::service::UIPlatform;
using oriv::test::service::RecordingFeature;

namespace {

using UIPlatformThreadCheckTest = oriv::test::service::ServiceTest;

TEST_F(UIPlatformThreadCheckTest, RegisteringAFeatureFromAWorkerAbortsNamingTheFunction)
{
    if (!kvon::ThreadCheck::IsFatal())
        GTEST_SKIP() << "this build only logs a call off the main thread";
    initialize(resources());
    auto feature = std::make_shared<RecordingFeature>("worker_feature", nullptr);
    EXPECT_DEATH(
        {
            std::thread worker([&] { UIPlatform::Instance().registerFeature(feature); });
            worker.join();
        },
        "called off the main thread: .*UIPlatform::registerFeature");
    EXPECT_FALSE(UIPlatform::Instance().isRegistered("worker_feature")) << "the parent process never made the call";

    kvon::Unit onWorker = kvon::UOM_None;
    std::thread reader([&] { onWorker = UIPlatform::GetUnit(kvon::UT_Length); });
    reader.join();
    EXPECT_EQ(onWorker, UIPlatform::GetUnit(kvon::UT_Length));
}

} // namespace
