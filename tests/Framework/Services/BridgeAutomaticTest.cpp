// Bridges made automatically where a design road of a real model runs high
// above its surveyed ground, with the styles of the model shown in the
// active document and the recently used bridge styles of the application.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/Services/BridgeServicesImpl.h>
#include <Framework/Tools/DrawTools/BridgeDrawUtilities.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_FeatureUpdater/StructureFeatures.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IRoadStyleProvider.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>

#include <Styles/BridgeStyle.h>
#include <Styles/StreetStyle.h>
#include <Styles/StyleManager.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

using namespace kvon;
namespace mc = kvon::ModelCore;
namespace sf = kvon::LogicLayer::StructureFeatures;

namespace bridgeautotest {

// Away from the sample model's own features.
constexpr double kAutoX0 = 502000.0, kAutoY0 = 5502000.0;

// A level design road at elevation 0 along y = 50 from x = 0 to 100 over
// ground that is level at 0 but for valleys 20 deep at x = 30 and x = 70:
// the generator finds [22.5, 37.5] and [62.5, 77.5].
class BridgeAutomaticTest : public viewtest::DocumentViewFixture {
protected:
    // The order matters here: the terrain comes first, then the road and bridge classes, and last
    // the road itself, which is drawn through the same controller a user's tool would feed and is
    // inserted into roadClass.
    void prepareDatabase(Database& db) override
    {
        QString error;
        const ClassID grid
            = db.AddClass(L"Grid", ClassType_TerrainSurface, {{L"Elevation", fdo::DataType_Double}}, &error);
        ASSERT_GE(grid, 0) << error.toStdString();
        // The grid is 11 by 11 nodes, 10 apart, so it covers x and y from 0 to 100 and the road at
        // y = 50 runs exactly along the node row j = 5.
        for (int i = 0; i <= 10; ++i)
            for (int j = 0; j <= 10; ++j) {
                GeometryBuffer g(1, GeometryBuffer::Dim_XYZ, false);
                g.SetGeometryType(GeometryBuffer::GT_Point);
                g.MoveTo(kAutoX0 + 10 * i, kAutoY0 + 10 * j, 0.0);
                CityObject node(&db, grid);
                node.setGeometryBuffer(g);
                // The depth is held in the Elevation attribute; the point geometry stays at z = 0.
                // Along the road the ground falls from 0 at x = 20 to -20 at x = 30 and is back at
                // 0 at x = 40, so at 22.5 and 37.5 it lies 5 below the road, which is where the
                // first range begins and ends.
                node.set(L"Elevation", fdo::Value(j == 5 && (i == 3 || i == 7) ? -20.0 : 0.0));
                ASSERT_GT(node.insert(), 0);
            }
        // The manual style column has to exist because setRoadStyle() writes the road's street
        // style into it.
        roadClass = db.AddClass(L"DesignRoad", ClassType_Road,
                                {{CityObject::_ParentGuid(), fdo::DataType_String},
                                 {CityObject::_ParentTable(), fdo::DataType_String},
                                 {CityFeature::_ManualStyle(), fdo::DataType_String}},
                                &error);
        bridgeClass = db.AddClass(L"Bridge", ClassType_Bridge, sf::BridgeColumns(), &error);
        ASSERT_GE(roadClass, 0) << error.toStdString();
        ASSERT_GE(bridgeClass, 0) << error.toStdString();
        DesignGeometry::DrawToolController controller(std::make_unique<DesignGeometryFeaturizerBase>(&db));
        // The first vector is the origin in world coordinates. The point added next is an offset
        // from it, so (100, 0, 0) ends the road at x = 100 on the same y.
        ASSERT_TRUE(controller.initialize({Vec3d(kAutoX0, kAutoY0 + 50, 0), Vec3d()}, roadClass));
        ASSERT_TRUE(controller.addPoint(Vec3d(100, 0, 0)));
        // Two identities come out of the commit: roadRow is the row in DesignRoad that carries the
        // style, road is the constrained definition under which the road model is looked up. They
        // must not be swapped.
        roadRow = controller.commitDesignGeometry();
        road = ConstraintUtils::getConstrainedDefIDFromRoadID(&db, roadRow);
        ASSERT_TRUE(road.isValid());
    }

