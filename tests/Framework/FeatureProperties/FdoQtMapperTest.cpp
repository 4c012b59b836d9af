// Values between the feature store and Qt, and columns of real feature rows
// read and written through the mapper.

#include "GirderJsonFixture.h"

#include <Framework/Utils/FdoQtMapper.h>
#include <Framework/Utils/FeedFromContainer.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/JsonBaseObject.h>
#include <Oriv_Json/Dom.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>

#include <list>

using kvon::FdoQtMapper;

TEST(FdoQtMapperTest, DataTypesMapToTheirQtTypes)
{
    const struct {
        fdo::DataType type;
        QVariant::Type qt;
    } rows[] = {{fdo::DataType_Boolean, QVariant::Bool},       {fdo::DataType_Byte, QVariant::Int},
                {fdo::DataType_DateTime, QVariant::DateTime},  {fdo::DataType_Decimal, QVariant::Double},
                {fdo::DataType_Int64, QVariant::LongLong},     {fdo::DataType_Single, QVariant::Double},
                {fdo::DataType_String, QVariant::String},      {fdo::DataType_BLOB, QVariant::ByteArray},
                {fdo::DataType_CLOB, QVariant::Invalid},       {fdo::DataType_None, QVariant::Invalid}};
    for (const auto& row : rows)
        EXPECT_EQ(FdoQtMapper::DataType2QVariantType(row.type), row.qt) << row.type;
}

TEST(FdoQtMapperTest, VariantsBecomeStoreValuesWithoutLosingRange)
{
    EXPECT_EQ(FdoQtMapper::QVariant2FdoDataValue(QVariant(4000000000u)).AsInt64(), 4000000000LL);
    EXPECT_EQ(FdoQtMapper::QVariant2FdoDataValue(QVariant(-5)).AsInt64(), -5);
    const fdo::Value invalid = FdoQtMapper::QVariant2FdoDataValue(QVariant());
    EXPECT_EQ(invalid.GetKind(), fdo::Value::Kind_String);
    EXPECT_EQ(invalid.AsString(), L"");
    EXPECT_EQ(FdoQtMapper::QVariant2FdoDataValue(QVariant(QDate(2024, 5, 6))).AsString(), L"2024-05-06");
    EXPECT_FALSE(FdoQtMapper::ValueToQVariant(fdo::Value::Null()).isValid());
    EXPECT_EQ(FdoQtMapper::ValueToQVariant(fdo::Value(7LL)).type(), QVariant::LongLong);

    // Typed for a column: text that is no number of the type is refused.
    const struct {
        QVariant in;
        fdo::DataType type;
        bool accepted;
        long long asInt;
    } typed[] = {{QStringLiteral("12"), fdo::DataType_Int16, true, 12},
                 {QStringLiteral("40000"), fdo::DataType_Int16, false, 0},
                 {QStringLiteral("128"), fdo::DataType_Byte, false, 0},
                 {QStringLiteral("9007199254740993"), fdo::DataType_Int64, true, 9007199254740993LL},
                 {QStringLiteral("abc"), fdo::DataType_Int32, false, 0},
                 {QStringLiteral("1,5"), fdo::DataType_Double, false, 0},
                 {QStringLiteral("2.5"), fdo::DataType_Int32, false, 0},
                 {QVariant(3.0), fdo::DataType_Int32, true, 3}};
    for (const auto& row : typed) {
        const fdo::Value v = FdoQtMapper::QVariant2ColumnValue(row.in, row.type);
        EXPECT_EQ(!v.IsEmpty(), row.accepted) << row.in.toString().toStdString();
        if (row.accepted) {
            EXPECT_EQ(v.AsInt64(), row.asInt);
        }
    }
    EXPECT_DOUBLE_EQ(FdoQtMapper::QVariant2ColumnValue(QStringLiteral("1.5"), fdo::DataType_Double).AsReal(), 1.5);
    EXPECT_TRUE(FdoQtMapper::QVariant2ColumnValue(QString(), fdo::DataType_String).IsNull());
    EXPECT_TRUE(FdoQtMapper::QVariant2ColumnValue(QVariant(QVariant::Int), fdo::DataType_Int32).IsNull());
}

