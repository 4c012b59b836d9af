// The curb test on roads over the street styles of a real open model: zones
// of the road's manual style, transitions that switch the style, zones too
// short to count, and roads that cannot tell.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/Services/DrainageDesignUtils.h>
#include <Framework/Services/RoadServicesImpl.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IRoadStyleProvider.h>

#include <Styles/ComponentModelStyles.h>
#include <Styles/StreetStyle.h>

namespace drainagecurbtest {

using kvon::ConstraintManager;
namespace Utils = kvon::WaterModelAPI::DrainageDesignUtils;

// Hands back the one name given at construction. There is no setter, so a test changes a road's
// style by putting a new provider on the road, not by renaming this one.
class CurbTestStyleProvider : public kvon::ModelCore::IRoadStyleProvider {
public:
    explicit CurbTestStyleProvider(std::wstring name) : m_name(std::move(name)) {}
    std::wstring getStyleName() const override { return m_name; }

private:
    std::wstring m_name;
};

// A road as the model core would hand it out, with a style and zones.
class CurbTestRoad : public kvon::ModelCore::IRoadModel {
public:
    // The base arguments are fixed, so two test roads share the same feature id (1, 1). What sets
    // them apart is their provider and their constraint manager.
    CurbTestRoad() : IRoadModel(kvon::ClassFeatureID(1, 1), 52, L"road", kvon::BBox2d(), 0) {}

    // With no zone reader, a positive answer from the curb test has to come from the zones held by
    // the constraint manager.
    std::shared_ptr<kvon::ModelCore::IZoneReader> zoneReader() const override { return nullptr; }
    bool isGeometryOnly() const override { return false; }
    bool isEditable() const override { return true; }
    bool isEditable(bool&, bool&) const override { return true; }
    bool getReferencePoint(kvon::Vec3d&) const override { return false; }
    // This getter and getStyleProvider() return the public fields as they are at the time of the
    // call, so a test can swap or null a field and the next curb check sees it.
    std::shared_ptr<ConstraintManager> constraintManager() const override { return constraints; }
    std::shared_ptr<kvon::ModelCore::IRoadStyleProvider> getStyleProvider() const override { return provider; }

    // Files the zones under the manual style, the same key the tests use for their transitions;
    // under another key the two would not meet. The constraints field must not be null here. The
    // case table reuses one road, so it relies on each call replacing the earlier list.
    void setZones(std::vector<ConstraintManager::ZoneInfo> zones)
    {
        constraints->setZoneInfo(kvon::CityFeature::_ManualStyle(), std::move(zones));
    }

