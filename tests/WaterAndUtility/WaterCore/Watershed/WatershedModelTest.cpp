// Watersheds, land uses and soils kept in a real model database: older
// classes get the hydrology and storage columns, the region tree of a stored
// watershed is cut from the stored land uses and soils, and a watershed's
// hydrology is written to its row and read back.

#include <WaterAndUtility/WaterCore/ApplicationContextDrainage.h>
#include <WaterAndUtility/WaterCore/LandUse/LandUseModel.h>
#include <WaterAndUtility/WaterCore/Soil/SoilModel.h>
#include <WaterAndUtility/WaterCore/Utils/DrainageUtils.h>
#include <WaterAndUtility/WaterCore/Utils/WaterCoreUtils.h>
#include <WaterAndUtility/WaterCore/ViewModel/WatershedViewModel.h>
#include <WaterAndUtility/WaterCore/Watershed/CurveNumberTable.h>
#include <WaterAndUtility/WaterCore/Watershed/WatershedFeature.h>
#include <WaterAndUtility/WaterCore/Watershed/WatershedHydrologyServices.h>
#include <WaterAndUtility/WaterCore/Watershed/WatershedRegion.h>

#include "../PlanBox.h"
#include "../ShippedLibraryModel.h"
#include "../TestModelCoreServices.h"

#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_Data/WatershedColumns.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace kvon;
using kvon::ModelCore::ModelWater::WatershedFeature;

namespace {

// Inserts one row of class cls holding outline g and returns the id from insert(); callers check
// that it is 0 or more. With the default empty column no attribute is written, so the row's code
// stays null. Tests use that for a land use of no code and for a soil that must fall back to group
// C.
int64_t addRow(Database* db, const wchar_t* cls, const GeometryBuffer& g, const std::wstring& column = {},
               const fdo::Value& value = {})
{
    CityObject row(db, db->GetClassID(cls));
    row.setGeometryBuffer(g);
    if (!column.empty())
        row.set(column, value);
    return row.insert();
}

// The watershed rows read through the feature cache, as the panels read
// them, for the life of the object.
struct PanelSession {
    // Ties the factory registration and the cache session to a scope. A failed ASSERT returns from
    // the test body early, and the destructor still undoes both. Declare it ahead of the panels in
    // a test: locals are destroyed in reverse order, so the panels then go while their context is
    // still registered.
    explicit PanelSession(Database* db) : context(ModelCore::CacheManager::GenerateContext(db))
    {
        // The factory is in place before the session is opened, and the destructor takes the two
        // down in the opposite order.
        WatershedFeature::RegisterFactory();
        ModelCore::CacheManager::Instance()->registerSession(context, db);
    }
    ~PanelSession()
    {
        ModelCore::CacheManager::Instance()->unregisterSession(context);
        WatershedFeature::UnregisterFactory();
    }
    // The key that panels are given to find this session's database; it is fixed for the life of
    // the object, so the destructor unregisters the same session the constructor registered.
    const int64_t context;
};

// The watershed row given a method and its parameters.
bool giveMethod(Database* db, const ClassFeatureID& id, int type,
                const ModelCore::ModelWater::HydrologyParameters& parameters)
{
    // Opens its own copy of the feature straight from the database, so a panel that has already
    // read the row does not see the change until it refreshes. False means that the row could not
    // be opened or that the save failed.
    const auto shed = WatershedFeature::Open(db, id);
    if (!shed)
        return false;
    // Both setters come before the one save, so the method and the parameters it needs reach the
    // row together.
    shed->setHydrologyMethodType(type);
    shed->setHydrologyParameters(parameters);
    return shed->save();
}

// Goes with method type 2. The depth is in millimetres: 101.6 mm is 4 inches, and over CN 71 it
// gives the 35.4 mm of runoff the panel tests expect.
const ModelCore::ModelWater::HydrologyParameters kNrcs1016 = {{L"RainfallDepth", Dom(101.6)}};
// Goes with method type 1: a coefficient without unit, a time in minutes and a return period in
// years. The keys must match those the hydrology code looks up, as a method with an input missing
// reports what it needs instead of a result.
const ModelCore::ModelWater::HydrologyParameters kRational0320 = {
    {L"RunoffCoefficient", Dom(0.3)}, {L"TimeOfConcentration", Dom(20.0)}, {L"ReturnPeriod", Dom(10.0)}};

} // namespace

// Named, as the fixture below that holds it has external linkage.
namespace watershedmodeltest {

// Stands in for the core services so that code asking for the active model gets the one the
// fixture opened.
class ActiveModelServices : public water_test::ModelCoreServices {
public:
    // Not owned. It is null until the fixture's SetUp fills it, and must point to a model that
    // outlives the registration.
    kvon::api::CoreModel* model = nullptr;
    kvon::api::CoreModel* activeModel() const override { return model; }
};

} // namespace watershedmodeltest

