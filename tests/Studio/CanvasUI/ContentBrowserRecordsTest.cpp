// The content browser's catalogue records: deep copies and cheap moves.

#include <Studio/CanvasUI/ContentBrowserRecords.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace {

using namespace kvon::ContentUI;

PartFamilyContent contentRecordsFamily()
{
    PartFamilyContent family;
    family.familyId = L"F1";
    family.name = L"Pipe";
    for (int s = 0; s < 2; ++s) {
        PartSizeContent size;
        size.id = L"S" + std::to_wstring(s);
        for (int d = 0; d < 3; ++d)
            size.dimensions.push_back({L"D" + std::to_wstring(d), d == 2 ? std::numeric_limits<double>::quiet_NaN() : d});
        family.sizes.push_back(size);
    }
    return family;
}

TEST(ContentBrowserRecords, ACopyIsIndependentOfItsSource)
{
    const PartFamilyContent source = contentRecordsFamily();
    PartFamilyContent copy = source;
    copy.sizes[1].dimensions[0].value = 42.0;
    copy.sizes[0].id = L"changed";
    EXPECT_EQ(source.sizes[1].dimensions[0].value, 0.0);
    EXPECT_EQ(source.sizes[0].id, L"S0");
    EXPECT_TRUE(std::isnan(copy.sizes[0].dimensions[2].value));

    PartCatalogContent catalog;
    catalog.families = {source};
    PartCatalogContent assigned;
    assigned = catalog;
    assigned.families[0].name = L"Other";
    EXPECT_EQ(catalog.families[0].name, L"Pipe");
}

TEST(ContentBrowserRecords, AMovedFromRecordKeepsNoLists)
{
    PartCatalogsContent source;
    source.contentDomain = L"Drainage";
    source.unitCulture = kvon::UC_Imperial;
    source.catalogs.push_back({L"Local", L"Global", L"About"});
    source.families.push_back(contentRecordsFamily());

    PartCatalogsContent moved(std::move(source));
    EXPECT_TRUE(source.catalogs.empty()); // NOLINT(bugprone-use-after-move): what a move leaves is the point
    EXPECT_TRUE(source.families.empty());
    ASSERT_EQ(moved.families.size(), 1u);
    EXPECT_EQ(moved.families[0].sizes.size(), 2u);

    PartCatalogsContent assigned;
    assigned = std::move(moved);
    EXPECT_TRUE(moved.catalogs.empty()); // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(moved.families.empty());
    EXPECT_EQ(assigned.catalogs[0].globalName, L"Global");
    EXPECT_EQ(assigned.unitCulture, 1);

    const PartCatalogsContent empty;
    EXPECT_TRUE(empty.contentDomain.empty());
    EXPECT_EQ(empty.unitCulture, 0);
    EXPECT_EQ(PartDimension().value, 0.0);
}

} // namespace
