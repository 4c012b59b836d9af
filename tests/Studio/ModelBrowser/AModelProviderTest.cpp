// The provider base: resets run as named tasks, and what a task reports
// reaches the receivers on the main thread as deep copies of the records'
// own types, in the order of posting; nothing arrives from a provider that
// is gone.

#include "ModelBrowserTestApp.h"

#include <Studio/CanvasUI/ModelBrowser/AModelProvider.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <memory>
#include <vector>

using kvon::FendraModelData;
using kvon::ModelData;
using modelbrowsertest::ModelBrowserAppFixture;

namespace providerbasetest {

// Reports what it was given from its reset task.
class ScriptedProvider : public kvon::AModelProvider {
public:
    Records toReport;
    std::string id() const override { return "ScriptedProvider"; }
    void initialize() override {}
    void reportNow(const Records& records) { signalDataAdded(records); }

protected:
    void resetImpl() override
    {
        signalDataAdded(toReport);
        signalDataRemoved(toReport);
        signalResetCompleted();
    }
};

class AModelProviderTest : public testing::Test, public ModelBrowserAppFixture {
protected:
    std::vector<std::string> order;
};

} // namespace providerbasetest

using namespace providerbasetest;

TEST_F(AModelProviderTest, TaskReportsArriveOnTheMainThreadAsDeepCopies)
{
    ScriptedProvider provider;
    auto project = std::make_shared<FendraModelData>(1, 2, kvon::Cloud);
    project->projectName = L"Project";
    provider.toReport = {project, std::make_shared<ModelData>(1, 3, kvon::Cloud)};

    std::vector<std::shared_ptr<ModelData>> received;
    QThread* receivedOn = nullptr;
    provider.dataAdded.connect([&](const auto& records) {
        received = records;
        receivedOn = QThread::currentThread();
        order.push_back("added");
    });
    provider.dataRemoved.connect([&](const auto&) { order.push_back("removed"); });
    provider.resetCompleted.connect([&](const auto&) { order.push_back("completed"); });

    provider.reset();
    ASSERT_TRUE(oriv::test::waitFor([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"added", "removed", "completed"}));
    EXPECT_EQ(receivedOn, QCoreApplication::instance()->thread());
    EXPECT_TRUE(provider.resetFinished());
    ASSERT_EQ(received.size(), 2u);
    EXPECT_NE(received[0], provider.toReport[0]) << "a copy, not the task's record";
    auto* copy = dynamic_cast<FendraModelData*>(received[0].get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->projectName, L"Project");
    EXPECT_EQ(dynamic_cast<FendraModelData*>(received[1].get()), nullptr);

    // On the main thread the report has arrived when the call returns.
    order.clear();
    provider.reportNow({});
    EXPECT_EQ(order, (std::vector<std::string>{"added"}));
}

TEST_F(AModelProviderTest, ReportsOfADestroyedProviderAreDropped)
{
    int calls = 0;
    {
        ScriptedProvider provider;
        provider.dataAdded.connect([&](const auto&) { ++calls; });
        provider.reset();
        provider.cancel(); // waits for the task; its reports are still queued
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calls, 0);
}
