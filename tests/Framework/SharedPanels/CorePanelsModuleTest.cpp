// The core panels' roof-height rule, as the stack's "RoofHeight" validator
// group applies it to the values being entered, and a module that stays
// inert while the stack is switched off.

#include <Framework/SharedPanels/CorePanelsModule.h>
#include <Framework/SharedPanels/SelectionSetHelper.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Properties/ForwardingValidator.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

kvon::Platform::Properties::AbstractValidatorGroup::Validators roofValues(const kvon::Dom& roof, const kvon::Dom& absolute)
{
    kvon::Platform::Properties::AbstractValidatorGroup::Validators members;
    const auto add = [&members](const char* name, const kvon::Dom& value) {
        auto member = std::make_shared<kvon::Platform::Properties::ForwardingValidator>();
        member->setName(name);
        bool veto = false;
        member->check(value, veto);
        members[name] = member;
    };
    add("RoofHeight", roof);
    if (!absolute.isNull())
        add("IsAbsolute", absolute);
    return members;
}

} // namespace

TEST(CorePanelsModuleTest, RoofHeightsBelowTheFootprintAreRefusedUnlessAbsolute)
{
    const struct {
        kvon::Dom roof;
        kvon::Dom absolute;
        bool valid;
    } rows[] = {{kvon::Dom(0.0), kvon::Dom(), true},
                {kvon::Dom(12.5), kvon::Dom(false), true},
                {kvon::Dom(-0.5), kvon::Dom(), false},
                {kvon::Dom(-0.5), kvon::Dom(false), false},
                {kvon::Dom(-0.5), kvon::Dom(true), true},
                {kvon::Dom(std::string("high")), kvon::Dom(), false},
                {kvon::Dom(std::nan("")), kvon::Dom(), false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.roof.ToJson() + " absolute " + row.absolute.ToJson());
        std::string message;
        EXPECT_EQ(kvon::CorePanelsModule::ValidateRoofHeight(roofValues(row.roof, row.absolute), message), row.valid);
        EXPECT_EQ(message, row.valid ? "" : "Roof height must be a positive value");
    }
}

TEST(CorePanelsModuleTest, WithTheStackSwitchedOffALoadDoesNothing)
{
    ASSERT_FALSE(kvon::StackFeature::IsFeatureEnabled());
    kvon::CorePanelsModule module;
    module.onLoad();
    EXPECT_FALSE(module.isInitialized());
    EXPECT_EQ(kvon::SelectionSetHelper::CurrentInstance(), nullptr);
    module.onUnload();
}
