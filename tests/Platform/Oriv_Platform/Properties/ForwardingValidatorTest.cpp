/*
 * Checks validators that leave the verdict to the group they belong to. An edit of a row hands the
 * new value to the validator on that row's binding, and the group's function then reads the values
 * of all its members to accept or refuse it. A refused value must not stay in its member, since
 * the next edit of the other row is judged against it.
 */
#include <Oriv_Platform/Properties/ForwardingValidator.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/SimpleValidatorGroup.h>

#include <gtest/gtest.h>

#include <memory>

using kvon::Dom;
using kvon::Platform::Properties::AbstractValidatorGroup;
using kvon::Platform::Properties::ForwardingValidator;
using kvon::Platform::Properties::IValidator;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::SimpleValidatorGroup;

namespace {

// Links both ways: the validator asks its group for the verdict, and the group finds the validator
// by name. The name is set before the validator joins.
std::shared_ptr<ForwardingValidator> groupMember(const std::string& name,
                                            const std::shared_ptr<AbstractValidatorGroup>& group)
{
    auto validator = std::make_shared<ForwardingValidator>();
    validator->setName(name);
    validator->setGroup(group);
    group->addValidator(validator);
    return validator;
}

// Two rows judged together: a height may be negative only while it is
// absolute.
struct HeightRows {
    // The body runs after all members are initialised, so the rows and models declared further
    // down already exist here. The false in both calls leaves the models untouched at binding
    // time; they start out equal to their rows.
    HeightRows()
    {
        absoluteRow.bindOneWay(&absoluteModel, false, absolute);
        heightRow.bindOneWay(&heightModel, false, height);
    }
    // Must stay declared before the two validators, whose initialisers use it. The closing true
    // makes a failed judgement an Error that refuses the edit; the group created with false in the
    // last test gives a Warning.
    std::shared_ptr<SimpleValidatorGroup> group = SimpleValidatorGroup::Create(
        [](const AbstractValidatorGroup::Validators& members, std::string& message) {
            const bool isAbsolute = members.at("IsAbsolute")->getValue().asBool(false);
            // An absolute height passes whatever its sign; otherwise zero is the lowest value that
            // passes.
            if (isAbsolute || members.at("RoofHeight")->getValue().asDouble(0.0) >= 0)
                return true;
            message = "Roof height must be a positive value";
            return false;
        },
        true);
    std::shared_ptr<ForwardingValidator> absolute = groupMember("IsAbsolute", group);
    std::shared_ptr<ForwardingValidator> height = groupMember("RoofHeight", group);
    Property absoluteRow{nullptr, "absoluteRow", Dom(false)};
    Property absoluteModel{nullptr, "absoluteModel", Dom(false)};
    Property heightRow{nullptr, "heightRow", Dom(1.0)};
    Property heightModel{nullptr, "heightModel", Dom(1.0)};
};

TEST(ForwardingValidator, TheGroupJudgesItsMembersTogether)
{
    HeightRows rows;
    EXPECT_EQ(rows.group->getValidators().size(), 2u);

    EXPECT_TRUE(rows.heightRow.setValue(Dom(0.0)));
    // The flag is false and -0.5 is below 0, so the edit is refused and the model keeps 0.
    EXPECT_FALSE(rows.heightRow.setValue(Dom(-0.5)));
    EXPECT_EQ(rows.heightModel.getValue(), Dom(0.0));
    EXPECT_EQ(rows.height->getState(), IValidator::Error);
    EXPECT_EQ(rows.height->getMessage(), "Roof height must be a positive value");

    // The refused height did not stick: the group judges 0 again.
    EXPECT_TRUE(rows.absoluteRow.setValue(Dom(true)));
    EXPECT_TRUE(rows.absoluteRow.setValue(Dom(false)));

    EXPECT_TRUE(rows.absoluteRow.setValue(Dom(true)));
    EXPECT_TRUE(rows.heightRow.setValue(Dom(-0.5)));
    EXPECT_EQ(rows.heightModel.getValue(), Dom(-0.5));
    EXPECT_EQ(rows.height->getMessage(), "");
    // This time -0.5 was accepted and is still held, so switching the flag off would leave a pair
    // that the group refuses.
    EXPECT_FALSE(rows.absoluteRow.setValue(Dom(false)));
}

TEST(ForwardingValidator, WithoutAGroupEveryValueIsValid)
{
    ForwardingValidator validator;
    validator.setName("alone");
    bool veto = false;
    EXPECT_EQ(validator.check(Dom(-1), veto), IValidator::Valid);
    EXPECT_FALSE(veto);
    EXPECT_EQ(validator.getValue(), Dom(-1));

    // A group that is gone counts as none.
    {
        // The shared pointer ends with this block, and setGroup does not extend its life:
        // getGroup() is empty afterwards.
        auto group = SimpleValidatorGroup::Create([](const auto&, std::string&) { return false; }, false);
        validator.setGroup(group);
        EXPECT_EQ(validator.check(Dom(1), veto), IValidator::Warning);
    }
    // Cleared so that the next check does not start from what the group's verdict left in it.
    veto = false;
    EXPECT_EQ(validator.check(Dom(2), veto), IValidator::Valid);
    EXPECT_FALSE(validator.getGroup());
}

} // namespace
