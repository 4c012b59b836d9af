/*
 * Checks the object that joins several input properties into one output. A change of an input runs
 * the combining function over the inputs and writes the result to the output; depending on the
 * mode, a change of the output either stays there or is written back to the inputs. The combinator
 * does not keep its inputs alive, and once destroyed it passes nothing on in either direction.
 */
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyCombinator.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using kvon::Dom;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::PropertyCombinator;

namespace {

// The value of a multi-selection: the common value, or an array when the
// inputs differ.
Dom sameOrArray(const std::vector<Dom>& values)
{
    Dom result;
    for (const Dom& value : values) {
        // Nulls ahead of the first real value equal the empty result and are skipped; a null after
        // it counts as a difference.
        if (value == result)
            continue;
        if (result.isNull()) {
            result = value;
            continue;
        }
        // One difference settles it: {5, 6} takes 5, meets 6 and becomes an array, and later
        // values cannot undo that.
        result.toArray();
        break;
    }
    return result;
}

struct CombinedSelection {
    // The combinator is the last member, so it is built after the properties and destroyed before
    // them. The true asks for a combined value at once.
    explicit CombinedSelection(int backPropagation) : combinator(sameOrArray, true, backPropagation)
    {
        combinator.followInputs = true;
        for (const auto& input : inputs)
            combinator.addInputProperty(input);
        // Attached last, when both inputs are known, so the first result already covers the two.
        combinator.setOutputProperty(output);
    }
    std::vector<std::shared_ptr<Property>> inputs{std::make_shared<Property>(nullptr, "a", Dom(5)),
                                                  std::make_shared<Property>(nullptr, "b", Dom(5))};
    std::shared_ptr<Property> output = std::make_shared<Property>(nullptr, "value");
    PropertyCombinator combinator;
};

TEST(PropertyCombinator, TheOutputFollowsTheCombinedInputs)
{
    CombinedSelection selection(PropertyCombinator::KeepInputs);
    EXPECT_EQ(selection.output->getValue(), Dom(5));

    selection.inputs[1]->setValue(Dom(6));
    EXPECT_TRUE(selection.output->getValue().isArray());
    selection.inputs[0]->setValue(Dom(6));
    EXPECT_EQ(selection.output->getValue(), Dom(6));

    // Mode 0: a change of the output stays there.
    selection.output->setValue(Dom(1));
    EXPECT_EQ(selection.inputs[0]->getValue(), Dom(6));

    // An input that is gone no longer counts.
    selection.inputs[1].reset();
    selection.inputs[0]->setValue(Dom(8));
    // Input 1 still held 6 when it was released. Had it counted, 8 and 6 would give an array.
    EXPECT_EQ(selection.output->getValue(), Dom(8));
}

TEST(PropertyCombinator, BackPropagationSetsEveryInput)
{
    CombinedSelection selection(PropertyCombinator::SetInputs);
    EXPECT_TRUE(selection.output->setValue(Dom(9)));
    EXPECT_EQ(selection.inputs[0]->getValue(), Dom(9));
    EXPECT_EQ(selection.inputs[1]->getValue(), Dom(9));
    // Writing the inputs one after the other makes them differ for a moment; the output must still
    // end at 9.
    EXPECT_EQ(selection.output->getValue(), Dom(9));

    // An input that refuses leaves the selection mixed, and the output says so.
    selection.inputs[1]->bindChanging(nullptr, [](const Property*, const Dom& v, bool* cancel) {
        *cancel = v.asInt() > 100;
    });
    // Input 0 takes 200 while input 1 refuses it and keeps 9. The inputs are combined again, and
    // the array replaces the 200 in the output.
    selection.output->setValue(Dom(200));
    EXPECT_EQ(selection.inputs[0]->getValue(), Dom(200));
    EXPECT_EQ(selection.inputs[1]->getValue(), Dom(9));
    EXPECT_TRUE(selection.output->getValue().isArray());
}

TEST(PropertyCombinator, DestructionReleasesTheProperties)
{
    auto input = std::make_shared<Property>(nullptr, "input", Dom(1));
    auto output = std::make_shared<Property>(nullptr, "output");
    {
        // The false leaves the output empty until an input changes.
        PropertyCombinator combinator(sameOrArray, false, PropertyCombinator::SetInputs);
        combinator.followInputs = true;
        combinator.addInputProperty(input);
        combinator.setOutputProperty(output);
        EXPECT_TRUE(output->getValue().isNull()); // not immediate
        input->setValue(Dom(2));
        EXPECT_EQ(output->getValue(), Dom(2));
    }
    // The combinator is gone: 3 must not reach the output, nor 4 the input, though both properties
    // live on.
    input->setValue(Dom(3));
    output->setValue(Dom(4));
    EXPECT_EQ(output->getValue(), Dom(4));
    EXPECT_EQ(input->getValue(), Dom(3));
}

} // namespace
