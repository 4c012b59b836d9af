// Laying out a structure by two stations on a straight road 0-1000 (station
// = x) that already carries a bridge 400-500 and a tunnel 600-700.

#include <BridgeStructure/editors/StructureStationCreatorController.h>

#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include "common/BridgeServicesStub.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace structurestationcreatortest {

using namespace kvon;
namespace mc = kvon::ModelCore;

// Checks, against a hand-made road, how the bridge and tunnel creator controllers accept, refuse
// and commit a pair of stations. StraightStations supplies the geometry, and StraightRoad hands it
// out together with the structures a new one must avoid. A controller built on that road gives
// RecordingView its validators during initialize and then reports station changes to it, which end
// up as log lines. The tests drive a controller in the order start, setStartStationProvided, end
// or length, then read the log, the validators and the commit result. RecordingServices takes the
// place of the bridge service so that creations can be counted.
class StraightStations : public mc::IHorizGeomInfo {
public:
    double getStartStation() const override { return 0.0; }
    double getEndStation() const override { return 1000.0; }
    double getLength() const override { return 1000.0; }
    bool getPointAtStation(double station, Vec3d& point) const override
    {
        point = Vec3d(station, 0, 0);
        return station >= 0 && station <= 1000;
    }
    // A point up to 20 to either side of the axis still maps to its x, so (300, 2) gives 300 while
    // (300, 50) fails. On failure station is left untouched.
    bool getStationAtPoint(const Vec3d& point, double& station, bool) const override
    {
        if (point.x < 0 || point.x > 1000 || std::abs(point.y) > 20)
            return false;
        station = point.x;
        return true;
    }
    bool getGeomDataNearPoint(const Vec3d&, mc::HorizLocation&) const override { return false; }
};

class StraightRoad : public mc::IRoadModel {
public:
    // Passing false makes horizontalGeometry return null, which is how a road without usable
    // stations is simulated. The id is class 12, feature 7; the commit test looks for both
    // numbers.
    explicit StraightRoad(bool withGeometry = true)
        : IRoadModel(ClassFeatureID(12, 7), 0, L"road", BBox2d(), 0), geometry(withGeometry)
    {
    }
    std::shared_ptr<mc::IZoneReader> zoneReader() const override { return nullptr; }
    bool isGeometryOnly() const override { return false; }
    bool isEditable() const override { return true; }
    bool isEditable(bool&, bool&) const override { return true; }
    bool getReferencePoint(Vec3d&) const override { return false; }
    std::shared_ptr<const mc::IHorizGeomInfo> horizontalGeometry() const override
    {
        return geometry ? std::make_shared<StraightStations>() : nullptr;
    }
    // The tunnel is listed only when bridgesOnly is false, so a caller that asks for bridges alone
    // would see 600-700 as free. The list is cleared first, so a reused one does not gather
    // duplicates.
    bool getStructures(mc::RoadStructureList& structures, bool bridgesOnly) const override
    {
        structures.clear();
        structures.push_back({ClassFeatureID(30, 1), mc::FeatureType_Bridge, 400, 500, L""});
        if (!bridgesOnly)
            structures.push_back({ClassFeatureID(43, 1), mc::FeatureType_Tunnel, 600, 700, L""});
        return true;
    }
    bool geometry;
};

// The id, class 30 and feature 2, differs from that of the existing bridge (30, 1), so a commit
// result can only match the newly created one.
class NewBridge : public mc::IBridgeModel {
public:
    NewBridge() : IBridgeModel(ClassFeatureID(30, 2), 0, L"bridge", BBox2d(), 0) {}
    std::shared_ptr<mc::IRoadModel> hostRoadModel() const override { return nullptr; }
};

class RecordingServices : public oriv::test::BridgeServicesStub {
public:
    // Notes the road's feature id and the two stations in the order they arrive, which lets a test
    // see whether the caller sorted them.
    std::shared_ptr<mc::IBridgeModel> createBridge(const ClassFeatureID& road, int64_t, const BridgeStyle*,
                                                   const StreetStyle*, double start, double end) const override
    {
        calls.push_back({road.featureID, start, end});
        return std::make_shared<NewBridge>();
    }
    struct Call {
        int64_t road;
        double start, end;
    };
    // Mutable because createBridge is const in the interface yet has to record the call.
    mutable std::vector<Call> calls;
};

