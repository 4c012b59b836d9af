#include "StoreTestModel.h"

#include <Oriv_Data/SchemaInfo.h>

using namespace kvon;
using storetest::TempModel;

TEST(SchemaInfo, StoredDisplayNamesOrTheNameItself)
{
    TempModel m;
    const SchemaInfo* info = m.db->GetSchemaInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->displayName(L"Area"), L"Area");
    ASSERT_TRUE(m.db->SetDisplayName(L"Parcel", L"", L"Land parcel"));
    ASSERT_TRUE(m.db->SetDisplayName(L"Parcel", L"Area", L"Area (m²)"));
    EXPECT_FALSE(m.db->SetDisplayName(L"Parcel", L"Nope", L"x"));
    EXPECT_FALSE(m.db->SetDisplayName(L"Nope", L"", L"x"));
    EXPECT_EQ(info->displayName(L"Parcel"), L"Land parcel");
    EXPECT_EQ(info->displayName(L"Area"), L"Area (m²)");
    m.reopen();
    EXPECT_EQ(m.db->GetSchemaInfo()->displayName(L"Area"), L"Area (m²)");
    EXPECT_STREQ(SchemaInfo::GetTranslationContext(), "Schema");
}
