// The design-geometry draw-tool base, headless through a small derived tool:
// its factories, the markup gizmo's binding handler while its section is on,
// the style overrides, and what the view record reports before any frame.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgrHolder.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryDrawToolBase.h>
#include <Framework/Tools/DrawTools/DesignGeometry/MarkupGizmoBindingHandler.h>

#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DesignGeometryStateConfigurator.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyConfigurator.h>

#include "../../FeaturePropertySystem/FeaturePropertyTestSupport.h"

#include <common/TestSupport.h>

#include <gtest/gtest.h>

namespace dg = kvon::DesignGeometry;
using kvon::Dom;

namespace {

// Reaches the base's factories and state without a view: the using declarations make its members
// callable from the tests, and the setters write its fields directly, so each test can put the
// tool into the state it needs.
class BaseTestTool : public kvon::DesignGeometryDrawToolBase {
public:
    using DesignGeometryDrawToolBase::createConfigurator;
    using DesignGeometryDrawToolBase::createCustomBindingHandlers;
    using DesignGeometryDrawToolBase::createFeaturePropertyConfigurator;
    using DesignGeometryDrawToolBase::createFeaturizer;
    using DesignGeometryDrawToolBase::forceGeometryClosed;
    using DesignGeometryDrawToolBase::getUiStyleConfigureOverrides;
    using DesignGeometryDrawToolBase::adoptUiManager;
    using DesignGeometryDrawToolBase::getViewInfo;
    using DesignGeometryDrawToolBase::uiManager;
    using DesignGeometryDrawToolBase::unhighlightFeature;
    using DesignGeometryDrawToolBase::setup;
    using DesignGeometryDrawToolBase::teardown;
    std::shared_ptr<dg::DrawToolController> controller() const { return m_controller; }
    // Counts how often the controller's changes reach the tool; the subscription test depends on
    // this.
    void onActionChanged() override { ++actionChanges; }
    int actionChanges = 0;
    void setConfigurator(std::shared_ptr<dg::FeaturePropertyConfigurator> c) { m_featurePropertyConfigurator = c; }
    void setLastScreenScale(float scale) { m_lastScreenScale = scale; }
};

} // namespace

TEST(DesignGeometryDrawToolBase, TheMarkupGizmoHandlerComesWithItsSectionAndTheFactoriesGiveTheDefaults)
{
    oriv::test::app();
    BaseTestTool tool;
    EXPECT_FALSE(tool.createCustomBindingHandlers()) << "no configurator, no handlers";

    // With the default configurator the section counts as on; nothing has to enable it.
    tool.setConfigurator(tool.createFeaturePropertyConfigurator());
    const auto handlers = tool.createCustomBindingHandlers();
    ASSERT_TRUE(handlers);
    // The key is the name of the section. The same name is switched off below, and then the result
    // is null, not an empty map.
    ASSERT_EQ(handlers->count("_markupDataPoints"), 1u);
    ASSERT_EQ(handlers->at("_markupDataPoints").size(), 1u);
    // The map holds handlers by their base type, so the cast is what proves that the right kind
    // was created.
    const auto markup =
        std::dynamic_pointer_cast<dg::MarkupGizmoBindingHandler>(handlers->at("_markupDataPoints").front());
    ASSERT_TRUE(markup);
    EXPECT_EQ(markup->getGizmoName(), "MarkupGimzo");
    EXPECT_DOUBLE_EQ(markup->getLineWidth(), 1.4);

    auto off = std::make_shared<dg::FeaturePropertyConfigurator>();
    Dom sections = Dom::Object();
    sections["_markupDataPoints"] = false;
    off->addDom(sections);
    tool.setConfigurator(off);
    EXPECT_FALSE(tool.createCustomBindingHandlers()) << "the section is off";

    const auto overrides = tool.getUiStyleConfigureOverrides();
    ASSERT_TRUE(overrides);
    EXPECT_EQ(overrides->size(), 2u);
    EXPECT_EQ(overrides->at("VisibleRange").asString("x"), "");
    EXPECT_EQ(overrides->at("_viewDirection").asString(), "All");

    // The configurator is a temporary that lives until the end of this statement, which is long
    // enough for the cast to be tested but not for the pointer to be kept.
    EXPECT_TRUE(dynamic_cast<dg::DesignGeometryStateConfigurator*>(tool.createConfigurator().get()));
    EXPECT_FALSE(tool.createFeaturizer()) << "no model, no featurizer";
    EXPECT_FALSE(tool.forceGeometryClosed()) << "nothing is being drawn";
    EXPECT_FALSE(tool.isFinishMarked());
    tool.markFinished();
    EXPECT_TRUE(tool.isFinishMarked());
}