// What the view was told, as text.
class RecordingView : public IStructureStationCreatorView {
public:
    void setStartStationValidator(std::shared_ptr<IStructureParameterValidator> v) override { start = v; }
    void setEndStationValidator(std::shared_ptr<IStructureParameterValidator> v) override { end = v; }
    void setLengthValidator(std::shared_ptr<IStructureParameterValidator> v) override { length = v; }
    void setProposalValidator(std::shared_ptr<IStructureProposalValidator> v) override { proposal = v; }
    void startStationChanged(double s, bool valid) override { said("start", s, valid); }
    void startStationProvidedChanged(bool provided) override { log.push_back(provided ? "provided" : "not provided"); }
    void endStationChanged(double s, bool valid) override { said("end", s, valid); }
    // The station is cut to a whole number to keep the expected texts short, so a fractional
    // difference would not show in the log.
    void said(const char* what, double s, bool valid)
    {
        log.push_back(std::string(what) + " " + std::to_string(static_cast<int>(s)) + (valid ? " valid" : " invalid"));
    }
    std::string last() const { return log.empty() ? "" : log.back(); }
    // Shared ownership keeps the validators alive after their controller is destroyed, and the
    // tests call them in that state.
    std::shared_ptr<IStructureParameterValidator> start, end, length;
    std::shared_ptr<IStructureProposalValidator> proposal;
    std::vector<std::string> log;
};

