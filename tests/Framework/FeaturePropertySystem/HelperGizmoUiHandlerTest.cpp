// Helper lines and the cross-hair: one line element per property that has a
// helper binding handler, its colour from the handler, the geometry type or
// the element's warning state, widths following the screen scale; and the
// picking of the playground component they are drawn on.

#include "FeaturePropertyTestSupport.h"

#include <Framework/FeaturePropertySystem/CrossHairUiHandler.h>
#include <Framework/FeaturePropertySystem/HelperGizmoUiHandler.h>
#include <Framework/FeaturePropertySystem/PlaygroundGizmoUiComponent.h>

#include <Oriv_DesignGeometryCore/FeaturePropertyMgr.h>
#include <Framework/Tools/DrawTools/DesignGeometry/HelperGizmoBindingHandlerBase.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <Oriv_Visualization/Ray.h>
#include <Oriv_VisAPI/MouseEvent.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

namespace dg = kvon::DesignGeometry;
using kvon::Color;
using kvon::Dom;
using kvon::Vec3d;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::PropertyList;

namespace {

template <typename Handler>
class HelperTestHandler : public Handler {
public:
    explicit HelperTestHandler(kvon::ICanvas* canvas, std::shared_ptr<Dom> style = nullptr)
        : Handler(nullptr, nullptr, std::move(style)), m_canvas(canvas)
    {
    }
    kvon::ICanvas* canvas() const override { return m_canvas; }

private:
    kvon::ICanvas* m_canvas;
};

struct HelperTestFeature {
    std::shared_ptr<fpstest::Provider> provider = std::make_shared<fpstest::Provider>();
    std::shared_ptr<PropertyList> list = std::make_shared<PropertyList>();
    dg::FeaturePropertyMgr core;

    // The handler's colour all zero: the element's draw colour.
    explicit HelperTestFeature(const std::string& value, bool helper = true, Color colour = Color(0, 0, 0, 0),
                               double lineWidth = 1.0)
    {
        provider->properties.push_back({"Guide_1", "Guide", dg::HT_HelperGizmo, Dom::FromJson(value)});
        auto custom = std::make_shared<dg::FeaturePropertyMgr::CustomBindingHandlers>();
        if (helper)
            (*custom)["Guide"] = {std::make_shared<dg::HelperGizmoBindingHandlerBase>(
                dg::HT_HelperGizmo, dg::PL_Display, 0.5, false, colour, lineWidth, false, std::wstring())};
        core.initParams(provider, list, std::make_shared<PropertyList>(), custom);
    }
    std::shared_ptr<Property> element() const { return list->getProperty("Guide_1"); }
    Property* binding() const { return element()->getBindingProperties().front(); }
};

template <typename Handler>
void helperTestColours()
{
    struct Case {
        const char* value;
        Color handlerColour;
        Color expected;
    };
    const char* const points = "\"Points\": [[0, 0, 1], [10, 0, 1]]";
    const Color none(0, 0, 0, 0);
    for (const Case& c : {
             Case{"", none, Color(0x01, 0x75, 0x39, 0xFF)},                        // geometry type 2
             Case{", \"StatusState\": 2", none, Color(0xFE, 0xFF, 0x32, 0xFF)},    // warning
             Case{", \"StatusState\": 3", none, Color(0xE1, 0xA6, 0x00, 0xFF)},    // error
             Case{", \"StatusState\": 3", Color(1, 2, 3, 4), Color(1, 2, 3, 4)},   // the handler's own
         }) {
        fpstest::PlanCanvas canvas;
        HelperTestFeature feature(std::string("{") + points + ", \"ElementType\": 2" + c.value + "}", true,
                                  c.handlerColour);
        HelperTestHandler<Handler> handler(&canvas);
        handler.createUi(feature.binding(), feature.element());
        ASSERT_TRUE(handler.hasHelperGizmo("Guide_1")) << c.value;
        const dg::HelperGizmoInfo& info = handler.helperGizmoInfo("Guide_1");
        EXPECT_EQ(info.color, c.expected) << c.value;
        EXPECT_EQ(info.points.size(), 2u);
        EXPECT_EQ(info.geometry.geom_type(), kvon::GeometryBuffer::GT_LineString);
        EXPECT_TRUE(handler.sceneGraphics()->hasElement(L"Guide_1"));
    }
}

} // namespace

TEST(HelperGizmoUiHandler, LinesTakeTheirColourFromTheHandlerTheGeometryTypeOrTheWarningState)
{
    oriv::test::app();
    helperTestColours<dg::HelperGizmoUiHandler>();
    helperTestColours<dg::CrossHairUiHandler>();
}

