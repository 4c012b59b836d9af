// The drainage content lookups the pipe-network settings make: a new model
// whose content forwards to the shipped library, the rule's global family
// and size names turned into content ids and display names and back.

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/ModelPaths.h>
#include <Oriv_UtilityModelAPI/DrainageContentManager.h>
#include <WaterAndUtility/WaterCore/Workflow/DrainageNetworkAdapter.h>

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <map>

namespace {

const char kCategory[] = "InletOrAccessStructure";

// Gives each test a fresh database in a temporary folder and puts the shipped library at the top
// of the process-wide content manager, which TearDown must undo.
class DrainageContentLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Kept before it is replaced, so that TearDown can hand the old top back to later tests.
        previousTop = ContentManagement::ContentManager::Instance().top();
        ContentManagement::ContentManager::Instance().setTop(std::make_shared<ContentManagement::ContentLibrary>(
            QStringLiteral(ORIV_SHIPPED_RESOURCES "/../LocalLibrary").toStdWString(), std::wstring(), nullptr));
        QString error;
        db = kvon::Database::Create(dir.filePath(QStringLiteral("Drains.sqlite")).toStdWString(), L"EPSG:32633", &error);
        ASSERT_TRUE(db) << error.toStdString();
        content = std::make_unique<kvon::DrainageContentManager>(db.get(), kvon::UC_Metric);
    }

    // Runs even when an ASSERT in SetUp failed, hence the check on the database. The content goes
    // first because it was built on a raw pointer to the database, and the database must still be
    // there to give the path under which its library is unregistered.
    void TearDown() override
    {
        content.reset();
        if (db)
            ContentManagement::ContentManager::Instance().unregisterLibrary(db->FilesPath() + kvon::UNVER_CONTENT_PATH);
        ContentManagement::ContentManager::Instance().setTop(previousTop);
    }

    // Members are destroyed in reverse order, so the database closes before its folder is removed.
    QTemporaryDir dir;
    std::shared_ptr<ContentManagement::ContentLibrary> previousTop;
    std::unique_ptr<kvon::Database> db;
    std::unique_ptr<kvon::DrainageContentManager> content;
};

TEST_F(DrainageContentLookupTest, RuleNamesBecomeIdsAndDisplayNamesAndBack)
{
    // An empty sizeShown means that the exact display name is not pinned; the size must still have
    // some name.
    const struct {
        const char* family;
        const char* size;
        const char* familyShown;
        const char* sizeShown;
        bool inlet;
    } parts[] = {{"GrateInlet", "GI-600", "Grate Inlet", "600 x 900", true},
                 {"RoundManhole", "MH-1200", "Round Manhole", "", false}};
    for (const auto& p : parts) {
        std::string sizeId, familyId;
        // The inputs are given as size, then family, and the outputs follow the same order. In
        // these cases the ids equal the global names.
        ASSERT_TRUE(content->getPartGuidsFromRuleProperty(kCategory, p.size, p.family, sizeId, familyId)) << p.family;
        EXPECT_EQ(familyId, p.family);
        EXPECT_EQ(sizeId, p.size);
        std::string familyName, sizeName;
        ASSERT_TRUE(content->getPartFamilyLocalNameAndSizeName(sizeId, familyId, kCategory, familyName, sizeName));
        EXPECT_EQ(familyName, p.familyShown);
        if (*p.sizeShown) {
            EXPECT_EQ(sizeName, p.sizeShown);
        }
        EXPECT_FALSE(sizeName.empty());
        // Writes into the same two strings as the display name lookup, so the checks below see the
        // global names only if the call really replaced them.
        ASSERT_TRUE(content->getPartFamilyGlobalNameAndSizeName(sizeId, familyId, kCategory, familyName, sizeName));
        EXPECT_EQ(familyName, p.family);
        EXPECT_EQ(sizeName, p.size);
        EXPECT_EQ(content->getPartFamilyGuidBasedOnPartFamilyLocalName(p.familyShown), familyId);
        EXPECT_EQ(content->isPartFamilyAnInlet(familyId), p.inlet);
    }
    const std::vector<std::string> sizes = content->getPartSizeIds("GrateInlet", kCategory);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0], "GI-600");
    EXPECT_EQ(sizes[1], "GI-900");
}

