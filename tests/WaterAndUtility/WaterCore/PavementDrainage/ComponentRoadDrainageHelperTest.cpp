// Drainage read from a component road's own cross section: the sample's
// Harbour Avenue (two 3.5 m lanes at 2 %, a 0.6 m curb and gutter whose
// gutter drops 0.03 m over 0.45 m to the curb face, 1.8 m sidewalks rising
// at 2 %), and hand-made face chains for the crests and sags across it.

#include <WaterAndUtility/WaterCore/PavementDrainage/ComponentRoad/ComponentRoadDrainageHelper.h>
#include <WaterAndUtility/WaterCore/Rules/InletAnalysisRule.h>
#include <WaterAndUtility/WaterCore/Utils/SectionHighLowPoints.h>

#include "../SmallSample.h"
#include "../TestModelCoreServices.h"

#include <Oriv_CrossSectionGeometry/Assembly.h>
#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_CrossSectionGeometry/Toolkit.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/RoadComponentGeomDataAtStation.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Styles/ComponentRoadSectionSource.h>
#include <Styles/StyleManager.h>

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

namespace cm = vrex::api::ComponentModel;
using kvon::WaterCore::RoadUtils::SectionFace;
using kvon::WaterCore::RoadUtils::SectionHighLowPoint;

// Right-side faces through the given (offset, height) points.
std::vector<SectionFace> rightFaces(const std::vector<std::pair<double, double>>& points)
{
    // A chain of n points gives n - 1 faces, each starting where the last one ended, so the
    // heights run on without a gap.
    std::vector<SectionFace> faces;
    // Testing i + 1 rather than size() - 1 keeps an empty list from wrapping round the unsigned
    // size; no points or a single one give no faces.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        faces.push_back({points[i], points[i + 1], cm::FaceKind_Pavement, 0});
    return faces;
}

// Each chain goes in as the right side only, with an empty left side, and the points found are
// compared one by one in order of offset.
TEST(SectionHighLowPointsTest, FlatStretchesBecomeCrestsAndSagsAsTheirNeighboursSay)
{
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> points;
        bool found;
        // Type 1 is a crest and type 2 a sag. The ends of the chain count as well: a chain that
        // starts by falling has a crest at offset 0.
        std::vector<std::pair<int, double>> expected; // type, offset
    };
    // A level stretch between two falls or two rises adds no point. Between a fall and a rise it
    // gives a sag at both its ends (offsets 1 and 2), but between a rise and a fall a single crest
    // halfway: level from 2 to 4, so the crest is at 3. A chain that is level throughout has
    // neither, and the function returns false.
    const std::vector<Case> cases = {
        {"fall, level, fall: one crest", {{0, 0}, {1, -1}, {2, -1}, {3, -2}}, true, {{1, 0}, {2, 3}}},
        {"rise, level, rise: one sag", {{0, 0}, {1, 1}, {2, 1}, {3, 2}}, true, {{2, 0}, {1, 3}}},
        {"level trough after a crest: a sag at each end", {{0, 0}, {1, -1}, {2, -1}, {3, 0}}, true,
         {{1, 0}, {2, 1}, {2, 2}, {1, 3}}},
        {"plateau after a sag: a crest in its middle", {{0, 0}, {1, -1}, {2, 0}, {4, 0}, {5, -1}}, true,
         {{1, 0}, {2, 1}, {1, 3}, {2, 5}}},
        {"one level face", {{0, 0}, {5, 0}}, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<SectionHighLowPoint> points;
        EXPECT_EQ(kvon::WaterCore::RoadUtils::getSectionHighAndLowPoints({}, rightFaces(c.points), points), c.found)
            << c.what;
        // The sizes must agree before the loop below indexes both lists; a mismatch ends the whole
        // test, not just this case.
        ASSERT_EQ(points.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].type, c.expected[i].first) << c.what << " point " << i;
            EXPECT_NEAR(points[i].point.x, c.expected[i].second, 1e-9) << c.what << " point " << i;
        }
    }
}