// Builds classes with nothing but a name column, upgrades the file by its path, then opens it
// again to look for the added columns.
TEST(WatershedModelTest, OlderClassesGetTheHydrologyAndStorageColumns)
{
    oriv::test::SampleModelDir sample;
    ASSERT_TRUE(sample.created) << sample.error.toStdString();
    {
        // The inner scope closes this connection before the upgrade, which works on the file by
        // its path rather than through an open Database.
        auto db = sample.open();
        ASSERT_TRUE(db);
        // The single column given to the three classes, so that each hydrology and storage column
        // looked for below can come from the upgrade alone.
        const fdo::ColumnDef name(CityObject::_Name(), fdo::DataType_String);
        ASSERT_GE(db->AddClass(L"Watershed", ClassType_Watershed, {name}), 0);
        ASSERT_GE(db->AddClass(L"LandUse", ClassType_LandUse, {name}), 0);
        ASSERT_GE(db->AddClass(L"DrainageBasin", ClassType_DrainageBasin, {name}), 0);
    }
    // Checked before and after the upgrade: true here shows that the old layout is recognised,
    // false afterwards that a second upgrade would not be asked for.
    ASSERT_TRUE(StandardClasses::SourceColumnsNeedUpgrade(sample.dbPath));
    QString error;
    ASSERT_TRUE(StandardClasses::UpgradeSourceColumns(sample.dbPath, &error)) << error.toStdString();
    EXPECT_FALSE(StandardClasses::SourceColumnsNeedUpgrade(sample.dbPath));
    // A new connection, so the table definitions checked below are read from the upgraded file.
    auto db = sample.open();
    ASSERT_TRUE(db);
    // The first entry spells out its pair type so that the list's element type can be deduced; the
    // braced entries after it convert to that type.
    for (const auto& [cls, column] :
         {std::pair<const wchar_t*, std::wstring>{L"Watershed", WatershedColumns::_HydrologyMethodType()},
          {L"Watershed", WatershedColumns::_HydrologyParameters()},
          {L"LandUse", WatershedColumns::_LandUseCode()},
          {L"DrainageBasin", WatershedColumns::_BasinRecord()},
          {L"DrainageBasin", WatershedColumns::_BioretentionInputs()}}) {
        SCOPED_TRACE(QString::fromStdWString(column).toStdString());
        DatabaseTable table(db.get(), db->GetClassID(cls));
        ASSERT_TRUE(table.isValid());
        // IndexOf gives a position from 0 when the column is there, so a negative index means that
        // the upgrade left it out.
        EXPECT_GE(table.getTableDef()->IndexOf(column), 0);
    }
    // A new model has the soil and project-site classes as well.
    ASSERT_TRUE(StandardClasses::AddMissing(*db, &error)) << error.toStdString();
    // The test created neither of these classes itself and asks for their types only after
    // AddMissing, so the right type shows that the class was added and registered as its own kind.
    EXPECT_EQ(db->GetClassType(L"Soil"), ClassType_Soil);
    EXPECT_EQ(db->GetClassType(L"ProjectSite"), ClassType_ProjectSite);
}

// Gives each test a fresh shipped model with the standard classes, its own copies of the
// catalogues and curve-number table, and a service that names it as the active model. The steps in
// SetUp build on one another, so each is asserted and a failure keeps the test body from running.
class WatershedModelDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(shipped.open(error)) << error.toStdString();
        db = shipped.model->Db();
        ASSERT_TRUE(StandardClasses::AddMissing(*db, &error)) << error.toStdString();
        // The shipped catalogues and curve-number table as the model's own.
        const QString table = QString::fromWCharArray(CurveNumberTable::FileName);
        // The first part is the folder below the model's data folder, the second the file name.
        // All three names are wide strings so that the entries share one pair type, which the list
        // needs.
        for (const auto& [folder, name] : {std::pair{"LandUse/", LandUseModel::DocumentName + std::wstring(L".json")},
                                           std::pair{"Soil/", SoilModel::DocumentName + std::wstring(L".json")},
                                           std::pair{"Drainage/CurveNumber/", table.toStdWString()}}) {
            const QString to = QString::fromStdWString(shipped.model->getModelDataFolder()) + folder;
            // QFile::copy does not create folders, so the target folder has to exist first.
            ASSERT_TRUE(QDir().mkpath(to));
            const QString file = QString::fromStdWString(name);
            // The shipped files sit directly under Drainage, while the model keeps just the
            // curve-number table below a Drainage folder. Removing that prefix maps
            // "Drainage/CurveNumber/" to the shipped "CurveNumber/" and leaves "LandUse/" and
            // "Soil/" as they are. QFile::copy never overwrites, so a file already at the target
            // would fail the setup.
            ASSERT_TRUE(QFile::copy(QStringLiteral(ORIV_SHIPPED_RESOURCES "/Drainage/") + QString(folder).remove("Drainage/") + file,
                                    to + file));
        }
        services = std::make_shared<watershedmodeltest::ActiveModelServices>();
        // The pointer is filled before the service is registered, so nobody can ask the service
        // for a model and get null.
        services->model = shipped.model.get();
        water_test::ModelCoreServices::registerService(services);
        ApplicationContextDrainage::GetInstance()->onActiveModelChanged(shipped.model.get());
    }
    // Takes the service away before the fixture's members, and with them the model it points to,
    // are destroyed.
    void TearDown() override { water_test::ModelCoreServices::unregisterService(); }

    // Owns the model. It is declared first and therefore destroyed last, after the service that
    // holds a plain pointer to it.
    water_test::ShippedLibraryModel shipped;
    std::shared_ptr<watershedmodeltest::ActiveModelServices> services;
    // Borrowed from the shipped model; valid as long as that is open.
    Database* db = nullptr;
};

