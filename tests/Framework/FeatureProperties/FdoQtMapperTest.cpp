// Values between the feature store and Qt, and columns of real feature rows
// read and written through the mapper.

#include <Framework/Utils/FdoQtMapper.h>
#include <Framework/Utils/FeedFromContainer.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>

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
