// Typed values shown as mini toolbars: one toolbar per property, fields
// whose core asks for it joining the one toolbar shown, toolbars dropped
// with their properties, and no change followed once a toolbar is gone.

#include "FeaturePropertyTestSupport.h"

#include <Framework/FeaturePropertySystem/MTBUiComponent.h>
#include <Framework/FeaturePropertySystem/MTBUiHandler.h>

#include <Oriv_DesignGeometryCore/FeaturePropertyActionBindingHandlerBaseAbstract.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyMgr.h>
#include <Oriv_DesignGeometryCore/MTBBindingHandlerBase.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

namespace mtbtest {

namespace dg = kvon::DesignGeometry;
using kvon::Dom;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::PropertyList;

// Where typed values go; asks to join the toolbar shown when `join`.
class MtbTargets : public dg::FeaturePropertyActionBindingHandlerBaseAbstract {
public:
    explicit MtbTargets(bool join) : m_join(join) {}
    bool runAction(const std::string&, const Dom&) override { return false; }
    std::vector<std::shared_ptr<Property>> getProperties() const override { return targets; }
    bool joinsExistingToolBar() const override { return m_join; }
    std::vector<std::shared_ptr<Property>> targets;

private:
    bool m_join;
};

using MtbHandler = fpstest::CountingHandler<dg::MTBUiHandler>;

struct MtbFeature {
    std::shared_ptr<fpstest::Provider> provider = std::make_shared<fpstest::Provider>();
    std::shared_ptr<PropertyList> list = std::make_shared<PropertyList>();
    std::shared_ptr<MtbTargets> targets;
    dg::FeaturePropertyMgr core;

    MtbFeature(bool join, int count)
    {
        targets = std::make_shared<MtbTargets>(join);
        auto custom = std::make_shared<dg::FeaturePropertyMgr::CustomBindingHandlers>();
        for (int i = 1; i <= count; ++i) {
            const std::string binding = "Value" + std::to_string(i);
            provider->properties.push_back({"Length_" + std::to_string(i), binding, dg::HT_MiniToolBar,
                                            Dom::FromJson(R"({"Value": 25, "Points": [[0, 0, 0], [10, 0, 0]]})")});
            (*custom)[binding] = {std::make_shared<dg::MTBBindingHandlerBase>(kvon::UT_Length, "Length"), targets};
        }
        core.initParams(provider, list, std::make_shared<PropertyList>(), custom);
        for (int i = 1; i <= count; ++i)
            targets->targets.push_back(std::make_shared<Property>(nullptr, binding(i)->getName(), Dom(0),
                                                                  Property::ReadWrite));
    }
    std::shared_ptr<Property> element(int i) const { return list->getProperty("Length_" + std::to_string(i)); }
    Property* binding(int i) const { return element(i)->getBindingProperties().front(); }
    void show(MtbHandler& handler, int i) const { handler.createUi(binding(i), element(i)); }
};

TEST(MTBUiHandler, OneToolbarPerPropertyAndJoiningFieldsShareTheShownOne)
{
    oriv::test::app();
    fpstest::Canvas canvas;
    {
        MtbFeature feature(false, 2);
        MtbHandler none(nullptr);
        feature.show(none, 1);
        EXPECT_EQ(none.toolBarCount(), 0u) << "no canvas, no toolbar";

        MtbHandler handler(&canvas);
        feature.show(handler, 1);
        feature.show(handler, 1);
        ASSERT_TRUE(handler.toolBar("Length_1"));
        EXPECT_EQ(handler.toolBarCount(), 1u);
        EXPECT_EQ(handler.toolBar("Length_1")->edits().size(), 1u) << "shown twice, one field";
        feature.show(handler, 2);
        EXPECT_NE(handler.toolBar("Length_2"), handler.toolBar("Length_1")) << "not joining: its own toolbar";
    }

    MtbFeature joining(true, 3);
    MtbHandler handler(&canvas);
    joining.show(handler, 1);
    joining.show(handler, 2);
    const auto shared = handler.toolBar("Length_1");
    ASSERT_TRUE(shared);
    EXPECT_EQ(handler.toolBar("Length_2"), shared);
    EXPECT_EQ(shared->edits().size(), 2u);
    // Joining needs exactly one toolbar entry: the third stands alone.
    joining.show(handler, 3);
    EXPECT_NE(handler.toolBar("Length_3"), shared);

    // A vanished property takes only its own entry; the shared toolbar
    // stays for the other.
    auto fewer = std::make_shared<PropertyList>();
    fewer->addProperty("Length_2", Dom(0), Property::ReadWrite);
    handler.synchronize(fewer);
    EXPECT_FALSE(handler.toolBar("Length_1"));
    EXPECT_EQ(handler.toolBar("Length_2"), shared);
    EXPECT_FALSE(handler.toolBar("Length_3"));
}

TEST(MTBUiHandler, ChangesAreFollowedOnlyWhileTheToolbarExists)
{
    oriv::test::app();
    fpstest::Canvas canvas;
    MtbFeature feature(false, 2);
    MtbHandler handler(&canvas);
    feature.show(handler, 1);
    feature.show(handler, 2);

    feature.element(1)->setValue(Dom::FromJson(R"({"Value": 30, "Points": [[0, 0, 0], [20, 0, 0]]})"));
    EXPECT_EQ(handler.changes, 1);

    handler.removeUi({"Length_1", "NotShown"});
    EXPECT_FALSE(handler.toolBar("Length_1"));
    feature.element(1)->setValue(Dom::FromJson(R"({"Value": 31, "Points": [[0, 0, 0], [20, 0, 0]]})"));
    EXPECT_EQ(handler.changes, 1) << "unbound with its toolbar";

    handler.clearAll();
    EXPECT_EQ(handler.toolBarCount(), 0u);
    feature.element(2)->setValue(Dom::FromJson(R"({"Value": 32, "Points": [[0, 0, 0], [20, 0, 0]]})"));
    EXPECT_EQ(handler.changes, 1);
}

} // namespace mtbtest