// The outline is 400 by 300 m. Two land uses split it at x + 200 and two soils at y + 150, which
// gives four pieces of 200 x 150 m = 30,000 m².
TEST_F(WatershedModelDbTest, RegionOfAStoredWatershedIsCutFromItsLandUsesAndSoils)
{
    const double x = 500100.0, y = 5500100.0;
    const int64_t shed = addRow(db, L"Watershed", water_test::planBox(x, y, x + 400, y + 300));
    ASSERT_GE(shed, 0);
    // Land use 42 west, 63 east (reaching beyond the outline); soil B north,
    // C south; a land use of no code that only touches the east edge adds
    // no piece; one far away is not found.
    ASSERT_GE(addRow(db, L"LandUse", water_test::planBox(x - 50, y - 50, x + 200, y + 350), WatershedColumns::_LandUseCode(), 42), 0);
    ASSERT_GE(addRow(db, L"LandUse", water_test::planBox(x + 200, y, x + 400, y + 300), WatershedColumns::_LandUseCode(), 63), 0);
    ASSERT_GE(addRow(db, L"LandUse", water_test::planBox(x + 400, y, x + 450, y + 300)), 0);
    ASSERT_GE(addRow(db, L"LandUse", water_test::planBox(x + 900, y, x + 950, y + 50), WatershedColumns::_LandUseCode(), 31), 0);
    ASSERT_GE(addRow(db, L"Soil", water_test::planBox(x, y + 150, x + 400, y + 300), WatershedColumns::_SoilCode(), 66), 0);
    ASSERT_GE(addRow(db, L"Soil", water_test::planBox(x, y, x + 400, y + 150)), 0); // null: C

    const ClassFeatureID id(db->GetClassID(L"Watershed"), shed);
    {
        // Both collections get the same LocalCS, so land uses and soils come out in one plane and
        // can be cut against each other.
        LocalCS cs;
        kvon::DrainageUtils::PolygonMap landUse, soil;
        ASSERT_TRUE(kvon::DrainageUtils::CollectLandUsePolygons(db, id, landUse, cs));
        ASSERT_TRUE(kvon::DrainageUtils::CollectSoilPolygons(db, id, soil, cs));
        // The map is keyed by code, so neither the strip on the east edge nor the distant 31 has
        // left an entry.
        EXPECT_EQ(landUse.size(), 2u); // 42 and 63
        // The soil row without a code is found under 67, the character code of C, just as 66 is B.
        ASSERT_EQ(soil.count(67), 1u);
        // The southern half, 400 x 150 m = 60,000 m². The tolerance of 60 is 0.1 percent, room for
        // the scale of the local plane.
        EXPECT_NEAR(getClipperPolygonArea(soil[67].at(0)), 60000.0, 60.0);
        // No row has this id, and the call reports that with false instead of handing back an
        // empty map as a result.
        EXPECT_FALSE(kvon::DrainageUtils::CollectLandUsePolygons(db, ClassFeatureID(id.classID, shed + 99), landUse, cs));
    }

    // The composite is the mean weighted by area; with four equal pieces it is (75 + 83 + 55 + 70)
    // / 4 = 70.75, rounded to 71.
    const auto region = WatershedRegion::Create(shipped.model.get(), id);
    // Pieces of CN 75, 83, 55 and 70, 3 ha each (the plane's scale moves the
    // area a little from the map's).
    EXPECT_EQ(region->compositeCurveNumber(), 71);
    EXPECT_NEAR(region->area(), 120000.0, 120.0);
    // The class name and row id make the name, which is also the file name of the statistics
    // below, so two watersheds of a model do not overwrite each other's file.
    EXPECT_EQ(region->name(), L"WatershedData-Watershed(" + std::to_wstring(shed) + L")");
    // Writes the JSON file that is read back next, so it has to succeed before the path is opened.
    ASSERT_TRUE(region->OutputStatistics());
    Dom written;
    ASSERT_TRUE(DomReaderJson::FromFilename(shipped.model->getModelDataFolder() + L"Resources/WatershedAnalysis/" +
                                      region->name() + L".json",
                                  written));
    EXPECT_EQ(written["compositeCurveNumber"].asInt(), 71);

    // For a row that does not exist, Create still returns an object that can be asked: its curve
    // number is -1, its name is empty and it refuses to write statistics, as it would have no file
    // name.
    const auto missing = WatershedRegion::Create(shipped.model.get(), ClassFeatureID(id.classID, shed + 99));
    EXPECT_EQ(missing->compositeCurveNumber(), -1);
    EXPECT_TRUE(missing->name().empty());
    EXPECT_FALSE(missing->OutputStatistics());
}

