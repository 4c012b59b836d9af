// A style dragged onto a feature of a real document view: synthetic drag
// events with a dragged style reach the view's chain; the drop writes the
// style column of the sample model's buildings as one undo step.

#include "Framework/Views/SceneCanvasView.h"
#include "Framework/Views/ViewTestSupport.h"
#include "Framework/Model/BrokenStyle.h"

#include <Framework/ExplorerDragDropEventHandler.h>
#include <Framework/SelectionSet.h>
#include <Framework/StyleMimeData.h>
#include <Framework/StyleReadiness.h>
#include <Styles/Style.h>
#include <Styles/StyleManager.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Styles/FacadeStyleUtil.h>

#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_Data/BuildingPad.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Tin/GradingMaterial.h>
#include <Oriv_Tin/GradingObject.h>
#include <Oriv_Tin/GradingSchema.h>
#include <Oriv_Tin/TerrainOperation.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IZoneEditor.h>
#include <Oriv_ModelCore/IZoneReader.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <common/BridgeServicesStub.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>

#include <limits>
#include <map>

namespace {

using kvon::ClassFeatureID;
using kvon::ObjectInfo;

// The sample model holds no style of this id, so the readiness check finds nothing wrong with it
// and drops of it go through.
const QString kBrick = QStringLiteral("Facade/Test Styles/Red brick");
const QString kStreet = QStringLiteral("Street/Test Styles/Two lanes");
constexpr kvon::StyleType kFacade = kvon::StyleType(7);
constexpr kvon::StyleType kStreetType = kvon::StyleType(15);

using StyleDropView = viewtest::SceneCanvasView<kvon::NavToolBase>;

// Opens a document view on a database with three towers that can hold their own style, and replays
// a drag over it. Rows are added before the view opens; SetUp() then reads their ids back and
// keeps their styles. A test tells the scene what lies under the cursor, calls dragAndDrop(), and
// compares the highlight, the stored styles and the checkpoints.
class StyleDropTest : public viewtest::DocumentViewBase {
protected:
    // Buildings that keep a style of their own, next to the sample's.
    void prepareDatabase(kvon::Database& db) override
    {
        QString why;
        const kvon::ClassID towers = db.AddClass(
            L"Tower", kvon::ClassType_Building, {{kvon::CityFeature::_ManualStyle(), fdo::DataType_String}}, &why);
        ASSERT_GE(towers, 0) << why.toStdString();
        // Three squares of 20 units, 50 apart: the second runs from x 500050 to 500070, so none
        // touches the next.
        for (int i = 0; i < 3; ++i) {
            kvon::DatabaseTable table(&db, towers);
            table.setExtent(kvon::BBox2d(kvon::Vec2d(500000.0 + 50 * i, 5500000.0),
                                         kvon::Vec2d(500020.0 + 50 * i, 5500020.0)));
            ASSERT_GT(table.insert(), 0);
        }
        // Closes the setup off from the undo history, so that undoing in a test takes back the
        // drop and not these rows.
        ASSERT_TRUE(db.FlushUndoStack());
    }

    void SetUp() override
    {
        openView([this] { return view = new StyleDropView; });
        buildingClass = model->Db()->GetClassID(L"Tower");
        kvon::DatabaseTable table(model->Db(), buildingClass);
        buildings = table.queryIDs();
        // The tests index towers 0 to 2 without checking, so SetUp() stops here if the count is
        // off.
        ASSERT_EQ(buildings.size(), 3u);
        before = styles();
    }

    // Reads the rows anew on each call, so the result is what the database holds now. Keyed by row
    // id, two results can be compared whole, and a write to the wrong tower shows.
    std::map<int64_t, std::wstring> styles() const
    {
        std::map<int64_t, std::wstring> out;
        kvon::DatabaseTable table(model->Db(), buildingClass);
        table.querySequential();
        while (table.readNext())
            out[table.getID()] = table.get(kvon::CityFeature::_ManualStyle()).AsString();
        table.endQuery();
        return out;
    }

