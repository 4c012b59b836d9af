// The panels' view models of drainage pipes and end structures on a model
// file with the standard classes: sizes shown in the display unit, the
// standard sizes offered, and what an edit writes or refuses.

#include <WaterAndUtility/WaterCore/ViewModel/DrainageEndStructureViewModel.h>
#include <WaterAndUtility/WaterCore/ViewModel/PipelineViewModel.h>

#include "../TestModelCoreServices.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ModelWater/IDrainageEndStructureModelInfo.h>
#include <Oriv_ModelCore/ModelWater/IDrainagePipelineModelInfo.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using kvon::ClassFeatureID;
using kvon::Dom;
using kvon::ModelCore::CacheManager;

// The application's units: millimetres and inches by their abbreviations,
// the shipped content folder. Not in an anonymous namespace: the fixture
// holds it.
class PipePanelServices : public water_test::ModelCoreServices {
public:
    std::wstring library;
    std::wstring localLibraryDataPath() const override { return library; }
    std::wstring unitString(kvon::Unit unit, bool) const override
    {
        // Units other than these two get an empty text.
        return unit == kvon::UOM_Millimeter ? L"mm" : unit == kvon::UOM_Inch ? L"in" : L"";
    }
};

// Gives each test a database of its own with three pipes and one end structure, registered with
// the cache manager under context. The tests edit through a view model and then check the stored
// result past the cache.
class PipelineViewModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString error;
        db = kvon::Database::Create(dir.filePath(QStringLiteral("P.sqlite")).toStdWString(), L"EPSG:32633", &error);
        ASSERT_TRUE(db) << error.toStdString();
        // The classes have to exist before the rows below, which name them.
        ASSERT_TRUE(kvon::StandardClasses::AddMissing(*db, &error)) << error.toStdString();
        // The extents differ, so a test can tell that the larger one is shown: 600 mm, not 500 mm.
        round = pipe(1, 0.6, 0.5, L"Concrete");
        box = pipe(2, 1.2, 0.9, L"Concrete");
        // Shares the type of round but not its size or material, which makes the two a mixed
        // selection.
        other = pipe(1, 0.45, 0.45, L"PVC");
        kvon::CityObject end(db.get(), L"DrainageEndStructure");
        kvon::GeometryBuffer at(1, kvon::GeometryBuffer::Dim_XYZ, false);
        at.SetGeometryType(kvon::GeometryBuffer::GT_Point);
        at.MoveTo(500040.0, 5500050.0, 97.5);
        end.setGeometryBuffer(at);
        end.set(L"PartType", 3);
        end.set(L"ConnectionDiameter", 0.45);
        end.set(L"NetworkName", std::wstring(L"Drainage Network"));
        endStructure = ClassFeatureID(end.getClassID(), end.insert());
        ASSERT_TRUE(db->CommitChanges("fixture", 0));
        context = CacheManager::GenerateContext(db.get());
        // The cache manager gets a raw pointer, so the session has to be unregistered before db is
        // destroyed; TearDown does that.
        CacheManager::Instance()->registerSession(context, db.get());
        // LocalLibrary lies beside the shipped resources folder. The path is set before the
        // services are registered, so no caller finds it empty.
        services->library = (QStringLiteral(ORIV_SHIPPED_RESOURCES) + QStringLiteral("/../LocalLibrary")).toStdWString();
        water_test::ModelCoreServices::registerService(services);
    }
    void TearDown() override
    {
        water_test::ModelCoreServices::unregisterService();
        CacheManager::Instance()->unregisterSession(context);
    }

    // Every pipe gets the same line: 30 by 40 in plan gives a length of 50, and the drop of 0.25
    // over it a slope of 0.005. The row is inserted but not committed; SetUp commits all of them
    // together.
    ClassFeatureID pipe(int type, double width, double height, const std::wstring& material)
    {
        kvon::CityObject row(db.get(), L"Pipeline");
        kvon::GeometryBuffer line(2, kvon::GeometryBuffer::Dim_XYZ, false);
        line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
        line.MoveTo(500000.0, 5500000.0, 98.25);
        line.LineTo(500030.0, 5500040.0, 98.0);
        row.setGeometryBuffer(line);
        row.set(L"PipeType", type);
        row.set(L"Diameter", width);
        row.set(L"Height", height);
        row.set(L"Material", material);
        row.set(L"UtilityType", 1);
        return ClassFeatureID(row.getClassID(), row.insert());
    }
    std::shared_ptr<kvon::ModelCore::ModelWater::IDrainagePipelineModelInfo> read(const ClassFeatureID& id)
    {
        // Without this an info cached before an edit could be returned instead of what is stored
        // now.
        CacheManager::Instance()->clearCache(context);
        return CacheManager::Instance()->getFeatureAs<kvon::ModelCore::ModelWater::IDrainagePipelineModelInfo>(
            context, id);
    }

    // Members are destroyed in reverse order, so db is closed before the folder that holds its
    // file is removed.
    QTemporaryDir dir;
    std::unique_ptr<kvon::Database> db;
    int64_t context = 0;
    std::shared_ptr<PipePanelServices> services = std::make_shared<PipePanelServices>();
    ClassFeatureID round, box, other, endStructure;
};