TEST(FdoQtMapperTest, ColumnsOfARealRowKeepTimesNullsAndBlobs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    std::unique_ptr<kvon::Database> db =
        kvon::Database::Create((dir.path() + "/m.sqlite").toStdWString(), L"EPSG:32633", &error);
    ASSERT_TRUE(db) << error.toStdString();
    const fdo::ColumnDef when(L"When", fdo::DataType_DateTime);
    const fdo::ColumnDef count(L"Count", fdo::DataType_Int32);
    const fdo::ColumnDef name(L"Name", fdo::DataType_String);
    const fdo::ColumnDef blob(L"Data", fdo::DataType_BLOB);
    const kvon::ClassID id = db->AddClass(L"Things", 100, {when, count, name, blob}, &error);
    ASSERT_GE(id, 0) << error.toStdString();

    kvon::DatabaseTable row(db.get(), id);
    const QDateTime moment(QDate(2024, 5, 6), QTime(7, 8, 9));
    EXPECT_TRUE(FdoQtMapper::SetValueInObject(row, when, moment));
    EXPECT_TRUE(FdoQtMapper::SetValueInObject(row, name, QString()));
    EXPECT_TRUE(FdoQtMapper::SetValueInObject(row, count, QVariant()));
    row.set(blob.Name, fdo::Value(QByteArray("\x01\x00\x02", 3)));
    const int64_t rowId = row.insert();
    ASSERT_GE(rowId, 0);
    EXPECT_FALSE(FdoQtMapper::SetValueInObject(row, blob, QStringLiteral("x"))) << "a blob is not written from text";
    EXPECT_FALSE(FdoQtMapper::SetValueInObject(row, count, QStringLiteral("many")));

    kvon::DatabaseTable read(db.get(), id);
    ASSERT_TRUE(read.queryID(rowId));
    EXPECT_EQ(FdoQtMapper::GetValueFromObject(read, when).toDateTime(), moment) << "the time of day stays";
    const QVariant nullCount = FdoQtMapper::GetValueFromObject(read, count);
    EXPECT_TRUE(nullCount.isValid() && nullCount.isNull());
    EXPECT_EQ(nullCount.type(), QVariant::Int);
    EXPECT_TRUE(FdoQtMapper::GetValueFromObject(read, name).isNull()) << "an empty text is stored as null";
    EXPECT_EQ(FdoQtMapper::GetValueFromObject(read, blob).toByteArray().size(), 3);
}

// A feature's JSON data in its text columns, read and written at dotted
// paths and stored back into the row.
class FdoQtMapperJsonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString error;
        db = kvon::Database::Create((dir.path() + "/m.sqlite").toStdWString(), L"EPSG:32633", &error);
        ASSERT_TRUE(db) << error.toStdString();
        id = girderjson::addGirder(*db, classID, error);
        ASSERT_GE(id, 0) << error.toStdString();
    }

    std::unique_ptr<kvon::JsonBaseObject> read(kvon::DatabaseTable& row)
    {
        EXPECT_TRUE(row.queryID(id));
        return kvon::JsonBaseObject::ForFeature(row, kvon::ClassType_Girder);
    }

    girderjson::Registered registered;
    QTemporaryDir dir;
    std::unique_ptr<kvon::Database> db;
    kvon::ClassID classID = -1;
    int64_t id = -1;
};

TEST_F(FdoQtMapperJsonTest, PathsReadTheValueOfTheObjectTheyReach)
{
    kvon::DatabaseTable row(db.get(), classID);
    std::unique_ptr<kvon::JsonBaseObject> feature = read(row);
    const struct {
        const wchar_t* path;
        fdo::DataType type;
        QVariant expected; // invalid: a typed null
    } rows[] = {
        {L"Data.Width", fdo::DataType_Double, 2.5},
        {L"Data.Label", fdo::DataType_String, QStringLiteral("G1")},
        {L"Data.Width.Anything", fdo::DataType_Double, 2.5}, // a plain value ends the walk
        {L"Data.Loads.Live", fdo::DataType_Double, 4.5},
        {L"Free.Big", fdo::DataType_Int64, QVariant(9007199254740993LL)},
        {L"Data.Built", fdo::DataType_DateTime, QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7))},
        {L"Data.Checked", fdo::DataType_DateTime, QVariant()},
        {L"Data.Missing.Width", fdo::DataType_Double, QVariant()},
        {L"Nothing.Width", fdo::DataType_Double, QVariant()},
    };
    for (const auto& r : rows) {
        const QVariant v = FdoQtMapper::GetValueFromJsonObject(feature.get(), fdo::ColumnDef(L"x", r.type), r.path);
        if (r.expected.isValid()) {
            EXPECT_EQ(v, r.expected) << QString::fromWCharArray(r.path).toStdString();
        } else {
            EXPECT_TRUE(v.isValid() && v.isNull()) << QString::fromWCharArray(r.path).toStdString();
            EXPECT_EQ(v.type(), FdoQtMapper::DataType2QVariantType(r.type));
        }
    }
    kvon::JsonBaseObject* spans = FdoQtMapper::GetValueFromJsonObject(feature.get(), L"Data.Deck.Spans");
    ASSERT_NE(spans, nullptr);
    EXPECT_TRUE(spans->getIsCollection());
    EXPECT_FALSE(spans->isRecord());
    EXPECT_EQ(spans->count(), 2);
    kvon::JsonBaseObject* loads = FdoQtMapper::GetValueFromJsonObject(feature.get(), L"Data.Loads");
    ASSERT_TRUE(loads && loads->isRecord() && loads->getValueRecord());
    EXPECT_EQ(loads->getValueRecord()->getExtendedDef().ColumnCount(), 2);
    EXPECT_EQ(FdoQtMapper::GetValueFromJsonObject(feature.get(), L"Data.Checked.x"), nullptr)
        << "a null segment ends the walk";
}