    // Enter, move to (x, y) and drop there; whether the move was accepted.
    bool dragAndDrop(QMimeData& mime, bool* entered = nullptr)
    {
        // sendEvent() delivers before it returns, so the events can live on the stack and their
        // accepted flags can be read on the next line.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &enter);
        if (entered)
            *entered = enter.isAccepted();
        QDragMoveEvent move(QPoint(20, 30), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
        const bool accepted = move.isAccepted();
        // Copied between move and drop, because the drop clears the highlight and the tests look
        // at it only afterwards.
        mouseOver = view->getHighlightingManager()->getMouseOver();
        // Sent even when the move was refused, so the refusal tests also show that the drop by
        // itself writes nothing.
        QDropEvent drop(QPointF(20, 30), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &drop);
        return accepted;
    }

    // Turns null by itself when the view is deleted, whoever deletes it.
    QPointer<StyleDropView> view;
    kvon::ClassID buildingClass = -1;
    std::vector<int64_t> buildings;
    std::map<int64_t, std::wstring> before;
    std::map<ObjectInfo, kvon::Color> mouseOver;
};

TEST_F(StyleDropTest, DroppedStyleBecomesTheFeaturesStyleInOneUndoStep)
{
    // The middle tower of the three, so a write that strays to a neighbour on either side would
    // show.
    const ObjectInfo hit(buildingClass, buildings[1]);
    view->scene().hitObject(hit);
    kvon::StyleMimeData mime(kFacade, kBrick);
    bool entered = false;
    ASSERT_TRUE(dragAndDrop(mime, &entered));
    EXPECT_TRUE(entered);
    EXPECT_EQ(view->scene().askedFilter, -3);

    ASSERT_EQ(mouseOver.size(), 1u);
    EXPECT_EQ(mouseOver.begin()->first, hit);
    EXPECT_EQ(mouseOver.begin()->second, doc->HighlightingColor4B(kvon::KvonDocument::HighlightDropAccepted));
    EXPECT_TRUE(view->getHighlightingManager()->getMouseOver().empty()) << "the drop clears the highlight";

    // Comparing the whole map checks the two other towers as well as the one hit.
    std::map<int64_t, std::wstring> expected = before;
    expected[buildings[1]] = kBrick.toStdWString();
    EXPECT_EQ(styles(), expected);
    // Recorded on the main thread before the drop returns.
    ASSERT_EQ(doc->checkpoints.size(), 1u);
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Edit style"));

    // A single undo brings back the styles from before, which proves that the drop made one step.
    doc->UndoSomething();
    EXPECT_EQ(styles(), before);
}

TEST_F(StyleDropTest, SelectedFeatureTakesTheStyleForTheWholeSelectionOfItsClass)
{
    // Towers 0 and 2 are selected and 1 is left out, so spreading to the whole class would fail
    // the final comparison.
    doc->GetSelectionSet()->combineFeatures(kvon::api::SelectionSet::Replace,
                                            {ClassFeatureID(buildingClass, buildings[0]),
                                             ClassFeatureID(buildingClass, buildings[2])});
    view->scene().hitObject(ObjectInfo(buildingClass, buildings[2]));
    kvon::StyleMimeData mime(kFacade, kBrick);
    ASSERT_TRUE(dragAndDrop(mime));

    // The cursor is over tower 2 only, yet both selected towers light up: the highlight shows what
    // the drop will change.
    EXPECT_EQ(mouseOver.size(), 2u);
    EXPECT_TRUE(mouseOver.count(ObjectInfo(buildingClass, buildings[0])));
    std::map<int64_t, std::wstring> expected = before;
    expected[buildings[0]] = kBrick.toStdWString();
    expected[buildings[2]] = kBrick.toStdWString();
    EXPECT_EQ(styles(), expected);
    // Two rows are written, but they form one undo step.
    EXPECT_EQ(doc->checkpoints.size(), 1u);
}

TEST_F(StyleDropTest, FacadeStyleOnOnePartOverridesThatPartOnly)
{
    {
        // Gives the tower a style for the whole building first, so the part's override has a
        // default to stand beside and the test can see that default kept.
        kvon::DatabaseTable table(model->Db(), buildingClass);
        ASSERT_TRUE(table.queryID(buildings[0]));
        table.set(kvon::CityFeature::_ManualStyle(), std::wstring(L"Facade/Test Styles/Plain"));
        ASSERT_TRUE(table.update());
        ASSERT_TRUE(model->Db()->FlushUndoStack());
    }
    // The third argument names a part of the building. The style goes to that part, while the
    // highlight is expected on the parent feature.
    const ObjectInfo floor(buildingClass, buildings[0], 2);
    view->scene().hitObject(floor);
    kvon::StyleMimeData mime(kFacade, kBrick);
    ASSERT_TRUE(dragAndDrop(mime));
    EXPECT_EQ(mouseOver.begin()->first, floor.getParentFeature()) << "the building shows as a whole";

    // The column now holds more than a style id: the default and the overrides by part share one
    // string, which this class takes apart again.
    kvon::FacadeStyleUtil stored(styles().at(buildings[0]).c_str());
    EXPECT_EQ(std::wstring(stored.getDefaultStyle()), L"Facade/Test Styles/Plain");
    EXPECT_EQ(std::wstring(stored.getStyle(2)), kBrick.toStdWString());
    EXPECT_EQ(stored.overrideStyles().size(), 1u);
    ASSERT_EQ(doc->checkpoints.size(), 1u);

    // The same style on the same floor again writes nothing.
    const std::map<int64_t, std::wstring> once = styles();
    // The move's answer is not checked here; what counts is that neither the column nor the number
    // of checkpoints changes.
    dragAndDrop(mime);
    EXPECT_EQ(styles(), once);
    EXPECT_EQ(doc->checkpoints.size(), 1u);
}

TEST_F(StyleDropTest, RefusedDropsChangeNothing)
{
    struct Case {
        const char* name;
        // Whether a feature lies under the cursor. It also decides which highlight is expected:
        // the refused colour on that feature, or none at all.
        bool hits;
        QString style;
        kvon::StyleType type;
        bool readOnly;
        bool styleless = false; // a building of a class that keeps no style
    } cases[] = {
        {"empty space under the cursor", false, kBrick, kFacade, false},
        {"a style of another type", true, kStreet, kStreetType, false},
        {"a read-only model", true, kBrick, kFacade, true},
        {"a class without a style column", true, kBrick, kFacade, false, true},
    };
    // The sample's buildings keep no style of their own.
    const kvon::ClassID styleless = model->Db()->GetClassID(L"Building");
    ASSERT_GE(styleless, 0);
    // A negative index means that the class has no such column. Were it there, the last case would
    // no longer test what its name says.
    ASSERT_LT(model->Db()->GetTableDef(styleless)->IndexOf(kvon::CityFeature::_ManualStyle()), 0);
    const std::vector<int64_t> plainBuildings = kvon::DatabaseTable(model->Db(), styleless).queryIDs();
    ASSERT_FALSE(plainBuildings.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set on each pass, so the read-only state of the third case does not carry over into the
        // fourth.
        doc->ForceReadOnly(c.readOnly);
        // Must come before the check of hits, since the styleless case has both flags set and
        // would otherwise land on a tower.
        if (c.styleless)
            view->scene().hitObject(ObjectInfo(styleless, plainBuildings[0]));
        else if (c.hits)
            view->scene().hitObject(ObjectInfo(buildingClass, buildings[0]));
        else
            view->scene().hitNothing();
        kvon::StyleMimeData mime(c.type, c.style);
        EXPECT_FALSE(dragAndDrop(mime));
        if (c.hits) {
            ASSERT_EQ(mouseOver.size(), 1u);
            EXPECT_EQ(mouseOver.begin()->second,
                      doc->HighlightingColor4B(kvon::KvonDocument::HighlightDropRefused));
        } else {
            EXPECT_TRUE(mouseOver.empty());
        }
        EXPECT_EQ(styles(), before);
        // The comparison above reads towers only; for the building without a style column, the
        // missing checkpoint is the sign that nothing was written.
        EXPECT_TRUE(doc->checkpoints.empty());
    }
    doc->ForceReadOnly(false);
}

// A style that fails its own checks is refused where it would be applied;
// the same kind of style that passes them goes in.
TEST_F(StyleDropTest, AStyleThatFailsItsChecksIsNotApplied)
{
    // Unlike the brick style, this one is held by the model, so its checks have something to find.
    ASSERT_TRUE(oriv::test::addBrokenFacadeStyle(*model));
    const QString brokenId = oriv::test::brokenFacadeStyleId();
    // Compared as a list, so both the wording and the order of the problems matter.
    EXPECT_EQ(kvon::StyleReadinessProblems(model.get(), brokenId.toStdWString()),
              (std::vector<std::wstring>{L"Invalid theme reference.", L"Missing layouts."}));

    view->scene().hitObject(ObjectInfo(buildingClass, buildings[1]));
    kvon::StyleMimeData mime(kFacade, brokenId);
    EXPECT_FALSE(dragAndDrop(mime));
    ASSERT_EQ(mouseOver.size(), 1u);
    EXPECT_EQ(mouseOver.begin()->second, doc->HighlightingColor4B(kvon::KvonDocument::HighlightDropRefused));
    EXPECT_EQ(styles(), before);
    EXPECT_TRUE(doc->checkpoints.empty());

    // A style the model does not hold has nothing to check: it goes in as before.
    EXPECT_TRUE(kvon::StyleReadinessProblems(model.get(), kBrick.toStdWString()).empty());
    // The same tower that refused the broken style takes this one, so the refusal came from the
    // style and not from the feature.
    kvon::StyleMimeData plain(kFacade, kBrick);
    EXPECT_TRUE(dragAndDrop(plain));
    EXPECT_EQ(styles().at(buildings[1]), kBrick.toStdWString());
}

TEST_F(StyleDropTest, OnlyStylesOverADocumentViewAreTaken)
{
    // Plain text that spells a style's id is not a dragged style; the view must tell the two
    // apart.
    QMimeData plain;
    plain.setText(kBrick);
    // Starts as true, so the false expected below can only come from the enter event.
    bool entered = true;
    view->scene().hitObject(ObjectInfo(buildingClass, buildings[0]));
    dragAndDrop(plain, &entered);
    EXPECT_FALSE(entered);
    EXPECT_EQ(styles(), before);

    kvon::ExplorerDragDropEventHandler handler;
    EXPECT_EQ(QString(handler.metaObject()->className()), QStringLiteral("kvon::ExplorerDragDropEventHandler"));
    kvon::StyleMimeData mime(kFacade, kBrick);
    // The handler is called directly with a real style, so the only thing left to refuse is the
    // widget, which is no document view.
    QLabel other;
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(handler.dragEnterEvent(&other, &enter));
}

} // namespace

namespace {

// Takes the styles dropped on bridge components.
class StyleDropBridgeServices : public oriv::test::BridgeServicesStub {
public:
    bool setComponentStyle(const ClassFeatureID& component, int64_t context, const std::wstring& styleId) const override
    {
        // Says yes without touching the database, so the style that the test later finds in the
        // row was not written here.
        calls.push_back({component, context, styleId});
        return true;
    }
    struct Call {
        ClassFeatureID component;
        int64_t context;
        std::wstring styleId;
    };
    // Mutable because the overridden method is const and still has to note its call.
    mutable std::vector<Call> calls;
};

// Adds one bridge to the towers. The base preparation has to run too, since the inherited SetUp()
// insists on three towers.
class BridgeStyleDropTest : public StyleDropTest {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        StyleDropTest::prepareDatabase(db);
        QString why;
        const kvon::ClassID bridges = db.AddClass(
            L"Bridge", kvon::ClassType_Bridge, {{kvon::CityFeature::_ManualStyle(), fdo::DataType_String}}, &why);
        ASSERT_GE(bridges, 0) << why.toStdString();
        kvon::DatabaseTable table(&db, bridges);
        table.setExtent(kvon::BBox2d(kvon::Vec2d(500300.0, 5500000.0), kvon::Vec2d(500340.0, 5500010.0)));
        bridgeId = table.insert();
        ASSERT_GT(bridgeId, 0);
        ASSERT_TRUE(db.FlushUndoStack());
    }
    // Set while the database is prepared, so it is known by the time a test body runs.
    int64_t bridgeId = -1;
};

TEST_F(BridgeStyleDropTest, ABridgeTakesTheStyleAndItsBridgeModelIsTold)
{
    using kvon::DynamicServiceManager;
    using kvon::ModelCore::IBridgeServices;
    // May be null when no such service is registered; the restore below handles both cases.
    const auto earlier = DynamicServiceManager::getService<IBridgeServices>();
    const auto services = std::make_shared<StyleDropBridgeServices>();
    // Registered under the interface's type, because that is how the lookup above asks for it, and
    // before the drop, so that the drop finds it.
    ASSERT_TRUE(DynamicServiceManager::instance().registerService(services, typeid(IBridgeServices)));

    const kvon::ClassID bridgeClass = model->Db()->GetClassID(L"Bridge");
    view->scene().hitObject(ObjectInfo(bridgeClass, bridgeId));
    const QString arch = QStringLiteral("Bridge/Test Styles/Arch");
    kvon::StyleMimeData mime(kvon::StyleType(17), arch);
    EXPECT_TRUE(dragAndDrop(mime));

    // Put back before the checks: a failed ASSERT leaves the test at once and would leave the
    // double registered for the tests after it.
    if (earlier)
        DynamicServiceManager::instance().registerService(earlier, typeid(IBridgeServices));
    else
        DynamicServiceManager::instance().unRegisterService(typeid(IBridgeServices));

    ASSERT_EQ(services->calls.size(), 1u);
    EXPECT_EQ(services->calls[0].component, ClassFeatureID(bridgeClass, bridgeId));
    EXPECT_EQ(services->calls[0].context, doc->sessionHandler());
    EXPECT_EQ(services->calls[0].styleId, arch.toStdWString());
    // The drop has two effects, and both are checked: the bridge service was told once, and the
    // row's own column holds the style too.
    kvon::DatabaseTable table(model->Db(), bridgeClass);
    ASSERT_TRUE(table.queryID(bridgeId));
    EXPECT_EQ(table.get(kvon::CityFeature::_ManualStyle()).AsString(), arch.toStdWString());
    ASSERT_EQ(doc->checkpoints.size(), 1u);
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Edit style"));
}

} // namespace

