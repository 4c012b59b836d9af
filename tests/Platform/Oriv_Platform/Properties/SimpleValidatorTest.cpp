#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/SimpleValidator.h>
#include <Oriv_Platform/Properties/SimpleWrappingValidator.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using kvon::Dom;
using kvon::Platform::Properties::IValidator;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::SimpleValidator;
using kvon::Platform::Properties::SimpleWrappingValidator;

namespace {

bool positiveCheck(const Dom& v) { return v.asDouble() > 0; }
bool belowStandard(const Dom& v) { return v.asDouble() < 10; }
std::string stateCodeMessage(IValidator::State s) { return "code " + std::to_string(int(s)); }

TEST(SimpleValidator, VerdictsMessagesAndVetoes)
{
    struct Case {
        const char* what;
        std::shared_ptr<IValidator> validator;
        Dom value;
        IValidator::State state;
        bool veto;
        std::string message;
    };
    const Case cases[] = {
        {"text, warning", SimpleValidator::Create(positiveCheck, "Enter a positive value", false), Dom(-1),
         IValidator::Warning, true, "Enter a positive value"},
        {"text, error", SimpleValidator::Create(positiveCheck, "Enter a positive value", true), Dom(-1),
         IValidator::Error, true, "Enter a positive value"},
        {"passes", SimpleValidator::Create(positiveCheck, "Enter a positive value", true), Dom(1),
         IValidator::Valid, false, ""},
        {"function", SimpleValidator::Create(positiveCheck, stateCodeMessage, true), Dom(0), IValidator::Error, true,
         "code 2"},
        {"two checks, value fails", SimpleValidator::Create(positiveCheck, belowStandard, stateCodeMessage, true),
         Dom(-1), IValidator::Error, true, "code 2"},
        {"two checks, below standard", SimpleValidator::Create(positiveCheck, belowStandard, stateCodeMessage, true),
         Dom(5), IValidator::Warning, false, "code 1"},
        {"two checks, passes", SimpleValidator::Create(positiveCheck, belowStandard, stateCodeMessage, true), Dom(50),
         IValidator::Valid, false, ""},
        {"no check", SimpleValidator::Create(nullptr, "never", true), Dom("x"), IValidator::Valid, false, ""},
        {"wrapping, warning", std::make_shared<SimpleWrappingValidator>(positiveCheck, stateCodeMessage, false), Dom(-1),
         IValidator::Warning, false, "code 1"},
        {"wrapping, error", std::make_shared<SimpleWrappingValidator>(positiveCheck, stateCodeMessage, true), Dom(-1),
         IValidator::Error, false, "code 2"},
        {"wrapping, passes", std::make_shared<SimpleWrappingValidator>(positiveCheck, stateCodeMessage, false), Dom(3),
         IValidator::Valid, false, ""},
    };
    for (const Case& c : cases) {
        bool veto = false;
        EXPECT_EQ(c.validator->check(c.value, veto), c.state) << c.what;
        EXPECT_EQ(c.validator->getState(), c.state) << c.what;
        EXPECT_EQ(veto, c.veto) << c.what;
        EXPECT_EQ(c.validator->getMessage(), c.message) << c.what;
    }
}

TEST(SimpleValidator, OnABindingAWarningOfTheSecondCheckLetsTheValuePass)
{
    Property row(nullptr, "row", Dom(20));
    Property model(nullptr, "model", Dom(20));
    row.bindOneWay(&model, false, SimpleValidator::Create(positiveCheck, belowStandard, stateCodeMessage, true));

    EXPECT_TRUE(row.setValue(Dom(5)));
    EXPECT_EQ(model.getValue(), Dom(5));
    EXPECT_EQ(IValidator::TraceAndCollect(&row), IValidator::Warning);
    EXPECT_FALSE(row.setValue(Dom(-5)));
    EXPECT_EQ(model.getValue(), Dom(5));
}

TEST(SimpleWrappingValidator, ShowsAModelValueItJudgesInvalid)
{
    // The display side of a row: an array (various values) passes as valid,
    // other values are judged by the wrapped validator but always shown.
    const auto wrapped = SimpleValidator::Create(positiveCheck, "Enter a positive value", true);
    const auto wrapper = std::make_shared<SimpleWrappingValidator>(
        [wrapped](const Dom& v) {
            bool veto = false;
            return v.isArray() || wrapped->check(v, veto) == IValidator::Valid;
        },
        [wrapped](IValidator::State) { return wrapped->getMessage(); }, false);
    Property model(nullptr, "model", Dom(1));
    Property row(nullptr, "row");
    model.bindOneWay(&row, true, wrapper);

    EXPECT_TRUE(model.setValue(Dom(-3)));
    EXPECT_EQ(row.getValue(), Dom(-3));
    std::vector<IValidator::TraceEntry> results;
    EXPECT_EQ(IValidator::TraceAndCollect(&model, &results), IValidator::Warning);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].second, "Enter a positive value");

    Dom various;
    various.append(Dom(1));
    various.append(Dom(-1));
    EXPECT_TRUE(model.setValue(various));
    EXPECT_EQ(IValidator::TraceAndCollect(&model), IValidator::Valid);
}

} // namespace
