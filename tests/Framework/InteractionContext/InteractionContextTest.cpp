// The interaction context of a document over a real sample model: edit
// modes and zones, the active road, events, facet usage and the prompts.

#include "Framework/Document/DocumentTestSupport.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryDrawTool.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IJunctionModel.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/RoadComponentFeaturePartID.h>

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ictest {

using kvon::ClassFeatureID;
using kvon::Vec3d;
using kvon::AppLayer::InteractionContext;
namespace mc = kvon::ModelCore;

// Zones of a test road: a count per property, one zone index for any point.
class IcZoneReader : public mc::IZoneReader {
public:
    // A property without an entry has 0 zones, so index 0 is out of range until a test adds a
    // count.
    int64_t zoneCount(const std::wstring& property) const override
    {
        auto it = counts.find(property);
        return it == counts.end() ? 0 : it->second;
    }
    int64_t zoneIndexAtPoint(const std::wstring&, const Vec3d&) const override { return indexAtPoint; }

    // Tests change this while a road is active. The road holds the same reader through a shared
    // pointer, so it sees the new count at its next question.
    std::map<std::wstring, int64_t> counts;
    int64_t indexAtPoint = 0;
};

// A road whose answers are fixed here or set by the fixture's factory right after construction. It
// has no reference point of its own and leaves the argument untouched, so a point found for a road
// definition has to come from its stored row.
class IcRoadModel : public mc::IRoadModel {
public:
    using IRoadModel::IRoadModel;
    std::shared_ptr<mc::IZoneReader> zoneReader() const override { return zones; }
    bool isGeometryOnly() const override { return geometryOnly; }
    bool isEditable() const override { return true; }
    bool isEditable(bool&, bool&) const override { return true; }
    bool getReferencePoint(Vec3d&) const override { return false; }

    std::shared_ptr<mc::IZoneReader> zones;
    bool geometryOnly = false;
};

// The x and y of this point are what the cross-section region shrinks to in the intersection test;
// the height has no place in a 2D box.
class IcJunctionModel : public mc::IJunctionModel {
public:
    using IJunctionModel::IJunctionModel;
    int junctionKind() const override { return 0; }
    Vec3d junctionPoint() const override { return Vec3d(10.0, 20.0, 3.0); }
};

// The active document is the one the test says.
class IcApp : public kapptest::TestKvonApp {
public:
    using TestKvonApp::TestKvonApp;
    // Not owned. The fixture sets it once the document exists and clears it before the document
    // goes; a test may set it to null to play an application without an active document.
    kvon::KvonDocument* ActiveDocument() override { return activeDocument; }
    kvon::KvonDocument* activeDocument = nullptr;
};

// The events of a context, as texts in the order they were raised.
class IcEventLog {
public:
    // Listens both to the context's own signals and to its Qt signals. EditModeChanged and
    // editModeChanged differ only in the first letter: the first carries the new mode, the second
    // the new mode and then the old one.
    explicit IcEventLog(InteractionContext& ic)
    {
        using IC = InteractionContext;
        const auto add = [this](std::string text) { names.push_back(std::move(text)); };
        m_connections += ic.ActiveObjectChanging.connect([add](IC*) { add("ActiveObjectChanging"); });
        m_connections += ic.ActiveObjectChanged.connect([add](IC*) { add("ActiveObjectChanged"); });
        m_connections += ic.ActiveObjectReloading.connect([add](IC*) { add("ActiveObjectReloading"); });
        m_connections += ic.ActiveObjectReloaded.connect([add](IC*) { add("ActiveObjectReloaded"); });
        m_connections += ic.ActiveToolHasChanged.connect([add](kvon::Tool*) { add("ActiveToolHasChanged"); });
        m_connections += ic.EditModeChanged.connect(
            [add](IC::eEditMode m) { add("EditModeChanged(" + std::to_string(m) + ")"); });
        m_connections += ic.FeatureChanged.connect(
            [add](const ClassFeatureID& id) { add("FeatureChanged(" + std::to_string(id.featureID) + ")"); });
        m_connections += ic.DesignRoadModified.connect(
            [add](const ClassFeatureID& id) { add("DesignRoadModified(" + std::to_string(id.featureID) + ")"); });
        // The first digit is the vertical flag, so "ConstraintsModified(0,1)" is a horizontal
        // change with the second flag set.
        m_connections += ic.ConstraintsModified.connect([add](bool vertical, bool b) {
            add(std::string("ConstraintsModified(") + (vertical ? "1" : "0") + "," + (b ? "1" : "0") + ")");
        });
        // m_receiver is the context object of these connections, so Qt drops them when the log is
        // destroyed. It is declared after names and therefore goes first, which keeps the handlers
        // from writing to a list that no longer exists.
        QObject::connect(&ic, &IC::editModeChanged, &m_receiver, [add](IC::eEditMode n, IC::eEditMode o) {
            add("editModeChanged(" + std::to_string(n) + "," + std::to_string(o) + ")");
        });
        QObject::connect(&ic, &IC::componentRoadSubSelectionChanged, &m_receiver,
                         [add] { add("componentRoadSubSelectionChanged"); });
    }

    std::vector<std::string> take()
    {
        // The swap leaves the log empty, so each check sees just the events since the last take.
        // Calling it without using the result discards events a test does not care about.
        std::vector<std::string> out;
        out.swap(names);
        return out;
    }

    std::vector<std::string> names;

private:
    signals::connections m_connections;
    QObject m_receiver;
};

using Events = std::vector<std::string>;

// Sample model with two constrained definitions (a road's and a
// building's) and an intersection, a document over it, and the model
// core making road and junction models of those classes.
class InteractionContextTest : public doctest::DocumentTest {
protected:
    // The identity and resource folders are written before the application is made and loads its
    // settings, and the classes are added before rows go into them. The factories come last, so
    // the road counter starts at 0 for the test body.
    void SetUp() override
    {
        DocumentTest::SetUp();
        folder->writeIdentity();
        folder->addResourceFolders();
        // The raw pointer is kept because activeDocument belongs to IcApp, while app, which takes
        // ownership, is used through its base type.
        auto* icApp = new IcApp(folder->path(), folder->organization());
        app.reset(icApp);
        app->SetUseDialogsEnabled(false);
        ASSERT_TRUE(app->LoadSettings());
        boundDocument();
        ASSERT_NE(doc->GetInteractionContext(), nullptr);
        icApp->activeDocument = doc.get();

        QString error;
        const std::vector<fdo::ColumnDef> definitionColumns = {
            {kvon::ConstrainedDefinition::_AssetType(), fdo::DataType_String},
            {kvon::ConstrainedDefinition::_DesignGeometry(), fdo::DataType_String}};
        // The number 52 here is the one the road factory is registered under below, as 214 is for
        // the intersection. They have to agree, or the cache would not come to these factories for
        // the rows.
        ASSERT_NE(db()->AddClass(kvon::ConstrainedDefinition::DbTableName(), 52, definitionColumns, &error), -1)
            << error.toStdString();
        m_intersectionClass = db()->AddClass(L"Intersection", 214, {}, &error);
        ASSERT_NE(m_intersectionClass, -1) << error.toStdString();

        // Both rows lie in the same class, so they share the class ID and differ in feature ID and
        // asset type. It is the asset type that makes one a road and the other not.
        roadDefinition = insertDefinition(L"Road");
        buildingDefinition = insertDefinition(L"Building");
        kvon::DatabaseTable intersections(db(), m_intersectionClass);
        intersection = ClassFeatureID(m_intersectionClass, intersections.insert());
        ASSERT_TRUE(intersection.isValid());

        zones = std::make_shared<IcZoneReader>();
        auto* cache = mc::CacheManager::Instance();
        // The cache is a singleton and the lambda holds this fixture, so TearDown has to
        // unregister it before the fixture dies. The fields are read when a road is made: a road
        // already made keeps its geometryOnly value.
        cache->registerFeatureFactory(52, [this](const kvon::Database*, int64_t ctx, const ClassFeatureID& id,
                                                 int type, const std::wstring& guid, const kvon::BBox2d& extent) {
            ++roadReads;
            auto road = std::make_shared<IcRoadModel>(id, type, guid, extent, ctx);
            road->zones = zones;
            road->geometryOnly = geometryOnlyRoads;
            return road;
        });
        cache->registerFeatureFactory(214, [](const kvon::Database*, int64_t ctx, const ClassFeatureID& id, int type,
                                              const std::wstring& guid, const kvon::BBox2d& extent) {
            return std::make_shared<IcJunctionModel>(id, type, guid, extent, ctx);
        });
        // Removes what was recorded so far, so a test that reads the waypoints finds its own.
        kvon::Analytics::ClearRecorded();
    }

    void TearDown() override
    {
        // This also runs when an ASSERT in SetUp failed, hence the check for app below. The
        // application's raw document pointer is cleared before the base class tears down what it
        // points to.
        auto* cache = mc::CacheManager::Instance();
        cache->unregisterFeatureFactory(52);
        cache->unregisterFeatureFactory(214);
        if (app)
            static_cast<IcApp*>(app.get())->activeDocument = nullptr;
        DocumentTest::TearDown();
    }

    ClassFeatureID insertDefinition(const std::wstring& assetType)
    {
        // The design geometry column is left unset; the reference point test fills it in later.
        kvon::ConstrainedDefinition table(db());
        table.set(kvon::ConstrainedDefinition::_AssetType(), fdo::Value(assetType));
        return ClassFeatureID(kvon::ConstrainedDefinition::DbClassID(db()), table.insert());
    }

    InteractionContext& ic() { return *doc->GetInteractionContext(); }

    // Takes the context as an argument because the facet test works on one of its own instead of
    // the document's.
    bool activateRoad(InteractionContext& context, bool reload = false)
    {
        return context.activateRoadModel(db(), roadDefinition, reload);
    }

    void selectOnly(const ClassFeatureID& id)
    {
        doc->GetSelectionSet()->combineFeature(0, id.classID, id.featureID);
    }

    ClassFeatureID roadDefinition;
    ClassFeatureID buildingDefinition;
    ClassFeatureID intersection;
    std::shared_ptr<IcZoneReader> zones;
    // Takes effect for roads made afterwards, so a test sets it before it activates the road.
    bool geometryOnlyRoads = false;
    // Counts the runs of the road factory, which is how a test tells a road read anew from one
    // taken as it was.
    int roadReads = 0;

private:
    kvon::ClassID m_intersectionClass = -1;
};

TEST_F(InteractionContextTest, SettingAZoneModeRaisesBothEventsAndChecksTheZoneIndex)
{
    ASSERT_TRUE(activateRoad(ic()));
    IcEventLog log(ic());

    // A road without lanes forward: the zone index 0 is out of range.
    ic().setEditMode(InteractionContext::eEditLanesForward);
    // The Qt signal comes first, with new mode 3 and old mode 0, then the other one with the new
    // mode alone.
    EXPECT_EQ(log.take(), (Events{"editModeChanged(3,0)", "EditModeChanged(3)"}));
    EXPECT_EQ(ic().getZoneSelectionIndex(), -1);

    // The same mode again: no events, the index stays.
    zones->counts[InteractionContext::GetEditModePropertyName(InteractionContext::eEditLanesForward)] = 2;
    // With two zones, 1 is a valid index. The take after it drops whatever the index change
    // raised.
    ic().setZoneSelectionIndex(1);
    log.take();
    ic().setEditMode(InteractionContext::eEditLanesForward);
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(ic().getZoneSelectionIndex(), 1);

    // Grading mode starts at 0 and is never compared with a zone count.
    ic().setEditMode(InteractionContext::eEditRoadsideGrading);
    // The index goes from 1 to 0 although the reader has no zones for the grading property; for
    // the lanes the same lack gave -1.
    EXPECT_EQ(ic().getZoneSelectionIndex(), 0);
    // Geometry mode leaves the index alone.
    ic().setZoneSelectionIndex(7);
    ic().setEditMode(InteractionContext::eEditGeometry);
    // The index 7 stays although no zone count reaches that far.
    EXPECT_EQ(ic().getZoneSelectionIndex(), 7);
}

TEST_F(InteractionContextTest, EditModeIsRememberedPerSelectedClass)
{
    const std::vector<int64_t> roads = ids(L"Road");
    ASSERT_FALSE(roads.empty());
    // This is a row of the Road class, not the constrained definition that activateRoad uses. The
    // edit mode is kept under the class of the selected row, so the lookups below ask for this
    // class.
    const ClassFeatureID road(db()->GetClassID(L"Road"), roads.front());
    selectOnly(road);
    ic().setEditMode(InteractionContext::eEditStyle);
    EXPECT_EQ(ic().getEditModeForClass(road.classID), InteractionContext::eEditStyle);

    // A geometry-only road allows geometry editing only.
    geometryOnlyRoads = true;
    ASSERT_TRUE(activateRoad(ic()));
    // The style mode remembered for the class gives way as soon as the active road is
    // geometry-only, without a further setEditMode.
    EXPECT_EQ(ic().getEditModeForClass(road.classID), InteractionContext::eEditGeometry);
    EXPECT_EQ(ic().reinitEditModeFromSelectedClass(), InteractionContext::eEditGeometry);
}

TEST_F(InteractionContextTest, DestroyingTheContextReportsFacetUseTimes)
{
    {
        // The use times are reported by the destructor, so the context lives in a block of its own
        // and is gone before the waypoints are read.
        InteractionContext context(doc.get());
        // No road: the facets are off whatever the set holds, and a change
        // times the empty combination.
        context.setFacet(InteractionContext::eFacetSuperelevation, true);
        EXPECT_FALSE(context.isFacetOn(InteractionContext::eFacetGeometry));
        EXPECT_TRUE(context.getFacets().empty());

        // Activating the road brings the facet set into force. Superelevation, switched on above
        // without a road, has to be switched off first, or it would be part of the later
        // combinations.
        ASSERT_TRUE(activateRoad(context));
        context.setFacet(InteractionContext::eFacetSuperelevation, false);
        context.setFacet(InteractionContext::eFacetDesignSpeed, true);
        EXPECT_TRUE(context.isFacetOn(InteractionContext::eFacetDesignSpeed));
        // In style mode the facet reads as off, though nobody switched it off.
        context.setEditMode(InteractionContext::eEditStyle);
        EXPECT_FALSE(context.isFacetOn(InteractionContext::eFacetDesignSpeed));
        context.setEditMode(InteractionContext::eEditGeometry);
    }

    std::vector<std::wstring> combinations;
    for (const kvon::Analytics::Waypoint& w : kvon::Analytics::RecordedWaypoints()) {
        if (w.name() != L"Pravo.InteractionContext.FacetUseTimes")
            continue;
        EXPECT_EQ(w.state(), L"Pravo.InteractionContext.FacetUseTimes.STATE");
        const auto* combination = w.attribute(L"Pravo.InteractionContext.FacetUseTimes.FacetCombination");
        const auto* seconds = w.attribute(L"Pravo.InteractionContext.FacetUseTimes.Time.Seconds");
        ASSERT_NE(combination, nullptr);
        ASSERT_NE(seconds, nullptr);
        // The time is whole seconds, so a combination in use for less than a second gives 0.
        // std::get throws when the attribute holds another type, which fails the test as well.
        EXPECT_EQ(std::get<int64_t>(*seconds), 0);
        combinations.push_back(std::get<std::wstring>(*combination));
    }
    // Ascending masks: 0 (no road), 1 (geometry), 3 (geometry and design speed).
    EXPECT_EQ(combinations, (std::vector<std::wstring>{L"", L"Geometry,", L"Geometry,DesignSpeed,"}));
}

TEST_F(InteractionContextTest, ActivatingRoadsRaisesChangeAndReloadEvents)
{
    IcEventLog log(ic());

    EXPECT_TRUE(activateRoad(ic()));
    EXPECT_EQ(log.take(), (Events{"ActiveObjectChanging", "ActiveObjectChanged"}));
    EXPECT_TRUE(ic().isActiveRoadModel(roadDefinition));
    EXPECT_EQ(roadReads, 1);

    // The same road without reload is a success that does nothing: no events and no second read.
    EXPECT_TRUE(activateRoad(ic()));
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(roadReads, 1);

    // A reload drops the road from the cache and reads it anew.
    const auto before = ic().activeRoadModel().lock();
    // before is a locked shared pointer, so the old road outlives the reload and its address
    // cannot be reused. That makes the inequality below a sure sign of a new object.
    EXPECT_TRUE(activateRoad(ic(), true));
    // A reload has its own pair of events in place of Changing and Changed, and the sub-selection
    // is dropped before the pair starts.
    EXPECT_EQ(log.take(),
              (Events{"componentRoadSubSelectionChanged", "ActiveObjectReloading", "ActiveObjectReloaded"}));
    EXPECT_EQ(roadReads, 2);
    EXPECT_NE(ic().activeRoadModel().lock(), before);

    // The definition of a building is no road: the road goes.
    EXPECT_FALSE(ic().activateRoadModel(db(), buildingDefinition, false));
    // When the road goes, the sub-selection event falls between Changing and Changed, unlike in a
    // reload.
    EXPECT_EQ(log.take(),
              (Events{"ActiveObjectChanging", "componentRoadSubSelectionChanged", "ActiveObjectChanged"}));
    EXPECT_TRUE(ic().activeRoadModel().expired());

    // With no road left to lose, a further failed activation and an explicit deactivation are both
    // silent.
    EXPECT_FALSE(ic().activateRoadModel(db(), buildingDefinition, false));
    ic().deactivateRoadModel(true);
    EXPECT_TRUE(log.take().empty());
}

TEST_F(InteractionContextTest, RoadEventsFollowTheActiveRoad)
{
    IcEventLog log(ic());
    const ClassFeatureID other(buildingDefinition);

    // No road is active yet, so the change is announced without a DesignRoadModified after it.
    ic().fireHorizontalConstraintsModified(4);
    EXPECT_EQ(log.take(), (Events{"ConstraintsModified(0,0)"}));

    ASSERT_TRUE(activateRoad(ic()));
    log.take();
    const std::string roadId = std::to_string(roadDefinition.featureID);
    // The building's definition has the same class ID as the active road. Only the feature ID
    // tells them apart, so this shows that the class alone does not make it a change of the road.
    ic().fireFeatureChanged(other);
    EXPECT_EQ(log.take(), (Events{"FeatureChanged(" + std::to_string(other.featureID) + ")"}));
    ic().fireFeatureChanged(roadDefinition);
    EXPECT_EQ(log.take(), (Events{"FeatureChanged(" + roadId + ")", "DesignRoadModified(" + roadId + ")"}));

    // A point of the horizontal alignment is no vertical change.
    ic().fireConstraintsModifiedInCanvas(kvon::CONTROL_POINT_ID(2, 0, true, 0.0), true);
    // The second digit is the true passed in. DesignRoadModified follows because a road is active
    // now.
    EXPECT_EQ(log.take(), (Events{"ConstraintsModified(0,1)", "DesignRoadModified(" + roadId + ")"}));
}

TEST_F(InteractionContextTest, ADesignGeometryDrawToolResetsTheEditModes)
{
    const ClassFeatureID road(db()->GetClassID(L"Road"), ids(L"Road").front());
    selectOnly(road);
    // Set before the log is made, so these events are not in it. The mode is number 4, which comes
    // back below as the old mode.
    ic().setEditMode(InteractionContext::eEditLanesBackward);
    IcEventLog log(ic());
    kvon::DesignGeometryDrawTool drawTool;

    // Without an active document nothing happens.
    static_cast<IcApp*>(app.get())->activeDocument = nullptr;
    // Even the tool event itself is held back here, not just the reset of the modes.
    ic().fireActiveToolHasChanged(&drawTool);
    EXPECT_TRUE(log.take().empty());
    static_cast<IcApp*>(app.get())->activeDocument = doc.get();

    // No tool at all is announced, but it leaves the edit mode as it is.
    ic().fireActiveToolHasChanged(nullptr);
    EXPECT_EQ(log.take(), (Events{"ActiveToolHasChanged"}));

    ic().fireActiveToolHasChanged(&drawTool);
    EXPECT_EQ(log.take(), (Events{"ActiveToolHasChanged", "editModeChanged(0,4)", "EditModeChanged(0)"}));
    // The mode remembered for the class is reset too; otherwise selecting a road again could bring
    // back the lanes mode.
    EXPECT_EQ(ic().getEditModeForClass(road.classID), InteractionContext::eEditGeometry);

    // The mode is already geometry, so the second call raises the tool event alone.
    ic().fireActiveToolHasChanged(&drawTool);
    EXPECT_EQ(log.take(), (Events{"ActiveToolHasChanged"}));
}

TEST_F(InteractionContextTest, RoadSubSelectionKeepsThePartWithoutItsFlag)
{
    IcEventLog log(ic());
    const Vec3d hit(1.0, 2.0, 3.0);
    // The two IDs differ in the first argument alone, and that decides between grading and road
    // component.
    const int64_t grading = kvon::encodeRoadComponentFeaturePartID(1, 5, 0);
    const int64_t lane = kvon::encodeRoadComponentFeaturePartID(3, 5, 0);

    ic().setActiveRoadModelSubSelection(kvon::ObjectInfo(roadDefinition, grading), &hit);
    EXPECT_TRUE(ic().isRoadGradingSubSelected());
    EXPECT_FALSE(ic().isRoadComponentSubSelected());
    // For grading the zone index is the full ID with its flag, while the sub-selection below holds
    // the ID with the flag removed. A lane part sets the index to -1 instead.
    EXPECT_EQ(ic().getZoneSelectionIndex(), grading);
    EXPECT_EQ(ic().getActiveRoadModelSubSelection().featurePartID(),
              kvon::removeFlagOnRoadComponentFeaturePartID(grading));
    EXPECT_NE(ic().getActiveRoadModelSubSelection().featurePartID(), grading);
    ASSERT_NE(ic().getActiveRoadModelSubSelectionWoldHit(), nullptr);
    EXPECT_EQ(*ic().getActiveRoadModelSubSelectionWoldHit(), hit);

    // Passing no hit point clears the one from the call before.
    ic().setActiveRoadModelSubSelection(kvon::ObjectInfo(roadDefinition, lane), nullptr);
    EXPECT_TRUE(ic().isRoadComponentSubSelected());
    EXPECT_EQ(ic().getZoneSelectionIndex(), -1);
    EXPECT_EQ(ic().getActiveRoadModelSubSelectionWoldHit(), nullptr);
    EXPECT_EQ(log.take(), (Events{"componentRoadSubSelectionChanged", "componentRoadSubSelectionChanged"}));
}

TEST_F(InteractionContextTest, TheIntersectionPointOverridesTheCrossSectionRegion)
{
    kvon::api::SelectionSet selection(db());
    kvon::BBox2d region;
    region.min = kvon::Vec2d(0.0, 0.0);
    region.max = kvon::Vec2d(100.0, 100.0);

    const ClassFeatureID building(db()->GetClassID(L"Building"), ids(L"Building").front());
    // The building comes first as the counter-case: it is not an intersection, so the region has
    // to keep its corners.
    selection.combineFeature(0, building.classID, building.featureID);
    ic().overrideCSRegion(&selection, region);
    EXPECT_EQ(region.max, kvon::Vec2d(100.0, 100.0));

    selection.combineFeature(0, intersection.classID, intersection.featureID);
    ic().overrideCSRegion(&selection, region);
    // Both corners become the junction point, so the region ends up with no extent.
    EXPECT_EQ(region.min, kvon::Vec2d(10.0, 20.0));
    EXPECT_EQ(region.max, kvon::Vec2d(10.0, 20.0));
}

// A selected road definition collapses the region to its design geometry's
// reference point; one whose geometry holds no point is no match, and the
// region stays as it was.
TEST_F(InteractionContextTest, ARoadDefinitionsReferencePointOverridesTheCrossSectionRegion)
{
    // A point counts as a whole: in the third case two of the three numbers are fine, yet the text
    // between them leaves the region alone. Text that is not JSON is treated like a missing point
    // and not as an error.
    const struct {
        const char* geometry;
        bool collapses;
    } cases[] = {
        {R"({"Version": 1, "ReferencePoint": [310.5, -42.25, 7.0]})", true},
        {R"({"Version": 1})", false},
        {R"({"Version": 1, "ReferencePoint": [310.5, "x", 7.0]})", false},
        {"not json", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.geometry);
        kvon::ConstrainedDefinition table(db());
        // Each pass overwrites the geometry of the same row and ends the query before the context
        // reads it. Selection and region are made anew, so a region collapsed by the first case
        // cannot pass for a later result.
        ASSERT_TRUE(table.queryID(roadDefinition.featureID));
        table.set(kvon::ConstrainedDefinition::_DesignGeometry(), fdo::Value(QString::fromUtf8(c.geometry).toStdWString()));
        ASSERT_TRUE(table.update());
        table.endQuery();

        kvon::api::SelectionSet selection(db());
        selection.combineFeature(0, roadDefinition.classID, roadDefinition.featureID);
        kvon::BBox2d region;
        region.min = kvon::Vec2d(0.0, 0.0);
        region.max = kvon::Vec2d(100.0, 100.0);
        ic().overrideCSRegion(&selection, region);
        if (c.collapses) {
            EXPECT_EQ(region.min, kvon::Vec2d(310.5, -42.25));
            EXPECT_EQ(region.max, kvon::Vec2d(310.5, -42.25));
        } else {
            EXPECT_EQ(region.min, kvon::Vec2d(0.0, 0.0));
            EXPECT_EQ(region.max, kvon::Vec2d(100.0, 100.0));
        }
    }
}

// Answers the next question box: ticks "Do not show ..." when asked, then
// presses the button. Counts the boxes seen.
struct IcPromptAnswer {
    int boxes = 0;
};

// Has to be called before the prompt, because the prompt blocks in the box's own event loop. The
// timer runs inside that loop and looks for the box every 20 ms. The counter is shared, so it can
// be read after the timer is gone.
std::shared_ptr<IcPromptAnswer> answerNextPrompt(QMessageBox::StandardButton button, bool doNotShow)
{
    auto seen = std::make_shared<IcPromptAnswer>();
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, seen, button, doNotShow] {
        // Null when no modal window is up or when it is not a message box; the timer then tries
        // again at the next tick.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        ++seen->boxes;
        // Has to happen before the click, which ends the box. A box without a check box is
        // answered all the same.
        if (auto* check = box->findChild<QCheckBox*>())
            check->setChecked(doNotShow);
        // The box must have the requested button, since button() gives null for one it does not
        // hold.
        box->button(button)->click();
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
    // Ends the polling after 3 seconds if no box came, so it does not go on to answer the box of a
    // later test. With the timer as context object the shot is dropped when the timer is already
    // deleted.
    QTimer::singleShot(3000, timer, [timer] { timer->deleteLater(); });
    return seen;
}

TEST_F(InteractionContextTest, DoNotShowAgainGoesAheadFromThenOnEvenAfterNo)
{
    EXPECT_FALSE(ic().promptToReCreateProfile()); // no road
    ASSERT_TRUE(activateRoad(ic()));
    EXPECT_TRUE(ic().promptToReCreateProfile()); // no main window: go ahead without asking
    ASSERT_NE(app->CreateMainWindow(), nullptr);

    auto first = answerNextPrompt(QMessageBox::No, true);
    EXPECT_FALSE(ic().promptToReCreateProfile()) << "this time the answer was No";
    EXPECT_EQ(first->boxes, 1);
    // The tick is stored even though the answer was No. What is remembered is not to ask, not the
    // answer, so the next call returns true.
    EXPECT_TRUE(app->UserSettings()->value(QStringLiteral("RoadProfile/DoNotShowRecreatePrompt")).toBool());

    // Not asked again, and it goes ahead.
    auto second = answerNextPrompt(QMessageBox::No, false);
    EXPECT_TRUE(ic().promptToReCreateProfile());
    // Gives the second timer a chance to find a box that should not be there. Had one been shown,
    // it would have been answered with No and the call above would have returned false.
    QApplication::processEvents();
    EXPECT_EQ(second->boxes, 0);
}

TEST_F(InteractionContextTest, PromptWithoutDoNotShowAsksEveryTime)
{
    ASSERT_TRUE(activateRoad(ic()));
    ASSERT_NE(app->CreateMainWindow(), nullptr);
    auto yes = answerNextPrompt(QMessageBox::Yes, false);
    EXPECT_TRUE(ic().promptToReCreateProfile());
    // Each helper answers one box and stops, so the second prompt needs its own. A sum of 2 shows
    // that the second prompt was really asked.
    auto no = answerNextPrompt(QMessageBox::No, false);
    EXPECT_FALSE(ic().promptToReCreateProfile());
    EXPECT_EQ(yes->boxes + no->boxes, 2);
    // Without the tick the key is not written at all, not even as false.
    EXPECT_FALSE(app->UserSettings()->contains(QStringLiteral("RoadProfile/DoNotShowRecreatePrompt")));
}

TEST(InteractionContextStatics, EditModeNamesAndStyleNames)
{
    using IC = InteractionContext;
    EXPECT_EQ(IC::GetEditModeString(IC::eEditLanesForward), L"Lanes Forward");
    EXPECT_EQ(IC::GetEditModePropertyName(IC::eEditRoadsideGrading), L"GradingData");
    EXPECT_EQ(IC::GetEditModePropertyName(IC::eEditStyle), L"ManualStyle");
    // Values outside the known modes give an empty text, above the range as well as below it.
    EXPECT_TRUE(IC::GetEditModeString(IC::eEditMode(5)).empty());
    EXPECT_TRUE(IC::GetEditModePropertyName(IC::eEditMode(-1)).empty());

    // The text is replaced only if it is JSON with the style type "Street" and also has a "type".
    // A plain path, another style type and broken JSON come back unchanged.
    const struct {
        std::wstring in;
        std::wstring out;
    } cases[] = {
        {L"Streets/Two lanes", L"Streets/Two lanes"},
        {LR"({"styleType": "Street", "type": "Normal"})", L"<Embeded Street Style>"},
        {LR"({"styleType": "Railway", "type": "Normal"})", LR"({"styleType": "Railway", "type": "Normal"})"},
        {LR"({"styleType": "Street"})", LR"({"styleType": "Street"})"}, // no "type": not a street style
        {L"{not json", L"{not json"},
    };
    for (const auto& c : cases) {
        // parseStyleName changes its argument in place, so it works on a copy and the input stays
        // readable for the failure message.
        std::wstring name = c.in;
        IC::parseStyleName(name);
        EXPECT_EQ(name, c.out) << QString::fromStdWString(c.in).toStdString();
    }
}

} // namespace ictest