TEST_F(WatershedModelDbTest, HydrologyIsKeptOnTheWatershedRow)
{
    const int64_t a = addRow(db, L"Watershed", water_test::planBox(500000, 5500000, 500100, 5500100));
    const int64_t b = addRow(db, L"Watershed", water_test::planBox(500200, 5500000, 500300, 5500050));
    const ClassID cls = db->GetClassID(L"Watershed");
    auto shed = WatershedFeature::Open(db, ClassFeatureID(cls, a));
    ASSERT_TRUE(shed);
    // A row whose method was never set reads as -1, which is distinct from 0, the user-defined
    // method.
    EXPECT_EQ(shed->getHydrologyMethodType(), -1);
    EXPECT_NEAR(shed->getArea(), 10000.0, 10.0);
    // The setters change the feature object; the row is written by save(), which the fresh objects
    // read by All below confirm.
    shed->setHydrologyMethodType(2);
    shed->setHydrologyParameters({{L"RainfallDepth", Dom(101.6)}});
    ASSERT_TRUE(shed->save());

    const auto all = WatershedFeature::All(db);
    ASSERT_EQ(all.size(), 2u);
    // The checks by index rely on All returning the rows in the order they were inserted, a before
    // b.
    EXPECT_EQ(all[0]->getHydrologyMethodType(), 2);
    EXPECT_DOUBLE_EQ(all[0]->getHydrologyParameters().at(L"RainfallDepth").asDouble(), 101.6);
    EXPECT_EQ(all[1]->getIdentifier().classFeatureID, ClassFeatureID(cls, b));
    // The second row was not touched, which shows that the save reached its own row alone.
    EXPECT_EQ(all[1]->getHydrologyMethodType(), -1);
    // Another class's row is no watershed.
    EXPECT_FALSE(WatershedFeature::Open(db, ClassFeatureID(db->GetClassID(L"LandUse"), a)));
}

// Runs the sample maker as a separate process and checks the town it writes, a database of its own
// beside the fixture's model.
TEST_F(WatershedModelDbTest, ShippedSamplesHaveTheCreeksAndAProjectSite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess maker;
    maker.start(QStringLiteral(ORIV_SAMPLE_MAKER),
                {dir.path(), QStringLiteral("Town"), QStringLiteral("--features"), QStringLiteral("100"),
                 QStringLiteral("--size"), QStringLiteral("3000"), QStringLiteral("--street"),
                 QStringLiteral("--watersheds")});
    // The limit is in milliseconds, four minutes. False covers both a maker that did not start and
    // one that did not finish; its exit code means something only after this has passed.
    ASSERT_TRUE(maker.waitForFinished(240000));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();
    QString error;
    auto town = Database::Open(dir.filePath(QStringLiteral("Town.sqlite")).toStdWString(), &error);
    ASSERT_TRUE(town) << error.toStdString();

    // Read from the shipped resources, so the expected curve numbers rest on the shipped table and
    // not on the copy in the fixture's model.
    const auto table = CurveNumberTable::FromFile(
        QStringLiteral(ORIV_SHIPPED_RESOURCES "/Drainage/CurveNumber/").toStdWString() + CurveNumberTable::FileName);
    const auto sheds = WatershedFeature::All(town.get());
    ASSERT_EQ(sheds.size(), 2u);
    // Matched to the sheds by index, so the order in which the maker stores the creeks matters.
    // The size check above must stay ahead of the loop, which reads sheds[0] and sheds[1].
    const struct {
        const wchar_t* name;
        int method;
        int curveNumber;
    } expected[] = {{L"North Creek", 2, 71}, {L"South Creek", 1, 81}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& shed = sheds[i];
        EXPECT_EQ(shed->getName(), expected[i].name);
        EXPECT_EQ(shed->getHydrologyMethodType(), expected[i].method);
        const ClassFeatureID id = shed->getIdentifier().classFeatureID;
        CityObject row(town.get(), id.classID);
        GeometryBuffer geometry;
        // The geometry can be read only once queryID has placed the object on the row, and &&
        // keeps that order.
        ASSERT_TRUE(row.queryID(id.featureID) && row.getGeometryBuffer(geometry));
        LocalCS cs;
        kvon::DrainageUtils::PolygonMap landUse, soil;
        // The outline, the land uses and the soils share this cs. Pieces cut from polygons in
        // different planes would not line up, and the composite would be wrong.
        const PlanPolygon outline = ModelCore::ModelWater::DrainageUtils::GetLocalPolygon(town.get(), geometry, cs);
        ASSERT_TRUE(kvon::DrainageUtils::CollectLandUsePolygons(town.get(), id, landUse, cs));
        ASSERT_TRUE(kvon::DrainageUtils::CollectSoilPolygons(town.get(), id, soil, cs));
        // Built from its parts instead of through WatershedRegion::Create, as the town is a bare
        // database and Create takes a model.
        EXPECT_EQ(WatershedRegion(outline, L"W", landUse, soil, table).compositeCurveNumber(), expected[i].curveNumber);
    }
    EXPECT_DOUBLE_EQ(sheds[0]->getHydrologyParameters().at(L"RainfallDepth").asDouble(), 101.6);
    EXPECT_DOUBLE_EQ(sheds[1]->getHydrologyParameters().at(L"TimeOfConcentration").asDouble(), 20.0);

    DatabaseTable sites(town.get(), town->GetClassID(L"ProjectSite"));
    const auto siteIds = sites.queryIDs();
    ASSERT_EQ(siteIds.size(), 1u);
    ASSERT_TRUE(sites.queryID(siteIds[0]));
    GeometryBuffer site;
    ASSERT_TRUE(sites.getGeometryBuffer(site));
    LocalCS cs;
    // 10.0 acres, within the plane's scale.
    EXPECT_NEAR(getClipperPolygonArea(ModelCore::ModelWater::DrainageUtils::GetLocalPolygon(town.get(), site, cs)),
                40469.0, 60.0);
}