TEST_F(DrainageContentLookupTest, UnknownNamesLeaveTheOutputsAlone)
{
    // The marker text would be lost if a failing lookup cleared or partly filled its outputs.
    std::string sizeId = "kept", familyId = "kept";
    // The three calls each spoil one input and keep the other two valid: the size, the family,
    // then the category.
    EXPECT_FALSE(content->getPartGuidsFromRuleProperty(kCategory, "GI-999", "GrateInlet", sizeId, familyId));
    EXPECT_FALSE(content->getPartGuidsFromRuleProperty(kCategory, "GI-600", "NoFamily", sizeId, familyId));
    EXPECT_FALSE(content->getPartGuidsFromRuleProperty("Culvert", "GI-600", "GrateInlet", sizeId, familyId));
    std::string familyName = "kept", sizeName = "kept";
    // Both names exist, but the size belongs to RoundManhole, so a size is looked up within its
    // family and not on its own.
    EXPECT_FALSE(content->getPartFamilyLocalNameAndSizeName("MH-1200", "GrateInlet", kCategory, familyName, sizeName));
    EXPECT_FALSE(content->getPartFamilyGlobalNameAndSizeName("GI-600", "NoFamily", kCategory, familyName, sizeName));
    // Joining the strings checks all four outputs at once: any change to one breaks the repeated
    // word.
    EXPECT_EQ(sizeId + familyId + familyName + sizeName, "keptkeptkeptkept");
    // This lookup has no success flag; an empty string is its answer for an unknown name, and for
    // an empty one.
    EXPECT_EQ(content->getPartFamilyGuidBasedOnPartFamilyLocalName("Nowhere Inlet"), "");
    EXPECT_EQ(content->getPartFamilyGuidBasedOnPartFamilyLocalName(""), "");
    EXPECT_TRUE(content->getPartSizeIds("NoFamily", kCategory).empty());
}

// Sizing picks a structure's size by its plan width: every shipped inlet and
// manhole size has one, in metres, smallest first, on one ladder (1.45 m
// for the 48 in the sizing rule asks around pipes up to 0.6 m, then 1.8 m),
// so a network mixing the families finds its standard size in each.
TEST_F(DrainageContentLookupTest, EveryShippedStructureSizeHasAPlanWidth)
{
    // The adapter is given a shared pointer, while the fixture owns its manager through a unique
    // one, so a second manager is made on the same database.
    const auto shared = std::make_shared<kvon::DrainageContentManager>(db.get(), kvon::UC_Metric);
    // Vectors compare in order, so the smallest-first rule is tested along with the values. A
    // missing or additional family also makes the maps differ.
    const std::map<std::string, std::vector<double>> expected = {
        {"GrateInlet", {1.45, 1.8}},   {"CurbOpeningInlet", {1.45}}, {"CombinationInlet", {1.45, 1.8}},
        {"RoundManhole", {1.45, 1.8}}, {"BoxManhole", {1.5}},
    };
    std::map<std::string, std::vector<double>> widths;
    for (const auto& family : shared->getAllPartFamilyNamesAndIds(kCategory)) {
        const kvon::FamilySizeList sizes =
            kvon::DrainageNetworkAdapter::GetAllSizesInFamily(shared, QString::fromStdString(family.second).toStdWString());
        // Comparing with the plain id list shows that the adapter dropped no size on the way.
        EXPECT_EQ(sizes.size(), shared->getPartSizeIds(family.second, kCategory).size()) << family.second;
        for (const auto& size : sizes) {
            EXPECT_GT(size.second.length, 0.0) << family.second;
            // The map entry appears with the first size, so a family without sizes would be absent
            // from the result and fail the final comparison.
            widths[family.second].push_back(size.second.width);
        }
    }
    EXPECT_EQ(widths, expected);
}

} // namespace