// Checks that each missing value is replaced on its own and that given cross slopes lose their
// sign.
TEST(ComponentRoadUtilsTest, MissingGutterValuesComeFromTheRuleAndTheWidthIsInFeet)
{
    kvon::InletAnalysisRule rule;
    ASSERT_TRUE(rule.initialize(QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString()));
    // The shipped rule: SX 0.02, SW 0.08, width 2 ft, Manning 0.016. A
    // value whose square is 1e-10 or less counts as missing.
    const struct {
        const char* what;
        // The values stand in the order Manning, longitudinal slope, SX, SW, width. A given width
        // is in metres and comes out in feet (0.6 / 0.3048 = 1.97), while the rule's 2.0 is in
        // feet already and must not be converted again.
        kvon::analysis::GutterInfo given, expected;
    } cases[] = {
        {"all missing", {0, 0.03, 0, 0, 0}, {0.016, 0.03, 0.02, 0.08, 2.0}},
        {"given, negative slopes", {0.013, -0.01, -0.03, -0.05, 0.6}, {0.013, -0.01, 0.03, 0.05, 0.6 / 0.3048}},
        {"next to nothing", {1e-6, 0, 1e-5, -1e-5, 1e-6}, {0.016, 0, 0.02, 0.08, 2.0}},
    };
    for (const auto& c : cases) {
        // The defaults are written into the struct passed in, so each case works on a copy and the
        // table stays as it is.
        kvon::analysis::GutterInfo gutter = c.given;
        kvon::ComponentRoadUtils::fillGutterDefaults(rule, gutter);
        EXPECT_DOUBLE_EQ(gutter.Manning, c.expected.Manning) << c.what;
        // The longitudinal slope has no default: 0 stays 0 and -0.01 keeps its sign, unlike SX and
        // SW.
        EXPECT_DOUBLE_EQ(gutter.LongtitudeSlope, c.expected.LongtitudeSlope) << c.what << ": kept as given";
        EXPECT_DOUBLE_EQ(gutter.SX, c.expected.SX) << c.what;
        EXPECT_DOUBLE_EQ(gutter.SW, c.expected.SW) << c.what;
        EXPECT_NEAR(gutter.Width, c.expected.Width, 1e-12) << c.what;
    }
}

// One copy of the sample serves the whole suite, while each test opens the database, registers its
// own session and builds the helper anew. Tests therefore share the files on disk but no objects
// in memory.
class ComponentRoadDrainageHelperTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        QString error;
        ASSERT_TRUE(water_test::copySmallSample(s_dir->path(), error)) << error.toStdString();
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the copied sample from disk, so this has to wait
        // until the last test has closed its database.
        delete s_dir;
        s_dir = nullptr;
    }

    void SetUp() override
    {
        auto services = std::make_shared<water_test::ModelCoreServices>();
        services->resources = QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString();
        water_test::ModelCoreServices::registerService(services);
        QString error;
        m_db = kvon::Database::Open(s_dir->filePath(QStringLiteral("Small.sqlite")).toStdWString(), &error);
        ASSERT_TRUE(m_db) << error.toStdString();
        m_ctx = kvon::ModelCore::CacheManager::GenerateContext(m_db.get());
        // The session gets a bare pointer; m_db keeps the ownership and has to stay open until
        // TearDown has unregistered the session.
        kvon::ModelCore::CacheManager::Instance()->registerSession(m_ctx, m_db.get());
        // Registered before road() asks the cache for a road model.
        kvon::DesignRoadModel::RegisterRoadModelFactory();
        // road() gives null when no row has this name, which the next check catches before the
        // pointer is used.
        m_street = road(L"Harbour Avenue");
        ASSERT_TRUE(m_street && m_street->isComponentRoad());
        m_helper = kvon::ComponentRoadDrainageHelper::create(
            m_street, kvon::ComponentRoadSectionSource::ForRoad(*m_street, m_styles, m_db.get()));
        ASSERT_TRUE(m_helper);
    }
    // Undoes SetUp in reverse: the helper goes before the street it was made from, and both before
    // the factory and the session. The database itself closes later, when the fixture is
    // destroyed.
    void TearDown() override
    {
        m_helper.reset();
        m_street.reset();
        kvon::DesignRoadModel::UnregisterRoadModelFactory();
        kvon::ModelCore::CacheManager::Instance()->unregisterSession(m_ctx);
        water_test::ModelCoreServices::unregisterService();
    }

    // Finds a road by name, going through the table's rows one at a time; the first match wins.
    // The cache is not asked for the road's own row but for the constrained definition that
    // belongs to it. Needs m_db and m_ctx to be set.
    std::shared_ptr<const kvon::ModelCore::IRoadModel> road(const std::wstring& name) const
    {
        const kvon::ClassID roads = m_db->GetClassID(L"Road");
        kvon::DatabaseTable table(m_db.get(), roads);
        for (int64_t id : table.queryIDs()) {
            kvon::CityObject row(m_db.get(), roads);
            if (row.queryID(id) && row.get(kvon::CityObject::_Name()).AsString() == name)
                return kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(
                    m_ctx,
                    kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(m_db.get(), kvon::ClassFeatureID(roads, id)));
        }
        return nullptr;
    }

    // Static because GoogleTest makes a new fixture object for each test, and the folder has to
    // outlast them all.
    static QTemporaryDir* s_dir;
    // Declared ahead of the styles, street and helper, so it is destroyed after them.
    std::unique_ptr<kvon::Database> m_db;
    int64_t m_ctx = 0;
    kvon::StyleManager m_styles{QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY "/Styles").toStdWString()};
    std::shared_ptr<const kvon::ModelCore::IRoadModel> m_street;
    std::shared_ptr<kvon::ComponentRoadDrainageHelper> m_helper;
};