TEST(StructureStationCreator, StartStationsOnOrInsideAStructureAreRefused)
{
    StraightRoad road;
    BridgeCreatorController controller(&road, nullptr);
    RecordingView view;
    controller.initialize(&view);
    // The initial end equals the start, a zero length, and is therefore reported invalid from the
    // outset.
    EXPECT_EQ(view.log, (std::vector<std::string>{"start 0 valid", "end 0 invalid", "not provided"}));
    const struct {
        double station;
        // Both edges of a structure are refused as a start: 400 and 500 fail just as 450 does,
        // while 701, just past the tunnel, passes.
        bool valid;
    } cases[] = {{300, true}, {400, false}, {450, false}, {500, false}, {650, false}, {701, true}, {1000, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(view.start->validate(c.station), c.valid) << c.station;
        controller.updateStartStation(c.station);
        EXPECT_EQ(view.last(), "start " + std::to_string(static_cast<int>(c.station)) + (c.valid ? " valid" : " invalid"));
    }
    EXPECT_FALSE(view.end->validate(900)) << "no end before the start is given";
    EXPECT_FALSE(view.length->validate(10));
}

TEST(StructureStationCreator, PairsMayTouchAStructureButNeverShareItsStretch)
{
    StraightRoad road;
    BridgeCreatorController controller(&road, nullptr);
    // Here an edge may be shared, as in 300-400, and the order of the two stations does not
    // matter, as in 200-150. Overlap is refused in its different forms: partly inside, identical,
    // fully within, or enclosing both structures as 300-800 does. A NaN station must fail too.
    const struct {
        double a, b;
        bool valid;
    } cases[] = {
        {300, 400, true},  {500, 600, true},  {200, 150, true},  {350, 450, false}, {400, 450, false},
        {400, 500, false}, {450, 550, false}, {410, 490, false}, {300, 800, false}, {300, 300, false},
        {-1, 100, false},  {900, 1001, false}, {NAN, 100, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(controller.validateStations(c.a, c.b), c.valid) << c.a << " - " << c.b;
}

TEST(StructureStationCreator, TypedAndPickedStationsOfTheEndPhase)
{
    StraightRoad road;
    BridgeCreatorController controller(&road, nullptr);
    RecordingView view;
    controller.initialize(&view);
    controller.updateStation(Vec3d(300, 2, 0), StartStation);
    EXPECT_EQ(view.last(), "start 300 valid");
    controller.updateStation(Vec3d(300, 50, 0), StartStation);
    EXPECT_EQ(view.last(), "start 300 invalid") << "off the road the station stays";
    // From here the end follows the start, so it is first reported at 300.
    controller.setStartStationProvided();
    EXPECT_EQ(view.last(), "end 300 invalid") << "a zero length";
    EXPECT_FALSE(controller.isComplete());

    controller.updateEndStation(1200);
    EXPECT_EQ(view.last(), "end 1000 invalid") << "clamped to the road's end and refused";
    // The length is added to the start: 300 + 50 gives 350, which also replaces the refused end at
    // 1000.
    controller.updateLength(50);
    EXPECT_EQ(view.last(), "end 350 valid");
    // 300 + 100 ends at 400 and merely touches the bridge; 150 would end at 450, inside it.
    EXPECT_TRUE(view.length->validate(100));
    EXPECT_FALSE(view.length->validate(0));
    EXPECT_FALSE(view.length->validate(150)) << "it would reach the bridge";
    // An end below the start is allowed, since the stretch 250-300 is free.
    EXPECT_TRUE(view.end->validate(250));
    controller.updateStation(Vec3d(250, -3, 0), EndStation);
    EXPECT_EQ(view.last(), "end 250 valid");
    EXPECT_TRUE(view.proposal->isComplete());
}

TEST(StructureStationCreator, CommitCreatesOneBridgeBetweenTheLowerAndHigherStation)
{
    auto services = std::make_shared<RecordingServices>();
    // The service is registered under the interface type and is removed again at the end, because
    // the manager is a single shared instance that other tests would see.
    DynamicServiceManager::instance().registerService(services, typeid(mc::IBridgeServices));
    {
        StraightRoad road;
        BridgeCreatorController controller(&road, nullptr);
        RecordingView view;
        controller.initialize(&view);
        std::set<short> classes;
        EXPECT_FALSE(view.proposal->getAffectedClassIds(classes));
        EXPECT_EQ(controller.commit().featureID, -1) << "incomplete: nothing made";
        controller.updateStartStation(300);
        controller.setStartStationProvided();
        // The end is deliberately lower than the start, so the recorded call proves that the
        // stations are put in order before creation.
        controller.updateEndStation(250);
        EXPECT_EQ(view.proposal->commit(), ClassFeatureID(30, 2));
        // A second commit, this time through the controller, returns the same id without another
        // createBridge call, hence the single recorded entry.
        EXPECT_EQ(controller.commit(), ClassFeatureID(30, 2));
        ASSERT_EQ(services->calls.size(), 1u);
        EXPECT_EQ(services->calls[0].road, 7);
        EXPECT_EQ(services->calls[0].start, 250);
        EXPECT_EQ(services->calls[0].end, 300);
        EXPECT_TRUE(view.proposal->getAffectedClassIds(classes));
        EXPECT_EQ(classes.count(12), 1u) << "the road's class";
    }
    DynamicServiceManager::instance().unRegisterService(typeid(mc::IBridgeServices));
}

TEST(StructureStationCreator, UnsetOrDestroyedControllersRefuseEverything)
{
    RecordingView view;
    {
        // Without geometry there is no station range: updates leave the start at 0 and invalid,
        // and the maximum reads 0. Even 0 is refused, although it equals that maximum.
        StraightRoad road(false);
        TunnelCreatorController controller(&road);
        EXPECT_FALSE(controller.isSetUp());
        controller.initialize(&view);
        controller.updateStartStation(10);
        EXPECT_EQ(view.last(), "start 0 invalid");
        controller.setStartStationProvided();
        controller.updateLength(10);
        EXPECT_FALSE(controller.isComplete());
        EXPECT_EQ(controller.commit().featureID, -1);
        EXPECT_EQ(view.start->maximum(), 0.0);
        EXPECT_FALSE(view.start->validate(0));
    }
    StraightRoad road;
    {
        TunnelCreatorController controller(&road);
        controller.initialize(&view);
        controller.updateStartStation(100);
        controller.setStartStationProvided();
        controller.updateEndStation(200);
        ASSERT_TRUE(view.proposal->isComplete());
    }
    // The same proposal was complete just before the scope closed, so the refusal comes from the
    // controller's destruction and not from the stations.
    EXPECT_FALSE(view.proposal->isComplete()) << "the view outlived its controller";
    EXPECT_EQ(view.proposal->commit().featureID, -1);
    EXPECT_FALSE(view.start->validate(100));
    EXPECT_EQ(view.end->maximum(), 0.0);
}

TEST(StructureStationCreator, ACopySharesTheValidatorsOfTheControllerTheyWereMadeFor)
{
    StraightRoad road;
    RecordingView view;
    auto original = std::make_unique<TunnelCreatorController>(&road);
    original->initialize(&view);
    original->updateStartStation(100);
    original->setStartStationProvided();
    {
        TunnelCreatorController copy(*original);
        EXPECT_EQ(copy.getStartStation(), 100.0);
        // The copy's own stations move; the shared validators still judge
        // by the controller they were made for.
        copy.updateEndStation(450);
        EXPECT_FALSE(copy.isComplete()) << "450 lies in the bridge from 400 to 500";
        // Completes the original with 100-300 while the copy still holds 450. The shared proposal
        // turning complete shows that it reads the original's stations.
        original->updateEndStation(300);
        EXPECT_TRUE(view.proposal->isComplete());
        EXPECT_TRUE(view.end->validate(300));
    }
    EXPECT_TRUE(view.proposal->isComplete()) << "the copy going leaves them with their controller";
    EXPECT_TRUE(view.length->validate(50));
    // Destroying the original, unlike destroying the copy, is what makes the validators refuse.
    original.reset();
    EXPECT_FALSE(view.proposal->isComplete());
    EXPECT_FALSE(view.length->validate(50));
}

} // namespace structurestationcreatortest