    std::shared_ptr<ConstraintManager> constraints = std::make_shared<ConstraintManager>();
    std::shared_ptr<kvon::ModelCore::IRoadStyleProvider> provider;
};

// Builds a street with its left side in bucket 0 and its right side in bucket 2. For example,
// (true, false, false) gives bucket 0 a Roadway of 3.5, a Curb of 0.15 and a Curb Top of 0.3, and
// bucket 2 a Roadway of 3.5 and a Curb of 0.
kvon::StreetStyle curbTestStreet(bool leftCurb, bool rightCurb, bool symmetric)
{
    kvon::StreetStyle style;
    style.isSymmetric = symmetric;
    auto track = [](const wchar_t* classification, double width) {
        kvon::StreetStyle::Track t;
        t.classification = classification;
        t.width = width;
        return t;
    };
    style.buckets[0].tracks = {track(L"Roadway", 3.5)};
    style.buckets[2].tracks = {track(L"Roadway", 3.5)};
    if (leftCurb)
        style.buckets[0].tracks.push_back(track(L"Curb", 0.15));
    if (rightCurb)
        style.buckets[2].tracks.push_back(track(L"Curb", 0.15));
    // A curb top is no curb, nor is a curb without width.
    style.buckets[0].tracks.push_back(track(L"Curb Top", 0.3));
    // Both decoys go into every street, the plain one too. A check that matched "Curb" as a
    // prefix, or did not look at the width, would find a curb on the plain street and break the
    // negative cases.
    style.buckets[2].tracks.push_back(track(L"Curb", 0.0));
    return style;
}

// Supplies an open model holding the street styles, plus one road. GoogleTest builds a new fixture
// object for each test, so a road altered by one test does not reach the next.
class DrainageCurbInRoad : public viewtest::DocumentViewFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the styles are added to the model it opens. A
        // failed ASSERT in SetUp makes GoogleTest skip the test body.
        DocumentViewFixture::SetUp();
        ASSERT_TRUE(view);
        kvon::RoadServicesImpl roads;
        ASSERT_TRUE(roads.addStyle(kPlain, curbTestStreet(false, false, false)));
        ASSERT_TRUE(roads.addStyle(kLeft, curbTestStreet(true, false, false)));
        ASSERT_TRUE(roads.addStyle(kRight, curbTestStreet(false, true, false)));
        // A street that names an assembly is judged by the assembly's
        // components, not by its own tracks: a lane and, in one of them, a
        // curb on the left (a face rising 0.15 m over its base).
        kvon::ComponentModel::DefinitionStyle lane, curb;
        // With a width of 3.5 the outline runs (0,0), (3.5,0), (3.5,-0.3), (0,-0.3). Its top is
        // flat at height 0, so a lane offers no rising face that could count as a curb.
        ASSERT_TRUE(lane.from(kvon::Dom::FromJson(std::string(
            R"({"styleType":"ComponentDefinition","material":"xFFFFFFFF","attributes":{"width":3.5},
                "coordinates":[[0,0],["width",0],["width",-0.3],[0,-0.3]]})"))));
        ASSERT_TRUE(curb.from(kvon::Dom::FromJson(std::string(
            R"({"styleType":"ComponentDefinition","material":"xFFFFFFFF","attributes":{"width":0.3},
                "coordinates":[[0,0],[0,0.15],["width",0.15],["width",-0.3],[0,-0.3]]})"))));
        ASSERT_TRUE(roads.addStyle(L"ComponentDefinition/Zones/Lane", lane));
        ASSERT_TRUE(roads.addStyle(L"ComponentDefinition/Zones/Curb", curb));
        kvon::ComponentModel::AssemblyStyle curbed, bare;
        ASSERT_TRUE(curbed.from(kvon::Dom::FromJson(std::string(
            R"({"styleType":"Component","references":[
                {"definition":"ComponentDefinition/Zones/Lane","side":"left"},
                {"definition":"ComponentDefinition/Zones/Curb","side":"left"},
                {"definition":"ComponentDefinition/Zones/Lane"}]})"))));
        ASSERT_TRUE(bare.from(kvon::Dom::FromJson(std::string(
            R"({"styleType":"Component","references":[
                {"definition":"ComponentDefinition/Zones/Lane","side":"left"},
                {"definition":"ComponentDefinition/Zones/Lane"}]})"))));
        ASSERT_TRUE(roads.addStyle(L"Component/Zones/Curbed", curbed));
        ASSERT_TRUE(roads.addStyle(L"Component/Zones/Bare", bare));
        // The tracks have no real curb while the assembly has one, so a positive answer can only
        // come from the components.
        kvon::StreetStyle assembly = curbTestStreet(false, false, false);
        assembly.componentStyle = L"Component/Zones/Curbed";
        ASSERT_TRUE(roads.addStyle(kAssembly, assembly));
        // The reverse of the street above: curbs of 0.15 on both sides in the tracks, none in the
        // assembly.
        kvon::StreetStyle bareAssembly = curbTestStreet(true, true, false);
        bareAssembly.componentStyle = L"Component/Zones/Bare";
        ASSERT_TRUE(roads.addStyle(kBareAssembly, bareAssembly));
        kvon::StreetStyle lost = curbTestStreet(true, true, false);
        // No style is added under this name. The tracks do carry curbs, so the expected false also
        // shows that a failed lookup does not fall back to them.
        lost.componentStyle = L"Component/Zones/Nowhere";
        ASSERT_TRUE(roads.addStyle(kLostAssembly, lost));
        road->provider = std::make_shared<CurbTestStyleProvider>(kPlain);
    }

    const std::wstring kPlain = L"Street/Curb/Plain";
    const std::wstring kLeft = L"Street/Curb/Left";
    const std::wstring kRight = L"Street/Curb/Right";
    const std::wstring kAssembly = L"Street/Curb/Assembly";
    const std::wstring kBareAssembly = L"Street/Curb/BareAssembly";
    const std::wstring kLostAssembly = L"Street/Curb/LostAssembly";
    std::shared_ptr<CurbTestRoad> road = std::make_shared<CurbTestRoad>();
};

TEST_F(DrainageCurbInRoad, ZonesAndTransitionsDecide)
{
    using Zone = ConstraintManager::ZoneInfo;
    ConstraintManager& c = *road->constraints;
    const std::wstring& manual = kvon::CityFeature::_ManualStyle();
    // A transition ties a zone's key to the style that holds in that zone. These are set once and
    // serve all the cases, since setZones() changes only the zone list.
    c.setTransitionValue(L"k-left", manual, kLeft);
    c.setTransitionValue(L"k-right", manual, kRight);
    c.setTransitionValue(L"k-assembly", manual, kAssembly);
    c.setTransitionValue(L"k-bare", manual, kBareAssembly);
    c.setTransitionValue(L"k-lost", manual, kLostAssembly);
    c.setTransitionValue(L"k-missing", manual, L"Street/Curb/Nowhere");

    struct Case {
        const char* what;
        std::wstring roadStyle;
        std::vector<Zone> zones;
        bool curb;
    };
    // A single zone with a curb is enough, and without zones even a curbed style gives false.
    // Length is the absolute distance: 80 to 50 counts as 30, where a signed difference of -30
    // would drop out. In doubles 10.01 - 10 comes out slightly below 0.01, so that row does not
    // probe exact equality; 10.0102 gives about 0.0102 and passes.
    const Case cases[] = {
        {"no zones", kLeft, {}, false},
        {"the road's own style with a left curb", kLeft, {{0, 50, L""}}, true},
        {"plain, then a zone switched to a right curb", kPlain, {{0, 50, L""}, {50, 80, L"k-right"}}, true},
        {"a key without a transition keeps the road's style", kPlain, {{0, 50, L"k-none"}}, false},
        {"a zone of 0.01 is ignored", kPlain, {{10, 10.01, L"k-left"}}, false},
        {"a zone just over 0.01 counts", kPlain, {{10, 10.0102, L"k-left"}}, true},
        {"reversed stations count by their distance", kPlain, {{80, 50, L"k-left"}}, true},
        {"an assembly with curb components", kPlain, {{0, 50, L"k-assembly"}}, true},
        {"an assembly without curbs, whatever the street's tracks", kPlain, {{0, 50, L"k-bare"}}, false},
        {"an assembly that cannot be found has no curb", kPlain, {{0, 50, L"k-lost"}}, false},
        {"an unknown style has no curb", kPlain, {{0, 50, L"k-missing"}}, false},
    };
    for (const Case& k : cases) {
        // Provider and zones are both replaced on each turn, so no case depends on the one before
        // it.
        road->provider = std::make_shared<CurbTestStyleProvider>(k.roadStyle);
        road->setZones(k.zones);
        EXPECT_EQ(Utils::hasCurbInRoad(road), k.curb) << k.what;
    }

    // A symmetric style mirrors its left curb to the right.
    kvon::RoadServicesImpl roads;
    ASSERT_TRUE(roads.addStyle(L"Street/Curb/Symmetric", curbTestStreet(true, false, true)));
    road->provider = std::make_shared<CurbTestStyleProvider>(L"Street/Curb/Symmetric");
    road->setZones({{0, 50, L""}});
    EXPECT_TRUE(Utils::hasCurbInRoad(road));
}

TEST_F(DrainageCurbInRoad, ARoadThatCannotTellHasNone)
{
    road->setZones({{0, 50, L""}});
    road->provider = std::make_shared<CurbTestStyleProvider>(kLeft);
    // Proves that the road answers true while complete, so each false below is due to the one
    // thing taken away.
    ASSERT_TRUE(Utils::hasCurbInRoad(road));

    EXPECT_FALSE(Utils::hasCurbInRoad(nullptr));
    road->provider = std::make_shared<CurbTestStyleProvider>(L"");
    EXPECT_FALSE(Utils::hasCurbInRoad(road)) << "no style name";
    road->provider = nullptr;
    EXPECT_FALSE(Utils::hasCurbInRoad(road)) << "no style provider";
    // The curbed style is put back first, which leaves the missing manager as the only reason for
    // a false.
    road->provider = std::make_shared<CurbTestStyleProvider>(kLeft);
    // From here on setZones() must not be called on this road, as it would dereference the null
    // pointer.
    road->constraints = nullptr;
    EXPECT_FALSE(Utils::hasCurbInRoad(road)) << "no constraint manager";
}

// Uses plain TEST rather than the fixture, whose set-up would open a document.
TEST(DrainageCurbInRoadWithoutDocument, AnswersFalse)
{
    // Earlier tests in the same process may have left an application running, so it is torn down
    // before the check. The road still has a provider, a manager and a zone 50 long, so the null
    // cases covered above do not explain the answer.
    oriv::test::destroyApp();
    auto road = std::make_shared<CurbTestRoad>();
    road->provider = std::make_shared<CurbTestStyleProvider>(L"Street/Any");
    road->setZones({{0, 50, L""}});
    EXPECT_FALSE(Utils::hasCurbInRoad(road));
}

} // namespace drainagecurbtest