QTemporaryDir* ComponentRoadDrainageHelperTest::s_dir = nullptr;

TEST_F(ComponentRoadDrainageHelperTest, OnlyAComponentRoadGetsAHelper)
{
    EXPECT_FALSE(kvon::ComponentRoadDrainageHelper::create(nullptr));
    // Being a component road is not enough: without a section source there is no helper either.
    EXPECT_FALSE(kvon::ComponentRoadDrainageHelper::create(m_street, nullptr));
}

TEST_F(ComponentRoadDrainageHelperTest, TheSectionsFacesAndGutterLowPointsComeFromTheComponents)
{
    // Stations are counted from the road's own start, which need not be 0.
    const double station = m_street->horizontalGeometry()->getStartStation() + 50.0;
    std::vector<kvon::GutterKeyPoint> gutters;
    ASSERT_TRUE(m_helper->getKeyPointsAtStation(station, gutters));
    // The lane's fall (0.07) and the gutter's drop (0.03) below the crown,
    // at the curb face: one flow line a side, the left one mirrored.
    ASSERT_EQ(gutters.size(), 2u);
    // The flow line lies at the lane's 3.5 m plus the gutter's 0.45 m. The list runs from left to
    // right, so index 0 is the left gutter here and in the checks below.
    EXPECT_NEAR(gutters[0].point.x, -3.95, 1e-9);
    EXPECT_NEAR(gutters[1].point.x, 3.95, 1e-9);
    for (const auto& g : gutters) {
        EXPECT_NEAR(g.point.y, -0.10, 1e-9);
        // An id of 0 stands for no component.
        EXPECT_NE(g.componentId, 0u);
    }
    EXPECT_FALSE(gutters[0].notFlipped);
    EXPECT_TRUE(gutters[1].notFlipped);
    EXPECT_NE(gutters[0].componentId, gutters[1].componentId);
    // The same components at another station.
    std::vector<kvon::GutterKeyPoint> later;
    ASSERT_TRUE(m_helper->getKeyPointsAtStation(station + 100.0, later));
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[1].componentId, gutters[1].componentId);

    // Across the two lanes falling from the crown, out to their outer
    // edges, a structure stands level; outside them the face's own slope:
    // the gutter's 6.7 %, the sidewalk rising away from the road (negative
    // at a positive offset); at the gutter's joint with the curb's level
    // top, the gutter.
    const struct {
        // The slope is the fall towards the right, whichever side the offset is on. The right
        // sidewalk climbs to the right, hence -0.02; the left one climbs to the left and so falls
        // to the right, hence +0.02. The offsets within 2 mm of the crown show that the level
        // stretch has no break there, and 3.49 stays just inside the lane's edge at 3.5.
        double offset, slope;
    } across[] = {{0.0, 0.0},      {0.0009, 0.0},          {-0.0009, 0.0},          {-2.0, 0.0},
                  {2.0, 0.0},      {0.002, 0.0},           {3.49, 0.0},             {-3.49, 0.0},
                  {3.7, 0.03 / 0.45}, {3.95, 0.03 / 0.45},
                  {5.0, -0.02},    {-5.0, 0.02}};
    for (const auto& c : across) {
        kvon::Vec2d direction;
        ASSERT_TRUE(m_helper->getCrossDirAtStation(station, c.offset, direction)) << c.offset;
        EXPECT_DOUBLE_EQ(direction.x, 1.0);
        EXPECT_NEAR(direction.y, c.slope, 1e-9) << c.offset;
    }
    double elevation = 0.0;
    // Offset 4.0 is past the curb face at 3.95 and short of the curb's back at 4.1 (3.5 + 0.6).
    // The surface there is 0.15 m above the flow line at -0.10.
    ASSERT_TRUE(m_helper->getSurfaceElevationAtOffset(station, 4.0, elevation));
    EXPECT_NEAR(elevation, 0.05, 1e-9); // the curb's top
}

