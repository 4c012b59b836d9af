// The view settings a graphics context keeps without drawing: the contour
// configuration's intervals and verticals, the field of view reaching the
// camera, which changes make the view draw again, and where the elevation
// labels go.

#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ContourLabels.h>
#include <Oriv_Visualization/ContourLinesConfig.h>
#include <Oriv_Visualization/RenderList.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRectF>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>

using namespace kvon;

// The configuration scales both intervals by ten for each further tenfold of the custom distance,
// and replaces values that would give no usable spacing.
TEST(ContourLinesConfig, IntervalsAreSaneAndGrowBeyondTheCustomDistance)
{
    ContourLinesConfig config;
    config.setMinorInterval(2.5);
    config.setMajorInterval(10.0);
    config.setCustomIntervalRange(200.0);
    EXPECT_DOUBLE_EQ(config.minorInterval(), 2.5);

    struct Case {
        double distance, minor, major;
    };
    // The custom distance itself still counts as near: 200 keeps 2.5 and 10, 200.1 gives ten times
    // both. The next step comes after ten times the distance, so 2000 is still 25 and 100 while
    // 2500 is 250 and 1000. A distance that is not finite falls back to the intervals as set.
    for (const Case& c : {Case{0.0, 2.5, 10.0}, Case{200.0, 2.5, 10.0}, Case{200.1, 25.0, 100.0},
                          Case{2000.0, 25.0, 100.0}, Case{2500.0, 250.0, 1000.0},
                          Case{std::numeric_limits<double>::quiet_NaN(), 2.5, 10.0},
                          Case{std::numeric_limits<double>::infinity(), 2.5, 10.0}}) {
        const Vec2d i = config.intervalsAt(c.distance);
        EXPECT_DOUBLE_EQ(i.x, c.minor) << c.distance;
        EXPECT_DOUBLE_EQ(i.y, c.major) << c.distance;
    }

    // Nothing makes the lines infinitely dense or the range vanish.
    for (double bad : {0.0, -3.0, 1e-9, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
        // 1e-9 is positive and finite, so a check for those two alone would let it through; the
        // minor interval also has a floor of at least 0.01.
        config.setMinorInterval(bad);
        config.setCustomIntervalRange(bad);
        EXPECT_GE(config.minorInterval(), 0.01) << bad;
        EXPECT_TRUE(std::isfinite(config.minorInterval())) << bad;
        EXPECT_GT(config.customIntervalRange(), 0.0) << bad;
    }
    config.setMinorInterval(5.0);
    config.setMajorInterval(1.0);
    // Major 1 under minor 5 comes back as 5, so major lines are never denser than minor ones.
    EXPECT_DOUBLE_EQ(config.intervalsAt(1.0).y, 5.0) << "a major interval below the minor one";
}

TEST(ContourLinesConfig, ElevationsAreHeightsAlongTheLocalVertical)
{
    // Outside earth-centred coordinates z is the elevation and up is the z axis, however large x
    // and y are.
    const ContourLinesConfig::Vertical local = ContourLinesConfig::verticalAt(Vec3d(5e5, 4e6, 123.5), false);
    EXPECT_EQ(local.up, Vec3d(0, 0, 1));
    EXPECT_DOUBLE_EQ(local.elevation, 123.5);

    // Earth-centred points at known latitude, longitude and height.
    const double a = 6378137.0, e2 = 6.69437999014e-3;
    // Both hemispheres, a height below the ellipsoid, and a point almost at the pole, where a
    // height worked out by dividing by the cosine of the latitude loses its precision.
    for (const auto& llh : {Vec3d(47.3, 8.5, 412.0), Vec3d(-33.9, 151.2, 58.0), Vec3d(0.0, -75.0, -20.0),
                            Vec3d(89.9999, 10.0, 2800.0)}) {
        const double lat = llh.x * M_PI / 180.0, lon = llh.y * M_PI / 180.0, h = llh.z;
        // The ellipsoid's radius of curvature across the meridian. At latitude 0 it equals a, so
        // the third point lies 6378137 - 20 = 6378117 m from the axis.
        const double n = a / std::sqrt(1.0 - e2 * std::sin(lat) * std::sin(lat));
        const Vec3d ecef((n + h) * std::cos(lat) * std::cos(lon), (n + h) * std::cos(lat) * std::sin(lon),
                         (n * (1.0 - e2) + h) * std::sin(lat));
        const ContourLinesConfig::Vertical v = ContourLinesConfig::verticalAt(ecef, true);
        EXPECT_NEAR(v.elevation, h, 1e-3) << llh.x << ", " << llh.y;
        // The expected up is the normal of the ellipsoid, not the direction from the earth's
        // centre; the two differ between the equator and the poles.
        const Vec3d up(std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat));
        EXPECT_NEAR((v.up - up).length(), 0.0, 1e-9);
    }
    // The earth's centre has no vertical of its own. A finite elevation is all that is asked, so
    // that no NaN spreads from it.
    EXPECT_TRUE(std::isfinite(ContourLinesConfig::verticalAt(Vec3d(0, 0, 0), true).elevation));
}

