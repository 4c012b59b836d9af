// The markup lines of drawn elements: the nearest visible line under the
// pointer is highlighted, a left press selects it and tells the core, a
// drag and Escape reach the element's action messages, and a grip pick
// drops the markup selection.

#include "FeaturePropertyTestSupport.h"

#include <Framework/FeaturePropertySystem/MarkupUiHandler.h>
#include <Framework/FeaturePropertySystem/SelectionInfo.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_DesignGeometryCore/FeaturePropertyActionBindingHandlerBaseAbstract.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyMgr.h>
#include <Framework/Tools/DrawTools/DesignGeometry/HelperGizmoBindingHandlerBase.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <Oriv_Visualization/Ray.h>
#include <Oriv_VisAPI/MouseEvent.h>
#include <Oriv_VisAPI/SceneGraph.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace dg = kvon::DesignGeometry;
using kvon::Dom;
using kvon::Vec3d;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::PropertyList;

namespace {

class MarkupTestHandler : public dg::MarkupUiHandler {
public:
    MarkupTestHandler(kvon::NavToolBase* tool, kvon::ICanvas* canvas)
        : dg::MarkupUiHandler(tool, nullptr,
                              std::make_shared<Dom>(Dom::FromJson(
                                  R"({"PlanOnly": {"_annoInfoStruct": {"_viewDirection": "Plan"}}})"))),
          m_canvas(canvas)
    {
    }
    kvon::ICanvas* canvas() const override { return m_canvas; }

private:
    kvon::ICanvas* m_canvas;
};

// Lines along y = 0 and (plan views only) y = 0.1 to x = 10, and along
// y = 0.2 to x = 30.
// A markup binding whose lines carry their own points (the drawn feature's
// markup reads them from the list instead).
class MarkupTestBinding : public dg::HelperGizmoBindingHandlerBase {
public:
    MarkupTestBinding()
        : HelperGizmoBindingHandlerBase(dg::HT_Markup, dg::ePropertylevel(2), 0.5, false, kvon::Color(0, 0, 0, 0), 1.0,
                                        false, std::wstring())
    {
    }
    std::string getGizmoName() const override { return "MarkupGimzo"; }
};

struct MarkupTestFeature {
    std::shared_ptr<fpstest::Provider> provider = std::make_shared<fpstest::Provider>();
    std::shared_ptr<PropertyList> list = std::make_shared<PropertyList>();
    std::shared_ptr<fpstest::ActionMessages> actions = std::make_shared<fpstest::ActionMessages>();
    dg::FeaturePropertyMgr core;
    std::shared_ptr<Property> selection =
        std::make_shared<Property>(nullptr, "GripSelectionChanged", Dom::Object(), Property::ReadWrite);
    std::shared_ptr<Property> cursor = std::make_shared<Property>(nullptr, "CursorUpdate", Dom(0), Property::ReadWrite);

    MarkupTestFeature()
    {
        auto line = [](const char* element, double y, double length) {
            return Dom::FromJson(std::string("{\"Element\": \"") + element + "\", \"Points\": [[0, " + std::to_string(y)
                                 + ", 0], [" + std::to_string(length) + ", " + std::to_string(y) + ", 0]]}");
        };
        provider->properties = {{"Line_A", "Markup", dg::HT_Markup, line("a", 0, 10)},
                                {"Line_B", "Markup", dg::HT_Markup, line("b", 0.2, 30)},
                                {"PlanOnly", "PlanOnly", dg::HT_Markup, line("p", 0.1, 10)}};
        auto custom = std::make_shared<dg::FeaturePropertyMgr::CustomBindingHandlers>();
        for (const char* name : {"Markup", "PlanOnly"})
            (*custom)[name] = {std::make_shared<MarkupTestBinding>(), actions};
        core.initParams(provider, list, std::make_shared<PropertyList>(), custom);
    }
    void attach(dg::MarkupUiHandler& handler)
    {
        handler.initMessageProperties({selection, cursor});
        for (const auto& p : provider->properties) {
            const auto element = list->getProperty(p.name);
            handler.createUi(element->getBindingProperties().front(), element);
        }
    }
};

} // namespace