TEST_F(ComponentRoadDrainageHelperTest, TheGutterBesideAnOffsetCarriesItsSlopesWidthAndRoughness)
{
    const double station = m_street->horizontalGeometry()->getStartStation() + 50.0;
    kvon::InletAnalysisRule rule;
    ASSERT_TRUE(rule.initialize(QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString()));
    // The half width is 0 here, so the offset itself has to lie on the gutter: its two flow lines,
    // and 3.6, which is on the gutter's face but still reports the flow line at 3.95.
    for (const double offset : {-3.95, 3.95, 3.6}) {
        kvon::GutterAtStation gutter;
        ASSERT_TRUE(m_helper->getGutterInfoAtStation(station, offset, 0.0, gutter)) << offset;
        EXPECT_EQ(gutter.leftSide, offset < 0.0);
        EXPECT_TRUE(gutter.sameSide);
        EXPECT_EQ(gutter.edge, 1) << "nothing paved beyond the curb";
        EXPECT_NEAR(gutter.flowOffset, offset < 0.0 ? -3.95 : 3.95, 1e-9);
        EXPECT_DOUBLE_EQ(gutter.station, station);
        EXPECT_NEAR(gutter.gutter.SX, 0.02, 1e-9) << "the lane's fall";
        EXPECT_NEAR(gutter.gutter.Width, 0.45 / 0.3048, 1e-9) << "the gutter's width in feet";
        // With no slope parameter on the component, SW stays missing and is filled from the rule,
        // unlike the width, which the component does supply.
        EXPECT_DOUBLE_EQ(gutter.gutter.SW, rule.crossSlopeW()) << "no gutter slope parameter";
        EXPECT_GT(gutter.gutter.Manning, 0.0);
        EXPECT_GT(gutter.gutter.LongtitudeSlope, 0.0);
    }
    // Beside the gutter face (from 3.5 out): reached within the half width
    // only; the crown's offset 0 is looked for on the right.
    kvon::GutterAtStation gutter;
    // The reach ends at 3.0 + 0.5 = 3.5, exactly the gutter's inner edge, and touching it is
    // enough; with 0.49 it ends at 3.49 and finds nothing.
    EXPECT_TRUE(m_helper->getGutterInfoAtStation(station, 3.0, 0.5, gutter));
    // Cleared because the successful call above filled it in; otherwise the check for an untouched
    // id below would see the old one.
    gutter = kvon::GutterAtStation();
    EXPECT_FALSE(m_helper->getGutterInfoAtStation(station, 3.0, 0.49, gutter));
    EXPECT_EQ(gutter.componentId, 0u) << "a failure writes nothing but the side";
    EXPECT_FALSE(m_helper->getGutterInfoAtStation(station, 0.0, 0.5, gutter));
    EXPECT_FALSE(gutter.leftSide);
}

TEST_F(ComponentRoadDrainageHelperTest, TheStripDrainingToAGutterRunsFromTheCrownToTheSidewalksEdge)
{
    const double start = m_street->horizontalGeometry()->getStartStation();
    kvon::GutterAtStation gutter;
    // The gutter is looked up at the middle of the range and then followed both ways from there.
    ASSERT_TRUE(m_helper->getGutterInfoAtStation(start + 20.0, 3.95, 0.0, gutter));
    // Passed by reference and deliberately the wrong way round, so that the swap can be seen in
    // the caller's variables.
    double from = start + 30.0, to = start + 10.0;
    kvon::GeometryBuffer strip;
    std::vector<std::pair<double, kvon::Vec3d>> flow;
    ASSERT_TRUE(m_helper->sampleSectionsBetweenStations(from, to, gutter, strip, flow));
    EXPECT_DOUBLE_EQ(from, start + 10.0) << "a reversed range is swapped";
    EXPECT_DOUBLE_EQ(to, start + 30.0);
    // One point per metre over 20 m, both ends included, makes 21. The strip's width of 5.9 m is
    // lane 3.5, curb and gutter 0.6 and sidewalk 1.8, so its area is about 118 square metres.
    ASSERT_EQ(flow.size(), 21u);
    // Crown to the sidewalk's outer edge: 5.9 m; the flow line 3.95 m out
    // on the right, 0.10 m below the profile.
    EXPECT_NEAR(strip.PolygonArea(0), 20.0 * 5.9, 0.5);
    for (const auto& [station, point] : flow) {
        kvon::Vec3d centre;
        ASSERT_TRUE(m_street->centrelinePoint(station, centre));
        EXPECT_NEAR(std::hypot(point.x - centre.x, point.y - centre.y), 3.95, 0.01) << station;
        EXPECT_NEAR(point.z - centre.z, -0.10, 0.01) << station;
    }
}