namespace {

// A design street beside the towers: its style zones take a dropped style
// one by one once it has several.
class DesignRoadStyleDropTest : public StyleDropTest {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        StyleDropTest::prepareDatabase(db);
        QString why;
        ASSERT_GE(db.AddClass(L"Street", kvon::ClassType_Road,
                              {{kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                               {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                               {kvon::CityObject::_ParentGuid(), fdo::DataType_String}},
                              &why),
                  0)
            << why.toStdString();
    }

    void SetUp() override
    {
        StyleDropTest::SetUp();
        kvon::Database* db = model->Db();
        kvon::DesignGeometry::DrawToolController controller(std::make_unique<kvon::DesignGeometryFeaturizerBase>(db));
        const double nan = std::numeric_limits<double>::quiet_NaN();
        ASSERT_TRUE(controller.initialize({kvon::Vec3d(kX, kY, 0), kvon::Vec3d(nan, nan, nan)},
                                          db->GetClassID(L"Street")));
        // The street runs along x from (kX, kY) for 300 m, so the drops at 50 m and 250 m both
        // fall on it.
        ASSERT_TRUE(controller.addPoint(kvon::Vec3d(300, 0, 0)));
        street = controller.commitDesignGeometry();
        ASSERT_TRUE(street.isValid());
        kvon::CityFeature row(db, street.classID);
        ASSERT_TRUE(row.queryID(street.featureID));
        row.set(kvon::CityFeature::_ManualStyle(), kStreet.toStdWString());
        ASSERT_TRUE(row.update());
        row.endQuery();
        // Two rows matter from here on: the street's row holds the road's own style, while its
        // definition's row holds the style zones.
        definition = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db, street);
        ASSERT_TRUE(definition.isValid());
        ASSERT_TRUE(db->FlushUndoStack());
    }