TEST(HelperGizmoUiHandler, OnlyPropertiesWithAHelperHandlerAreDrawnAndWidthsFollowTheScale)
{
    oriv::test::app();
    fpstest::PlanCanvas canvas;
    {
        HelperTestFeature plain("{\"Points\": [[0, 0, 0], [1, 0, 0]]}", false);
        HelperTestHandler<dg::HelperGizmoUiHandler> handler(&canvas);
        handler.createUi(plain.binding(), plain.element());
        EXPECT_FALSE(handler.hasHelperGizmo("Guide_1"));
    }
    HelperTestFeature feature("{\"Points\": [[0, 0, 0], [1, 0, 0]]}", true, Color(0, 0, 0, 0), 3.0);
    // The style is kept under the binding property's name.
    HelperTestHandler<dg::HelperGizmoUiHandler> handler(
        &canvas, std::make_shared<Dom>(Dom::FromJson(R"({"Guide": {"_annoInfoStruct": {"_viewDirection": "Plan"}}})")));
    handler.createUi(feature.binding(), feature.element());
    EXPECT_FLOAT_EQ(handler.helperGizmoInfo("Guide_1").lineWidth, 3.0f);
    EXPECT_EQ(handler.helperGizmoInfo("Guide_1").viewDirection, "Plan");
    kvon::DesignGeometryUI::ViewChangeInfo view;
    view.screenScale = 2.0f;
    EXPECT_TRUE(handler.onGizmoUpdate(0, 0, 0, view));
    EXPECT_FLOAT_EQ(handler.helperGizmoInfo("Guide_1").lineWidth, 2.8f);

    // A changed property redraws; removal of the property removes the line.
    feature.provider->properties.front().value = Dom::FromJson("{\"Points\": [[0, 0, 0], [1, 0, 0], [2, 2, 0]]}");
    feature.provider->propertiesChanged.emit(true);
    EXPECT_EQ(handler.helperGizmoInfo("Guide_1").points.size(), 3u);
    handler.synchronize(std::make_shared<PropertyList>());
    EXPECT_FALSE(handler.hasHelperGizmo("Guide_1"));
    EXPECT_FALSE(handler.sceneGraphics()->hasElement(L"Guide_1"));
}

TEST(PlaygroundGizmoUiComponent, APressSelectsAMoveDragsAndEscapeDrops)
{
    oriv::test::app();
    fpstest::PlanCanvas canvas;
    dg::PlaygroundGizmoUiComponent gizmo(nullptr, &canvas, nullptr);
    gizmo.Show();
    kvon::GeometryBuffer line(8, kvon::GeometryBuffer::Dim_XYZ, false);
    line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    line.AddPoint(true, 0, 0, 0);
    line.AddPoint(false, 10, 0, 0);
    // Only a line of shape type 1 is picked.
    gizmo.createElementLines(L"Drawn", line, Color(255, 0, 0), false, 0.0, 1.0, false, L"", false);
    Dom out("untouched");
    EXPECT_FALSE(gizmo.onLeftMouseButtonDown(fpstest::planEvent(5, 0), out));
    EXPECT_FALSE(gizmo.onRightMouseButtonDown(fpstest::planEvent(5, 0), out));
    EXPECT_EQ(out.asString(), "untouched");
    gizmo.removeElement(L"Drawn");
    gizmo.createElementLines(L"Line", line, Color(255, 0, 0), false, 0.0, 1.0, false, L"", true);
    EXPECT_EQ(gizmo.getShapeIndex(L"Never"), 0);

    EXPECT_FALSE(gizmo.onKeyDown(Qt::Key_Escape)) << "nothing selected";
    EXPECT_FALSE(gizmo.onLeftMouseButtonDown(fpstest::planEvent(5, 5), out));
    ASSERT_TRUE(gizmo.onLeftMouseButtonDown(fpstest::planEvent(5, 0), out));
    EXPECT_EQ(out.asString(), "Line");
    EXPECT_FALSE(gizmo.onLeftMouseButtonUp(fpstest::planEvent(5, 0))) << "no move";

    out = Dom("untouched");
    ASSERT_TRUE(gizmo.onLeftMouseButtonDown(fpstest::planEvent(5, 0), out));
    EXPECT_EQ(out.asString(), "untouched") << "already selected";
    EXPECT_TRUE(gizmo.onMousePosition(fpstest::planEvent(6, 0)));
    EXPECT_TRUE(gizmo.onLeftMouseButtonUp(fpstest::planEvent(6, 0)));

    Dom picked;
    EXPECT_TRUE(gizmo.onRightMouseButtonDown(fpstest::planEvent(2, 0), picked));
    EXPECT_EQ(picked.asString(), "Line");
    EXPECT_TRUE(gizmo.onKeyDown(Qt::Key_Escape));
    EXPECT_EQ(gizmo.selectedShape(), -1);
}