    void SetUp() override
    {
        // A failed ASSERT in the base only leaves the base's own SetUp(), so the failure is
        // checked before doc and model are used.
        DocumentViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        ctx = doc->sessionHandler();
        // The splitter of the metric design standards, switched on.
        const QString folder = resources.path();
        ASSERT_TRUE(app->SetResourceDataPath(folder));
        QFile standards(QDir(folder).filePath(QStringLiteral("BridgeDesignStandards_Metric.json")));
        ASSERT_TRUE(standards.open(QIODevice::WriteOnly));
        standards.write(R"({"Splitter": {"enabled": true, "values": [5, 6, 12, 30]}})");
        // Closing flushes the buffered text, so the JSON is complete on disk before a service can
        // read it.
        standards.close();

        kvon::StyleManager& styles = *model->GetStyleUIWrapper()->getStyleManager();
        // Both bridge styles have the same default content; the tests tell them apart by name
        // alone.
        for (const wchar_t* id : {L"Bridge/Auto/Kept", L"Bridge/Auto/Recent"})
            ASSERT_TRUE(styles.addStyle(id, BridgeStyle()));
        StreetStyle street;
        // Two lanes each way go into both street styles, so the recently used deck matches the
        // lanes of the road and can be chosen for its bridges.
        street.countForward = street.countBackward = 2;
        for (const wchar_t* id : {L"Street/Auto/Two Lane", L"Street/Auto/Deck"})
            ASSERT_TRUE(styles.addStyle(id, street));
        // The same object is reused, so the tunnel style differs from the other two in its type
        // only.
        street.type = TransportationStyle::Tunnel;
        ASSERT_TRUE(styles.addStyle(L"Street/Auto/Tunnel", street));
        setRoadStyle(L"Street/Auto/Two Lane");

        // Both lists are emptied first, so that the single entry added to each below is the only
        // candidate and earlier entries cannot change which style is picked.
        for (const char* key : {BridgeDrawUtilities::BridgeStylesMruKey, BridgeDrawUtilities::BridgeRoadStylesMruKey})
            app->RemoveMRUList(QString::fromLatin1(key));
        app->UpdateMRUList(QString::fromLatin1(BridgeDrawUtilities::BridgeStylesMruKey), QStringLiteral("Bridge/Auto/Recent"),
                           10, false);
        app->UpdateMRUList(QString::fromLatin1(BridgeDrawUtilities::BridgeRoadStylesMruKey),
                           QStringLiteral("Street/Auto/Deck"), 10, false);

        // No test here may leave a style picker waiting: one that shows is cancelled and counted.
        app->SetUseDialogsEnabled(true);
        // A modal dialog blocks the test inside its own event loop, but timers still fire there.
        // Polling every 5 ms therefore lets the guard close a picker from within, and the count
        // tells a test how many were shown.
        QObject::connect(&pickerGuard, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++pickers;
                modal->close();
            }
        });
        pickerGuard.start(5);
    }

    // Changes only the database row. A road model already in the cache may still hold the old
    // style, so a caller that needs the new one drops the cached model first.
    void setRoadStyle(const std::wstring& name)
    {
        CityFeature row(model->Db(), roadClass);
        ASSERT_TRUE(row.queryID(roadRow.featureID));
        row.set(CityFeature::_ManualStyle(), fdo::Value(name));
        ASSERT_TRUE(row.update());
    }
    std::shared_ptr<mc::IRoadModel> roadModel() const
    {
        return mc::CacheManager::Instance()->getFeatureAs<mc::IRoadModel>(ctx, road);
    }
    // Counts every row of the bridge class, manual and automatic alike.
    int64_t bridgeRows() const { return DatabaseTable(model->Db(), bridgeClass).queryCount(); }

    ClassID roadClass = -1, bridgeClass = -1;
    ClassFeatureID roadRow, road;
    int64_t ctx = 0;
    QTemporaryDir resources;
    QTimer pickerGuard;
    int pickers = 0;
};

} // namespace bridgeautotest

using namespace bridgeautotest;