TEST_F(WatershedModelDbTest, AnOutlineWithAPointOffTheGlobeGivesNoOutline)
{
    LocalCS cs;
    const GeometryBuffer good = water_test::planBox(500000, 5500000, 500100, 5500100);
    // The control case: the same 100 x 100 m box, untouched, gives its 10,000 m², so the empty
    // result below is due to the changed corner.
    EXPECT_NEAR(getClipperPolygonArea(ModelCore::ModelWater::DrainageUtils::GetLocalPolygon(db, good, cs)), 10000.0, 20.0);
    // One corner where the model's projection gives no longitude and latitude:
    // mixing its model coordinates with the others' local ones made an area.
    GeometryBuffer bad = water_test::planBox(500000, 5500000, 500100, 5500100);
    Vec3d far = bad.GetPoint(2);
    far.y = std::numeric_limits<double>::infinity();
    bad.SetPoint(2, far);
    // A fresh LocalCS, so nothing set up for the good outline can carry over to the bad one.
    LocalCS other;
    const PlanPolygon outline = ModelCore::ModelWater::DrainageUtils::GetLocalPolygon(db, bad, other);
    // The whole outline is given up, not just the bad corner. Leaving out one point would still
    // give a polygon, with a false area.
    EXPECT_TRUE(outline.ring.empty());
    EXPECT_TRUE(outline.holes.empty());
}

// Three watersheds, one with the NRCS method, one with the rational method and one with none: the
// first is the source, so the copy has to replace a method as well as fill an empty one.
TEST_F(WatershedModelDbTest, HydrologyIsAppliedToEveryOtherWatershed)
{
    const ClassID cls = db->GetClassID(L"Watershed");
    std::vector<std::shared_ptr<WatershedFeature>> sheds;
    for (int i = 0; i < 3; ++i) {
        const int64_t id = addRow(db, L"Watershed", water_test::planBox(500000 + 200 * i, 5500000, 500100 + 200 * i, 5500100));
        sheds.push_back(WatershedFeature::Open(db, ClassFeatureID(cls, id)));
        ASSERT_TRUE(sheds.back());
    }
    sheds[0]->setHydrologyMethodType(2);
    sheds[0]->setHydrologyParameters({{L"RainfallDepth", Dom(101.6)}});
    ASSERT_TRUE(sheds[0]->save());
    sheds[1]->setHydrologyMethodType(1);
    sheds[1]->setHydrologyParameters(
        {{L"RunoffCoefficient", Dom(0.3)}, {L"TimeOfConcentration", Dom(20.0)}, {L"ReturnPeriod", Dom(10.0)}});
    ASSERT_TRUE(sheds[1]->save());

    ModelCore::ModelWater::WatershedHydrologyServices services;
    const auto source = services.watershed(db, sheds[0]->getIdentifier().classFeatureID);
    ASSERT_TRUE(source);
    EXPECT_FALSE(services.isUserDefinedHydrology(source));
    // The return value counts the watersheds written, the source not included: 3 - 1 = 2.
    EXPECT_EQ(services.applyHydrologyToAllWatersheds(db, source), 2);
    // Features are read anew here, as the objects in sheds were opened before the copy and still
    // hold their earlier values.
    for (const auto& shed : WatershedFeature::All(db)) {
        EXPECT_EQ(shed->getHydrologyMethodType(), 2);
        EXPECT_DOUBLE_EQ(shed->getHydrologyParameters().at(L"RainfallDepth").asDouble(), 101.6);
    }

    // A user-defined method is not copied; a watershed without one counts as user defined.
    sheds[2]->setHydrologyMethodType(0);
    ASSERT_TRUE(sheds[2]->save());
    const auto userDefined = services.watershed(db, sheds[2]->getIdentifier().classFeatureID);
    EXPECT_TRUE(services.isUserDefinedHydrology(userDefined));
    // The count of 0 is how the refusal shows; nothing is written to the others.
    EXPECT_EQ(services.applyHydrologyToAllWatersheds(db, userDefined), 0);
    const int64_t bare = addRow(db, L"Watershed", water_test::planBox(501000, 5500000, 501100, 5500100));
    EXPECT_TRUE(services.isUserDefinedHydrology(services.watershed(db, ClassFeatureID(cls, bare))));
    // An id of another class gives null instead of a watershed, so callers have to test the result
    // before using it.
    EXPECT_FALSE(services.watershed(db, ClassFeatureID(db->GetClassID(L"Soil"), bare)));
}

