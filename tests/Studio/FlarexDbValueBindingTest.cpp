// A movie value bound to a feature column of a real model file: each column
// type reads into its Dom kind and writes back through the store.

#include "StudioDocumentFixture.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Studio/FlarexDbValueBinding.h>

#include <cmath>

namespace {

using kvon::Dom;
using kvon::FlarexDbValueBinding;

class FlarexDbValueBindingTest : public studiodoctest::StudioDocumentFixture {
protected:
    void SetUp() override
    {
        StudioDocumentFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        model = openModel();
        db = model->Db();
        ASSERT_NE(db, nullptr);
        ASSERT_GE(db->AddClass(L"Gauges", kvon::ClassType_Building,
                               {{L"Flag", fdo::DataType_Boolean},
                                {L"Small", fdo::DataType_Int16},
                                {L"Count", fdo::DataType_Int64},
                                {L"Ratio", fdo::DataType_Single},
                                {L"Length", fdo::DataType_Double},
                                {L"Label", fdo::DataType_String},
                                {L"Surveyed", fdo::DataType_DateTime},
                                {L"Photo", fdo::DataType_BLOB}}),
                  0);
        kvon::CityObject table(db, L"Gauges");
        ASSERT_TRUE(table.isValid());
        table.set(L"Flag", fdo::Value(true));
        table.set(L"Small", fdo::Value(12));
        table.set(L"Count", fdo::Value(static_cast<long long>(1) << 40));
        table.set(L"Ratio", fdo::Value(0.5));
        table.set(L"Label", fdo::Value(std::wstring(L"Gauge α")));
        table.set(L"Surveyed", fdo::Value(std::wstring(L"2024-05-06")));
        table.set(L"Photo", fdo::Value(QByteArray("\x01\x02", 2)));
        id = table.insert();
        ASSERT_GE(id, 0);
    }

    // A fresh read of the stored feature.
    std::unique_ptr<kvon::CityObject> stored() const
    {
        auto table = std::make_unique<kvon::CityObject>(db, L"Gauges");
        EXPECT_TRUE(table->queryID(id));
        return table;
    }

    std::shared_ptr<kvon::KvonModel> model;
    kvon::Database* db = nullptr;
    int64_t id = -1;
};

TEST_F(FlarexDbValueBindingTest, EachColumnTypeReadsAsItsKindAndWritesBackThroughTheStore)
{
    const struct {
        const wchar_t* column;
        Dom read;
        Dom written;
        Dom readBack;
    } cases[] = {
        {L"Flag", Dom(true), Dom(false), Dom(false)},
        {L"Small", Dom(12LL), Dom(-7LL), Dom(-7LL)},
        {L"Count", Dom(1LL << 40), Dom(5.9), Dom(5LL)}, // another kind converts by its own rule
        {L"Ratio", Dom(0.5), Dom(2.25), Dom(2.25)},
        {L"Label", Dom("Gauge α"), Dom("Pegel β"), Dom("Pegel β")},
        {L"Surveyed", Dom("2024-05-06"), Dom("2025-01-02T03:04:05"), Dom("2025-01-02T03:04:05")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.column).toStdString());
        FlarexDbValueBinding binding("value", c.column);
        EXPECT_TRUE(binding.value().isNull()) << "no value of its own";
        auto feature = stored();
        EXPECT_EQ(binding.dbValue(*feature), c.read);
        binding.setDbValue(*feature, c.written);
        EXPECT_EQ(binding.dbValue(*stored()), c.readBack) << "stored in the model file";
    }

    // An empty length column reads as null; null written to an integer
    // column clears it and is stored.
    FlarexDbValueBinding length("length", L"Length");
    EXPECT_TRUE(length.dbValue(*stored()).isNull());
    FlarexDbValueBinding small("small", L"Small");
    auto feature = stored();
    small.setDbValue(*feature, Dom());
    EXPECT_TRUE(stored()->isNull(L"Small"));
}

TEST_F(FlarexDbValueBindingTest, MissingColumnsAndBlobsNeitherReadNorWrite)
{
    for (const wchar_t* column : {L"NoSuchColumn", L"Photo"}) {
        SCOPED_TRACE(QString::fromWCharArray(column).toStdString());
        FlarexDbValueBinding binding("value", column);
        auto feature = stored();
        EXPECT_TRUE(binding.dbValue(*feature).isNull());
        // A pending change of another column shows whether the feature was stored.
        feature->set(L"Label", fdo::Value(std::wstring(L"pending")));
        binding.setDbValue(*feature, Dom("x"));
        EXPECT_EQ(stored()->get(L"Label").AsString(), L"Gauge α") << "nothing stored";
    }
    EXPECT_EQ(stored()->get(L"Photo").AsBlob(), QByteArray("\x01\x02", 2));
}

} // namespace