TEST(DesignGeometryDrawToolBase, TheViewRecordComparesWithAnUnsetPlanViewAndReportsScaleChangesAboveATenth)
{
    oriv::test::app();
    BaseTestTool tool;
    auto info = tool.getViewInfo(10.0f, 20.0f, 3.5);
    // Whether a tool without a view reports plan view is left open. Compared with a last value of
    // false, "changed" must equal the current value either way.
    EXPECT_EQ(info.planViewChanged, info.planView) << "the last plan view starts false";
    EXPECT_TRUE(info.scaleChanged) << "no scale known yet";
    EXPECT_FLOAT_EQ(info.screenScale, 1.0f);
    EXPECT_FLOAT_EQ(info.cursorX, 10.0f);
    EXPECT_FLOAT_EQ(info.cursorY, 20.0f);
    EXPECT_DOUBLE_EQ(info.time, 3.5);
    EXPECT_FALSE(info.gripsRecreated);
    EXPECT_DOUBLE_EQ(info.viewAngle, 0.0);

    // The current scale is 1.0. From 1.05 or 0.95 the difference is 0.05, so no change is reported
    // and the old value is kept; from 1.2 or 0.5 it is above a tenth, so the new 1.0 is reported.
    const struct {
        float last;
        bool changed;
        float reported;
    } cases[] = {{1.05f, false, 1.05f}, {0.95f, false, 0.95f}, {1.2f, true, 1.0f}, {0.5f, true, 1.0f}};
    for (const auto& c : cases) {
        // Sets the remembered scale directly before each call, so a case does not depend on what
        // the previous one left behind.
        tool.setLastScreenScale(c.last);
        info = tool.getViewInfo(0, 0, 0);
        EXPECT_EQ(info.scaleChanged, c.changed) << c.last;
        EXPECT_FLOAT_EQ(info.screenScale, c.reported) << c.last;
    }
}

TEST(DesignGeometryDrawToolBase, OnlyTheManagerTheToolHoldsLeavesTheSharedHolder)
{
    oriv::test::app();
    kvon::FeaturePropertyUiHandlerMgrHolder& holder = kvon::FeaturePropertyUiHandlerMgrHolder::Instance();
    // Both managers share one provider; the holder is expected to tell them apart by identity
    // alone.
    auto provider = std::make_shared<fpstest::Provider>();
    auto own = std::make_shared<dg::FeaturePropertyUiHandlerMgr>(nullptr, provider);
    auto other = std::make_shared<dg::FeaturePropertyUiHandlerMgr>(nullptr, provider);
    {
        // The inner scope makes the tool's destructor run before the last checks on the holder.
        BaseTestTool tool;
        tool.adoptUiManager(own);
        EXPECT_EQ(holder.getUIManager(), own);
        tool.unhighlightFeature();
        EXPECT_FALSE(tool.uiManager());
        EXPECT_FALSE(holder.getUIManager()) << "its own manager leaves";

        // Another tool's manager registered later stays when this one lets go.
        tool.adoptUiManager(own);
        // Takes the place of own in the holder while the tool still holds own. Letting go must
        // therefore compare the managers before clearing, or it would remove the other tool's.
        holder.regUIManager(other);
        tool.unhighlightFeature();
        EXPECT_EQ(holder.getUIManager(), other);
        // Registers own again in place of other, this time leaving its removal to the destructor.
        tool.adoptUiManager(own);
    }
    EXPECT_FALSE(holder.getUIManager()) << "the tool's end takes its manager out";
    // The holder outlives the test, so other is taken out too in case it is still registered.
    holder.unregUIManager(other.get());
}

TEST(DesignGeometryDrawToolBase, EachSetupDropsThePreviousControllersSubscription)
{
    oriv::test::app();
    BaseTestTool tool;
    tool.setup();
    // Holding the shared pointer keeps the first controller alive after the tool replaces it, so
    // that it can still send changes later on.
    const auto first = tool.controller();
    ASSERT_TRUE(first);
    first->setElementType(dg::ElementType::Line);
    EXPECT_EQ(tool.actionChanges, 1);

    // Called again without a teardown in between, so setup itself has to drop the old
    // subscription.
    tool.setup();
    const auto second = tool.controller();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    // Curve differs from the Line set before, so this is a real change that a leftover
    // subscription would pass on.
    first->setElementType(dg::ElementType::Curve);
    EXPECT_EQ(tool.actionChanges, 1) << "the old controller no longer reaches the tool";
    // One change raises the count from 1 to 2; a double subscription would make it 3.
    second->setElementType(dg::ElementType::Line);
    EXPECT_EQ(tool.actionChanges, 2) << "subscribed once";

    tool.teardown();
    EXPECT_FALSE(tool.controller());
    // second is still alive through the local pointer, so the unchanged count shows that teardown
    // unsubscribed the tool as well as dropping its reference.
    second->setElementType(dg::ElementType::Curve);
    EXPECT_EQ(tool.actionChanges, 2);
}