// The panel's list over two stored watersheds: channel slope, composite
// curve number and the method's result, the style as the one edit.
TEST_F(WatershedModelDbTest, WatershedPanelShowsChannelCurveNumberAndHydrology)
{
    // Comes first in the test so that it outlives the three panels, which find their database
    // through its context.
    const PanelSession session(db);
    const double x = 500100.0, y = 5500100.0;
    const ClassID cls = db->GetClassID(L"Watershed");
    // North: 400 x 300 m, NRCS 101.6 mm over CN 71 pieces; south: 12 ha,
    // rational C 0.3, 20 min, 10 years.
    const int64_t north = addRow(db, L"Watershed", water_test::planBox(x, y, x + 400, y + 300));
    const int64_t south = addRow(db, L"Watershed", water_test::planBox(x, y - 400, x + 400, y - 100));
    ASSERT_GE(addRow(db, L"LandUse", water_test::planBox(x, y, x + 200, y + 300), WatershedColumns::_LandUseCode(), 42), 0);
    ASSERT_GE(addRow(db, L"LandUse", water_test::planBox(x + 200, y, x + 400, y + 300), WatershedColumns::_LandUseCode(), 63), 0);
    ASSERT_GE(addRow(db, L"Soil", water_test::planBox(x, y + 150, x + 400, y + 300), WatershedColumns::_SoilCode(), 66), 0);
    // North drops 110 - 100 = 10 m over 500 m, a slope of 0.02. South has a drop of 5 m but a
    // length of 0, the case where a slope cannot be divided out.
    for (const auto& [id, style, high, length] :
         {std::tuple{north, L"Creek", 110.0, 500.0}, std::tuple{south, L"Meadow", 105.0, 0.0}}) {
        CityObject row(db, cls);
        // Loads the existing row, so the update below changes it in place instead of adding
        // another.
        ASSERT_TRUE(row.queryID(id));
        row.set(CityFeature::_ManualStyle(), std::wstring(style));
        row.set(L"MainChannelLength", length);
        row.set(L"ChannelHighElevation", high);
        row.set(L"ChannelLowElevation", 100.0);
        ASSERT_TRUE(row.update());
    }
    ASSERT_TRUE(giveMethod(db, ClassFeatureID(cls, north), 2, kNrcs1016));
    ASSERT_TRUE(giveMethod(db, ClassFeatureID(cls, south), 1, kRational0320));
    const int64_t context = session.context;
    WatershedViewModel one(context, {ClassFeatureID(cls, north)}, "Watershed", shipped.model.get(), UC_Metric);
    EXPECT_DOUBLE_EQ(one.getPropertyValue(WatershedViewModel::MainChannelSlope).asDouble(), 0.02);
    EXPECT_NEAR(one.getPropertyValue(WatershedViewModel::Area).asDouble(), 120000.0, 120.0);
    // The southern half has no soil row and counts as group C, so the pieces are the same four as
    // in the region test: 70.75, shown as 71.
    EXPECT_EQ(one.getPropertyValue(WatershedViewModel::CompositeCurveNumber).asString(), "71");
    EXPECT_EQ(one.getPropertyValue(WatershedViewModel::HydrologyMethod).asInt(), 2); // NRCS curve number
    EXPECT_DOUBLE_EQ(one.getPropertyValue(WatershedViewModel::RainfallDepth).asDouble(), 101.6);
    // S = 25400 / 71 - 254 = 103.75 mm, the first 0.2 S = 20.75 mm runs off nowhere, and Q =
    // 80.85² / 184.60 = 35.4 mm.
    EXPECT_EQ(one.getPropertyValue(WatershedViewModel::HydrologyResult).asString(), "35.4 mm");
    // Showing the panel has also written the region's statistics file, named after the row.
    EXPECT_TRUE(QFile::exists(QString::fromStdWString(shipped.model->getModelDataFolder()) +
                              QStringLiteral("Resources/WatershedAnalysis/WatershedData-Watershed(%1).json").arg(north)));
    ASSERT_TRUE(one.model());

    WatershedViewModel other(context, {ClassFeatureID(cls, south)}, "Watershed", shipped.model.get(), UC_Imperial);
    EXPECT_EQ(other.getPropertyValue(WatershedViewModel::MainChannelSlope).asDouble(), 0.0); // no channel length
    EXPECT_EQ(other.getPropertyValue(WatershedViewModel::HydrologyMethod).asInt(), 1); // rational
    // i = 73 / (10.5 + 20)^0.84 = 4.135 in/h over 12 ha (29.65 ac): Q = 0.3 x 1.008 x 4.135 x
    // 29.65 = 37.1 ft³/s. The inputs are stored in the same units for both unit systems; the panel
    // converts what it shows.
    EXPECT_EQ(other.getPropertyValue(WatershedViewModel::HydrologyResult).asString(), "37.1 ft\u00b3/s");

    WatershedViewModel both(context, {ClassFeatureID(cls, north), ClassFeatureID(cls, south)}, "Watershed",
                            shipped.model.get(), UC_Metric);
    // An empty array stands for values that differ, so it cannot be mistaken for a style that is
    // set to an empty name.
    EXPECT_EQ(both.getPropertyValue(WatershedViewModel::ManualStyle), Dom::Array()); // they differ
    // A panel over two watersheds has no single region to offer, unlike the panel over one above.
    EXPECT_FALSE(both.model());
    EXPECT_EQ(both.getSiblings().size(), 2u);

    // The style is written to both rows; a computed value is refused.
    both.setPropertyValue(WatershedViewModel::ManualStyle, Dom("Pond"));
    EXPECT_EQ(WatershedFeature::Open(db, ClassFeatureID(cls, south))->getManualStyle(), L"Pond");
    EXPECT_EQ(WatershedFeature::Open(db, ClassFeatureID(cls, north))->getManualStyle(), L"Pond");
    // The area follows from the outline, so the edit returns false.
    EXPECT_FALSE(both.setPropertyValue(WatershedViewModel::Area, Dom(5.0)));
}

