// Clouds and realistic water in a document view that really draws: a
// storyboard's sky puts clouds into the frames a recording of it gives, its
// cover changes them and a clear sky shows none; a water area's waves move
// between two frames of the live view while the ground stays as it is, and
// with the effects off water is drawn as a plain area (CTest label
// "display"; run under xvfb-run).

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/KvonDocument.h>
#include <Framework/TimelineViewAdapter.h>
#include <Framework/Utils/CRSHelper.h>
#include <Framework/Widgets/Video/VideoExportController.h>

#include <Oriv_Chronell/StoryboardQt.h>
#include <Oriv_Chronell/StoryboardSunSky.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_Image/IImage.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

using kvon::Vec3d;

namespace effectsdrawn {

// A pond away from the sample's features: 80 m square, its north-east
// corner at the mark.
constexpr double kPondX = 500300.0, kPondY = 5500300.0;

class DrawnEffects : public viewtest::DrawnDocumentViewFixture {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        ASSERT_TRUE(kvon::StandardClasses::AddMissing(db));
        const kvon::ClassID water = db.GetClassID(L"Water");
        ASSERT_GE(water, 0);
        ASSERT_EQ(db.GetClassType(water), kvon::ClassType_Water);
        kvon::GeometryBuffer pond(8, kvon::GeometryBuffer::Dim_XY, false);
        pond.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
        pond.MoveTo(kPondX - 80.0, kPondY - 80.0);
        pond.LineTo(kPondX, kPondY - 80.0);
        pond.LineTo(kPondX, kPondY);
        pond.LineTo(kPondX - 80.0, kPondY);
        pond.Close();
        kvon::DatabaseTable table(&db, water);
        table.setGeometryBuffer(pond);
        ASSERT_GT(table.insert(), 0);
        ASSERT_TRUE(db.FlushUndoStack());
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(showDrawnDocument(320, 240));
        gc = view->GetGC();
        ASSERT_NE(gc, nullptr);
    }

    Vec3d world(double x, double y, double z) const
    {
        kvon::CRSHelper crs(view);
        Vec3d out;
        EXPECT_TRUE(crs.TransformDB2World(Vec3d(x, y, z), out));
        return out;
    }

    void setOptions(const std::function<void(kvon::VisOptions&)>& change)
    {
        kvon::VisOptions options = gc->getVisOptions();
        change(options);
        gc->setVisOptions(options);
    }

    // Pixels of `a` and `b` within `area` whose colours differ by more than
    // a little, per thousand.
    static int differing(const QImage& a, const QImage& b, const QRect& area)
    {
        int count = 0, all = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                ++all;
                if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 12)
                    ++count;
            }
        return all ? count * 1000 / all : 0;
    }

    // The frames of a recording of the storyboard, by time.
    std::map<double, QImage> record(kvon::Storyboard* board)
    {
        std::map<double, QImage> frames;
        const int callback = gc->addOfflineRenderCallback([&frames](kvon::IImage& frame, double time) {
            QImage copy(int(frame.width()), int(frame.height()), QImage::Format_RGBA8888);
            for (unsigned row = 0; row < frame.height(); ++row)
                std::memcpy(copy.scanLine(int(row)), frame.lineData(row), size_t(frame.width()) * 4);
            frames[time] = copy;
        });
        const QString file = folder.filePath("clouds.avi");
        EXPECT_TRUE(kvon::VideoExportController::ExportVideoUncompressed(view, board, 160, 120, 4.0, file, false));
        gc->removeOfflineRenderCallback(callback);
        return frames;
    }

    kvon::BrivoGraphicsContext* gc = nullptr;
    QTemporaryDir folder;
};

} // namespace effectsdrawn

using effectsdrawn::DrawnEffects;
using effectsdrawn::kPondX;
using effectsdrawn::kPondY;