    // Evicts the cached road first, so the one returned is built again from its stored row and
    // shows only what was committed. A change made on an earlier object without a commit is not in
    // it.
    std::shared_ptr<kvon::ModelCore::IRoadModel> roadFromFile() const
    {
        auto* cache = kvon::ModelCore::CacheManager::Instance();
        cache->removeFeatureFromCache(doc->sessionHandler(), definition);
        return cache->getFeatureAs<kvon::ModelCore::IRoadModel>(doc->sessionHandler(), definition);
    }
    // The styles of the street's zones as its definition row holds them.
    std::vector<std::string> zoneStyles() const
    {
        std::vector<std::string> out;
        const auto road = roadFromFile();
        const auto reader = road ? road->zoneReader() : nullptr;
        // Without a road or a reader the list stays empty, which fails the caller's comparison
        // instead of crashing.
        for (int64_t i = 0; reader && i < reader->zoneCount(kvon::CityFeature::_ManualStyle()); ++i) {
            kvon::Dom value;
            EXPECT_TRUE(reader->zoneValue(kvon::CityFeature::_ManualStyle(), i, value));
            out.push_back(value.asString());
        }
        return out;
    }
    std::wstring rowStyle() const
    {
        kvon::CityFeature row(model->Db(), street.classID);
        EXPECT_TRUE(row.queryID(street.featureID));
        return row.get(kvon::CityFeature::_ManualStyle()).AsString();
    }
    // Drops `style` on the street `along` metres from its start.
    void dropOnStreet(const QString& style, double along)
    {
        view->scene().hitObject(ObjectInfo(street));
        // The hit object says which street and the hit point says where along it; the zone is
        // found from the point, so both must be set before the drag.
        view->scene().hitPoint = kvon::Vec3d(kX + along, kY, 0);
        kvon::StyleMimeData mime(kStreetType, style);
        EXPECT_TRUE(dragAndDrop(mime));
    }