// An imported watershed (a bare outline) given its hydrology from its panel:
// its own land use and soil, the NRCS method with its rainfall depth, a typed
// curve number; values out of range refused with the range in words; what
// was stored read back by a new panel of the row.
TEST_F(WatershedModelDbTest, ImportedWatershedIsGivenItsHydrologyFromThePanel)
{
    const PanelSession session(db);
    const int64_t context = session.context;
    const ClassID cls = db->GetClassID(L"Watershed");
    const ClassFeatureID id(cls, addRow(db, L"Watershed", water_test::planBox(500200, 5500050, 500450, 5500250)));
    // Held by pointer so that the panel can be replaced later in the test: the two lambdas below
    // capture the pointer by reference and then work on the new panel.
    auto panel = std::make_unique<WatershedViewModel>(context, std::vector<ClassFeatureID>{id}, "Watershed",
                                                      shipped.model.get(), UC_Metric);
    const auto shown = [&](const char* key) { return panel->getPropertyValue(key); };
    // A row's edit as the stack makes it: the value, then the assets read again.
    const auto edit = [&](const char* key, const Dom& value) {
        // The return value is not looked at here, because the refused edits below go through the
        // same lambda and are judged by their notification.
        panel->setPropertyValue(key, value);
        panel->refresh();
    };
    // Nothing covers it: open space in good condition on soil C, CN 74.
    EXPECT_EQ(shown(WatershedViewModel::LandUse).asInt(), 13);
    EXPECT_EQ(shown(WatershedViewModel::SoilGroup).asInt(), 67);
    EXPECT_EQ(shown(WatershedViewModel::CompositeCurveNumber).asString(), "74");
    EXPECT_EQ(shown(WatershedViewModel::HydrologyMethod).asInt(), -1);
    EXPECT_EQ(shown(WatershedViewModel::AvailableSoilGroups).size(), 4u);
    EXPECT_EQ(shown(WatershedViewModel::AvailableHydrologyMethods).size(), 4u);
    EXPECT_EQ(shown(WatershedViewModel::AvailableLandUses).size(), 19u); // the catalogue's leaves

    // Woods in good condition on soil B: CN 55 (TR-55 table 2-2).
    edit(WatershedViewModel::LandUse, Dom(63));
    // Typed as text, while the land use above came as a number: the panel takes both forms.
    edit(WatershedViewModel::SoilGroup, Dom("66"));
    EXPECT_EQ(shown(WatershedViewModel::CompositeCurveNumber).asString(), "55");
    edit(WatershedViewModel::HydrologyMethod, Dom(2));
    // A method with an input missing shows what it needs, not a zero that could be read as no
    // runoff.
    EXPECT_EQ(shown(WatershedViewModel::HydrologyResult).asString(), "Needs the rainfall depth");
    // P 101.6 mm over CN 55: S = 25400/55 - 254 = 207.82 mm, Ia = 41.56 mm,
    // Q = 60.04² / (101.6 + 166.25) = 13.46 mm.
    edit(WatershedViewModel::RainfallDepth, Dom("101.6"));
    EXPECT_DOUBLE_EQ(shown(WatershedViewModel::RainfallDepth).asDouble(), 101.6);
    EXPECT_EQ(shown(WatershedViewModel::HydrologyResult).asString(), "13.5 mm");
    // A typed 71 stands for the composite: S = 103.75, Q = 80.85² / 184.60 = 35.41 mm.
    edit(WatershedViewModel::CurveNumber, Dom("71"));
    EXPECT_EQ(shown(WatershedViewModel::HydrologyResult).asString(), "35.4 mm");
    // The typed number takes the composite's place in the calculation but does not overwrite it,
    // so clearing the number later can bring 55 back.
    EXPECT_EQ(shown(WatershedViewModel::CompositeCurveNumber).asString(), "55");

    struct Refused {
        const char* key;
        const char* typed;
        const char* words;
    };
    // The cases go just outside each range (0 for a minimum of 1), and add a fraction, a text that
    // is no number, and codes that are missing from their lists.
    for (const Refused& bad : {Refused{WatershedViewModel::CurveNumber, "150", "a whole number from 1 to 100"},
                               Refused{WatershedViewModel::CurveNumber, "0", "a whole number from 1 to 100"},
                               Refused{WatershedViewModel::CurveNumber, "71.5", "a whole number from 1 to 100"},
                               Refused{WatershedViewModel::CurveNumber, "abc", "a whole number from 1 to 100"},
                               Refused{WatershedViewModel::RainfallDepth, "-5", "a 24-hour depth of 0 mm or more"},
                               Refused{WatershedViewModel::RunoffCoefficient, "1.5", "above 0 and at most 1"},
                               Refused{WatershedViewModel::TimeOfConcentration, "0", "more than 0 minutes"},
                               Refused{WatershedViewModel::LandUse, "10", "not in the model's land-use catalogue"},
                               Refused{WatershedViewModel::HydrologyMethod, "7", "no method of the list"}}) {
        SCOPED_TRACE(bad.key + std::string(" ") + bad.typed);
        edit(bad.key, Dom(bad.typed));
        const std::string told = UserNotificationDispatcher::Instance().lastNotification().text;
        EXPECT_NE(told.find(bad.words), std::string::npos) << told;
        // The typed value has to stand in the message too. Four cases share the same words for the
        // curve number, and without this a message left over from the case before would pass.
        EXPECT_NE(told.find(std::string(" ") + bad.typed + " "), std::string::npos) << told;
    }
    // After all the refusals the row still holds the last accepted values.
    const auto stored = WatershedFeature::Open(db, id);
    EXPECT_EQ(stored->getCurveNumber(), 71);
    EXPECT_EQ(stored->getLandUseCode(), 63);
    EXPECT_EQ(stored->getHydrologyMethodType(), 2);
    // The refused runoff coefficient and time of concentration have left no entry behind, not even
    // an empty one.
    EXPECT_EQ(stored->getHydrologyParameters().size(), 1u); // the depth alone

    // Read again from the row: a new panel over an emptied cache.
    ModelCore::CacheManager::Instance()->clearCache(context);
    panel = std::make_unique<WatershedViewModel>(context, std::vector<ClassFeatureID>{id}, "Watershed",
                                                 shipped.model.get(), UC_Metric);
    EXPECT_EQ(shown(WatershedViewModel::LandUse).asInt(), 63);
    EXPECT_EQ(shown(WatershedViewModel::SoilGroup).asInt(), 66);
    EXPECT_EQ(shown(WatershedViewModel::CurveNumber).asString(), "71");
    EXPECT_EQ(shown(WatershedViewModel::HydrologyMethod).asInt(), 2);
    EXPECT_DOUBLE_EQ(shown(WatershedViewModel::RainfallDepth).asDouble(), 101.6);
    EXPECT_EQ(shown(WatershedViewModel::HydrologyResult).asString(), "35.4 mm");
    // An emptied curve number gives the composite back.
    edit(WatershedViewModel::CurveNumber, Dom(""));
    EXPECT_EQ(shown(WatershedViewModel::HydrologyResult).asString(), "13.5 mm");
    // An emptied number is stored as -1, meaning not set; a 0 would lie outside the range of 1 to
    // 100.
    EXPECT_EQ(WatershedFeature::Open(db, id)->getCurveNumber(), -1);

    // Now it has a method that computes, its hydrology can be applied.
    ModelCore::ModelWater::WatershedHydrologyServices services;
    EXPECT_FALSE(services.isUserDefinedHydrology(services.watershed(db, id)));

    // The rational method asks for its three inputs; the NRCS depth stays
    // on the row. Over the model's rainfall, here the built-in curve: C 0.5,
    // 10 min, 10 years: i = 73 / (10.5 + 10)^0.84 = 5.774 in/h over 50,040 m²
    // (12.365 ac): Q = 0.5 x 1.008 x 5.774 x 12.365 = 35.98 ft³/s = 1.019 m³/s.
    edit(WatershedViewModel::HydrologyMethod, Dom(1));
    // The inputs are named in one message, and the stored rainfall depth does not count, as the
    // rational method has no use for it.
    EXPECT_EQ(shown(WatershedViewModel::HydrologyResult).asString(),
              "Needs the runoff coefficient, time of concentration, return period");
    edit(WatershedViewModel::RunoffCoefficient, Dom("0.5"));
    edit(WatershedViewModel::TimeOfConcentration, Dom("10"));
    edit(WatershedViewModel::ReturnPeriod, Dom("10"));
    EXPECT_EQ(shown(WatershedViewModel::Rainfall).asString(), "Built-in IDF curve");
    EXPECT_EQ(shown(WatershedViewModel::HydrologyResult).asString(), "1.02 m³/s");
    // Changing the method keeps the parameters of the previous one, so switching back does not ask
    // for the depth again.
    EXPECT_DOUBLE_EQ(WatershedFeature::Open(db, id)->getHydrologyParameters().at(L"RainfallDepth").asDouble(), 101.6);
}