TEST_F(BridgeAutomaticTest, BridgesAreMadeWhereTheRoadRunsHighWithTheExistingStructuresStyles)
{
    // The style for a new bridge is taken from an existing structure first and from the recently
    // used list after that, so the two bridges made here end up with different styles.
    ASSERT_TRUE(view);
    const BridgeServicesImpl service;
    const auto found = roadModel();
    ASSERT_TRUE(found);
    ASSERT_TRUE(found->getStyleProvider());
    EXPECT_EQ(found->getStyleProvider()->getStyleName(), L"Street/Auto/Two Lane") << "the road row's style";
    const mc::FeatureIdentifier identity = found->featureIdentifier();

    // A manual bridge beyond the valleys: the first new bridge keeps its style.
    const auto* kept = service.bridgeStyle(L"Bridge/Auto/Kept", false);
    ASSERT_NE(kept, nullptr);
    ASSERT_TRUE(service.createStructure(&identity, ctx, kept, nullptr, 90, 100, false));

    // The list starts with a stale entry. Ending with exactly two results shows that the service
    // replaces the contents and does not append.
    std::vector<mc::AutomaticBridgeResult> made{{1, 2, nullptr}};
    ASSERT_TRUE(service.createAutomaticBridges(&identity, ctx, made));
    ASSERT_EQ(made.size(), 2u);
    // The manual bridge's style serves one new bridge only: the range at 22.5 gets Kept, and the
    // range at 62.5 falls back to Recent.
    const struct {
        double start, end;
        const wchar_t* style;
    } want[] = {{22.5, 37.5, L"Bridge/Auto/Kept"}, {62.5, 77.5, L"Bridge/Auto/Recent"}};
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(made[i].startStation, want[i].start, 1e-6);
        EXPECT_NEAR(made[i].endStation, want[i].end, 1e-6);
        // The result holds a more general pointer; the cast gives access to the stored values, and
        // the check after it stops the test before a null pointer is used.
        const auto bridge = std::dynamic_pointer_cast<sf::BridgeFeature>(made[i].bridge);
        ASSERT_TRUE(bridge);
        EXPECT_TRUE(bridge->values().automatic);
        EXPECT_EQ(bridge->values().bridgeStyle, want[i].style);
        EXPECT_EQ(bridge->streetStyle(), L"Street/Auto/Deck") << "the recent deck with the road's lanes";
        EXPECT_EQ(bridge->hostRoadModel()->id(), road);
    }
    // One manual bridge plus the two automatic ones.
    EXPECT_EQ(bridgeRows(), 3);
    EXPECT_EQ(pickers, 0);
}

