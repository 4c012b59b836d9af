// The view settings acting on a real document view: each visual setting
// changes one member of the view's options, the contour settings the
// canvas's contour lines and label style, and a view made after the settings took their
// values is given all of them.

#include "Framework/Views/ViewTestSupport.h"

#include <common/LogCapture.h>

#include <Framework/DesignViews/Components/DesignViewConfigModel.h>
#include <Framework/DesignViews/DesignViewAttributes.h>
#include <Framework/DynamicSky/SunShadow.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_TextRendering/QtTextRenderer.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ContourLabels.h>
#include <Oriv_Visualization/ContourLinesConfig.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace kvon;

class DesignViewConfigOnView : public viewtest::DocumentViewFixture {
protected:
    BrivoGraphicsContext* gc() const { return view->GetGC(); }
};

TEST_F(DesignViewConfigOnView, EachVisualSettingChangesItsOneOption)
{
    DesignViewAttributes registry;
    DesignViewConfigModel model(&registry);
    ASSERT_TRUE(gc());

    using Model = DesignViewConfigModel;
    struct Case {
        const char* name;
        Platform::Properties::Property* (Model::*setting)() const;
        Dom value;
        std::function<void(VisOptions&)> expect;
    };
    const Case cases[] = {
        {"brightness", &Model::brightness, Dom(0.25), [](VisOptions& o) { o.brightness = 0.25f; }},
        {"contrast", &Model::contrast, Dom(-0.5), [](VisOptions& o) { o.contrast = -0.5f; }},
        {"light", &Model::lightIntensity, Dom(3.0), [](VisOptions& o) { o.lightIntensity = 3.0f; }},
        {"wireframe", &Model::wireframe, Dom(true), [](VisOptions& o) { o.wireframe = true; }},
        {"animation", &Model::animation, Dom(false), [](VisOptions& o) { o.animation = false; }},
        {"opacity", &Model::surfaceOpacity, Dom(0.4), [](VisOptions& o) { o.surfaceOpacity = 0.4f; }},
        {"field of view", &Model::fieldOfView, Dom(60), [](VisOptions& o) { o.fieldOfView = 60.0f; }},
        {"colourise as the panel writes it", &Model::colorize, Dom("2"), [](VisOptions& o) { o.colorizeMode = 2; }},
        {"colourise as a number", &Model::colorize, Dom(1), [](VisOptions& o) { o.colorizeMode = 1; }},
        {"colourise, not a number", &Model::colorize, Dom("sepia"), [](VisOptions& o) { o.colorizeMode = 0; }},
        {"realistic trees", &Model::realisticTreesEnabled, Dom(false), [](VisOptions& o) { o.realisticTrees = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VisOptions expected = gc()->getVisOptions();
        c.expect(expected);
        const uint64_t scene = gc()->getSceneTransactionNumber();
        const bool draws = !expected.drawsLike(gc()->getVisOptions());
        ASSERT_TRUE((model.*c.setting)()->setValue(c.value));
        EXPECT_EQ(gc()->getVisOptions(), expected) << "only the setting's member changed";
        EXPECT_EQ(gc()->getSceneTransactionNumber() != scene, draws) << "the view draws again at once";
    }
    EXPECT_NEAR(gc()->getCamera()->verticalFieldOfView(), M_PI / 3.0, 1e-6) << "60 degrees reach the camera";

    // A design view holding what the view already shows changes nothing.
    const VisOptions before = gc()->getVisOptions();
    model.brightness()->setValue(Dom(0.25));
    EXPECT_EQ(gc()->getVisOptions(), before);
}

TEST_F(DesignViewConfigOnView, ContourSettingsChangeTheCanvasContourLines)
{
    DesignViewAttributes registry;
    DesignViewConfigModel model(&registry);
    ASSERT_TRUE(gc());

    // The defaults are the graphics layer's.
    const ContourLinesConfig defaults;
    EXPECT_EQ(model.displayContours()->getValue(), Dom(false));
    EXPECT_EQ(model.contourLineColor()->getValue(), Dom("#ff7f6a4f"));
    EXPECT_EQ(model.customIntervalRange()->getValue(), Dom(defaults.customIntervalRange()));

    const auto config = [this] {
        ContourLinesConfig c;
        EXPECT_TRUE(gc()->getRenderingEffectConfig(c));
        return c;
    };
    ASSERT_TRUE(model.displayContours()->setValue(Dom(true)));
    EXPECT_TRUE(config().displayContours);
    ASSERT_TRUE(model.contourLineColor()->setValue(Dom("#ffff0000")));
    EXPECT_EQ(config().lineColor, Color(255, 0, 0, 255));
    ASSERT_TRUE(model.contourLineColor()->setValue(Dom("not a colour")));
    EXPECT_EQ(config().lineColor, Color()) << "all four bytes 0";
    ASSERT_TRUE(model.contourShadowColor()->setValue(Dom("#400000ff")));
    EXPECT_EQ(config().shadowColor, Color(0, 0, 255, 64));
    ASSERT_TRUE(model.minorInterval()->setValue(Dom(2.5)));
    EXPECT_DOUBLE_EQ(config().minorInterval(), 2.5);
    ASSERT_TRUE(model.majorInterval()->setValue(Dom(25)));
    EXPECT_DOUBLE_EQ(config().majorInterval(), 25.0);
    ASSERT_TRUE(model.contourLineThickness()->setValue(Dom(2.5)));
    EXPECT_FLOAT_EQ(config().lineThickness, 2.5f);
    ASSERT_TRUE(model.elevationTextMultiplicity()->setValue(Dom(4)));
    EXPECT_EQ(config().elevationTextMultiplicity, 4);
    // Over what is draped on the ground: that one member, and back.
    ContourLinesConfig overlaid = config();
    overlaid.displayAsOverlay = true;
    model.setContoursAsOverlay(true);
    EXPECT_EQ(config(), overlaid);
    model.setContoursAsOverlay(false);
    EXPECT_FALSE(config().displayAsOverlay);

    // The labels' text style is the view's text renderer's: each setting
    // changes its one member, quietly, and leaves the contour lines alone.
    const ContourLinesConfig before = config();
    const auto texts = std::dynamic_pointer_cast<QtTextRenderer>(gc()->getTextRenderer());
    ASSERT_TRUE(texts) << "a document view draws its texts with a text renderer";
    constexpr int32_t id = ContourLinesConfig::elevationTextStyle;
    EXPECT_EQ(model.elevationTextColor()->getValue(), Dom("#ffffffff"));
    EXPECT_EQ(model.elevationTextSize()->getValue(), Dom(9));
    oriv::test::LogCapture log(Log::Warning);
    struct LabelCase {
        const char* name;
        Platform::Properties::Property* (DesignViewConfigModel::*setting)() const;
        Dom value;
        std::function<void(TextSettings&)> expect;
    };
    const LabelCase labelCases[] = {
        {"size", &DesignViewConfigModel::elevationTextSize, Dom(14), [](TextSettings& s) { s.font.setPointSize(14); }},
        {"size, not a number", &DesignViewConfigModel::elevationTextSize, Dom("big"),
         [](TextSettings& s) { s.font.setPointSize(9); }},
        {"text colour", &DesignViewConfigModel::elevationTextColor, Dom("#ff00ff00"),
         [](TextSettings& s) { s.textColor = QColor(0, 255, 0); }},
        {"outline colour", &DesignViewConfigModel::elevationTextOutlineColor, Dom("#800000ff"),
         [](TextSettings& s) { s.outlineColor = QColor(0, 0, 255, 128); }},
        {"outline colour, not a colour", &DesignViewConfigModel::elevationTextOutlineColor, Dom("plaid"),
         [](TextSettings& s) { s.outlineColor = QColor(0, 0, 0, 0); }},
        {"outline thickness", &DesignViewConfigModel::elevationTextOutlineThickness, Dom(2.5),
         [](TextSettings& s) { s.outlineThickness = 2.5f; }},
    };
    for (const LabelCase& c : labelCases) {
        SCOPED_TRACE(c.name);
        TextSettings expected = texts->loadStyle(id);
        c.expect(expected);
        const uint64_t scene = gc()->getSceneTransactionNumber();
        ASSERT_TRUE((model.*c.setting)()->setValue(c.value));
        EXPECT_TRUE(texts->loadStyle(id) == expected) << "only the setting's member changed";
        EXPECT_EQ((model.*c.setting)()->getValue(), c.value) << "the setting keeps the value";
        EXPECT_NE(gc()->getSceneTransactionNumber(), scene) << "the view draws again";
    }
    // The labels are painted with that style.
    const ContourLabelStyle drawn = gc()->drawnContourLabelStyle();
    EXPECT_EQ(drawn.pointSize, 9);
    EXPECT_EQ(drawn.textColor, QColor(0, 255, 0));
    EXPECT_DOUBLE_EQ(drawn.outlineThickness, 2.5);
    EXPECT_EQ(config(), before);
    EXPECT_EQ(log.count(), 0u) << "a style change is no warning";

    // A model made now starts from the renderer's style.
    DesignViewAttributes second;
    const DesignViewConfigModel later(&second);
    EXPECT_EQ(later.elevationTextColor()->getValue(), Dom("#ff00ff00"));

    // A canvas without a text renderer keeps its style and says so.
    gc()->setTextRenderer(nullptr);
    const ContourLabelStyle own = gc()->drawnContourLabelStyle();
    ASSERT_TRUE(model.elevationTextSize()->setValue(Dom(20)));
    EXPECT_EQ(gc()->drawnContourLabelStyle(), own);
    EXPECT_EQ(log.count(), 1u);
    EXPECT_TRUE(log.contains(L"Could not update in-canvas styles: 7"));
}

TEST_F(DesignViewConfigOnView, AViewActivatedLaterIsGivenEverySetting)
{
    DesignViewAttributes registry;
    DesignViewConfigModel model(&registry);
    // Values taken while no view was active (this closes the fixture's).
    window->SetActiveView(nullptr);
    ASSERT_TRUE(model.fieldOfView()->setValue(Dom(45)));
    ASSERT_TRUE(model.displayContours()->setValue(Dom(true)));
    ASSERT_TRUE(model.wireframe()->setValue(Dom(true)));
    model.setContoursAsOverlay(true);

    QPointer<viewtest::TestView> later = new viewtest::TestView;
    later->winId();
    ASSERT_TRUE(later->Initialize(L"/resources/", true, true));
    later->activateDefaultTool();
    later->SetDocument(doc);
    ASSERT_TRUE(window->AddDocumentView(later));
    window->SetActiveView(later);
    EXPECT_FLOAT_EQ(later->GetGC()->getVisOptions().fieldOfView, 0.0f) << "nothing pushed yet";

    Q_EMIT app->DocumentActivated(later);
    EXPECT_FLOAT_EQ(later->GetGC()->getVisOptions().fieldOfView, 45.0f);
    EXPECT_TRUE(later->GetGC()->getVisOptions().wireframe);
    EXPECT_TRUE(later->GetGC()->contourLines().displayContours);
    EXPECT_TRUE(later->GetGC()->contourLines().displayAsOverlay);
    window->SetActiveView(nullptr); // closes it
    delete later.data();
}

// The sun colour, the navigation cube, the in-canvas labels and their
// style reach the view as the panel's toggles change them.
TEST_F(DesignViewConfigOnView, SunColourCubeLabelsAndLabelStyleReachTheView)
{
    DesignViewAttributes registry;
    DesignViewConfigModel model(&registry);
    ASSERT_TRUE(gc());

    SunShadow* sun = view->getSunParams();
    ASSERT_TRUE(sun) << "a document view has its sun";
    ASSERT_TRUE(model.sunColorEnabled()->setValue(Dom(false)));
    EXPECT_FALSE(sun->sunColorEnabled());
    ASSERT_TRUE(model.sunColorEnabled()->setValue(Dom(true)));
    EXPECT_TRUE(sun->sunColorEnabled());

    ASSERT_TRUE(view->isNadrixVisible()) << "the cube shows by default";
    ASSERT_TRUE(model.showNadrix()->setValue(Dom(false)));
    EXPECT_FALSE(view->isNadrixVisible());
    ASSERT_TRUE(model.showNadrix()->setValue(Dom(true)));
    EXPECT_TRUE(view->isNadrixVisible());

    AnnoAPI* labels = gc()->getAnnoAPI();
    ASSERT_TRUE(labels);
    AnnoConfig config;
    AnnoID shown = labels->addAnno(config, Vec3d(0.0, 0.0, 0.0));
    labels->updateContent(shown, L"Station 0+000");
    AnnoID hidden = labels->addAnno(config, Vec3d(1.0, 0.0, 0.0));
    labels->updateContent(hidden, L"hidden on its own");
    labels->hideAnno(hidden);
    const uint64_t revision = labels->revision();
    ASSERT_TRUE(model.showLabels()->setValue(Dom(false)));
    EXPECT_TRUE(labels->shownContents().empty());
    EXPECT_NE(labels->revision(), revision) << "a still view draws again";
    ASSERT_TRUE(model.showLabels()->setValue(Dom(true)));
    EXPECT_EQ(labels->shownContents(), std::vector<std::wstring>{L"Station 0+000"}) << "each keeps its own flag";

    // A style set that cannot be read leaves the styles and says so.
    const auto texts = std::dynamic_pointer_cast<QtTextRenderer>(gc()->getTextRenderer());
    ASSERT_TRUE(texts);
    const TextSettings before = texts->loadStyle(ContourLinesConfig::elevationTextStyle);
    Platform::Properties::Property* style =
        registry.getAttributeByID(DesignViewConfigModel::ATTR_IC_ANNOTATION_STYLE)->viewProperty.get();
    oriv::test::LogCapture log(Log::Warning);
    ASSERT_TRUE(style->setValue(Dom("no-such-styles")));
    EXPECT_TRUE(log.contains(L"Could not load in-canvas styles: no-such-styles"));
    EXPECT_TRUE(texts->loadStyle(ContourLinesConfig::elevationTextStyle) == before);
    const size_t warnings = log.count();
    texts->setResourceDataPath(QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString());
    ASSERT_TRUE(style->setValue(Dom("incanvas-styles-default")));
    EXPECT_EQ(log.count(), warnings) << "the shipped set loads";

    labels->removeAnno(shown);
    labels->removeAnno(hidden);
}