    // The street lies at y 5500200, well clear of the towers, which end at y 5500020.
    static constexpr double kX = 500000.0, kY = 5500200.0;
    ClassFeatureID street, definition;
};

TEST_F(DesignRoadStyleDropTest, AStyleDroppedOnOneOfSeveralStyleZonesGoesIntoThatZoneAlone)
{
    const QString wide = QStringLiteral("Street/Test Styles/Four lanes");
    const std::string two = kStreet.toStdString(), four = wide.toStdString();
    ASSERT_TRUE(roadFromFile());
    EXPECT_FALSE(roadFromFile()->isComponentRoad()) << "a street style is no assembly";
    // One zone: the street is no fragment, its row takes the style.
    dropOnStreet(wide, 250);
    EXPECT_EQ(rowStyle(), wide.toStdWString());
    // The definition's single zone shows the new style as well, though the drop went to the
    // street's row.
    EXPECT_EQ(zoneStyles(), std::vector<std::string>({four}));
    // Returns the street to two lanes, so both halves of the split below start out alike.
    doc->UndoSomething();
    EXPECT_EQ(rowStyle(), kStreet.toStdWString());

    // Two zones, split at 150 m: a drop at 250 m restyles the second only.
    {
        // One pointer is kept for the whole edit: another call of roadFromFile() would evict this
        // road and give one without the split.
        const auto road = roadFromFile();
        ASSERT_TRUE(road && road->zoneEditor());
        double start = 0, end = 0;
        // The split is counted from the station where the first zone starts, so it falls 150 m
        // along even if stations do not begin at zero.
        ASSERT_TRUE(road->zoneReader()->zoneStationRange(kvon::CityFeature::_ManualStyle(), 0, start, end));
        int64_t index = -1;
        // The new zone gets the two-lane style as well, hence two equal entries after the commit.
        ASSERT_TRUE(road->zoneEditor()->splitZone(kvon::CityFeature::_ManualStyle(), start + 150, kvon::Dom(two), index));
        ASSERT_TRUE(road->getFeatureUpdate()->commit());
        ASSERT_TRUE(model->Db()->FlushUndoStack());
    }
    ASSERT_EQ(zoneStyles(), std::vector<std::string>({two, two}));
    // The first drop left its checkpoint behind; without clearing, the count below would not speak
    // for the next drop alone.
    doc->checkpoints.clear();
    dropOnStreet(wide, 250);
    // 250 m lies beyond the split at 150 m, so only the second entry changes.
    EXPECT_EQ(zoneStyles(), std::vector<std::string>({two, four}));
    EXPECT_EQ(rowStyle(), kStreet.toStdWString()) << "the row keeps the road's own style";
    ASSERT_EQ(doc->checkpoints.size(), 1u);
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Edit style"));
    // 50 m lies before the split. The second zone already has the style and keeps it.
    dropOnStreet(wide, 50);
    EXPECT_EQ(zoneStyles(), std::vector<std::string>({four, four}));

    // Takes back the last drop only; the one on the second zone stays, so each drop was a step of
    // its own.
    doc->UndoSomething();
    EXPECT_EQ(zoneStyles(), std::vector<std::string>({two, four}));
}

} // namespace