// The street style over a range comes from the first manual-style zone that
// overlaps it, else from the road; tunnels and roads without a style get no bridge.
TEST_F(BridgeAutomaticTest, RangesUnderATunnelStyleOrWithoutAStreetStyleAreSkipped)
{
    ASSERT_TRUE(view);
    using Zone = ConstraintManager::ZoneInfo;
    struct Case {
        const char* name;
        std::vector<Zone> zones;
        std::map<std::wstring, std::wstring> values;
        std::wstring roadStyle;
        // Start stations of the bridges expected; an empty list also means that the service should
        // return false.
        std::vector<double> starts;
    };
    const std::wstring tunnel = L"Street/Auto/Tunnel", lane = L"Street/Auto/Two Lane";
    // In the second case list order decides, not station order: zone b at 30 to 40 overlaps [22.5,
    // 37.5] only in part but stands first, so the lane style wins there, while [62.5, 77.5] meets
    // only a and is skipped as tunnel. In the fourth case the zones end at 20, span 40 to 60 and
    // begin at 80, so none touches a range and the road's own style counts.
    const Case cases[] = {
        {"tunnel zone over the first range", {{0, 50, L"a"}, {50, 100, L"b"}}, {{L"a", tunnel}, {L"b", lane}}, lane, {62.5}},
        {"first overlapping zone decides", {{30, 40, L"b"}, {0, 100, L"a"}}, {{L"a", tunnel}, {L"b", lane}}, lane, {22.5}},
        {"a zone naming nothing leaves the road's style", {{0, 100, L"a"}}, {}, tunnel, {}},
        {"zones beside the ranges", {{0, 20, L"a"}, {40, 60, L"a"}, {80, 100, L"a"}}, {{L"a", tunnel}}, lane, {22.5, 62.5}},
        {"road without a style", {}, {}, L"", {}},
        {"road with a tunnel style", {}, {}, tunnel, {}},
        {"road with no such style", {}, {}, L"Street/Auto/Gone", {}},
    };
    const BridgeServicesImpl service;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRoadStyle(c.roadStyle);
        // Dropping the cached model makes the next lookup build a new one, which reads the style
        // just written and carries no zones from the case before.
        mc::CacheManager::Instance()->removeFeatureFromCache(ctx, road);
        const auto found = roadModel();
        ASSERT_TRUE(found);
        const std::shared_ptr<ConstraintManager> constraints = found->constraintManager();
        ASSERT_TRUE(constraints);
        // A zone holds only a key; the style name is stored separately as the key's transition
        // value. The third case sets the zone without a value and so falls through to the road's
        // tunnel style.
        constraints->setZoneInfo(CityFeature::_ManualStyle(), c.zones);
        for (const auto& [key, value] : c.values)
            constraints->setTransitionValue(key, CityFeature::_ManualStyle(), value);
        const mc::FeatureIdentifier identity = found->featureIdentifier();

        std::vector<mc::AutomaticBridgeResult> made;
        EXPECT_EQ(service.createAutomaticBridges(&identity, ctx, made), !c.starts.empty());
        ASSERT_EQ(made.size(), c.starts.size());
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_NEAR(made[i].startStation, c.starts[i], 1e-6);
            ASSERT_TRUE(made[i].bridge);
            // The row and the cached feature both have to go. A bridge left behind would spoil the
            // row count and could hand its style to the next case's first bridge.
            ASSERT_TRUE(DatabaseTable(model->Db(), bridgeClass).removeID(made[i].bridge->id().featureID));
            mc::CacheManager::Instance()->removeFeatureFromCache(ctx, made[i].bridge->id());
        }
        EXPECT_EQ(bridgeRows(), 0);
    }
    EXPECT_EQ(pickers, 0);
}

TEST_F(BridgeAutomaticTest, ARoadWhoseStationsDoNotStartAtZeroIsLeftAlone)
{
    ASSERT_TRUE(view);
    const BridgeServicesImpl service;
    const auto found = roadModel();
    ASSERT_TRUE(found);
    const mc::FeatureIdentifier identity = found->featureIdentifier();
    // The shift is made on the road model in memory, and the service, which is given only an
    // identity, has to reach that same model through the cache.
    found->constraintManager()->horizontal().setStartStation(5);
    std::vector<mc::AutomaticBridgeResult> made{{1, 2, nullptr}};
    // A road with shifted stations is not an error: the call returns true, makes nothing and still
    // clears the stale entry from the list.
    EXPECT_TRUE(service.createAutomaticBridges(&identity, ctx, made));
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(bridgeRows(), 0);

    // No road: false.
    const mc::FeatureIdentifier missing(ClassFeatureID(road.classID, 999), L"", ctx, L"");
    // An identity with no row behind it and a null identity both count as failure, unlike the
    // shifted road above.
    EXPECT_FALSE(service.createAutomaticBridges(&missing, ctx, made));
    EXPECT_FALSE(service.createAutomaticBridges(nullptr, ctx, made));
    EXPECT_EQ(pickers, 0);
}

// Without a recently used bridge style the user is asked for one per range;
// cancelled, no bridge is made.
TEST_F(BridgeAutomaticTest, WithoutAKnownBridgeStyleTheUserIsAsked)
{
    ASSERT_TRUE(view);
    // Only the bridge style list is emptied. The deck list keeps its entry and the road has no
    // bridge to copy from, so the bridge style is the one thing left to ask for.
    app->RemoveMRUList(QString::fromLatin1(BridgeDrawUtilities::BridgeStylesMruKey));
    const BridgeServicesImpl service;
    const mc::FeatureIdentifier identity = roadModel()->featureIdentifier();
    std::vector<mc::AutomaticBridgeResult> made;
    EXPECT_FALSE(service.createAutomaticBridges(&identity, ctx, made));
    EXPECT_TRUE(made.empty());
    // One picker for each of the two ranges: cancelling the first does not keep the second from
    // being asked.
    EXPECT_EQ(pickers, 2);
    EXPECT_EQ(bridgeRows(), 0);
}