TEST_F(DrawnEffects, CloudsInARecordedStoryboardFrame)
{
    // On the ground, looking north a little upwards: sky above, ground below.
    const Vec3d eye = world(kPondX + 400.0, kPondY + 400.0, 30.0);
    const Vec3d ahead = world(kPondX + 400.0, kPondY + 1400.0, 30.0) - eye;
    const Vec3d up = world(kPondX + 400.0, kPondY + 400.0, 31.0) - eye;
    view->setViewPoint(kvon::ViewPoint(eye, eye + ahead.normalized() * 100.0 + up.normalized() * 8.0, up.normalized()));
    nextFrame();

    kvon::TimelineModelQt* timeline = doc->GetTimeline();
    ASSERT_NE(timeline, nullptr);
    auto* board = dynamic_cast<kvon::StoryboardQt*>(timeline->addStoryboard("Clouds"));
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(timeline->setCurrentStoryboard(board->id));
    kvon::TimelineViewAdapter* player = doc->GetTimelineViewAdapter();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(board->addItem(kvon::StoryboardItem::StillMotion, std::string(), 0.0, player->getCurrentView()), nullptr);
    board->setDuration(1.0);

    // With `hours` at or past 0 the storyboard's sun stands there too.
    const auto recordWith = [&](float cloudiness, double hours = -1.0) {
        kvon::StoryboardSunSky sky = kvon::StoryboardSunSky::Of(*board);
        sky.sunEnabled = hours >= 0.0;
        sky.year = 2024;
        sky.dayOfYear = 172;
        sky.hours = std::max(0.0, hours);
        sky.skyEnabled = true;
        sky.cloudiness = cloudiness;
        sky.cloudAngle = 90.0f;
        sky.cloudSpeed = 1.0f;
        kvon::StoryboardSunSky::Store(*board, sky);
        return record(board);
    };
    const float ownSun = gc->getVisOptions().sunAltitude;
    const std::map<double, QImage> clear = recordWith(0.0f);
    const std::map<double, QImage> cloudy = recordWith(0.8f);
    const std::map<double, QImage> some = recordWith(0.4f);
    ASSERT_GE(clear.size(), 2u);
    ASSERT_EQ(cloudy.size(), clear.size());
    ASSERT_EQ(some.size(), clear.size());
    EXPECT_FALSE(gc->dynamicSkyOverridden()) << "the view's own clouds once the recording ended";

    // The storyboard's sun lights the clouds: dark at night, and the view's
    // own sun stands where it stood once the recording ended.
    const std::map<double, QImage> noon = recordWith(0.8f, 12.0);
    const std::map<double, QImage> night = recordWith(0.8f, 0.5);
    ASSERT_FALSE(noon.empty());
    ASSERT_FALSE(night.empty());
    const auto brightness = [](const QImage& frame) {
        double sum = 0.0;
        for (int y = 0; y < frame.height() / 4; ++y)
            for (int x = 0; x < frame.width(); ++x)
                sum += qGray(frame.pixel(x, y));
        return sum / (frame.width() * (frame.height() / 4));
    };
    EXPECT_LT(brightness(night.begin()->second), 0.7 * brightness(noon.begin()->second));
    EXPECT_NEAR(gc->getVisOptions().sunAltitude, ownSun, 0.01);

    const QImage& first = clear.begin()->second;
    const QRect skyPart(0, 0, first.width(), first.height() / 4);
    const QRect groundPart(0, first.height() * 3 / 4, first.width(), first.height() / 4);
    for (const auto& [time, frame] : cloudy) {
        SCOPED_TRACE(time);
        const QImage& without = clear.at(time);
        const QImage& fewer = some.at(time);
        const int covered = differing(without, frame, skyPart);
        EXPECT_GT(covered, 300) << "clouds over most of the sky at 0.8";
        EXPECT_GT(differing(without, fewer, skyPart), 30) << "some clouds at 0.4";
        EXPECT_LT(differing(without, fewer, skyPart), covered) << "fewer at 0.4 than at 0.8";
        EXPECT_EQ(differing(without, frame, groundPart), 0) << "no clouds on the ground";
        // A clear sky is the same in every frame: nothing drifts in it.
        EXPECT_EQ(differing(without, first, QRect(0, 0, first.width(), first.height())), 0);
    }
    // The clouds drift while the recording runs.
    EXPECT_GT(differing(cloudy.begin()->second, cloudy.rbegin()->second, skyPart), 10);
}

TEST_F(DrawnEffects, WaterAreasMovingBetweenTwoFrames)
{
    // Straight down from 200 m on the middle of the pond's eastern edge:
    // the pond left of the middle (about 1.4 pixels a metre), the ground on
    // the right.
    const Vec3d target = world(kPondX, kPondY - 40.0, 0.0);
    const Vec3d north = world(kPondX, kPondY - 39.0, 0.0) - target;
    view->setViewPoint(kvon::ViewPoint(world(kPondX, kPondY - 40.0, 200.0), target, north.normalized()));
    const QRect waterPart(60, 75, 90, 90), groundPart(180, 90, 100, 130);

    setOptions([](kvon::VisOptions& o) {
        o.realisticWater = false;
        o.waterReflections = false;
        o.cloudiness = 0.0f;
    });
    ASSERT_TRUE(oriv::test::waitFor([&] { return gc->pendingTileMeshes() == 0; }));
    const QImage plainBefore = nextFrame();
    const QRgb pond = plainBefore.pixel(80, 120), ground = plainBefore.pixel(250, 120);
    ASSERT_NE(pond, ground) << "the pond is drawn";
    // Off, water is a plain area: it does not move.
    const QImage plainAfter = nextFrame();
    EXPECT_EQ(differing(plainBefore, plainAfter, waterPart), 0);

    setOptions([](kvon::VisOptions& o) {
        o.realisticWater = true;
        o.waterReflections = true;
        o.animation = true;
    });
    const QImage one = nextFrame();
    // The view goes on drawing while the water moves, without being asked.
    const int drawn = view->renderedFrames();
    ASSERT_TRUE(oriv::test::waitFor([&] { return view->renderedFrames() > drawn + 2; }));
    const QImage two = view->grabFramebuffer();
    EXPECT_GT(differing(one, two, waterPart), 100) << "the waves moved";
    EXPECT_EQ(differing(one, two, groundPart), 0) << "the ground stays";
    EXPECT_GT(differing(plainAfter, one, waterPart), 100) << "realistic water is not the plain area";
    EXPECT_EQ(differing(plainAfter, one, groundPart), 0);
    // The id image knows the pond as before.
    std::vector<kvon::ObjectInfo> ids;
    ASSERT_TRUE(gc->getIDsInRegion(kvon::Vec<2, int>(60, 100), kvon::Vec<2, int>(100, 140), ~0u, ids));
    const kvon::ClassID waterClass = model->Db()->GetClassID(L"Water");
    EXPECT_TRUE(std::any_of(ids.begin(), ids.end(), [&](const kvon::ObjectInfo& o) { return o.classID() == waterClass; }));

    // Animation off: the waves stand still.
    setOptions([](kvon::VisOptions& o) { o.animation = false; });
    const QImage still = nextFrame();
    EXPECT_EQ(differing(still, nextFrame(), waterPart), 0);

    // Realistic water off again: as before.
    setOptions([](kvon::VisOptions& o) {
        o.realisticWater = false;
        o.waterReflections = false;
        o.animation = true;
    });
    EXPECT_EQ(differing(plainBefore, nextFrame(), QRect(0, 0, plainBefore.width(), plainBefore.height())), 0);
}