namespace {

// Two building pads beside the towers, each graded in two levels: the first
// of two faces (a fixed slope and a fixed width), the second of one.
class BuildingPadStyleDropTest : public StyleDropTest {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        StyleDropTest::prepareDatabase(db);
        QString why;
        pads = db.AddClass(L"BuildingPad", kvon::ClassType_BuildingPad,
                           {{kvon::BuildingPad::_Grading(), fdo::DataType_String}}, &why);
        ASSERT_GE(pads, 0) << why.toStdString();
        // The second pad spans x 500050 to 500080 and y 5500100 to 5500130; the mesh terrain
        // fixture below repeats these corners.
        for (int i = 0; i < 2; ++i) {
            kvon::DatabaseTable table(&db, pads);
            table.setExtent(kvon::BBox2d(kvon::Vec2d(500000.0 + 50 * i, 5500100.0),
                                         kvon::Vec2d(500030.0 + 50 * i, 5500130.0)));
            table.set(kvon::BuildingPad::_Grading(), QStringLiteral(R"({"levels": [
                {"faces": [{"type": 3, "gradingLimit": 10, "cutSlope": 0.5, "fillSlope": 0.5, "direction": 3,
                            "cutMaterial": "Material/Concrete", "fillMaterial": "Material/Concrete"},
                           {"type": 2, "gradingLimit": 5, "material": "Material/Concrete"}]},
                {"faces": [{"type": 2, "gradingLimit": 5, "material": "Material/Concrete"}]}]})")
                                                         .toStdWString());
            ids.push_back(table.insert());
            ASSERT_GT(ids.back(), 0);
        }
        ASSERT_TRUE(db.FlushUndoStack());
    }

    // The raw text, for checks that nothing at all was rewritten; schema() parses the same text
    // for checks of single materials.
    std::wstring stored(int64_t id) const
    {
        kvon::DatabaseTable table(model->Db(), pads);
        EXPECT_TRUE(table.queryID(id));
        return table.get(kvon::BuildingPad::_Grading()).AsString();
    }
    kvon::GradingSchema schema(int64_t id) const
    {
        kvon::GradingSchema s;
        // Text that does not parse marks the test failed, but the schema is still returned to the
        // caller.
        EXPECT_TRUE(s.fromJson(QString::fromStdWString(stored(id)).toStdString()));
        return s;
    }

    kvon::ClassID pads = -1;
    std::vector<int64_t> ids;
};

