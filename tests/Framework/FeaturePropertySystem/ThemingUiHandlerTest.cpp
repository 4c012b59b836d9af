// Focus areas of the properties that carry an outline: one highlighter per
// property, closed and fed to the canvas's theme engine in its colours,
// following the property; hidden, cleared and removed as the core's list
// changes, with the bindings going in removeUi and clearAll. The engine's
// overlay veils the view outside the area and leaves the area clear.

#include "FeaturePropertyTestSupport.h"

#include <Framework/FeaturePropertySystem/ThemingUiHandler.h>

#include <Oriv_DesignGeometryCore/FeaturePropertyMgr.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <Oriv_Visualization/FocusAreaHighlighter.h>
#include <Oriv_Visualization/VisualThemeEngine.h>
#include <Oriv_Visualization/VisualThemeEngineFactory.h>

#include <common/TestSupport.h>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace dg = kvon::DesignGeometry;
using kvon::Dom;
using kvon::Vec3d;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::PropertyList;

namespace {

class ThemingTestHandler : public fpstest::CountingHandler<dg::ThemingUiHandler> {
public:
    using CountingHandler::CountingHandler;
    const kvon::LocalCSTransforms* localEditCS() const override { return &cs; }
    kvon::LocalCSTransforms cs{nullptr, false};
};

Dom thArea(double x0, double y0, double size)
{
    Dom points = Dom::Array();
    for (const auto& p : {Vec3d(x0, y0, 1), Vec3d(x0 + size, y0, 1), Vec3d(x0 + size, y0 + size, 1),
                          Vec3d(x0, y0 + size, 1)}) {
        Dom point = Dom::Array();
        point.append(p.x);
        point.append(p.y);
        point.append(p.z);
        points.append(point);
    }
    Dom value = Dom::Object();
    value["Points"] = points;
    return value;
}

struct ThemingFeature {
    std::shared_ptr<fpstest::Provider> provider = std::make_shared<fpstest::Provider>();
    std::shared_ptr<PropertyList> list = std::make_shared<PropertyList>();
    dg::FeaturePropertyMgr core;
    ThemingFeature()
    {
        provider->properties = {{"Focus_A", "Focus", dg::HT_Theming, thArea(0, 0, 10)},
                                {"Focus_B", "Focus", dg::HT_Theming, thArea(20, 0, 5)},
                                {"NoArea", "Focus", dg::HT_Theming, Dom::Object()}};
        core.initParams(provider, list, std::make_shared<PropertyList>(), nullptr);
    }
    void attach(dg::ThemingUiHandler& handler)
    {
        for (const auto& p : provider->properties) {
            const auto element = list->getProperty(p.name);
            handler.createUi(element->getBindingProperties().front(), element);
        }
    }
    void publish(const char* name, const Dom& value)
    {
        for (auto& p : provider->properties)
            if (p.name == name)
                p.value = value;
        provider->propertiesChanged.emit(true);
    }
    void drop(const char* name)
    {
        auto& ps = provider->properties;
        ps.erase(std::remove_if(ps.begin(), ps.end(), [name](const auto& p) { return p.name == name; }), ps.end());
        provider->propertiesChanged.emit(true);
    }
};

} // namespace

TEST(ThemingUiHandler, EachOutlineBecomesAClosedFocusAreaThatFollowsItsProperty)
{
    oriv::test::app();
    fpstest::PlanCanvas canvas;
    ThemingFeature feature;
    ThemingTestHandler handler(&canvas);
    feature.attach(handler);
    const auto engine = kvon::VisualThemeEngineFactory::instance().get(&canvas);
    ASSERT_TRUE(engine);

    // No outline, no entry.
    ASSERT_EQ(handler.highlighters().size(), 2u);
    EXPECT_FALSE(handler.highlighters().count("NoArea"));
    const auto& a = handler.highlighters().at("Focus_A");
    ASSERT_TRUE(a);
    ASSERT_EQ(a->outline().size(), 5u);
    EXPECT_EQ(a->outline().back(), a->outline().front());
    EXPECT_EQ(a->outsideColor, kvon::Color(0x33, 0x33, 0x33, 0xC8));
    EXPECT_EQ(a->insideColor, kvon::Color(0xFF, 0xFF, 0xFF, 0x01));
    EXPECT_EQ(engine->focusAreas().size(), 2u);

    // The property moves its area; an emptied outline clears the theming.
    feature.publish("Focus_A", thArea(3, 4, 10));
    EXPECT_EQ(handler.highlighters().at("Focus_A")->outline().front(), Vec3d(3, 4, 1));
    feature.publish("Focus_A", Dom::Object());
    EXPECT_TRUE(engine->focusAreas().empty());

    // A second creation replaces the highlighter.
    const auto before = handler.highlighters().at("Focus_B");
    const auto b = feature.list->getProperty("Focus_B");
    handler.createUi(b->getBindingProperties().front(), b);
    EXPECT_NE(handler.highlighters().at("Focus_B"), before);
    EXPECT_TRUE(engine->focusAreas().count(handler.highlighters().at("Focus_B").get()));
}

