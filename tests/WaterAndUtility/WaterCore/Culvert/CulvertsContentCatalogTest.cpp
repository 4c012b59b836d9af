// The culvert catalogue over a small fixture library written to disk, and
// over the shipped library.

#include "../TestModelCoreServices.h"
#include "common/LogCapture.h"

#include <WaterAndUtility/WaterCore/Culvert/CulvertsContentCatalog.h>

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_FlowSolver/CulvertOverrideData.h>
#include <Oriv_Json/Dom.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kvon;
using namespace solvane;

// Builds small culvert libraries in a temporary folder and queries the catalogue that reads them,
// then repeats the main lookups on the shipped library. Family values pass through write(), which
// puts one item file per family and a catalogue listing them on disk; open() then constructs the
// catalogue, which indexes the families by shape, material, barrel count and end treatment while
// it is being constructed. A test must therefore call write() before open(), and whatever affects
// indexing, such as the registered model services or a log capture, must be in place before
// construction. This subclass opens up the index and takes the library directly.
class Catalog : public CulvertsContentCatalog {
public:
    explicit Catalog(std::shared_ptr<ContentManagement::ContentLibrary> library)
        : CulvertsContentCatalog(std::move(library)) {}
    using CulvertsContentCatalog::culvertIndex;
};

struct Family {
    std::string id, shape, material;
    int barrels;
    bool headwall, wingwalls;
    std::vector<Dom> sizes;
    // Comes last so that the brace lists in the tests can leave it out and get millimetres. The
    // sizes are plain numbers in this unit.
    std::string unit = "mm";
};

// Makes one circular size whose id is "C" and the whole-number diameter, so 600 becomes "C600".
// The ends in Occurrences are the entrance first and the exit second; passing 0 or 1 leaves out
// both or the exit.
Dom circleSize(double d, int occurrences = 2, double wall = 100)
{
    Dom size = Dom::Object();
    size["PartSizeId"] = "C" + std::to_string(static_cast<int>(d));
    size["Size"] = std::to_string(static_cast<int>(d)) + " mm";
    size["GeometryParamValues"]["CBDiameter"] = d;
    size["GeometryParamValues"]["WallTh"] = wall;
    // Created before the loop so that a size with no ends still has an empty list.
    size["Occurrences"] = Dom::Array();
    for (int i = 0; i < occurrences; ++i) {
        Dom end = Dom::Object();
        end["IsHeadwall"] = true;
        end["HasWingwalls"] = true;
        // The ends differ by one unit, 2400 and 2401, so a test can tell which of them a value was
        // read from.
        end["HWidth"] = 2400.0 + i;
        end["FlareAngle"] = 30.0;
        size["Occurrences"].append(end);
    }
    return size;
}

// Makes one box size with two identical ends, its id built from both dimensions, such as
// "B1200x900". HasWingwalls stays true even when the headwall is switched off.
Dom boxSize(double w, double h, bool headwall = true)
{
    Dom size = Dom::Object();
    size["PartSizeId"] = "B" + std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h));
    size["GeometryParamValues"]["CBWidth"] = w;
    size["GeometryParamValues"]["CBHeight"] = h;
    Dom end = Dom::Object();
    end["IsHeadwall"] = headwall;
    end["HasWingwalls"] = true;
    size["Occurrences"] = Dom::Array();
    size["Occurrences"].append(end);
    size["Occurrences"].append(end);
    return size;
}

