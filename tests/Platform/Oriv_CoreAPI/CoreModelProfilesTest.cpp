// Profiles of the existing ground along lines, read from the terrain of real
// sample models: the roads of a model with an elevation grid, and the lines
// and models that have no profile.

#include "common/SampleModelDir.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Data/SpatialObject.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tin/SamplePointData.h>

#include "common/FuzzLoop.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <limits>

namespace coremodelprofilestest {

using kvon::SamplePointData;
using kvon::Vec3d;
using kvon::api::CoreModel;

// Lines go into the model's profile methods, and the heights that come back are compared with
// SampleModelElevation, the formula of the sample's surface. The fixture writes one model for a
// suite, and each test opens it again through the manager; roads() reads real lines from it. The
// tests check spacing, stations and end points, then the requests that must be refused with an
// emptied answer. The last test feeds mutated road coordinates to the same model.
constexpr kvon::ClassType kTerrain = kvon::ClassType_TerrainSurface;

SamplePointData lineOf(std::initializer_list<Vec3d> points)
{
    SamplePointData line;
    for (const Vec3d& p : points)
        line.addPoint(p);
    return line;
}

// A model of 5120 features over 1 km: its elevation grid is 32 by 32 nodes,
// one every 31.25 m from 15.6 m inside the edges, fine enough that the ground
// follows the sample's smooth surface within about a decimetre there.
class CoreModelProfiles : public ::testing::Test {
protected:
    // The model is written once for the suite; each test opens it afresh.
    static void SetUpTestSuite()
    {
        // The derived fuzz fixture is a suite of its own, so this runs again for it and fills the
        // same statics; the teardown in between has already deleted the first folder.
        s_dir = new QTemporaryDir;
        s_options.features = 5120;
        s_options.size = 1000.0;
        // The result is only stored here; SetUp turns a failure into a failed test with s_error as
        // its text.
        s_created = kvon::CreateSampleModel(s_dir->path(), "Ground", s_options, &s_error);
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the folder from the disk. By then each test's
        // fixture, and the model it held open, is gone.
        delete s_dir;
        s_dir = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_created) << s_error.toStdString();
        model = manager.openCityModel(s_dir->filePath("Ground.sqlite").toStdWString(), journal);
        ASSERT_TRUE(model);
    }

    // The vertices of the first `count` roads that lie inside the grid's
    // nodes (the ground past the outer nodes is not the sample's surface).
    std::vector<SamplePointData> roads(int count) const
    {
        // Half a grid step: 1000 / 32 = 31.25 m between nodes, so the outer nodes lie 15.625 m
        // from the edges and the accepted range is 15.625 to 984.375 m on both axes.
        const double lo = 1000.0 / 64.0, hi = 1000.0 - lo;
        auto inside = [&](const Vec3d& p) {
            const double u = p.x - options.originX, v = p.y - options.originY;
            return u >= lo && u <= hi && v >= lo && v <= hi;
        };
        std::vector<SamplePointData> lines;
        kvon::SpatialObject road(model->Db(), std::wstring(L"Road"));
        kvon::GeometryBuffer g;
        if (!road.querySequential())
            return lines;
        // The count is tested first, so no row is read beyond need. The loop also ends at the
        // first road whose geometry cannot be read, so fewer than `count` lines may come back and
        // callers have to check the size.
        while (int(lines.size()) < count && road.readNext() && road.getGeometryBuffer(g)) {
            SamplePointData line;
            bool within = true;
            for (size_t i = 0; i < g.point_count(); ++i) {
                line.addPoint(g.GetPoint(i));
                within = within && inside(g.GetPoint(i));
            }
            // A road with a single vertex outside is left out whole; clipping it would give end
            // points that are not the road's own.
            if (within)
                lines.push_back(line);
        }
        return lines;
    }

    static inline QTemporaryDir* s_dir = nullptr;
    static inline kvon::SampleModelOptions s_options;
    static inline bool s_created = false;
    static inline QString s_error;
    // Lets the tests write `options` for the suite's shared settings, which also hold the origin
    // that the expected heights depend on.
    const kvon::SampleModelOptions& options = s_options;
    // Declared before the model, so that the model, destroyed in reverse order, goes first.
    kvon::api::CoreModelManager manager;
    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<CoreModel> model;
};

