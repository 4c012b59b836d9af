#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_Data/Database.h>
#include <Oriv_UtilityModelAPI/DrainageContentManager.h>

#include "common/FuzzLoop.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <map>

using ContentManagement::ContentLibrary;
using ContentManagement::ContentManager;

namespace {

std::map<std::string, double> drainageSizeLengths(const std::vector<std::pair<std::string, std::string>>& properties)
{
    std::map<std::string, double> lengths;
    for (const auto& [key, value] : properties)
        if (key != "PartSizeId" && key != "Size" && key != "PartSizeLocalName" && key != "LengthUnit")
            lengths[key] = std::stod(value);
    return lengths;
}

} // namespace

// A new model's library forwards to the shipped one, whose inlet sizes carry
// the dimensions the inlet analysis reads.
TEST(DrainageContentManagerTest, TheShippedInletSizesReadBackWithTheirDimensions)
{
    const std::shared_ptr<ContentLibrary> before = ContentManager::Instance().top();
    ContentManager::Instance().setTop(std::make_shared<ContentLibrary>(
        (oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary").toStdWString(), L"/Styles/", nullptr));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    std::unique_ptr<kvon::Database> db =
        kvon::Database::Create(dir.filePath(QStringLiteral("Content.sqlite")).toStdWString(), L"EPSG:32633", &error);
    ASSERT_TRUE(db) << error.toStdString();
    const kvon::DrainageContentManager content(db.get(), kvon::UC_Metric);

    const auto families = content.getAllPartFamilyNamesAndIds("InletOrAccessStructure");
    EXPECT_NE(std::find(families.begin(), families.end(), std::make_pair(std::string("Combination Inlet"),
                                                                          std::string("CombinationInlet"))),
              families.end());
    EXPECT_TRUE(content.isPartFamilyAnInlet("CombinationInlet"));

    // CGLength, CGWidth, CurbHeight, CurbWidth, InletOpenWidth, InletOpenHeight, SSLength, SSWidth (m), CGType.
    const struct {
        const char* size;
        double values[8];
        double grateType;
    } cases[] = {
        {"GI-600", {0.9, 0.6, 0, 0, 0, 0, 1.2, 0.9}, 1},      // the grate 0.9 m along the gutter
        {"GI-900", {1.2, 0.9, 0, 0, 0, 0, 1.5, 1.2}, 1},      // and its longer size
        {"CO-1500", {0, 0, 0.15, 0.15, 1.5, 0.1, 1.5, 0.9}, 1},
        {"CI-900", {0.9, 0.6, 0.15, 0.15, 0.9, 0.1, 1.2, 0.9}, 1},
        {"CI-1200", {1.2, 0.9, 0.15, 0.15, 1.5, 0.1, 1.5, 1.2}, 1},
    };
    const char* keys[] = {"CGLength",       "CGWidth",         "CurbHeight", "CurbWidth",
                          "InletOpenWidth", "InletOpenHeight", "SSLength",   "SSWidth"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const auto properties = content.getPartSizeProperties(c.size, "InletOrAccessStructure");
        ASSERT_FALSE(properties.empty());
        EXPECT_NE(std::find(properties.begin(), properties.end(),
                            std::make_pair(std::string("LengthUnit"), std::string("m"))),
                  properties.end());
        const std::map<std::string, double> lengths = drainageSizeLengths(properties);
        for (int i = 0; i < 8; ++i) {
            ASSERT_TRUE(lengths.count(keys[i])) << keys[i];
            EXPECT_DOUBLE_EQ(lengths.at(keys[i]), c.values[i]) << keys[i];
        }
        ASSERT_TRUE(lengths.count("CGType"));
        EXPECT_DOUBLE_EQ(lengths.at("CGType"), c.grateType);
    }
    // Manholes are structures of the category but no size of another family answers.
    EXPECT_TRUE(content.getPartSizeProperties("GI-1500", "InletOrAccessStructure").empty());
    EXPECT_TRUE(content.getPartSizeProperties("", "").empty());
    EXPECT_FALSE(content.getPartSizeProperties("MH-1200", "").empty());

    ContentManager::Instance().setTop(before);
}

// A structure size's floor slab from a small catalogue that gives some
// sizes one, in the family's unit; the others give none, and a value that
// is no length counts as none.
TEST(DrainageContentManagerTest, ASizesBaseFloorThicknessReadsInMetresWhereTheSizeGivesOne)
{
    const std::shared_ptr<ContentLibrary> before = ContentManager::Instance().top();
    ContentManager::Instance().setTop(std::make_shared<ContentLibrary>(
        (oriv::test::fuzzSourceRoot() + "/tests/Platform/Oriv_UtilityModelAPI/FloorCatalogue").toStdWString(),
        std::wstring(), nullptr));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    std::unique_ptr<kvon::Database> db =
        kvon::Database::Create(dir.filePath(QStringLiteral("Floors.sqlite")).toStdWString(), L"EPSG:32633", &error);
    ASSERT_TRUE(db) << error.toStdString();
    const kvon::DrainageContentManager content(db.get(), kvon::UC_Metric);

    const struct {
        const char* size;
        const char* family;
        bool found;
        double metres;
    } cases[] = {
        {"MH-1200", "RoundManhole", true, 0.2032}, // 8 in
        {"GI-600", "GrateInlet", true, 0.1},       // 100 mm
        {"MH-1500", "RoundManhole", false, 0.0},   // the size gives none
        {"MH-TEXT", "RoundManhole", false, 0.0},   // not a number
        {"MH-NEG", "RoundManhole", false, 0.0},    // below zero
        {"MH-1200", "GrateInlet", false, 0.0},     // another family's size
        {"MH-9999", "RoundManhole", false, 0.0},
        {"", "RoundManhole", false, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + c.size);
        double thickness = -1.0;
        EXPECT_EQ(content.getPartSizeBaseFloorThickness(c.size, c.family, thickness), c.found);
        EXPECT_NEAR(thickness, c.found ? c.metres : -1.0, 1e-12) << "untouched without a floor";
    }
    ContentManager::Instance().setTop(before);
}