class CulvertsContentCatalogTest : public ::testing::Test {
protected:
    // Writes the families in the order given, which matters because the index favours the first of
    // a kind. It returns void because ASSERT_TRUE cannot be used in a function that returns a
    // value.
    void write(const std::vector<Family>& families)
    {
        const QString parts = dir.filePath(QStringLiteral("Parts/DrainageStructure"));
        ASSERT_TRUE(QDir().mkpath(parts + QStringLiteral("/Culvert")));
        Dom catalog = Dom::Object();
        catalog["Items"] = Dom::Array();
        for (const Family& f : families) {
            Dom item = Dom::Object();
            // A reference into the item, so the assignments below fill the document that is
            // written out.
            Dom& data = item["EmbeddedData"];
            data["PartFamilyClassName"] = "Culvert";
            data["PartFamilyId"] = f.id;
            data["LengthUnit"] = f.unit;
            data["BarrelCount"] = f.barrels;
            data["CulvertBarrelForm"] = f.shape;
            data["Material"] = f.material;
            data["PartRecords"] = Dom::Array();
            for (const Dom& size : f.sizes)
                data["PartRecords"].append(size);
            const std::string uri = "/Parts/DrainageStructure/Culvert/" + f.id + ".PraxItem";
            // The catalogue entry needs the leading slash, but QTemporaryDir::filePath accepts
            // relative paths only, so the slash is cut off here. The file is closed when each pass
            // of the loop ends.
            QFile file(dir.filePath(QString::fromStdString(uri.substr(1))));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(item.ToJson()));
            Dom entry = Dom::Object();
            entry["Uri"] = uri;
            catalog["Items"].append(entry);
        }
        // The listing is written after the item files it points to. Its name does not fix the
        // unit: each family states its own LengthUnit, and the tests mix both in this one
        // catalogue.
        QFile file(parts + QStringLiteral("/Generic Drainage Catalog - Imperial.PraxCat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(catalog.ToJson()));
    }

    // Each call makes a new library and catalogue over the same folder, so a test can index the
    // same files twice under different settings.
    std::unique_ptr<Catalog> open()
    {
        return std::make_unique<Catalog>(
            std::make_shared<ContentManagement::ContentLibrary>(dir.path().toStdWString(), std::wstring(), nullptr));
    }

    // Each test gets its own fixture object and so its own folder, which is removed when the test
    // ends.
    QTemporaryDir dir;
};

TEST_F(CulvertsContentCatalogTest, NextCircularSizeTakesTheNearerOfTheTwoAroundTheRequest)
{
    write({{"pipe", "Circular", "Concrete", 1, true, true, {circleSize(300), circleSize(450), circleSize(600)}}});
    auto catalog = open();
    // Between 450 and 600 the midpoint is 525, and the tie goes to the smaller size while 526 goes
    // up. Requests outside the range are held to the end sizes: 700 gives 600 and 100 gives 300.
    const struct { double request, expected; } cases[] = {
        {450.0004, 450}, {500, 450}, {525, 450}, {526, 600}, {700, 600}, {100, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        std::string id;
        // The height starts at -1 so that an untouched output can be told from a written 0.
        double diameter = 0, height = -1;
        ASSERT_TRUE(catalog->getCircularCulvertNextPartSize("pipe", c.request, 0, id, diameter, height));
        EXPECT_EQ(diameter, c.expected);
        EXPECT_EQ(id, "C" + std::to_string(static_cast<int>(c.expected)));
        EXPECT_EQ(height, c.request > 600 ? 0.0 : -1.0); // only the last size's height is written
    }
    std::string id = "kept";
    double diameter = 0, height = 0;
    // An unknown family is reported by the return value, and the size id passed in survives.
    EXPECT_FALSE(catalog->getCircularCulvertNextPartSize("none", 450, 0, id, diameter, height));
    EXPECT_EQ(id, "kept");
}

TEST_F(CulvertsContentCatalogTest, NextBoxSizeKeepsOneDimensionWhenTheOtherIsLowered)
{
    write({{"box", "Box", "Concrete", 1, true, true, {boxSize(1200, 900), boxSize(1200, 1200), boxSize(1500, 900)}}});
    auto catalog = open();
    // The part in use is 1200 x 1200. Asking for 1200 x 1000 keeps the width and drops the height
    // to 900, and 900.4 still counts as 900. The choice is not simply the nearest size: 1300 x
    // 1000 goes to 1500 wide although 1200 is closer. A request beyond both dimensions, 1600 x
    // 1300, ends at 1500 x 900.
    const struct { double w, h, ew, eh; } cases[] = {
        {1200, 1000, 1200, 900}, {1200, 900.4, 1200, 900}, {1600, 1300, 1500, 900}, {1300, 1000, 1500, 900}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        std::string id;
        double w = 0, h = 0;
        ASSERT_TRUE(catalog->getBoxCulvertNextPartSize("box", "B1200x1200", c.w, c.h, id, w, h));
        EXPECT_EQ(w, c.ew);
        EXPECT_EQ(h, c.eh);
    }
}

TEST_F(CulvertsContentCatalogTest, IndexKeepsTheFirstFamilyOfEachKindAndMapsEntrances)
{
    // The second pipe matches the first in shape, material, barrels and ends, so it must not
    // replace it. The other families each differ in at least one of these.
    write({{"pipe1", "Circular", "Concrete", 1, true, true, {circleSize(600)}},
           {"pipe1-again", "Circular", "Concrete", 1, true, true, {circleSize(900)}},
           {"e15c12ec-156f-4b55-813e-2ddd114b556c", "Circular", "Concrete", 2, true, true, {circleSize(600)}},
           {"boxWings", "Box", "Concrete", 1, true, true, {boxSize(1200, 900)}},
           {"boxBare", "Box", "Corrugated Metal", 1, false, false, {boxSize(1200, 900, false)}},
           {"arch", "PipeArch", "Corrugated Metal", 1, true, false, {}},
           {"pipeNoEnds", "Circular", "HDPE", 1, false, false, {circleSize(600, 0)}}});
    auto catalog = open();
    std::string id;
    EXPECT_TRUE(catalog->getMatchedCulvert(CulvertShapeCircular, MaterialCategoryConcrete, 1,
                                           CulvertEntranceConcreteSquareEdgeHeadwall, id));
    EXPECT_EQ(id, "pipe1");
    // The two-barrel concrete pipe is in the fixture, yet the index must not offer it.
    EXPECT_FALSE(catalog->getMatchedCulvert(CulvertShapeCircular, MaterialCategoryConcrete, 2,
                                            CulvertEntranceConcreteSquareEdgeHeadwall, id));
    EXPECT_TRUE(catalog->getMatchedCulvert(CulvertShapeBox, MaterialCategoryConcrete, 1,
                                           CulvertEntranceBoxFlares90And15, id));
    EXPECT_EQ(id, "boxWings");
    // Metal box whose ends have no headwall; the entrance is passed as a number cast to the enum.
    EXPECT_TRUE(catalog->getMatchedCulvert(CulvertShapeBox, MaterialCategoryCorrugatedMetal, 1,
                                           static_cast<CulvertEntranceType>(33), id));
    EXPECT_EQ(id, "boxBare");
    // No sizes: no end treatment, not indexed.
    EXPECT_FALSE(catalog->getMatchedCulvert(CulvertShapePipeArch, MaterialCategoryCorrugatedMetal, 1,
                                            static_cast<CulvertEntranceType>(49), id));
    // A size without ends is a circle without headwall.
    EXPECT_TRUE(catalog->getMatchedCulvert(CulvertShapeCircular, MaterialCategoryOther, 1,
                                           CulvertEntranceConcreteGrooveEndProjecting, id));
    EXPECT_EQ(id, "pipeNoEnds");

    CulvertMaterialType material = CulvertMaterialNone;
    CulvertEntranceType entrance = CulvertEntranceNone;
    // The way back from a family is not one to one. The lookup above found boxWings through the 90
    // and 15 degree flares, but the family reports the 30 to 75 degree ones, because both belong
    // to the headwall-with-wingwalls treatment.
    catalog->getMaterialAndEntrance("boxWings", material, entrance);
    EXPECT_EQ(material, CulvertMaterialConcreteBox);
    EXPECT_EQ(entrance, CulvertEntranceBoxFlares30To75);
    EXPECT_EQ(CulvertsContentCatalog::mapEntranceType2EndTreatmentForm(CulvertEntranceBoxFlares90And15),
              EndTreatmentBoxHeadwallWingwalls);
    EXPECT_EQ(CulvertsContentCatalog::mapEntranceType2EndTreatmentForm(CulvertEntranceBoxHeadwall),
              EndTreatmentBoxHeadwall);
}

TEST_F(CulvertsContentCatalogTest, SizeValuesAreConvertedForTheEngine)
{
    // One end and a 1000 mm wall, so the converted thickness is an easy 1 m, or 3.28 ft.
    Dom oneEnd = circleSize(900, 1, 1000);
    write({{"pipe", "Circular", "Concrete", 1, true, true, {circleSize(600), oneEnd}},
           {"inch", "Circular", "Concrete", 1, true, true, {circleSize(36)}, "in"}});
    auto catalog = open();
    auto data = std::make_shared<CulvertOverrideData>();
    // The last argument chooses the unit of the lengths filled in: the 2400 mm headwall becomes
    // 2.4 m and then 7.87 ft. The flare angle is not a length and stays 30.
    catalog->GetAllPartProperties(data, "pipe", "C900", DataUnitFeet);
    EXPECT_NEAR(data->WallThickness, 1.0 / 0.3048, 1e-9); // 3.28 ft
    EXPECT_TRUE(data->Entrance.IsHeadwall);
    EXPECT_NEAR(data->Entrance.HeadwallWidth, 2.4 / 0.3048, 1e-9);
    EXPECT_EQ(data->Entrance.FlareAngle, 30.0);
    EXPECT_FALSE(data->Exit.IsHeadwall); // the size has one end only
    EXPECT_EQ(data->Exit.HeadwallWidth, 0.0);
    // The same object is filled again, now from a size with two ends, so the exit's zero is
    // replaced by the second end's 2401 mm as 2.401 m.
    catalog->GetAllPartProperties(data, "pipe", "C600", DataUnitMetres);
    EXPECT_NEAR(data->Exit.HeadwallWidth, 2.401, 1e-9);

    // This lookup takes no target unit: a family in millimetres answers in metres, 600 to 0.6, and
    // one in inches answers in feet, 36 to 3.
    EXPECT_NEAR(catalog->getLengthPartPropValue("pipe", "C600", "CBDiameter", ComponentType_Size), 0.6, 1e-12);
    // A value asked of an end the size does not have is 0.
    EXPECT_EQ(catalog->getLengthPartPropValue("pipe", "C900", "HWidth", ComponentType_SecondEnd), 0.0);
    EXPECT_NEAR(catalog->getLengthPartPropValue("inch", "C36", "CBDiameter", ComponentType_Size), 3.0, 1e-12);
    EXPECT_EQ(catalog->getLengthUnit("inch"), UC_Imperial);
    ASSERT_EQ(catalog->getPartSizes("pipe").size(), 2u);
    // The size list, unlike the lookups above, keeps the family's own numbers, here 900 mm. A
    // circle has its diameter as width and 0 as height.
    EXPECT_EQ(catalog->getPartSizes("pipe")[1].width, 900.0);
    EXPECT_EQ(catalog->getPartSizes("pipe")[1].height, 0.0);
}

TEST_F(CulvertsContentCatalogTest, FamiliesInTheModelsUnitTakeThePlacesOfTheirTwins)
{
    write({{"metric", "Circular", "Concrete", 1, true, true, {circleSize(900)}},
           {"inch", "Circular", "Concrete", 1, true, true, {circleSize(36)}, "in"},
           {"inchOnly", "Box", "Concrete", 1, true, true, {boxSize(48, 36)}, "in"},
           {"inch-again", "Circular", "Concrete", 1, true, true, {circleSize(48)}, "in"}});
    auto services = std::make_shared<water_test::ModelCoreServices>();
    // The model's unit is read from the registered services while the catalogue is being
    // constructed.
    services->culture = UC_Imperial;
    water_test::ModelCoreServices::registerService(services);
    oriv::test::LogCapture log(kvon::Log::Error);
    auto imperial = open();
    // Has to come before the second catalogue is opened, which then indexes the same files without
    // these services and prefers metric families.
    water_test::ModelCoreServices::unregisterService();
    // Only a second family of the same unit and kind is a fault.
    EXPECT_EQ(log.count(kvon::Log::Error, L"error type of endTreatment"), 1u);
    log.clear();
    auto metric = open();
    EXPECT_EQ(log.count(kvon::Log::Error, L"error type of endTreatment"), 0u);

    std::string id;
    ASSERT_TRUE(imperial->getMatchedCulvert(CulvertShapeCircular, MaterialCategoryConcrete, 1,
                                            CulvertEntranceConcreteSquareEdgeHeadwall, id));
    // The inch pipe wins although the metric one is listed before it: the model's unit counts for
    // more than the order.
    EXPECT_EQ(id, "inch");
    ASSERT_TRUE(metric->getMatchedCulvert(CulvertShapeCircular, MaterialCategoryConcrete, 1,
                                          CulvertEntranceConcreteSquareEdgeHeadwall, id));
    EXPECT_EQ(id, "metric");
    // A kind only the other unit has is still offered.
    EXPECT_TRUE(metric->getMatchedCulvert(CulvertShapeBox, MaterialCategoryConcrete, 1,
                                          CulvertEntranceBoxFlares30To75, id));
    EXPECT_EQ(id, "inchOnly");
}

TEST(ShippedCulvertCatalog, HoldsEveryKindOfFamilyOnce)
{
    // Must exist before the catalogue, since errors about repeated families are logged during its
    // construction.
    oriv::test::LogCapture log(kvon::Log::Error);
    Catalog catalog(std::make_shared<ContentManagement::ContentLibrary>(
        QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY).toStdWString(), std::wstring(), nullptr));
    std::string id;
    ASSERT_TRUE(catalog.getMatchedCulvert(CulvertShapeCircular, MaterialCategoryConcrete, 1,
                                          CulvertEntranceConcreteSquareEdgeHeadwall, id));
    // This is also the family the metric cross-drainage standard names, so the rule's default can
    // be found in the library.
    EXPECT_EQ(id, "f0b4b0b2-325a-42fc-8aa2-9279841375ae");
    EXPECT_EQ(catalog.getLengthUnit(id), UC_Metric);
    const auto& sizes = catalog.getPartSizes(id);
    ASSERT_FALSE(sizes.empty());
    // The sizes are expected in ascending order, from 300 to 1800 mm.
    EXPECT_EQ(sizes.front().width, 300.0);
    EXPECT_EQ(sizes.back().width, 1800.0);
    std::string sizeId;
    double d = 0, h = 0;
    ASSERT_TRUE(catalog.getCircularCulvertNextPartSize(id, 900, 0, sizeId, d, h));
    EXPECT_EQ(d, 900.0);
    // Each remaining kind must be there with one barrel and with two. The scoped trace names the
    // barrel count in a failure message.
    for (int barrels : {1, 2}) {
        SCOPED_TRACE(barrels);
        EXPECT_TRUE(catalog.getMatchedCulvert(CulvertShapeCircular, MaterialCategoryCorrugatedMetal, barrels,
                                              CulvertEntranceMetalHeadwall, id));
        EXPECT_TRUE(catalog.getMatchedCulvert(CulvertShapeBox, MaterialCategoryConcrete, barrels,
                                              CulvertEntranceBoxHeadwall, id));
        EXPECT_TRUE(catalog.getMatchedCulvert(CulvertShapeBox, MaterialCategoryCorrugatedMetal, barrels,
                                              static_cast<CulvertEntranceType>(33), id));
        EXPECT_TRUE(catalog.getMatchedCulvert(CulvertShapePipeArch, MaterialCategoryCorrugatedMetal, barrels,
                                              static_cast<CulvertEntranceType>(49), id));
        EXPECT_TRUE(catalog.getMatchedCulvert(CulvertShapeCircular, MaterialCategoryOther, barrels,
                                              CulvertEntranceConcreteGrooveEndHeadwall, id)); // HDPE
    }
    // Here id still holds the result of the loop's last lookup, the two-barrel HDPE pipe, so this
    // relies on 2 being the last count tried.
    EXPECT_EQ(catalog.getBarrelCount(id), 2);
    // A second family of the same unit and kind would have logged an error, so an empty log shows
    // that no kind is repeated.
    EXPECT_EQ(log.count(), 0u);
}

} // namespace