TEST_F(BuildingPadStyleDropTest, AMaterialDroppedOnAFaceOfAPadsGradingGoesToThatFaceAlone)
{
    const QString grass = QStringLiteral("Material/Land Cover/Manicured Grass");
    // The part id packs level 0 and face 1, the fixed-width face. The second pad is hit, so the
    // first can show that other rows are left alone.
    view->scene().hitObject(ObjectInfo(pads, ids[1], kvon::GradingObject::encodeFeaturePartID(0, 1)));
    kvon::StyleMimeData mime(kvon::StyleType(11), grass);
    ASSERT_TRUE(dragAndDrop(mime));
    const kvon::GradingSchema pad = schema(ids[1]);
    ASSERT_EQ(pad.levelCount(), 2u);
    // Arguments are level, then face. The checks after it cover the other face of the same level
    // and the face of the other level.
    EXPECT_EQ(pad.material(0, 1), grass.toStdWString());
    EXPECT_EQ(pad.material(0, 0), L"Material/Concrete");
    EXPECT_EQ(pad.material(1, 0), L"Material/Concrete");
    EXPECT_NE(stored(ids[1]).find(L"\r\n\t"), std::wstring::npos) << "tab-indented, CR LF line ends";
    EXPECT_EQ(schema(ids[0]).material(0, 1), L"Material/Concrete") << "the other pad kept";
    ASSERT_EQ(doc->checkpoints.size(), 1u);
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Edit style"));
    doc->UndoSomething();
    EXPECT_EQ(schema(ids[1]).material(0, 1), L"Material/Concrete");

    // Refused: the pad itself (no face), a face it lacks, another style type.
    const struct {
        const char* name;
        int64_t part;
        kvon::StyleType type;
        QString style;
        // What the move answers, not whether the drop writes. Level 1 has a single face, so its
        // face 4 does not exist: the move over it is still accepted, and only the drop leaves the
        // row as it was.
        bool accepted;
    } refused[] = {
        {"the pad, not a face of its grading", -1, kvon::StyleType(11), grass, false},
        {"a face the grading lacks", kvon::GradingObject::encodeFeaturePartID(1, 4), kvon::StyleType(11), grass, true},
        {"a facade", kvon::GradingObject::encodeFeaturePartID(0, 0), kFacade, kBrick, false},
    };
    // Taken after the undo, so it is the grading with concrete throughout. It hides the fixture's
    // member of the same name, which holds the towers' styles.
    const std::wstring before = stored(ids[1]);
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        view->scene().hitObject(ObjectInfo(pads, ids[1], r.part));
        kvon::StyleMimeData other(r.type, r.style);
        EXPECT_EQ(dragAndDrop(other), r.accepted);
        EXPECT_EQ(stored(ids[1]), before);
    }
    // Still the checkpoint of the first drop: undoing did not remove it from the list, and none of
    // the refused drops added one.
    EXPECT_EQ(doc->checkpoints.size(), 1u);
}

// On a mesh terrain the gradings filed under the dropped face take the
// material as their cut material too, in the same undo step; those of the
// other faces keep theirs.
class BuildingPadMeshTerrainDropTest : public BuildingPadStyleDropTest {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        BuildingPadStyleDropTest::prepareDatabase(db);
        // Must be in the database before the view opens on it.
        ASSERT_TRUE(db.SetMetaValue("TessalyMode", L"1"));
        // Room for five points: the four corners and the one that closes the outline.
        kvon::GeometryBuffer top(5, kvon::GeometryBuffer::Dim_XYZ, false);
        top.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
        // The corners of the second pad, counter-clockwise from the lower left, at height 12. The
        // flag passed with each point is true for the first corner only, which begins the outline.
        for (const auto& [x, y] : {std::pair{500050.0, 5500100.0}, {500080.0, 5500100.0}, {500080.0, 5500130.0},
                                   {500050.0, 5500130.0}})
            top.AddPoint(x == 500050.0 && y == 5500100.0, x, y, 12.0);
        top.Close();
        kvon::TerrainAPI terrain(&db);
        // schema() reads through the fixture's model; here the database handed in is used, so the
        // static helper below does the same job on it.
        const kvon::GradingSchema pad = gradingOf(db, ids[1]);
        // One terrain operation for each of the two faces of level 0, so a test can change one and
        // watch the other. Level 1 gets none.
        for (int index : {0, 1}) {
            const kvon::Grading grading(top, pad.face(0, size_t(index)));
            // The operation is filed under the same part id that a hit on the face carries, which
            // is how a drop on that face can find it.
            const int64_t part = kvon::GradingObject::encodeFeaturePartID(0, index);
            // An empty result means that the operation was not added.
            ASSERT_FALSE(terrain.addOperation(ObjectInfo(pads, ids[1], part), grading, L"", L"", L"", -1).empty());
        }
        ASSERT_TRUE(db.FlushUndoStack());
    }

    static kvon::GradingSchema gradingOf(kvon::Database& db, int64_t id)
    {
        kvon::DatabaseTable table(&db, db.GetClassID(L"BuildingPad"));
        kvon::GradingSchema s;
        // The text is parsed only if the row was found, because && stops at the first failure.
        EXPECT_TRUE(table.queryID(id) && s.fromJson(QString::fromStdWString(
                                                         table.get(kvon::BuildingPad::_Grading()).AsString())
                                                         .toStdString()));
        return s;
    }

    // The material the gradings filed under the face give it.
    std::vector<std::wstring> operationMaterials(int index) const
    {
        kvon::TerrainAPI terrain(model->Db());
        std::vector<std::wstring> found;
        const ObjectInfo face(pads, ids[1], kvon::GradingObject::encodeFeaturePartID(0, index));
        for (const std::wstring& name : terrain.queryOperations(
                 kvon::TerrainAPI::OperationFilter(face, 0, {}, kvon::BBox2d(), kvon::TerrainOperationType_Grading))) {
            // An operation that is no grading, or one without a component, is listed as "(none)",
            // so it fails the comparison instead of crashing.
            const auto grading = std::dynamic_pointer_cast<kvon::Grading>(terrain.queryOperation(name));
            found.push_back(grading && grading->component() ? kvon::gradingMaterial(*grading->component())
                                                            : L"(none)");
        }
        return found;
    }
};

