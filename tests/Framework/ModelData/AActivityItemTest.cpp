#include <Framework/ModelData/AActivityItem.h>

#include <Oriv_Json/Dom.h>

#include <gtest/gtest.h>

using kvon::Dom;

namespace {

class ActivityDomTestItem : public kvon::AActivityItem {
public:
    std::wstring header() const override { return m_texts[0]; }
    std::wstring body() const override { return m_texts[1]; }
    std::wstring icon() const override { return m_texts[2]; }
    std::wstring author() const override { return m_texts[3]; }
    std::wstring date() const override { return m_texts[4]; }

    std::wstring m_texts[5];
};

} // namespace

TEST(AActivityItem, ToDomWritesTheFiveTextsAsUtf8InOrder)
{
    ActivityDomTestItem item;
    item.m_texts[0] = L"Stra\u00dfe";
    item.m_texts[1] = L"<b>body</b>";
    item.m_texts[2] = L":/icon.png";
    item.m_texts[3] = L"\u00c5sa";
    item.m_texts[4] = L"01-Jan-2024";
    Dom value;
    value["kept"] = 1;
    item.toDom(value);
    EXPECT_EQ(value.ToJson(), "{\"kept\":1,\"header\":\"Stra\xc3\x9f" "e\",\"body\":\"<b>body</b>\",\"icon\":\":/icon.png\","
                              "\"author\":\"\xc3\x85sa\",\"date\":\"01-Jan-2024\"}");
}

TEST(AActivityItem, EmptyTextsGiveFiveEmptyStrings)
{
    ActivityDomTestItem item;
    Dom value;
    item.toDom(value);
    ASSERT_EQ(value.size(), 5u);
    for (const char* key : {"header", "body", "icon", "author", "date"}) {
        EXPECT_TRUE(value[key].isString()) << key;
        EXPECT_EQ(value[key].asString(), "") << key;
    }
}