TEST(MarkupUiHandler, TheNearestVisibleLineIsHoveredAndAPlanLineOnlyInPlanViews)
{
    oriv::test::app();
    fpstest::PlanCanvas canvas;
    fpstest::PlanTool tool;
    MarkupTestFeature feature;
    MarkupTestHandler handler(&tool, &canvas);
    feature.attach(handler);
    kvon::DesignGeometryUI::ViewChangeInfo view;
    view.screenScale = 1.0f; // pick tolerance 0.25
    handler.onGizmoUpdate(0, 0, 0, view);

    struct Case {
        double y;
        bool plan;
        const char* picked;
    };
    for (const Case& c : {Case{0.02, true, "Line_A"}, Case{0.18, true, "Line_B"}, Case{0.11, true, "PlanOnly"},
                          Case{0.11, false, "Line_B"}, Case{0.9, true, ""}}) {
        view.planView = c.plan;
        view.planViewChanged = true;
        handler.onGizmoUpdate(0, 0, 0, view);
        EXPECT_EQ(handler.pick(fpstest::planEvent(5, c.y).x, fpstest::planEvent(5, c.y).y), c.picked) << c.y << " plan " << c.plan;
    }
    view.planView = true;
    handler.onGizmoUpdate(0, 0, 0, view);
    handler.onMousePosition(fpstest::planEvent(5, 0.02));
    EXPECT_EQ(handler.hoveredName(), "Line_A");
    EXPECT_NEAR(handler.helperGizmoInfo("Line_A").lineWidth, 4.0, 1e-6);
    handler.onMousePosition(fpstest::planEvent(5, 0.19));
    EXPECT_EQ(handler.hoveredName(), "Line_B");
    EXPECT_NEAR(handler.helperGizmoInfo("Line_A").lineWidth, 1.4, 1e-6);
    // And drawn so: the hovered line 4 to 1.4 as wide as a plain one.
    const auto across = [&handler](const char* name) {
        const auto graphics = handler.sceneGraphics();
        const auto graph =
            graphics ? graphics->shapeGraph(graphics->elementShape(handler.helperGizmoInfo(name).elementName)) : nullptr;
        float low = 1e30f, high = -1e30f;
        if (graph)
            for (const kvon::SceneGraph::Node& node : graph->nodes())
                for (const kvon::Vec3f& p : node.shape->positions) {
                    low = std::min(low, p.y);
                    high = std::max(high, p.y);
                }
        return high - low;
    };
    ASSERT_GT(across("Line_A"), 0.0f);
    EXPECT_NEAR(across("Line_B") / across("Line_A"), 4.0 / 1.4, 0.05);
}

TEST(MarkupUiHandler, APressSelectsTheElementAndAGripPickDropsIt)
{
    oriv::test::app();
    fpstest::PlanCanvas canvas;
    fpstest::PlanTool tool;
    MarkupTestFeature feature;
    MarkupTestHandler handler(&tool, &canvas);
    feature.attach(handler);
    // 5 cm a pixel: the lines, drawn their width in pixels, lie apart.
    kvon::DesignGeometryUI::ViewChangeInfo view;
    view.screenScale = 0.05f;
    handler.onGizmoUpdate(0, 0, 0, view);

    ASSERT_TRUE(handler.onLeftMouseButtonDown(fpstest::planEvent(5, 0.02)));
    EXPECT_EQ(handler.selectedName(), "Line_A");
    const Dom sent = feature.selection->getValue()["ContextMenu_SelectionInfo"];
    EXPECT_EQ(sent["_typeString"].asString(), "element");
    EXPECT_EQ(feature.cursor->getValue().asString(), "ClosedHandCursor");

    // A drag tells the core where the element goes; Escape counts and drops it.
    EXPECT_TRUE(handler.onMousePosition(fpstest::planEvent(6, 1)));
    EXPECT_NEAR(feature.actions->messages["_mouseLocation"]->getValue()["_mouseLocation"][0].asDouble(), 6, 1e-6);
    EXPECT_TRUE(handler.onKeyDown(Qt::Key_Escape));
    EXPECT_EQ(feature.actions->messages["_escapeKeyDown"]->getValue().asInt(), 1);
    EXPECT_EQ(handler.selectedName(), "");

    ASSERT_TRUE(handler.onLeftMouseButtonDown(fpstest::planEvent(25, 0.2)));
    EXPECT_EQ(handler.selectedName(), "Line_B");
    kvon::SelectionInfo grip;
    grip.typeString = "grip";
    Dom message = Dom::Object();
    message["ContextMenu_SelectionInfo"] = grip.toDom();
    feature.selection->setValue(message);
    EXPECT_EQ(handler.selectedName(), "");
}
