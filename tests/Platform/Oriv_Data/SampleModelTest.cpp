#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Data/SampleModel.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvon;

TEST(SampleModel, ClassesOfSeveralTypesWithFeatures)
{
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(CreateSampleModel(dir.path(), "Sample", &error)) << error.toStdString();
    EXPECT_FALSE(CreateSampleModel(dir.path(), "Sample", &error)); // exists

    const std::wstring path = dir.filePath("Sample.sqlite").toStdWString();
    EXPECT_EQ(DatabaseSchema::ValidateModel(path, nullptr), 0);
    auto db = Database::Open(path, &error);
    ASSERT_TRUE(db) << error.toStdString();
    EXPECT_EQ(db->UndoMessage(), "");
    EXPECT_FALSE(db->HasPendingChanges());

    const struct {
        const wchar_t* name;
        ClassType type;
        int64_t count;
    } classes[] = {{L"DataSource", 101, 2}, {L"Building", 208, 3}, {L"Road", 205, 2},
                   {L"PointCloud", 103, 1}, {L"TerrainOverlay", 4, 1}};
    for (const auto& c : classes) {
        CityObject t(db.get(), c.name);
        ASSERT_TRUE(t.isValid());
        EXPECT_EQ(db->GetClassType(c.name), c.type);
        EXPECT_EQ(t.queryCount(), c.count);
        ASSERT_TRUE(t.querySequential());
        while (t.readNext()) {
            EXPECT_FALSE(t.getExtent().isEmpty());
            EXPECT_EQ(t.getGuid().size(), 36u);
        }
    }
    // Imported buildings name a data source of the model; the cloud has a Uri.
    CityObject sources(db.get(), L"DataSource");
    CityObject buildings(db.get(), L"Building");
    for (int64_t id : buildings.queryIDs(fdo::Expression::Not(CityObject::CreateNullFilterByDataSourceID()))) {
        ASSERT_TRUE(buildings.queryID(id));
        EXPECT_EQ(sources.queryCount(DatabaseTable::CreateFilterByGuid(buildings.getDataSourceID())), 1);
    }
    CityObject cloud(db.get(), L"PointCloud");
    ASSERT_TRUE(cloud.querySequential());
    ASSERT_TRUE(cloud.readNext());
    EXPECT_EQ(cloud.getUri(), L"data/scan.qvs");
}
