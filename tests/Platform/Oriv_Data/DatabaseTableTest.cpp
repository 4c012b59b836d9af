#include "StoreTestModel.h"

#include <Oriv_Data/CityFeature.h>

using namespace kvon;
using storetest::TempModel;

TEST(DatabaseTable, ReadsWritesAndQueries)
{
    TempModel m;
    const int64_t a = m.add(L"A", 0, 0);
    const int64_t b = m.add(L"B", 100, 0);
    const int64_t c = m.add(L"C", 0, 100);
    ASSERT_GT(a, 0);

    CityObject t(m.db.get(), L"Parcel");
    ASSERT_TRUE(t.isValid());
    ASSERT_TRUE(t.queryID(b));
    EXPECT_EQ(t.getClassFeatureID(), ClassFeatureID(m.parcel, b));
    EXPECT_EQ(t.getGuid().size(), 36u); // made at insert
    EXPECT_EQ(t.getExtent(), BBox2d(Vec2d(100, 0), Vec2d(110, 10)));
    EXPECT_TRUE(t.isNull(CityObject::_DataSourceID()));
    EXPECT_TRUE(t.get(L"NoSuchColumn").IsEmpty());
    EXPECT_EQ(t.getRow().Get(L"Area").AsReal(), 100.0);
    EXPECT_FALSE(t.isImported());

    t.set(L"Area", fdo::Value(L"12.5")); // stored as the column's type
    t.set(CityObject::_DataSourceID(), fdo::Value(L"ds-1"));
    EXPECT_EQ(t.get(L"Area").AsReal(), 12.5); // pending value visible before update
    ASSERT_TRUE(t.update());
    ASSERT_TRUE(t.queryID(b));
    EXPECT_EQ(t.get(L"Area").GetKind(), fdo::Value::Kind_Double);
    EXPECT_TRUE(t.isImported());

    // Filters, order, counts, ids, extents.
    ASSERT_TRUE(t.querySequential(fdo::Expression::FromFilterString(L"Area >= 100", t.getTableDef(), nullptr),
                                  L"Name", false));
    std::vector<int64_t> order;
    while (t.readNext())
        order.push_back(t.getID());
    EXPECT_EQ(order, (std::vector<int64_t>{c, a}));
    EXPECT_EQ(t.queryIDs(CityObject::CreateFilterByDataSourceID(L"ds-1")), std::vector<int64_t>{b});
    EXPECT_EQ(t.queryIDs(CityObject::CreateNullFilterByDataSourceID()), (std::vector<int64_t>{a, c}));
    EXPECT_EQ(t.queryCount(), 3);
    EXPECT_EQ(t.queryExtent(), BBox2d(Vec2d(0, 0), Vec2d(110, 110)));
    EXPECT_EQ(t.queryExtent(DatabaseTable::CreateFilterByID(a)), BBox2d(Vec2d(0, 0), Vec2d(10, 10)));
    EXPECT_TRUE(t.queryExtent(fdo::Expression::None()).isEmpty());
    EXPECT_FALSE(t.querySequential({}, L"NoSuchColumn"));

    // The hostile text is a value that no name has; a spliced one would match all.
    const fdo::Expression hostile =
        fdo::Expression::FromFilterString(L"Name = 'x'' OR 1=1 --'", t.getTableDef(), nullptr);
    ASSERT_TRUE(hostile.IsValid());
    EXPECT_TRUE(t.queryIDs(hostile).empty());
    EXPECT_TRUE(t.remove(hostile));
    EXPECT_EQ(t.queryCount(), 3);
    // An invalid filter removes nothing and says so.
    EXPECT_FALSE(t.remove(fdo::Expression::FromFilterString(L"Name = 'x' OR 1=1 --", t.getTableDef(), nullptr)));
    EXPECT_EQ(t.queryCount(), 3);

    ASSERT_TRUE(t.queryID(a));
    EXPECT_TRUE(t.remove(fdo::Expression::FromFilterString(L"Name IN ('A', 'C')", t.getTableDef(), nullptr)));
    EXPECT_EQ(t.getID(), -1); // its row is gone
    EXPECT_EQ(t.queryIDs(), std::vector<int64_t>{b});
    EXPECT_FALSE(t.update());

    EXPECT_FALSE(CityObject(m.db.get(), L"Nope").isValid());
    EXPECT_EQ(CityObject(m.db.get(), L"Nope").insert(), -1);
}

TEST(CityFeature, TheCurrentStyleIsTheManualOneUnlessEmptyElseTheRuleOne)
{
    TempModel m;
    QString error;
    const ClassID lots = m.db->AddClass(
        L"Lot", ClassType_Building,
        {{CityFeature::_ManualStyle(), fdo::DataType_String}, {CityFeature::_RuleStyle(), fdo::DataType_String}},
        &error);
    ASSERT_GE(lots, 0) << error.toStdString();
    const fdo::Value none = fdo::Value::Null();
    const struct {
        fdo::Value manual, rule;
        const wchar_t* current;
    } cases[] = {
        {fdo::Value(L"Manual"), fdo::Value(L"Rule"), L"Manual"},
        {fdo::Value(L""), fdo::Value(L"Rule"), L"Rule"},
        {none, fdo::Value(L"Rule"), L"Rule"},
        {fdo::Value(L"Manual"), none, L"Manual"},
        {fdo::Value(L""), none, L""},
        {none, none, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.manual.AsString() + L"/" + c.rule.AsString());
        CityFeature lot(m.db.get(), lots);
        lot.set(CityFeature::_ManualStyle(), c.manual);
        lot.set(CityFeature::_RuleStyle(), c.rule);
        const int64_t id = lot.insert();
        ASSERT_GT(id, 0);
        ASSERT_TRUE(lot.queryID(id));
        EXPECT_EQ(lot.getCurrentStyle(), c.current);
        EXPECT_EQ(CityFeature::CurrentStyleOf(lot), c.current);
    }
    // A class keeping neither column has no style of its own.
    CityObject parcel(m.db.get(), m.parcel);
    ASSERT_TRUE(parcel.queryID(m.add(L"A", 0, 0)));
    EXPECT_EQ(CityFeature::CurrentStyleOf(parcel), L"");
}
