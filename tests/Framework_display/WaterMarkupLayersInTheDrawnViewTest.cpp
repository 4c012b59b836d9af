// The water-utility service's markup layers in a document view that really
// draws: lines given in model coordinates show in the layer's colour where
// the view puts those points, a layer drawn again replaces its lines, and a
// change of the selection takes every layer away (CTest label "display";
// run under xvfb-run).

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/SelectionSet.h>
#include <Framework/Services/WaterUtilityServicesImpl.h>
#include <Framework/Utils/CRSHelper.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>

using kvon::Vec3d;

namespace watermarkups {

// Away from the sample's features.
constexpr double kMarkX = 500250.0, kMarkY = 5500250.0;

class DrawnWaterMarkups : public viewtest::DrawnDocumentViewFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(showDrawnDocument(400, 300));
        gc = view->GetGC();
        ASSERT_NE(gc, nullptr);
        // Straight down from 80 m, north up.
        const Vec3d target = world(0, 0, 0), north = world(0, 1, 0) - target;
        view->setViewPoint(kvon::ViewPoint(world(0, 0, 80), target, north));
    }

    // The view's world point of a model point near the mark.
    Vec3d world(double dx, double dy, double z) const
    {
        kvon::CRSHelper crs(view);
        Vec3d out;
        EXPECT_TRUE(crs.TransformDB2World(Vec3d(kMarkX + dx, kMarkY + dy, z), out));
        return out;
    }
    QPoint pixel(double dx, double dy) const
    {
        const Vec3d s = gc->world2Screen(world(dx, dy, 0));
        return QPoint(int(std::lround(s.x)), int(std::lround(s.y)));
    }
    static std::vector<Vec3d> line(double x0, double y0, double x1, double y1)
    {
        return {Vec3d(kMarkX + x0, kMarkY + y0, 0), Vec3d(kMarkX + x1, kMarkY + y1, 0)};
    }
    // Magenta within 3 pixels of the point.
    static bool magentaNear(const QImage& frame, QPoint at)
    {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const QPoint p = at + QPoint(dx, dy);
                if (!frame.rect().contains(p))
                    continue;
                const QRgb c = frame.pixel(p);
                if (qRed(c) > 180 && qGreen(c) < 100 && qBlue(c) > 180)
                    return true;
            }
        return false;
    }

    kvon::BrivoGraphicsContext* gc = nullptr;
    const kvon::Color magenta{255, 0, 255};
};

} // namespace watermarkups

using watermarkups::DrawnWaterMarkups;
using watermarkups::kMarkX;
using watermarkups::kMarkY;

TEST_F(DrawnWaterMarkups, LinesShowWhereTheModelPutsThemUntilTheSelectionChanges)
{
    kvon::WaterUtilityServicesImpl water;
    const QImage before = nextFrame();
    ASSERT_FALSE(magentaNear(before, pixel(0, 0)));

    // The spread along a gutter running east, and a boundary to the north.
    ASSERT_TRUE(water.setMarkupLayer("spread", {line(-20, 0, 20, 0)}, magenta));
    ASSERT_TRUE(water.setMarkupLayer("catchment", {line(-10, 15, 10, 15), line(10, 15, 10, 25)}, magenta));
    EXPECT_EQ(water.markupLayers(), (std::vector<std::string>{"catchment", "spread"}));
    QImage frame = nextFrame();
    EXPECT_TRUE(magentaNear(frame, pixel(0, 0)));
    EXPECT_TRUE(magentaNear(frame, pixel(15, 0)));
    EXPECT_TRUE(magentaNear(frame, pixel(0, 15)));
    EXPECT_TRUE(magentaNear(frame, pixel(10, 20)));
    EXPECT_FALSE(magentaNear(frame, pixel(0, -12))) << "nothing drawn away from the lines";

    // Drawn again, a layer shows its new lines alone.
    ASSERT_TRUE(water.setMarkupLayer("spread", {line(-20, -10, 20, -10)}, magenta));
    frame = nextFrame();
    EXPECT_FALSE(magentaNear(frame, pixel(0, 0)));
    EXPECT_TRUE(magentaNear(frame, pixel(0, -10)));
    EXPECT_TRUE(magentaNear(frame, pixel(0, 15)));

    // Any change of the selection clears every layer.
    const std::vector<kvon::ClassID> buildings = model->Db()->GetClassIDs(kvon::ClassType_Building);
    ASSERT_FALSE(buildings.empty());
    doc->GetSelectionSet()->combineFeature(kvon::api::SelectionSet::Replace, buildings.front(), 1);
    EXPECT_TRUE(water.markupLayers().empty());
    frame = nextFrame();
    EXPECT_FALSE(magentaNear(frame, pixel(0, -10)));
    EXPECT_FALSE(magentaNear(frame, pixel(0, 15)));
}

TEST_F(DrawnWaterMarkups, LinesWithoutTwoUsablePointsDrawNothing)
{
    kvon::WaterUtilityServicesImpl water;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(water.setMarkupLayer("spread", {}, magenta));
    EXPECT_FALSE(water.setMarkupLayer("spread", {{Vec3d(kMarkX, kMarkY, 0)}}, magenta));
    EXPECT_FALSE(water.setMarkupLayer("spread", {{Vec3d(kMarkX, kMarkY, 0), Vec3d(nan, kMarkY, 0)}}, magenta));
    EXPECT_TRUE(water.markupLayers().empty());

    // A layer drawn, then cleared by name; clearing an unknown name is nothing.
    ASSERT_TRUE(water.setMarkupLayer("spread", {line(-20, 0, 20, 0)}, magenta));
    water.clearMarkupLayer("catchment");
    EXPECT_EQ(water.markupLayers(), std::vector<std::string>{"spread"});
    water.clearMarkupLayer("spread");
    EXPECT_TRUE(water.markupLayers().empty());
    EXPECT_FALSE(magentaNear(nextFrame(), pixel(0, 0)));
}