TEST_F(CoreModelProfiles, GroundUnderRoadsFollowsTheTerrainThroughEveryVertex)
{
    const std::vector<SamplePointData> lines = roads(5);
    // Fewer roads would mean that the sample or the reading of it has changed, and the loops below
    // would check less than they seem to.
    ASSERT_EQ(lines.size(), 5u);
    std::vector<std::shared_ptr<SamplePointData>> in, out;
    for (const SamplePointData& line : lines)
        in.push_back(std::make_shared<SamplePointData>(line));
    ASSERT_TRUE(model->computeEGProfiles(in, out));
    ASSERT_EQ(out.size(), lines.size());

    // The ground mesh's finest spacing over the model's kilometre.
    const double spacing = 1000.0 / 1024.0;
    for (size_t l = 0; l < lines.size(); ++l) {
        const SamplePointData& line = lines[l];
        ASSERT_TRUE(out[l]);
        const SamplePointData& profile = *out[l];
        // Strictly more samples than vertices: a profile that merely gave the road's own points
        // back would fail here.
        ASSERT_GT(profile.size(), line.size());
        // Index of the next road vertex to be met. It moves only on a match, so vertices have to
        // appear in the road's order, and a missed one holds it back and fails the count after the
        // loop.
        size_t vertex = 0;
        double length = 0.0;
        for (size_t i = 0; i < profile.size(); ++i) {
            const SamplePointData::Sample& s = profile.samples[i];
            // The sample's road lies 0.3 m above its surface.
            EXPECT_NEAR(s.point.z, kvon::SampleModelElevation(options, s.point.x, s.point.y), 0.15) << l << " " << i;
            if (i > 0) {
                const Vec3d& a = profile.samples[i - 1].point;
                const double step = std::hypot(s.point.x - a.x, s.point.y - a.y);
                // The limit is 1000 / 1024 = 0.9765625 m; the small addition only absorbs
                // rounding.
                EXPECT_LE(step, spacing + 1e-9);
                // Stations grow by the distance in plan; a rise or fall between two samples adds
                // nothing.
                EXPECT_NEAR(s.station - profile.samples[i - 1].station, step, 1e-6);
            }
            // Exact equality is meant: a vertex has to come through with its coordinates
            // unchanged, not as a sample close by.
            if (vertex < line.size() && s.point.x == line.samples[vertex].point.x
                && s.point.y == line.samples[vertex].point.y) {
                // The expected ground comes from the road's stored height here, not from the
                // formula: a vertex at 50.3 m wants ground between 49.85 and 50.15 m.
                EXPECT_NEAR(s.point.z, line.samples[vertex].point.z - 0.3, 0.15);
                // Summed from the road's own segments rather than from the sample steps, so that
                // small step errors adding up along the road would show in the station.
                if (vertex > 0)
                    length += std::hypot(line.samples[vertex].point.x - line.samples[vertex - 1].point.x,
                                         line.samples[vertex].point.y - line.samples[vertex - 1].point.y);
                EXPECT_NEAR(s.station, length, 1e-6);
                ++vertex;
            }
        }
        EXPECT_EQ(vertex, line.size()) << "every vertex of road " << l << " is a sample";
        EXPECT_EQ(profile.samples.front().station, 0.0);
    }

    // One line through computeProfile gives the same profile.
    SamplePointData single;
    ASSERT_TRUE(model->computeProfile(kTerrain, lines[0], single));
    // An ASSERT, because the loop below uses the index of one profile in the other.
    ASSERT_EQ(single.size(), out[0]->size());
    for (size_t i = 0; i < single.size(); ++i)
        EXPECT_EQ(single.samples[i].point.z, out[0]->samples[i].point.z);
}

TEST_F(CoreModelProfiles, ALineFromDataCannotMakeTheProfileUnbounded)
{
    // Ten thousand kilometres across a one-kilometre model.
    const SamplePointData line = lineOf({Vec3d(500000.0, 5500000.0, 0.0), Vec3d(10500000.0, 5500000.0, 0.0)});
    SamplePointData profile;
    ASSERT_TRUE(model->computeProfile(kTerrain, line, profile));
    EXPECT_LE(profile.size(), 100001u);
    // The coarser steps must still end exactly on the line's last point, with the full length as
    // its station.
    EXPECT_EQ(profile.samples.back().point.x, 10500000.0);
    EXPECT_DOUBLE_EQ(profile.samples.back().station, 1.0e7);
}

