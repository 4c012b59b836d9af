// Quantity records through two small record classes: a counted and
// measured kind and a measured-only kind, as the take-off's records are.

#include <WaterAndUtility/WaterCore/Quantities/QuantitiesDataMacroDefs.h>

#include <gtest/gtest.h>

namespace {

class CountedQuantitiesFixture : public kvon::QuantitiesData {
public:
    explicit CountedQuantitiesFixture(const std::wstring& name = L"Counted") : QuantitiesData(name) { resetValues(); }
    std::string getType() const override { return "Counted"; }
    bool Query(kvon::Database*, const std::vector<kvon::ClassFeatureID>&) override { return true; }
    int getCount() const { return m_count; }
    void setCount(int count) { m_count = count; }
    double getLength() const { return m_length; }
    void setLength(double length) { m_length = length; }

    static MetaData MetaList;
    static kvon::CountPropMeta<CountedQuantitiesFixture> METACount;
    static kvon::LengthPropMeta<CountedQuantitiesFixture> METALength;

protected:
    const MetaData& getMetaData() const override { return MetaList; }
    QuantitiesData* createInstance(const std::wstring& name) const override { return new CountedQuantitiesFixture(name); }

private:
    int m_count = -1;
    double m_length = -1.0;
};

kvon::QuantitiesData::MetaData CountedQuantitiesFixture::MetaList;
kvon::CountPropMeta<CountedQuantitiesFixture> CountedQuantitiesFixture::METACount(MetaList, "Count");
kvon::LengthPropMeta<CountedQuantitiesFixture> CountedQuantitiesFixture::METALength(MetaList, "Length");

class RangedQuantitiesFixture : public kvon::QuantitiesData {
public:
    explicit RangedQuantitiesFixture(const std::wstring& name = L"Ranged") : QuantitiesData(name) { resetValues(); }
    std::string getType() const override { return "Ranged"; }
    bool Query(kvon::Database*, const std::vector<kvon::ClassFeatureID>&) override { return true; }
    kvon::Dom getLengthDom() const { return m_length; }
    void setLengthDom(const kvon::Dom& length) { m_length = length; }

    static MetaData MetaList;
    static kvon::LengthDomPropMeta<RangedQuantitiesFixture> METALength;

protected:
    const MetaData& getMetaData() const override { return MetaList; }
    QuantitiesData* createInstance(const std::wstring& name) const override { return new RangedQuantitiesFixture(name); }

private:
    kvon::Dom m_length = kvon::Dom(1.0);
};

kvon::QuantitiesData::MetaData RangedQuantitiesFixture::MetaList;
kvon::LengthDomPropMeta<RangedQuantitiesFixture> RangedQuantitiesFixture::METALength(MetaList, "Length");

std::vector<std::string> memberNames(const kvon::Dom& dom)
{
    std::vector<std::string> names;
    for (const auto& member : dom.objects())
        names.push_back(member.first);
    return names;
}

} // namespace

TEST(QuantitiesDataTest, ARecordWritesItsTableWithChildrenInKeyOrder)
{
    CountedQuantitiesFixture pipes(L"Pipes");
    EXPECT_EQ(kvon::QuantitiesData::CreateDom(nullptr), kvon::Dom());
    EXPECT_EQ(pipes.getPropDisplayName("Count"), L"Count");
    EXPECT_EQ(pipes.getPropDisplayName("count"), L"");
    pipes.setPropDisplayName("Length", L"Length (m)");
    EXPECT_EQ(CountedQuantitiesFixture().getPropDisplayName("Length"), L"Length (m)") << "the class's, not the record's";

    auto& b = pipes.addItem(L"b", L"Box");
    static_cast<CountedQuantitiesFixture&>(*b).setCount(2);
    auto& a = pipes.addItem(L"a", L"Arch");
    EXPECT_EQ(pipes.addItem(L"b", L"Other").get(), b.get());
    EXPECT_EQ(b->getName(), L"Box");
    static_cast<CountedQuantitiesFixture&>(*a).setLength(12.5);
    pipes.setCount(3);

    const kvon::Dom dom = kvon::QuantitiesData::CreateDom(&pipes);
    EXPECT_EQ(memberNames(dom), (std::vector<std::string>{"Name", "Value1", "Value2", "Items", "Type", "Titles"}));
    EXPECT_EQ(dom.ToJson(),
              R"j({"Name":"Pipes","Value1":"3","Value2":"0.000000","Items":[)j"
              R"j({"Name":"Arch","Value1":"0","Value2":"12.500000","Items":[]},)j"
              R"j({"Name":"Box","Value1":"2","Value2":"0.000000","Items":[]}],"Type":"Counted",)j"
              R"j("Titles":[{"Name":"Count","Value":"Value1"},{"Name":"Length (m)","Value":"Value2"}]})j");
    pipes.setPropDisplayName("Length", L"Length");
}

TEST(QuantitiesDataTest, AccumulationAddsValuesAndCopiesMissingChildren)
{
    CountedQuantitiesFixture total, part;
    total.setCount(1);
    total.setLength(2.0);
    part.setCount(4);
    part.setLength(0.5);
    static_cast<CountedQuantitiesFixture&>(*part.addItem(L"x", L"X")).setCount(7);
    total += part;
    EXPECT_EQ(total.getCount(), 5);
    EXPECT_DOUBLE_EQ(total.getLength(), 2.5);
    ASSERT_EQ(total.items().count(L"x"), 1u);
    EXPECT_NE(total.items().at(L"x").get(), part.items().at(L"x").get());
    // Adding more into the total leaves the source as it was.
    total += part;
    EXPECT_EQ(static_cast<CountedQuantitiesFixture&>(*part.items().at(L"x")).getCount(), 7);
    EXPECT_EQ(static_cast<CountedQuantitiesFixture&>(*total.items().at(L"x")).getCount(), 14);

    RangedQuantitiesFixture other;
    total += other;
    EXPECT_EQ(total.getCount(), 9) << "another type adds nothing";
    EXPECT_EQ(other.getLengthDom(), kvon::Dom()) << "Dom values start null";
}

TEST(QuantitiesDataTest, DomValuesSumMemberByMember)
{
    kvon::Dom a = kvon::Dom::Object(), b = kvon::Dom::Object();
    a["a"] = kvon::Dom(1);
    b["a"] = kvon::Dom(2);
    b["b"] = kvon::Dom("x");
    const kvon::Dom sum = kvon::accumlateDom(a, b);
    EXPECT_TRUE(sum["a"].isDouble());
    EXPECT_DOUBLE_EQ(sum["a"].asDouble(), 3.0);
    EXPECT_EQ(sum["b"].asString(), "x");
    kvon::Dom text = kvon::Dom::Object();
    text["a"] = kvon::Dom("x");
    EXPECT_EQ(kvon::accumlateDom(text, b)["a"].asString(), "x") << "mismatched kinds keep the receiver's";

    RangedQuantitiesFixture total, part;
    kvon::Dom ranges = kvon::Dom::Object();
    ranges["<1.50(m)"] = kvon::Dom(2.0);
    part.setLengthDom(ranges);
    total += part;
    total += part;
    EXPECT_EQ(kvon::QuantitiesData::CreateDom(&total)["Value1"].asString(), R"j({"<1.50(m)":4.0})j");
}