TEST_F(ComponentRoadDrainageHelperTest, AComponentsValuesMaterialAndPlaceComeFromTheAssemblyAtTheStation)
{
    namespace utils = kvon::ComponentRoadUtils;
    const double station = m_street->horizontalGeometry()->getStartStation() + 50.0;
    const auto placement = m_helper->sectionSource();
    cm::Assembly assembly;
    ASSERT_TRUE(utils::loadAssemblyAtStation(placement, station, assembly));
    EXPECT_FALSE(utils::loadAssemblyAtStation(nullptr, station, assembly));
    // The section's components by name and side: lane, curb, sidewalk.
    cm::AssemblyCrossSection section;
    ASSERT_TRUE(placement->sectionAt(station, section));
    // Both sides use the same part names, so the flipped flag is needed to tell the left curb from
    // the right one.
    std::map<std::pair<std::string, bool>, uint64_t> ids;
    for (const auto& part : section.parts)
        ids[{part.name, part.flipped}] = static_cast<uint64_t>(part.id);
    // Looking up a missing key in the map inserts 0, so the check below also catches a section
    // without a right curb.
    const uint64_t rightCurb = ids[{"Curb", false}];
    ASSERT_NE(rightCurb, 0u);

    // Moved outward by the extra distance (inward for a negative one); the
    // offset's side is the flag's, whatever its sign.
    const struct {
        bool left;
        // Offset and extra add up as distances from the centre: 3.65 + 0.3 = 3.95 is on the curb
        // (3.5 to 4.1), 3.65 - 0.3 = 3.35 on the lane, 4.0 + 1.0 = 5.0 on the sidewalk (4.1 to
        // 5.9), and 5.5 + 0.5 = 6.0 is past the section's edge.
        double offset, extra;
        std::string name; // empty: nothing there
    } probes[] = {{false, 3.65, 0.3, "Curb"},    {false, 3.65, -0.3, "Lane"},   {true, -3.65, 0.3, "Curb"},
                  {false, -3.65, 0.3, "Curb"},   {false, 4.0, 1.0, "Sidewalk"}, {true, -0.5, 0.0, "Lane"},
                  {false, 5.5, 0.5, ""}};
    for (const auto& p : probes) {
        uint64_t id = 0;
        const bool found = utils::findComponentBeyondOffset(placement, p.left, station, p.offset, p.extra, id);
        EXPECT_EQ(found, !p.name.empty()) << p.offset << " + " << p.extra;
        if (found) {
            EXPECT_EQ(id, (ids[{p.name, p.left}])) << p.offset << " + " << p.extra;
        }
    }

    const cm::Toolkit& toolkit = placement->toolkit();
    EXPECT_NEAR(utils::getComponentParameterValue(toolkit, assembly, rightCurb, L"GutterWidth"), 0.45, 1e-9);
    // An unknown parameter and an unknown component both read as 0.0, so a caller cannot tell them
    // from a real zero; getParameterValue below reports the difference through its return value.
    EXPECT_DOUBLE_EQ(utils::getComponentParameterValue(toolkit, assembly, rightCurb, L"NoSuchValue"), 0.0);
    EXPECT_DOUBLE_EQ(utils::getComponentParameterValue(toolkit, assembly, 12345, L"GutterWidth"), 0.0);
    EXPECT_EQ(utils::getComponentMaterialId(toolkit, assembly, ids[{"Sidewalk", true}]), L"x9A9A96FF");
    EXPECT_EQ(utils::getComponentMaterialId(toolkit, assembly, 12345), L"");
    // A reference's own values count, and so does its own material.
    for (cm::Reference reference : assembly.references()) {
        if (reference.name != "Sidewalk")
            continue;
        // The loop variable is a copy, so these changes leave the assembly alone. The value is
        // stored under the attribute's name, crossfall, and read back by the parameter's name,
        // Slope.
        reference.attributes["crossfall"] = -0.03;
        reference.secondId = L"Street/Concrete";
        double slope = 0.0;
        ASSERT_TRUE(utils::getParameterValue(toolkit, reference, L"Slope", slope));
        EXPECT_DOUBLE_EQ(slope, -0.03) << "the sidewalk's rise away from the road";
        // A sidewalk has no gutter width, so the lookup fails instead of giving 0.
        EXPECT_FALSE(utils::getParameterValue(toolkit, reference, L"GutterWidth", slope));
        EXPECT_EQ(toolkit.getMaterialId(reference), L"Street/Concrete");
    }
}