TEST_F(PipelineViewModelTest, ACircularPipeShowsItsLargerExtentAmongTheStandardSizes)
{
    // 0.6 m is about 23.6 inches but is shown as 24 in, so the imperial text is a nominal size and
    // not an exact conversion.
    for (const auto& [culture, shown] : {std::pair{kvon::UC_Metric, "600 mm"}, {kvon::UC_Imperial, "24 in"}}) {
        SCOPED_TRACE(shown);
        kvon::PipelineViewModel vm(context, {round}, "Pipe", culture);
        EXPECT_EQ(vm.getPropertyValue("size"), Dom(shown));
        EXPECT_EQ(vm.getPropertyValue("pipeType"), Dom(1));
        EXPECT_EQ(vm.getPropertyValue("isForDrainage"), Dom(true));
        const Dom sizes = vm.getPropertyValue("availableSizes");
        ASSERT_TRUE(sizes.isArray());
        EXPECT_GT(sizes.size(), 3u);
        bool listed = false;
        for (const Dom& size : sizes.array())
            listed = listed || size == Dom(shown);
        EXPECT_TRUE(listed) << "the shown size is one of the offered ones";
    }
    kvon::PipelineViewModel vm(context, {round}, "Pipe", kvon::UC_Metric);
    // The tolerance tells the plan length of 50 from the length along the slope, about 50.0006.
    EXPECT_NEAR(vm.getPropertyValue("length").asDouble(), 50.0, 1e-9);
    EXPECT_NEAR(vm.getPropertyValue("slope").asDouble(), 0.005, 1e-12);
    // A size typed without its unit is found by its number.
    ASSERT_TRUE(vm.setPropertyValue("size", Dom("900")));
    // Both extents take the chosen size, although the pipe started as 0.6 by 0.5.
    EXPECT_EQ(read(round)->getSize(), kvon::Vec2d(0.9, 0.9));
    // A size the content does not offer is refused.
    vm.setPropertyValue("size", Dom("610 mm"));
    EXPECT_EQ(read(round)->getSize(), kvon::Vec2d(0.9, 0.9));
}

TEST_F(PipelineViewModelTest, ABoxPipeShowsBothExtentsAndRefusesASize)
{
    kvon::PipelineViewModel vm(context, {box}, "Pipe", kvon::UC_Metric);
    EXPECT_EQ(vm.getPropertyValue("size"), Dom("1200 mm x 900 mm"));
    // A box gets an empty list, not a missing value.
    EXPECT_EQ(vm.getPropertyValue("availableSizes"), Dom::Array());
    vm.setPropertyValue("size", Dom("600 mm"));
    // 600 mm is offered for the round pipe above, so it is the pipe type that refuses it here, not
    // an unknown size.
    EXPECT_EQ(read(box)->getSize(), kvon::Vec2d(1.2, 0.9));
}

TEST_F(PipelineViewModelTest, InvertsWriteBackAndMaterialsMergeOverTheSelection)
{
    kvon::PipelineViewModel vm(context, {round, other}, "Pipe", kvon::UC_Metric);
    // Different materials show the differing marker.
    EXPECT_EQ(vm.getPropertyValue("material"), Dom::Array());
    const Dom materials = vm.getPropertyValue("availableMaterials");
    Dom expected = Dom::Array();
    // Arrays are compared in order, so the names must come alphabetically and once each, even with
    // two pipes selected.
    for (const char* name : {"Concrete", "Corrugated HDPE", "Corrugated Metal", "Ductile Iron", "HDPE", "PVC"})
        expected.append(Dom(name));
    EXPECT_EQ(materials, expected);
    ASSERT_TRUE(vm.setPropertyValue("startInvert", Dom(97.123456)));
    ASSERT_TRUE(vm.setPropertyValue("material", Dom("HDPE")));
    // Values are read from the pipes again; as both now hold HDPE, the marker gives way to the
    // name.
    vm.refresh();
    EXPECT_EQ(vm.getPropertyValue("material"), Dom("HDPE"));
    EXPECT_EQ(vm.getPropertyValue("availableMaterials"), materials) << "kept over a refresh";
    for (const ClassFeatureID& id : {round, other})
        EXPECT_NEAR(read(id)->getStartInvert(), 97.123456, 1e-6);
}

TEST_F(PipelineViewModelTest, AnEndStructureShowsItsConnectionAndMovesByItsInvert)
{
    kvon::DrainageEndStructureViewModel vm(context, {endStructure}, "End Structure", kvon::UC_Metric);
    EXPECT_EQ(vm.getPropertyValue("connectionSize"), Dom("450 mm"));
    EXPECT_EQ(vm.getPropertyValue("networkName"), Dom("Drainage Network"));
    // The invert is the z of the structure's point, so writing it moves the structure.
    EXPECT_NEAR(vm.getPropertyValue("invertElevation").asDouble(), 97.5, 1e-9);
    ASSERT_TRUE(vm.setPropertyValue("invertElevation", Dom(97.4)));
    // Text that is no number moves nothing.
    vm.setPropertyValue("invertElevation", Dom("low"));
    vm.setPropertyValue("networkName", Dom("Other"));
    // Cleared by hand because read() returns pipe infos only.
    CacheManager::Instance()->clearCache(context);
    const auto end = CacheManager::Instance()->getFeatureAs<kvon::ModelCore::ModelWater::IDrainageEndStructureModelInfo>(
        context, endStructure);
    ASSERT_TRUE(end);
    EXPECT_NEAR(end->getInsertionPoint().z, 97.4, 1e-6);
    // The new network name was not written, unlike the invert.
    EXPECT_EQ(end->getNetworkName(), L"Drainage Network");
    // The same view model reformats its values: 0.45 m is about 17.7 inches, shown as 18 in.
    vm.setUnitCulture(kvon::UC_Imperial);
    EXPECT_EQ(vm.getPropertyValue("connectionSize"), Dom("18 in"));
}
