#include "SessionDoubles.h"

#include <Oriv_Application/FeatureOpCheckSequence.h>
#include <Oriv_Application/IFeatureOpCheck.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using kvon::CheckState;
using kvon::FeatureOpCheckSequence;
using kvon::IFeatureOpCheck;
using oriv::test::ManualCheck;

namespace {

// Counts the notifications of one check.
struct NotificationCounter {
    explicit NotificationCounter(IFeatureOpCheck& check)
    {
        connection = check.stateChanged.connect([this, &check](IFeatureOpCheck* sender) {
            EXPECT_EQ(sender, &check);
            ++count;
        });
    }
    ~NotificationCounter() { connection.disconnect(); }
    int count = 0;
    signals::connection connection;
};

TEST(IFeatureOpCheck, EnablesWithTheRunLevel)
{
    oriv::test::MinimumRunLevelCheck documentCheck(kvon::RunLevelEditSession);
    EXPECT_TRUE(documentCheck.isFalse());
    NotificationCounter counter(documentCheck);

    oriv::test::TestApplication app;
    ASSERT_TRUE(app.initialize());
    EXPECT_TRUE(documentCheck.isFalse()); // level 2: no document yet

    auto document = std::make_shared<oriv::test::TestSession>("CheckTest.Edit");
    ASSERT_TRUE(app.beginEditSession(document));
    EXPECT_TRUE(documentCheck.isTrue());
    EXPECT_EQ(counter.count, 1);

    app.endEditSession(document);
    EXPECT_TRUE(documentCheck.isFalse());
    EXPECT_EQ(counter.count, 2);
}

TEST(IFeatureOpCheck, NotifiesOnChangeOrWhenToldTo)
{
    ManualCheck check;
    EXPECT_EQ(check.state(), CheckState::Undetermined);
    EXPECT_FALSE(check.isTrue() || check.isFalse() || check.isPending());
    NotificationCounter counter(check);

    check.set(CheckState::Pending);
    EXPECT_TRUE(check.isPending());
    check.set(CheckState::Passing);
    EXPECT_TRUE(check.isTrue());
    EXPECT_EQ(counter.count, 2);
    check.set(CheckState::Passing);
    EXPECT_EQ(counter.count, 2); // unchanged: silent
    check.set(CheckState::Passing, true);
    EXPECT_EQ(counter.count, 3); // forced
}

TEST(FeatureOpCheckSequence, PassesOnlyWhileEveryCheckPasses)
{
    using S = CheckState;
    struct Case {
        std::vector<S> members;
        S expected;
    };
    const std::vector<Case> cases = {
        {{}, S::Passing},
        {{S::Passing, S::Passing}, S::Passing},
        {{S::Passing, S::Failing}, S::Failing},
        {{S::Pending, S::Failing, S::Undetermined}, S::Failing},
        {{S::Passing, S::Pending, S::Undetermined}, S::Pending},
        {{S::Passing, S::Undetermined}, S::Undetermined},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<ManualCheck>> checks;
        FeatureOpCheckSequence sequence;
        for (S state : c.members) {
            checks.push_back(std::make_unique<ManualCheck>());
            checks.back()->set(state);
            sequence.addCheck(checks.back().get());
        }
        EXPECT_EQ(sequence.state(), c.expected) << "case with " << c.members.size() << " members";
    }
}

TEST(FeatureOpCheckSequence, FollowsItsChecksAndOutlivesThem)
{
    ManualCheck held;
    auto leaving = std::make_unique<ManualCheck>();
    held.set(CheckState::Passing);
    leaving->set(CheckState::Passing);

    auto sequence = std::make_unique<FeatureOpCheckSequence>();
    sequence->addCheck(&held);
    sequence->addCheck(leaving.get());
    sequence->addCheck(leaving.get()); // once
    sequence->addCheck(nullptr);
    sequence->addCheck(sequence.get());
    NotificationCounter counter(*sequence);
    EXPECT_TRUE(sequence->isTrue());

    leaving->set(CheckState::Failing);
    EXPECT_TRUE(sequence->isFalse());
    EXPECT_EQ(counter.count, 1);

    // A check destroyed first leaves the sequence, which then follows the rest.
    leaving.reset();
    EXPECT_TRUE(sequence->isTrue());

    sequence->removeCheck(&held);
    held.set(CheckState::Failing);
    EXPECT_TRUE(sequence->isTrue());
    sequence->addCheck(&held);
    EXPECT_TRUE(sequence->isFalse());

    // Sequences nest; destroying one disconnects it from its checks.
    FeatureOpCheckSequence outer;
    outer.addCheck(sequence.get());
    EXPECT_TRUE(outer.isFalse());
    sequence.reset();
    EXPECT_EQ(held.stateChanged.size(), 0u);
    EXPECT_TRUE(outer.isTrue());
    held.set(CheckState::Passing); // reaches nothing that is gone
}

} // namespace