TEST(BrivoGraphicsContext, OptionsReachTheCameraAndRedrawOnlyWhenThePictureChanges)
{
    BrivoGraphicsContext gc;
    gc.setSize(400, 300);
    gc.setViewPoint(ViewPoint(Vec3d(0, 0, 100), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
    EXPECT_NEAR(gc.getCamera()->horizontalFieldOfView(), M_PI / 3.0, 1e-12);
    // Pixels from the middle of the 400 wide view to a point 10 m aside, seen from 100 m: 200 /
    // tan(30°) * 0.1, about 34.6. Kept to compare with the narrower field of view below.
    const double wide = gc.world2Screen(Vec3d(10, 0, 0)).x - 200.0;

    uint64_t scene = gc.getSceneTransactionNumber();
    // Tells whether the scene number moved since the last call, and takes the new number as the
    // base. Asking uses the answer up: a second call without a change in between gives false.
    const auto redrawn = [&] {
        const uint64_t now = gc.getSceneTransactionNumber();
        const bool changed = now != scene;
        scene = now;
        return changed;
    };
    // change edits a copy of the current options; redraws is whether setting that copy must move
    // the scene number.
    struct Case {
        const char* name;
        void (*change)(VisOptions&);
        bool redraws;
    };
    const Case cases[] = {
        {"field of view", [](VisOptions& o) { o.fieldOfView = 30.0f; }, true},
        {"brightness", [](VisOptions& o) { o.brightness = 0.3f; }, true},
        {"contrast", [](VisOptions& o) { o.contrast = -0.3f; }, true},
        {"light", [](VisOptions& o) { o.lightIntensity = 3.0f; }, true},
        {"wireframe", [](VisOptions& o) { o.wireframe = true; }, true},
        {"ground opacity", [](VisOptions& o) { o.surfaceOpacity = 0.4f; }, true},
        {"colourise", [](VisOptions& o) { o.colorizeMode = 2; }, true},
        {"the same again", [](VisOptions&) {}, false},
        {"the sun: the sky it changes asks for its frame", [](VisOptions& o) { o.sunAzimuth = 120.0f; }, false},
        {"animation: the clouds and waves stop", [](VisOptions& o) { o.animation = false; }, true},
        {"clouds", [](VisOptions& o) { o.cloudiness = 0.7f; }, true},
        {"cloud angle", [](VisOptions& o) { o.cloudAngle = 90.0f; }, true},
        {"cloud speed", [](VisOptions& o) { o.cloudSpeed = 0.2f; }, true},
        {"realistic water", [](VisOptions& o) { o.realisticWater = !o.realisticWater; }, true},
        {"water reflections", [](VisOptions& o) { o.waterReflections = !o.waterReflections; }, true},
        {"realistic trees, kept as a setting", [](VisOptions& o) { o.realisticTrees = !o.realisticTrees; }, false},
    };
    // Each case starts from what the previous one left, so the changes add up. The 30 degree field
    // of view from the first case is still set when the camera is checked after the loop.
    for (const Case& c : cases) {
        VisOptions options = gc.getVisOptions();
        c.change(options);
        gc.setVisOptions(options);
        EXPECT_EQ(gc.getVisOptions(), options) << c.name;
        EXPECT_EQ(redrawn(), c.redraws) << c.name;
    }
    // A storyboard's sky: drawn in place of the options' clouds, redrawn
    // only when it changes, ended by the options set again.
    const VisOptions own = gc.getVisOptions();
    // The override leaves getVisOptions alone and shows in drawnVisOptions, so a caller that
    // reads, edits and sets the options does not take the storyboard's sky for its own.
    gc.overrideDynamicSkySettings(0.9f, 45.0f, 0.5f);
    EXPECT_TRUE(redrawn());
    EXPECT_EQ(gc.getVisOptions(), own);
    EXPECT_FLOAT_EQ(gc.drawnVisOptions().cloudiness, 0.9f);
    EXPECT_FLOAT_EQ(gc.drawnVisOptions().cloudAngle, 45.0f);
    EXPECT_FLOAT_EQ(gc.drawnVisOptions().cloudSpeed, 0.5f);
    gc.overrideDynamicSkySettings(0.9f, 45.0f, 0.5f);
    EXPECT_FALSE(redrawn()) << "every frame of a play sets it";
    // The options are equal to those already set, which without an override redraws nothing. Here
    // they must still get through, because setting them is what ends the override.
    gc.setVisOptions(gc.getVisOptions());
    EXPECT_TRUE(redrawn());
    EXPECT_FALSE(gc.dynamicSkyOverridden());
    EXPECT_EQ(gc.drawnVisOptions(), own);
    // The angle is across the height; the width's follows from the view.
    EXPECT_NEAR(gc.getCamera()->verticalFieldOfView(), M_PI / 6.0, 1e-9);
    // Half the height's angle is 15 degrees; its tangent times 400 / 300 gives about 0.357, so the
    // width spans about 39.3 degrees.
    EXPECT_NEAR(gc.getCamera()->horizontalFieldOfView(), 2.0 * std::atan(std::tan(M_PI / 12.0) * 4.0 / 3.0), 1e-9);
    const double narrow = gc.world2Screen(Vec3d(10, 0, 0)).x - 200.0;
    // Pixels per unit of slope, after and before: 150 / tan(15°) is about 560, 200 / tan(30°)
    // about 346. The point therefore moves out by a factor of about 1.62.
    EXPECT_NEAR(narrow / wide, (150.0 / std::tan(M_PI / 12.0)) / (200.0 / std::tan(M_PI / 6.0)), 1e-9)
        << "picks and projections see what is drawn";

    // Unset or not a number: the camera's own 60 degrees across the width;
    // beyond its limits: held there.
    struct Angle {
        // The angle set in degrees and the camera's angles expected in radians; -1 marks the one
        // that is not checked. A fallback is checked across the width, a limit across the height.
        float fov;
        double horizontal, vertical;
    };
    const double limit = 170.0 * M_PI / 180.0;
    // Zero, a negative angle and NaN give the default. 400 is held at 170 degrees and 0.001 at 1
    // degree.
    for (const Angle& a : {Angle{0.0f, M_PI / 3.0, -1.0}, Angle{-20.0f, M_PI / 3.0, -1.0},
                           Angle{std::numeric_limits<float>::quiet_NaN(), M_PI / 3.0, -1.0},
                           Angle{400.0f, -1.0, limit}, Angle{0.001f, -1.0, M_PI / 180.0}}) {
        VisOptions options = gc.getVisOptions();
        options.fieldOfView = a.fov;
        gc.setVisOptions(options);
        if (a.horizontal > 0.0) {
            EXPECT_NEAR(gc.getCamera()->horizontalFieldOfView(), a.horizontal, 1e-9) << a.fov;
        }
        if (a.vertical > 0.0) {
            EXPECT_NEAR(gc.getCamera()->verticalFieldOfView(), a.vertical, 1e-9) << a.fov;
        }
    }

    ContourLinesConfig config;
    ASSERT_TRUE(gc.getRenderingEffectConfig(config));
    EXPECT_EQ(config, ContourLinesConfig());
    // Discards the redraws the field of view loop left uncounted; otherwise the next check would
    // pass even if the contour configuration caused none.
    redrawn();
    config.displayContours = true;
    config.setMajorInterval(20.0);
    gc.setRenderingEffect(config);
    EXPECT_TRUE(redrawn());
    gc.setRenderingEffect(config);
    EXPECT_FALSE(redrawn());
    ContourLinesConfig back;
    ASSERT_TRUE(gc.getRenderingEffectConfig(back));
    EXPECT_EQ(back, config);
}

TEST(ContourLabels, OnePerContourAndScreenAtMostAsManyAsAsked)
{
    oriv::test::app(); // fonts
    BrivoCamera camera;
    camera.setViewPoint(ViewPoint(Vec3d(0, 0, 100), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
    // The ground z = slope * x, seen through each ray.
    const auto plane = [](double slope) {
        // Puts the ray into z = slope * x and solves for t. From (0, 0, 100) straight down t is
        // 100. A ray parallel to the ground has no solution, and a t of zero or less lies behind
        // the eye and counts as a miss.
        return [slope](const Ray& ray, Vec3d& hit) {
            const double d = ray.direction.z - slope * ray.direction.x;
            if (d == 0.0)
                return false;
            const double t = (slope * ray.origin.x - ray.origin.z) / d;
            hit = ray.at(t);
            return t > 0.0;
        };
    };
    struct Case {
        const char* name;
        double slope, major;
        bool contours, text;
        int multiplicity;
        std::map<QString, int> expected; // label text: how many
    };
    // From 100 m up, the view reaches about 55 to 61 m to either side. At slope 0.1 the ground
    // there runs from about -6 to 5.5, which holds the contours -5, 0 and 5; at slope 0.01 five
    // multiples of 0.25 fit. Level ground lies at height 0, a multiple of the interval, yet no
    // line crosses it.
    const std::vector<Case> cases = {
        {"one each", 0.1, 5.0, true, true, 1, {{"-5", 1}, {"0", 1}, {"5", 1}}},
        {"two each", 0.1, 5.0, true, true, 2, {{"-5", 2}, {"0", 2}, {"5", 2}}},
        {"decimals as the interval needs", 0.01, 0.25, true, true, 1,
         {{"-0.50", 1}, {"-0.25", 1}, {"0.00", 1}, {"0.25", 1}, {"0.50", 1}}},
        {"labels off", 0.1, 5.0, true, false, 2, {}},
        {"contours off", 0.1, 5.0, false, true, 2, {}},
        {"no labels asked for", 0.1, 5.0, true, true, 0, {}},
        {"level ground", 0.0, 5.0, true, true, 2, {}},
    };
    ContourLabelStyle style;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContourLinesConfig config;
        config.displayContours = c.contours;
        config.displayElevationText = c.text;
        config.elevationTextMultiplicity = c.multiplicity;
        // With minor and major equal, each contour is a major one, and the expected counts need
        // not tell them apart.
        config.setMinorInterval(c.major);
        config.setMajorInterval(c.major);
        const std::vector<ContourLabel> labels =
            placeContourLabels(config, style, camera, 400, 300, false, plane(c.slope));
        std::map<QString, int> counted;
        for (const ContourLabel& label : labels) {
            ++counted[label.text];
            EXPECT_NEAR(label.elevation / c.major, std::round(label.elevation / c.major), 1e-9);
            // On its contour: the ground under the label's centre is at its elevation.
            Vec3d hit;
            // Goes back from the label's pixel through the camera to the ground, so the position
            // is checked independently of how it was found. The tolerance follows the interval:
            // 0.25 m for 5 m contours.
            ASSERT_TRUE(plane(c.slope)(camera.screen2WorldRay(label.at.x(), label.at.y(), 400, 300), hit));
            EXPECT_NEAR(hit.z, label.elevation, 0.05 * c.major) << label.text.toStdString();
        }
        // Comparing whole maps also catches a label at an elevation that is not expected, not just
        // a wrong count.
        EXPECT_EQ(counted, c.expected);
    }

    // Nothing seen, nothing labelled.
    ContourLinesConfig config;
    config.displayContours = true;
    // Level ground at a contour's height seen at a slant (where the picks
    // carry rounding): no label either.
    BrivoCamera slanted;
    // Rounding can put picks of this flat ground slightly above and below 0, which must not pass
    // for a crossing of the contour at 0.
    slanted.setViewPoint(ViewPoint(Vec3d(0, -400, 57), Vec3d(0, 0, 0), Vec3d(0, 0, 1)));
    config.displayElevationText = true;
    config.elevationTextMultiplicity = 2;
    EXPECT_TRUE(placeContourLabels(config, style, slanted, 400, 300, false, plane(0.0)).empty());
    EXPECT_TRUE(placeContourLabels(config, style, camera, 400, 300, false, [](const Ray&, Vec3d&) { return false; })
                    .empty());
    // A view without width has no pixels to place a label on; the answer is an empty list.
    EXPECT_TRUE(placeContourLabels(config, style, camera, 0, 300, false, plane(0.1)).empty());
}

TEST(ContourLabels, ImperialIntervalsAndLabelsAreInFeet)
{
    oriv::test::app(); // fonts
    ContourLinesConfig config;
    config.setMinorInterval(2.0);
    config.setMajorInterval(10.0);
    config.setCustomIntervalRange(100.0);
    // The numbers set above stay and are read as feet from here on: 2 ft is 0.6096 m and 10 ft is
    // 3.048 m. The results of intervalsAt remain in metres.
    config.setUnitCultureAndIntervals(UC_Imperial);
    EXPECT_EQ(config.unitCulture(), UC_Imperial);
    // 2 ft and 10 ft within 100 ft; ten times both beyond it.
    EXPECT_NEAR(config.intervalsAt(30.0).x, 0.6096, 1e-9);
    EXPECT_NEAR(config.intervalsAt(30.0).y, 3.048, 1e-9);
    // 100 ft is 30.48 m, so 30 m is within the custom distance and 31 m beyond it. The 30.48
    // expected here is the major interval, ten times 10 ft.
    EXPECT_NEAR(config.intervalsAt(31.0).y, 30.48, 1e-9) << "the custom distance is in feet too";

    BrivoCamera camera;
    camera.setViewPoint(ViewPoint(Vec3d(0, 0, 30), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
    const auto ground = [](const Ray& ray, Vec3d& hit) {
        // The same ray and plane solution with slope 0.5. The divisor needs no check for zero: the
        // camera looks straight down, and no ray in its view is flat enough to run along this
        // slope.
        const double t = (0.5 * ray.origin.x - ray.origin.z) / (ray.direction.z - 0.5 * ray.direction.x);
        hit = ray.at(t);
        return t > 0.0;
    };
    config.displayContours = true;
    config.displayElevationText = true;
    config.elevationTextMultiplicity = 1;
    const std::vector<ContourLabel> labels = placeContourLabels(config, ContourLabelStyle(), camera, 400, 300, false, ground);
    ASSERT_FALSE(labels.empty());
    bool nonZero = false;
    for (const ContourLabel& label : labels) {
        bool ok = false;
        const double feet = label.text.toDouble(&ok);
        ASSERT_TRUE(ok) << label.text.toStdString();
        // The text is in feet while the label's elevation stays in metres.
        EXPECT_NEAR(feet * 0.3048, label.elevation, 1e-6) << label.text.toStdString();
        EXPECT_NEAR(std::fmod(std::abs(feet), 10.0), 0.0, 1e-9) << label.text.toStdString();
        // 0 reads the same in feet and metres and would pass both checks above, so at least one
        // other label is needed to prove the unit.
        nonZero = nonZero || feet != 0.0;
    }
    EXPECT_TRUE(nonZero);

    // Back to metric: the same numbers are metres again.
    config.setUnitCultureAndIntervals(UC_Metric);
    EXPECT_DOUBLE_EQ(config.intervalsAt(30.0).y, 10.0);
}

// Counts placements through a series of changes and compares the painted pictures, so both a
// needless placement and a stale label show up.
TEST(ContourLabels, PlacedOncePerViewGroundAndSettingsNotPerFrame)
{
    oriv::test::app(); // fonts
    BrivoGraphicsContext gc;
    gc.setSize(400, 300);
    const ViewPoint view(Vec3d(0, 0, 100), Vec3d(0, 0, 0), Vec3d(0, 1, 0));
    gc.camera()->setViewPoint(view);
    // The ground z = slope * x over the whole view.
    const auto ground = [](double slope) {
        auto mesh = std::make_shared<SceneMesh>();
        // A square of 600 m around the origin, larger than the view from 100 m up, also after the
        // camera moves 8 m.
        mesh->addFeature(ObjectInfo(1, 1),
                         {Vec3d(-300, -300, -300 * slope), Vec3d(300, -300, 300 * slope),
                          Vec3d(300, 300, 300 * slope), Vec3d(-300, 300, -300 * slope)},
                         {0, 1, 2, 0, 2, 3}, Color(90, 90, 90));
        return std::vector<std::shared_ptr<const SceneMesh>>{mesh};
    };
    const int64_t groundLayer = 1, featureLayer = 2;
    gc.renderList()->setTile(groundLayer, TileCoords(), ground(0.1), true);
    ContourLinesConfig config;
    config.displayContours = true;
    config.displayElevationText = true;
    config.elevationTextMultiplicity = 1;
    config.setMinorInterval(5.0);
    config.setMajorInterval(5.0);
    gc.setRenderingEffect(config);

    QImage none(400, 300, QImage::Format_RGB32);
    none.fill(QColor(0, 128, 0));
    // Paints the overlays alone on a fresh copy of the plain green picture. Without labels the
    // result equals none exactly, and two results can be compared pixel by pixel.
    const auto paint = [&gc, &none] {
        QImage image = none.copy();
        QPainter painter(&image);
        gc.paintOverlays(painter, *gc.camera(), 400, 300);
        return image;
    };
    const QImage first = paint();
    ASSERT_EQ(gc.contourLabelPlacements(), 1u);
    ASSERT_NE(first, none) << "a picture with labels";

    struct Step {
        const char* name;
        std::function<void()> change;
        bool placedAgain;
    };
    auto road = std::make_shared<SceneMesh>();
    road->addFeature(ObjectInfo(2, 5), {Vec3d(-5, -50, 1), Vec3d(5, -50, 1), Vec3d(5, 50, 1), Vec3d(-5, 50, 1)},
                     {0, 1, 2, 0, 2, 3}, Color(200, 10, 10));
    // The steps build on each other: the road, the moved camera and the steeper ground stay for
    // those that follow. Slope 0.2 brings contours at -10 and 10 into view, so changing the
    // interval from 5 to 10 still leaves labels but drops those at -5 and 5.
    const std::vector<Step> steps = {
        {"another frame of the same view", [] {}, false},
        {"a feature's tile", [&] { gc.renderList()->setTile(featureLayer, TileCoords(), {road}, false); }, false},
        {"a hover highlight", [&] { gc.setHighlights({{ObjectInfo(2, 5), Color(255, 255, 0)}}); }, false},
        {"the camera moved",
         [&] { gc.camera()->setViewPoint(ViewPoint(Vec3d(8, 0, 100), Vec3d(8, 0, 0), Vec3d(0, 1, 0))); }, true},
        {"the ground regenerated", [&] { gc.renderList()->setTile(groundLayer, TileCoords(), ground(0.2), true); },
         true},
        {"the contour interval", [&] {
             config.setMajorInterval(10.0);
             gc.setRenderingEffect(config);
         },
         true},
    };
    QImage before = first;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const uint64_t placements = gc.contourLabelPlacements();
        step.change();
        const QImage after = paint();
        // A second frame with nothing changed. Were labels placed per frame, the count would rise
        // by two after a change, or by one or more without any.
        paint();
        EXPECT_EQ(gc.contourLabelPlacements(), placements + (step.placedAgain ? 1 : 0));
        EXPECT_EQ(after == before, !step.placedAgain) << "the labels follow what they rest on, and only that";
        // Each step is compared with the picture just before it, not with the first one.
        before = after;
    }

    // The ground hidden or gone: its labels with it.
    gc.setLayerVisible(groundLayer, false);
    // The road's tile is still in the list and its layer visible, so this also shows that a
    // feature's mesh gets no labels.
    EXPECT_EQ(paint(), none);
    gc.setLayerVisible(groundLayer, true);
    EXPECT_NE(paint(), none);
    gc.renderList()->removeLayer(groundLayer);
    EXPECT_EQ(paint(), none);
}
