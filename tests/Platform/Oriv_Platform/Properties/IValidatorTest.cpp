/*
 * Checks how verdicts are gathered from the validators on a chain of bindings. An edit at the
 * control travels to the row and through the validators toward the model; TraceAndCollect then
 * follows the same path and reads the states those validators hold. It reports the last check and
 * does not make a new one, so validateValue is what brings the trace up to date, and TraceAndClear
 * resets it.
 */
#include <Oriv_Platform/Properties/IValidator.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/SimpleValidator.h>

#include <gtest/gtest.h>

#include <vector>

using kvon::Dom;
using kvon::Platform::Properties::IValidator;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::SimpleValidator;

namespace {

// A control bound two ways to a row, the row bound one way to a model
// through two validators, and the model back to the row.
struct ValidatedChain {
    // The order matters: the second call passes true and copies the model's 1 into the empty row
    // at once, while the validated binding from row to model does not exist yet.
    ValidatedChain()
    {
        control.bind(&row, false);
        model.bindOneWay(&row, true);
        row.bindOneWay(&model, false, {numeric, positive});
    }
    Property control{nullptr, "control", Dom(1)};
    Property row{nullptr, "row"};
    Property model{nullptr, "model", Dom(1)};
    // Listed before the sign check, so text is answered with this message and not with the one
    // about positive values. The closing false grades a failure as Warning, where the true below
    // gives Error.
    std::shared_ptr<SimpleValidator> numeric =
        SimpleValidator::Create([](const Dom& v) { return v.isNumber(); }, "Enter a number", false);
    std::shared_ptr<SimpleValidator> positive =
        SimpleValidator::Create([](const Dom& v) { return v.asDouble() > 0; }, "Enter a positive value", true);
};

TEST(IValidator, TheTraceOfAnEditIsCollectedAtTheControl)
{
    ValidatedChain chain;
    std::vector<IValidator::TraceEntry> results;

    EXPECT_FALSE(chain.control.setValue(Dom(-2)));
    // -2 is a number and passes the first validator; the second refuses it, so there is a single
    // entry.
    EXPECT_EQ(IValidator::TraceAndCollect(&chain.control, &results), IValidator::Error);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], IValidator::TraceEntry(IValidator::Error, "Enter a positive value"));
    EXPECT_EQ(chain.positive->getState(), IValidator::Error);

    results.clear();
    EXPECT_FALSE(chain.control.setValue(Dom("x")));
    EXPECT_EQ(IValidator::TraceAndCollect(&chain.control, &results), IValidator::Warning);
    // The error left by the edit to -2 is gone: the trace describes the latest edit alone.
    EXPECT_EQ(results, (std::vector<IValidator::TraceEntry>{{IValidator::Warning, "Enter a number"}}));

    IValidator::TraceAndClear(&chain.control);
    results.clear();
    EXPECT_EQ(IValidator::TraceAndCollect(&chain.control, &results), IValidator::Valid);
    EXPECT_TRUE(results.empty());

    EXPECT_TRUE(chain.control.setValue(Dom(3)));
    EXPECT_EQ(IValidator::TraceAndCollect(&chain.control), IValidator::Valid);
    // A null start has nothing to trace and counts as valid.
    EXPECT_EQ(IValidator::TraceAndCollect(nullptr), IValidator::Valid);
}

TEST(IValidator, RevalidatingTheHeldValueRefreshesTheTrace)
{
    ValidatedChain chain;
    EXPECT_TRUE(chain.model.setValue(Dom(-1))); // the model side is not checked
    // The binding from model to row carries no validators, so -1 arrives at the control although
    // the way back would refuse it.
    EXPECT_EQ(chain.control.getValue(), Dom(-1));
    EXPECT_EQ(IValidator::TraceAndCollect(&chain.control), IValidator::Valid);

    // The value is the one already held, so nothing changes, yet the checks run again and the
    // trace turns from Valid to Error.
    EXPECT_FALSE(chain.control.validateValue(chain.control.getValue()));
    EXPECT_EQ(IValidator::TraceAndCollect(&chain.control), IValidator::Error);
}

TEST(IValidator, StatesOfSeveralValidatorsCombine)
{
    // A warning on one binding and an error on the next combine into both bits.
    Property source(nullptr, "source", Dom(0));
    Property target(nullptr, "target");
    // There is no first function, and the second is true for any value, so this validator warns
    // whatever is set.
    const auto warn = SimpleValidator::Create(nullptr, [](const Dom&) { return true; },
                                              [](IValidator::State) { return std::string("warn"); }, true);
    source.bindOneWay(&target, false, warn);
    const auto error = SimpleValidator::Create([](const Dom& v) { return v.asInt() < 5; }, "too big", true);
    Property other(nullptr, "other");
    // The error sits one binding further on than the warning, so the trace from source has to
    // follow two steps.
    target.bindOneWay(&other, false, error);

    EXPECT_FALSE(source.setValue(Dom(9)));
    std::vector<IValidator::TraceEntry> results;
    // States are bits: 9 draws the warning, then fails v < 5, and both remain visible in the sum.
    // The entries come in the order of the path.
    EXPECT_EQ(IValidator::TraceAndCollect(&source, &results), IValidator::Warning | IValidator::Error);
    EXPECT_EQ(results, (std::vector<IValidator::TraceEntry>{{IValidator::Warning, "warn"},
                                                           {IValidator::Error, "too big"}}));
}

TEST(IValidator, TheStatePropertyFollowsTheVerdict)
{
    const auto validator = SimpleValidator::Create([](const Dom& v) { return v.asInt() > 0; }, "m", true);
    std::vector<int> states;
    validator->state()->bindChanged(nullptr, [&](const Property*, const Dom& v) { states.push_back(int(v.asInt())); });
    bool veto = false;
    validator->check(Dom(-1), veto);
    validator->check(Dom(-2), veto);
    validator->check(Dom(1), veto);
    // Three checks give two entries: -2 is an Error like -1 before it, and a state that stays the
    // same raises no change.
    EXPECT_EQ(states, (std::vector<int>{IValidator::Error, IValidator::Valid}));
    EXPECT_TRUE(validator->state()->isReadOnly());
}

} // namespace