TEST(ThemingUiHandler, SynchronizeHidesVanishedAreasAndRemoveAndClearTakeTheirBindings)
{
    oriv::test::app();
    fpstest::PlanCanvas canvas;
    const auto engine = kvon::VisualThemeEngineFactory::instance().get(&canvas);
    {
        // No entries at all: the engine is cleared.
        ThemingTestHandler empty(&canvas);
        engine->setFocusArea(&empty, {{Vec3d(0, 0, 0), Vec3d(1, 0, 0), Vec3d(1, 1, 0)}, {}, {}});
        empty.synchronize(std::make_shared<PropertyList>());
        EXPECT_TRUE(engine->focusAreas().empty());
    }
    ThemingFeature feature;
    ThemingTestHandler handler(&canvas);
    feature.attach(handler);

    // One of two gone: hidden, entry kept, the other still shown.
    feature.drop("Focus_A");
    handler.synchronize(feature.list);
    ASSERT_EQ(handler.highlighters().size(), 2u);
    EXPECT_FALSE(handler.highlighters().at("Focus_A")->isShown());
    EXPECT_TRUE(handler.highlighters().at("Focus_B")->isShown());
    EXPECT_EQ(engine->focusAreas().size(), 1u);

    // Names without an entry clear nothing; a known one goes with its binding.
    handler.removeUi({"Unknown"});
    EXPECT_EQ(engine->focusAreas().size(), 1u);
    handler.removeUi({"Focus_B"});
    EXPECT_FALSE(handler.highlighters().count("Focus_B"));
    EXPECT_TRUE(engine->focusAreas().empty());
    const int changes = handler.changes;
    feature.publish("Focus_B", thArea(1, 1, 1));
    EXPECT_EQ(handler.changes, changes);

    // After clearAll the entries stay empty and changes no longer arrive.
    ThemingFeature again;
    ThemingTestHandler cleared(&canvas);
    again.attach(cleared);
    cleared.clearAll();
    ASSERT_EQ(cleared.highlighters().size(), 2u);
    EXPECT_FALSE(cleared.highlighters().at("Focus_A"));
    EXPECT_TRUE(engine->focusAreas().empty());
    again.publish("Focus_A", thArea(5, 5, 5));
    EXPECT_EQ(cleared.changes, 0);
    EXPECT_FALSE(cleared.highlighters().at("Focus_A"));
}

TEST(ThemingUiHandler, TheOverlayVeilsTheViewOutsideTheAreaAndLeavesTheAreaClear)
{
    oriv::test::app();
    kvon::VisualThemeEngine engine(nullptr);
    kvon::LocalCSTransforms cs(nullptr, false);
    kvon::theme::FocusAreaHighlighter highlighter(std::shared_ptr<kvon::VisualThemeEngine>(
                                                      std::shared_ptr<void>(), &engine),
                                                  &cs);
    highlighter.highlight({Vec3d(0, 0, 0), Vec3d(10, 0, 0), Vec3d(10, 10, 0), Vec3d(0, 10, 0), Vec3d(0, 0, 0)});
    ASSERT_TRUE(highlighter.isShown());

    // The test camera puts plan (x, y) at pixel (100 + 10 x, 100 + 10 y).
    QImage image(300, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        engine.paint(painter, fpstest::Camera(), 300, 300);
    }
    const QColor inside = image.pixelColor(150, 150);
    const QColor outside = image.pixelColor(50, 250);
    EXPECT_GE(inside.red(), 254) << "the area stays clear";
    // White under #333333 at 200 of 255: about 95.
    EXPECT_NEAR(outside.red(), 95, 3);
    EXPECT_EQ(outside.red(), outside.blue());

    highlighter.hide();
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        engine.paint(painter, fpstest::Camera(), 300, 300);
    }
    EXPECT_EQ(image.pixelColor(50, 250), QColor(Qt::white));
}