TEST_F(FdoQtMapperJsonTest, WritesGoToTheirPathAndListElementAndOnlyChangedColumnsAreStored)
{
    kvon::DatabaseTable row(db.get(), classID);
    std::unique_ptr<kvon::JsonBaseObject> feature = read(row);
    const fdo::ColumnDef length(L"Length", fdo::DataType_Double);
    const fdo::ColumnDef live(L"Live", fdo::DataType_Double);
    EXPECT_TRUE(FdoQtMapper::SetValueInJsonObject(feature.get(), length, 20.0, L"Data.Deck.Spans.Length", 1));
    EXPECT_FALSE(FdoQtMapper::SetValueInJsonObject(feature.get(), length, 30.0, L"Data.Deck.Spans.Length", 2))
        << "a list of two has no third element";
    EXPECT_TRUE(FdoQtMapper::SetValueInJsonObject(feature.get(), live, QStringLiteral("6.25"), L"Data.Loads.Live", -1));
    EXPECT_FALSE(FdoQtMapper::SetValueInJsonObject(feature.get(), live, 1.0, L"Data.Loads.Wind", -1))
        << "the record defines no such value";
    EXPECT_FALSE(FdoQtMapper::SetValueInJsonObject(feature.get(), live, QStringLiteral("heavy"), L"Data.Width", -1))
        << "text that is no number is refused, not stored as 0";
    EXPECT_FALSE(FdoQtMapper::SetValueInJsonObject(feature.get(), live, 1.0, L"", -1));

    row.clearPending();
    ASSERT_TRUE(feature->storeInto(row));
    ASSERT_TRUE(row.update());

    kvon::DatabaseTable again(db.get(), classID);
    std::unique_ptr<kvon::JsonBaseObject> stored = read(again);
    EXPECT_EQ(again.get(L"Free").AsUtf8(), girderjson::storedFree()) << "an unchanged column keeps its text";
    const kvon::Dom data = kvon::Dom::FromJson(again.get(L"Data").AsUtf8());
    EXPECT_DOUBLE_EQ(data["Deck"]["Spans"][1]["Length"].asDouble(), 20.0);
    EXPECT_DOUBLE_EQ(data["Deck"]["Spans"][0]["Length"].asDouble(), 10.0);
    EXPECT_DOUBLE_EQ(data["Loads"]["Live"].asDouble(), 6.25);
    EXPECT_DOUBLE_EQ(data["Width"].asDouble(), 2.5);

    // A null sub-object on the way is created; a member with no column to go to is not stored.
    const fdo::ColumnDef note(L"Note", fdo::DataType_String);
    EXPECT_TRUE(FdoQtMapper::SetValueInJsonObject(stored.get(), note, QStringLiteral("new"), L"Data.Loose.Note", -1));
    EXPECT_EQ(FdoQtMapper::GetValueFromJsonObject(stored.get(), note, L"Data.Loose.Note"), QStringLiteral("new"));
    EXPECT_TRUE(FdoQtMapper::SetValueInJsonObject(stored.get(), note, QStringLiteral("y"), L"Elsewhere.Note", -1));
    again.clearPending();
    EXPECT_FALSE(stored->storeInto(again));
}

TEST(FeedFromContainerTest, HandsOutTheElementsInOrderThenStops)
{
    const std::list<long long> ids{3, 1, 2};
    kvon::FeedFromContainer<long long, std::list<long long>> feed(ids);
    std::vector<long long> out;
    long long v = -1;
    while (feed.next(v))
        out.push_back(v);
    EXPECT_EQ(out, (std::vector<long long>{3, 1, 2}));
    EXPECT_EQ(v, 2) << "the end leaves the variable alone";
}