TEST_F(BuildingPadMeshTerrainDropTest, TheDroppedFacesTerrainOperationsTakeTheMaterial)
{
    const QString grass = QStringLiteral("Material/Land Cover/Manicured Grass");
    // Makes sure that exactly one operation is filed under the face before the drop; with an empty
    // list the later checks would mean nothing.
    ASSERT_EQ(operationMaterials(0), std::vector<std::wstring>{L"Material/Concrete"});
    view->scene().hitObject(ObjectInfo(pads, ids[1], kvon::GradingObject::encodeFeaturePartID(0, 0)));
    kvon::StyleMimeData mime(kvon::StyleType(11), grass);
    ASSERT_TRUE(dragAndDrop(mime));
    // The material is kept in two places, the pad's grading column and the terrain operation, and
    // the drop has to change both.
    EXPECT_EQ(schema(ids[1]).material(0, 0), grass.toStdWString());
    EXPECT_EQ(operationMaterials(0), std::vector<std::wstring>{grass.toStdWString()});
    EXPECT_EQ(operationMaterials(1), std::vector<std::wstring>{L"Material/Concrete"}) << "another face's kept";
    ASSERT_EQ(doc->checkpoints.size(), 1u);
    // One undo has to bring back both places, or pad and terrain would disagree about the face.
    doc->UndoSomething();
    EXPECT_EQ(operationMaterials(0), std::vector<std::wstring>{L"Material/Concrete"});
    EXPECT_EQ(schema(ids[1]).material(0, 0), L"Material/Concrete");
}

TEST(GradingObject, FacePartIdsRoundTripAndNameNoFaceOutsideTheirRange)
{
    // Covers zero in either position, both at once, and a pair of larger numbers, so that a mix-up
    // of level and face would show.
    for (const auto& [level, index] : {std::pair{0, 0}, {0, 7}, {3, 0}, {12, 345}}) {
        const int64_t part = kvon::GradingObject::encodeFeaturePartID(level, index);
        // Neither value occurs among the pairs, so a decode that left its outputs unwritten would
        // fail the comparison.
        int l = -9, i = -9;
        // Valid ids are positive even for level 0, face 0, which keeps them apart from 0 and from
        // the -1 that stands for no part.
        EXPECT_GT(part, 0);
        EXPECT_TRUE(kvon::GradingObject::decodeFeaturePartID(part, l, i));
        EXPECT_EQ(std::pair(l, i), std::pair(level, index));
    }
    int l = 0, i = 0;
    // Zero, a negative number and two ids with a single high bit set, 16777216 being the smaller,
    // all have to be turned down.
    for (int64_t none : {int64_t(0), int64_t(-1), int64_t(1) << 24, int64_t(1) << 62})
        EXPECT_FALSE(kvon::GradingObject::decodeFeaturePartID(none, l, i)) << none;
    // A negative level has no id; the -1 returned is one of the values that decoding refuses
    // above.
    EXPECT_EQ(kvon::GradingObject::encodeFeaturePartID(-1, 0), -1);
}

} // namespace