TEST_F(CoreModelProfiles, RefusesWhatHasNoProfileAndClearsTheAnswer)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Both end points are finite, but their difference overflows to infinity, so a test of the
    // coordinates alone would let this line pass.
    const double huge = std::numeric_limits<double>::max();
    // The line from a to b is a good one: it gets a profile at the end of this test, so the first
    // two cases fail by their class type alone.
    const Vec3d a(500100.0, 5500100.0, 0.0), b(500400.0, 5500300.0, 0.0);
    struct Case {
        const char* what;
        kvon::ClassType type;
        SamplePointData line;
    };
    const Case cases[] = {
        {"a road class is no surface", kvon::ClassType_Road, lineOf({a, b})},
        {"unknown class type", kvon::ClassType_Unknown, lineOf({a, b})},
        {"one point", kTerrain, lineOf({a})},
        {"no point", kTerrain, SamplePointData()},
        {"not a number", kTerrain, lineOf({a, Vec3d(nan, 5500300.0, 0.0)})},
        {"infinite length", kTerrain, lineOf({Vec3d(-huge, 0.0, 0.0), Vec3d(huge, 0.0, 0.0)})},
    };
    for (const Case& c : cases) {
        // Starts with one sample, so that an empty profile afterwards proves that the refusal
        // cleared it.
        SamplePointData profile = lineOf({a});
        EXPECT_FALSE(model->computeProfile(c.type, c.line, profile)) << c.what;
        EXPECT_TRUE(profile.empty()) << c.what;
    }

    // One line without a profile fails the whole request.
    std::vector<std::shared_ptr<SamplePointData>> out{std::make_shared<SamplePointData>()};
    // The first line is good and the second is null. The answer held an entry before the call and
    // must be empty after it, without even the good line's profile.
    EXPECT_FALSE(model->computeEGProfiles({std::make_shared<SamplePointData>(lineOf({a, b})), nullptr}, out));
    EXPECT_TRUE(out.empty());
    // A request without lines is refused as well, not answered with an empty success.
    EXPECT_FALSE(model->computeEGProfiles({}, out));
    EXPECT_TRUE(model->computeEGProfiles({std::make_shared<SamplePointData>(lineOf({a, b}))}, out));
    EXPECT_EQ(out.size(), 1u);
}

TEST_F(CoreModelProfiles, TheProposedGroundIsSampledEveryHalfMetreAndAtTheEnds)
{
    // Inside the grid, 3.3 m then 0.2 m: both ends of each segment are samples.
    const double x = options.originX + 500.0, y = options.originY + 500.0;
    const SamplePointData line = lineOf({Vec3d(x, y, 0.0), Vec3d(x + 3.3, y, 0.0), Vec3d(x + 3.3, y + 0.2, 0.0)});
    std::vector<std::shared_ptr<SamplePointData>> out;
    ASSERT_TRUE(model->computePGProfiles({std::make_shared<SamplePointData>(line)}, out, {kvon::ClassType_DrainageEndStructure}));
    ASSERT_EQ(out.size(), 1u);
    const SamplePointData& profile = *out[0];
    // 3.3 m at no more than 0.5 m a step takes 7 steps (6.6 rounded up) of about 0.471 m, and 0.2
    // m takes one; with the start point that makes 9 samples. The corner between the segments
    // counts once.
    ASSERT_EQ(profile.size(), 7u + 1u + 1u);
    EXPECT_EQ(profile.samples.front().point.x, x);
    EXPECT_NEAR(profile.samples[6].station - profile.samples[5].station, 3.3 / 7.0, 1e-9);
    // Sample 7 ends the first segment, so it must be the corner itself, without rounding from the
    // added steps.
    EXPECT_EQ(profile.samples[7].point.x, x + 3.3);
    EXPECT_NEAR(profile.samples.back().station, 3.5, 1e-9);
    EXPECT_EQ(profile.samples.back().point.y, y + 0.2);
    // The line was given with height 0, so these heights can only come from the ground.
    for (const SamplePointData::Sample& s : profile.samples)
        EXPECT_NEAR(s.point.z, kvon::SampleModelElevation(options, s.point.x, s.point.y), 0.15);
    // A line that is none gives no profile.
    EXPECT_FALSE(model->computePGProfiles({std::make_shared<SamplePointData>(lineOf({Vec3d(x, y, 0.0)}))}, out, {}));
    EXPECT_TRUE(out.empty());
}

