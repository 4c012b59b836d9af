#include "SessionDoubles.h"

#include "common/LogCapture.h"

#include <Oriv_Application/FeatureOpCheckSequence.h>
#include <Oriv_Application/IFeatureOp.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using kvon::CheckState;
using kvon::Dom;
using kvon::FeatureOpResult;
using oriv::test::ManualCheck;

namespace {

class RenameOp : public kvon::IFeatureOp {
public:
    explicit RenameOp(ManualCheck& check) { checks()->addCheck(&check); }
    const char* ID() const override { return "RenameOp"; }

    std::vector<std::string> steps;
    FeatureOpResult answer = FeatureOpResult::Success;
    bool throwInRun = false;

protected:
    FeatureOpResult executeImpl() override
    {
        steps.push_back("run " + input()["Name"].asString());
        if (throwInRun)
            throw std::runtime_error("database locked");
        return answer;
    }
    void onExecuteBegin() override { steps.push_back("begin"); }
    void onExecuteEnd() override { steps.push_back("end"); }
};

TEST(IFeatureOp, RunsOnlyWhileItsChecksPass)
{
    ManualCheck editable;
    RenameOp op(editable);
    std::vector<FeatureOpResult> finished;
    signals::connection c = op.finished.connect([&](kvon::IFeatureOp* sender, FeatureOpResult result) {
        EXPECT_EQ(sender, &op);
        finished.push_back(result);
    });

    Dom input;
    input["Name"] = "Main Street";
    EXPECT_EQ(op.execute(input), FeatureOpResult::Refused); // undetermined is not passing
    editable.set(CheckState::Failing);
    EXPECT_EQ(op.execute(input), FeatureOpResult::Refused);
    EXPECT_TRUE(op.steps.empty());
    EXPECT_EQ(op.lastResult(), FeatureOpResult::Refused);

    editable.set(CheckState::Passing);
    EXPECT_EQ(op.execute(input), FeatureOpResult::Success);
    EXPECT_EQ(op.steps, (std::vector<std::string>{"begin", "run Main Street", "end"}));
    EXPECT_EQ(op.lastResult(), FeatureOpResult::Success);

    op.answer = static_cast<FeatureOpResult>(-1); // an operation's own code passes through
    EXPECT_EQ(op.execute(input), static_cast<FeatureOpResult>(-1));
    EXPECT_EQ(finished, (std::vector<FeatureOpResult>{FeatureOpResult::Refused, FeatureOpResult::Refused,
                                                      FeatureOpResult::Success,
                                                      static_cast<FeatureOpResult>(-1)}));
    c.disconnect();
}

TEST(IFeatureOp, AnExceptionIsAFailure)
{
    ManualCheck editable;
    editable.set(CheckState::Passing);
    RenameOp op(editable);
    op.throwInRun = true;
    oriv::test::LogCapture capture(kvon::Log::Error);
    EXPECT_EQ(op.execute(Dom("x")), FeatureOpResult::Failure);
    EXPECT_EQ(op.steps, (std::vector<std::string>{"begin", "run ", "end"}));
    EXPECT_TRUE(capture.find(L"RenameOp failed: database locked"));
}

} // namespace

namespace {

using kvon::Platform::Properties::Property;

TEST(IFeatureOpTest, TriggerPropertyAndConnectedSignalRunTheOperation)
{
    ManualCheck check;
    check.set(CheckState::Passing);
    RenameOp op(check);

    EXPECT_TRUE(op.trigger()->setValue(Dom::Object()));
    op.trigger()->setValue(Dom::Object()); // an event property runs on every set
    EXPECT_EQ(op.steps.size(), 6u);

    signals::signal<void()> changed;
    Property editable(nullptr, "editable", Dom(false));
    op.connect(changed, &editable);
    EXPECT_TRUE(editable.getValue().asBool()); // follows the checks at once
    changed.emit(true);
    EXPECT_EQ(op.steps.size(), 9u);
    EXPECT_EQ(op.lastResult(), FeatureOpResult::Success);

    check.set(CheckState::Failing);
    EXPECT_FALSE(editable.getValue().asBool());
    EXPECT_FALSE(op.checks()->passed()->getValue().asBool());
    changed.emit(true);
    EXPECT_EQ(op.lastResult(), FeatureOpResult::Refused);
}

TEST(IFeatureOpTest, DestroyedOperationNoLongerListens)
{
    ManualCheck check;
    check.set(CheckState::Passing);
    signals::signal<void()> changed;
    Property editable(nullptr, "editable", Dom(false));
    {
        RenameOp op(check);
        op.connect(changed, &editable);
    }
    changed.emit(true); // would run a destroyed operation
    check.set(CheckState::Failing);
    EXPECT_TRUE(editable.getValue().asBool()); // the binding went with the operation
}

} // namespace