// Apply Hydrology from one watershed: the panel of another, read before,
// shows the copied method when it reads its watershed again.
TEST_F(WatershedModelDbTest, ApplyHydrologyReachesAnotherWatershedsOpenPanel)
{
    const PanelSession session(db);
    const ClassID cls = db->GetClassID(L"Watershed");
    const ClassFeatureID north(cls, addRow(db, L"Watershed", water_test::planBox(500100, 5500100, 500500, 5500400)));
    const ClassFeatureID south(cls, addRow(db, L"Watershed", water_test::planBox(500100, 5499700, 500500, 5500000)));
    ASSERT_TRUE(giveMethod(db, north, 2, kNrcs1016));
    ASSERT_TRUE(giveMethod(db, south, 1, kRational0320));
    WatershedViewModel open(session.context, {south}, "Watershed", shipped.model.get(), UC_Metric);
    // More than a precondition: it makes the panel read the rational method before the copy, so
    // the later checks show that refresh replaced what had been read.
    ASSERT_EQ(open.getPropertyValue(WatershedViewModel::HydrologyMethod).asInt(), 1);

    ModelCore::ModelWater::WatershedHydrologyServices services;
    // There are two watersheds and one is the source, so one is written.
    ASSERT_EQ(services.applyHydrologyToAllWatersheds(db, services.watershed(db, north)), 1);
    // The copy goes to the database and not to open panels; the panel reads its watershed again
    // here.
    open.refresh();
    EXPECT_EQ(open.getPropertyValue(WatershedViewModel::HydrologyMethod).asInt(), 2);
    EXPECT_DOUBLE_EQ(open.getPropertyValue(WatershedViewModel::RainfallDepth).asDouble(), 101.6);
    // Nothing covers it: CN 74, S = 89.24, Q = (101.6 - 17.85)² / (101.6 + 71.39) = 40.5 mm.
    EXPECT_EQ(open.getPropertyValue(WatershedViewModel::HydrologyResult).asString(), "40.5 mm");
}