TEST(CoreModelProfilesWithoutTerrain, AModelWithoutGroundAndAClosedModelAnswerFalse)
{
    // Two finite points 10 m apart: the shape of the line gives no reason for a refusal.
    const SamplePointData line = lineOf({Vec3d(0.0, 0.0, 0.0), Vec3d(10.0, 0.0, 0.0)});
    SamplePointData profile;
    std::vector<std::shared_ptr<SamplePointData>> out;

    // Never opened, so it has no database behind it; both methods must answer false rather than
    // fail on that.
    CoreModel closed;
    EXPECT_FALSE(closed.computeProfile(kTerrain, line, profile));
    EXPECT_FALSE(closed.computeEGProfiles({std::make_shared<SamplePointData>(line)}, out));

    // The plain sample model has roads and buildings but no elevation grid.
    oriv::test::SampleModelDir sample;
    ASSERT_TRUE(sample.created) << sample.error.toStdString();
    kvon::api::CoreModelManager manager;
    kvon::DatabaseUpgradeJournal journal;
    const auto model = manager.openCityModel(sample.dbPath, journal);
    // Makes sure that the model is open, so that the two refusals below come from the missing
    // ground and not from a closed model.
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->computeProfile(kTerrain, line, profile));
    EXPECT_FALSE(model->computeEGProfiles({std::make_shared<SamplePointData>(line)}, out));
}

} // namespace coremodelprofilestest

namespace coremodelprofilestest {

// Lines from data: pairs of doubles (x, y) as raw bytes, mutated. Whatever
// comes, the answer is false or a profile from the line's first point to its
// last with finite heights and stations that never go back.
class CoreModelProfilesFuzz : public CoreModelProfiles {};

TEST_F(CoreModelProfilesFuzz, Lines)
{
    std::vector<QByteArray> seeds;
    for (const SamplePointData& road : roads(8)) {
        QByteArray bytes;
        // Each vertex becomes 16 bytes, x then y; the height is dropped, and the decoder below
        // sets it to 0.
        for (const SamplePointData::Sample& s : road.samples) {
            bytes.append(reinterpret_cast<const char*>(&s.point.x), sizeof(double));
            bytes.append(reinterpret_cast<const char*>(&s.point.y), sizeof(double));
        }
        seeds.push_back(bytes);
    }
    // Without seeds the mutations would not start from real roads, and the test could pass while
    // trying little.
    ASSERT_FALSE(seeds.empty());
    auto token = [](double v) { return QByteArray(reinterpret_cast<const char*>(&v), sizeof(double)); };
    // Hides the fixture's `options` from here on; these steer the fuzzing, not the sample model.
    oriv::test::FuzzOptions options;
    // 1024 bytes, that is 64 points of 16 bytes, which keeps a single input quick to compute.
    options.maxSize = 64 * 16;
    // Random byte changes seldom hit these values, so they are offered whole, in the byte order in
    // which the decoder reads them.
    options.dictionary = {token(0.0), token(-0.0), token(std::numeric_limits<double>::quiet_NaN()),
                          token(std::numeric_limits<double>::infinity()), token(std::numeric_limits<double>::max()),
                          token(std::numeric_limits<double>::denorm_min()), token(500000.0), token(5500000.0),
                          token(1e12), token(-1e12)};
    oriv::test::FuzzFirstFailure failure;
    oriv::test::fuzzLoop("coremodel-profiles", seeds, [&](const QByteArray& input) {
        SamplePointData line;
        // An incomplete point at the end is ignored: 40 bytes give two points and leave 8 bytes
        // unused.
        for (int at = 0; at + 16 <= input.size(); at += 16) {
            double xy[2];
            // Copied rather than read through a cast pointer, which would break the aliasing rules
            // and might be misaligned.
            std::memcpy(xy, input.constData() + at, sizeof(xy));
            line.addPoint(Vec3d(xy[0], xy[1], 0.0));
        }
        SamplePointData profile;
        // A refusal is a valid answer to any input; only a profile that is given has to keep the
        // rules below.
        if (!model->computeProfile(kTerrain, line, profile))
            return;
        // The emptiness test comes first, because front() and back() need a sample. NaN is unequal
        // to itself, so a profile that starts at a NaN x is recorded as a failure too.
        if (profile.empty() || profile.samples.front().point.x != line.samples.front().point.x
            || profile.samples.back().point.y != line.samples.back().point.y) {
            failure.record(input, "the profile does not run from the line's first point to its last");
            return;
        }
        for (size_t i = 0; i < profile.size(); ++i) {
            const SamplePointData::Sample& s = profile.samples[i];
            // Equal stations are allowed, as repeated points in a line add no length; only a step
            // back is a failure.
            if (!std::isfinite(s.point.z) || !std::isfinite(s.station)
                || (i > 0 && s.station < profile.samples[i - 1].station)) {
                failure.record(input, "a height or station is not finite or goes back");
                return;
            }
        }
    }, options);
    // The loop's body only records, so the verdict falls here, once for the whole run, with the
    // report as its text.
    EXPECT_TRUE(failure.empty()) << failure.report();
}

} // namespace coremodelprofilestest