TEST_F(ComponentRoadDrainageHelperTest, AGuttersDirectionAndRiseAlongTheRoadAreItsComponents)
{
    const double start = m_street->horizontalGeometry()->getStartStation();
    std::vector<kvon::GutterKeyPoint> gutters;
    ASSERT_TRUE(m_helper->getKeyPointsAtStation(start + 50.0, gutters));
    ASSERT_EQ(gutters.size(), 2u);
    // Inside the road and at its first station (one-sided there).
    for (const double station : {start + 50.0, start + 20.0, start}) {
        kvon::Vec3d behind, ahead, centre;
        ASSERT_TRUE(m_street->centrelinePoint(station, centre));
        // One metre back, but never before the road's start. At the start itself this is the
        // centre point, so the grade below is taken over one metre instead of two.
        ASSERT_TRUE(m_street->centrelinePoint(std::max(start, station - 1.0), behind));
        ASSERT_TRUE(m_street->centrelinePoint(station + 1.0, ahead));
        const double grade = (ahead.z - behind.z) / std::hypot(ahead.x - behind.x, ahead.y - behind.y);
        for (const auto& gutter : gutters) {
            kvon::Vec2d v, w;
            ASSERT_TRUE(m_helper->getComponentVertexAtStation(gutter.componentId, station, v, w)) << station;
            // The right-hand normal of the road's direction, of unit length.
            EXPECT_NEAR(v.x * (ahead.x - behind.x) + v.y * (ahead.y - behind.y), 0.0, 1e-6) << station;
            // For a direction (dx, dy) the right-hand normal is (dy, -dx), and its product with a
            // unit v is the direction's length. Heading (0, 2) with v = (1, 0) gives 2; a normal
            // to the left would give -2, which the perpendicular check above could not tell apart.
            EXPECT_NEAR(v.x * (ahead.y - behind.y) - v.y * (ahead.x - behind.x),
                        std::hypot(ahead.x - behind.x, ahead.y - behind.y), 1e-6)
                << station;
            EXPECT_NEAR(w.x, 1.0, 1e-9);
            // w is a step along the road as run and rise: 1 along, the profile's grade up.
            EXPECT_NEAR(w.y, grade, 2e-4) << station;
        }
    }
    // Sevens are filled in first so that a write by a failing call would show.
    kvon::Vec2d v{7, 7}, w{7, 7};
    EXPECT_FALSE(m_helper->getComponentVertexAtStation(12345, start + 50.0, v, w));
    // The component is a real one, but the station lies before the road begins.
    EXPECT_FALSE(m_helper->getComponentVertexAtStation(gutters[0].componentId, start - 10.0, v, w));
    EXPECT_DOUBLE_EQ(v.x, 7.0) << "a failure writes nothing";

    // A record never filled has no vertex to give.
    const kvon::ModelCore::RoadComponentGeomDataAtStation empty;
    EXPECT_FALSE(empty.isValid());
    using Accessor = const kvon::ModelCore::RCompVertexData3d& (kvon::ModelCore::RoadComponentGeomDataAtStation::*)() const;
    // Both accessors return a reference, so with no vertex to refer to they have to throw. Going
    // through member pointers puts the two under the same check.
    for (const Accessor accessor : {&kvon::ModelCore::RoadComponentGeomDataAtStation::firstVertex,
                                    &kvon::ModelCore::RoadComponentGeomDataAtStation::secondVertex}) {
        try {
            (empty.*accessor)();
            // Reached only when the accessor returned normally.
            ADD_FAILURE() << "no throw";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "index out of range");
        }
    }
}

} // namespace
