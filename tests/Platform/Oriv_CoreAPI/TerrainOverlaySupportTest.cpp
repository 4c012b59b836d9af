#include "common/SampleModelDir.h"

#include <Oriv_CoreAPI/TerrainOverlaySupport.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

using kvon::BrivoGraphicsContext;
using kvon::ClassFeatureID;
using kvon::Database;
using kvon::TerrainOverlaySupport;

namespace overlaytest {

class TerrainOverlaySupportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sample.created) << sample.error.toStdString();
        QString error;
        db = Database::Open(sample.dbPath, &error);
        ASSERT_TRUE(db) << error.toStdString();
        overlayClass = TerrainOverlaySupport::GetOverlayClassID(db.get());
        ASSERT_NE(overlayClass, -1);
        const std::vector<int64_t> ids = kvon::DatabaseTable(db.get(), overlayClass).queryIDs();
        ASSERT_FALSE(ids.empty());
        overlay = ClassFeatureID(overlayClass, ids.front());
    }

    void writeSettings(const QByteArray& json)
    {
        QFile file(QString::fromStdWString(db->FilesPath() + TerrainOverlaySupport::GetSettingsFileName()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
    }

    oriv::test::SampleModelDir sample;
    std::unique_ptr<Database> db;
    kvon::ClassID overlayClass = -1;
    ClassFeatureID overlay;
    BrivoGraphicsContext canvas;
};

} // namespace overlaytest

using overlaytest::TerrainOverlaySupportTest;

TEST_F(TerrainOverlaySupportTest, AppliesStoredOpacityAndVisibilityToTheCanvas)
{
    writeSettings(QByteArray(R"({"overlays": [{"featureId": )") + QByteArray::number(qlonglong(overlay.featureID)) +
                  R"(, "opacity": 0.25, "visible": false}, {"featureId": "bad", "opacity": 0}]})");
    TerrainOverlaySupport support(db.get(), nullptr);
    ASSERT_TRUE(support.applySettings(&canvas, nullptr));
    EXPECT_FLOAT_EQ(canvas.terrainOverlayOpacity(overlay), 0.25f);
    EXPECT_FALSE(canvas.terrainOverlayVisible(overlay));
    EXPECT_FALSE(canvas.containsOverlay(ClassFeatureID(overlayClass, -1)));
}

TEST_F(TerrainOverlaySupportTest, NothingToApplyWithoutTheFileAndFailsOnABrokenOne)
{
    TerrainOverlaySupport support(db.get(), nullptr);
    EXPECT_TRUE(support.applySettings(&canvas, nullptr));
    EXPECT_FALSE(canvas.containsOverlay(overlay));
    EXPECT_FALSE(support.applySettings(nullptr, nullptr));
    EXPECT_FALSE(TerrainOverlaySupport(nullptr, nullptr).applySettings(&canvas, nullptr));

    writeSettings("{ broken");
    EXPECT_FALSE(support.applySettings(&canvas, nullptr));
    EXPECT_FALSE(canvas.containsOverlay(overlay));
}

TEST_F(TerrainOverlaySupportTest, CanvasDrawsExactlyTheDatabasesOverlays)
{
    // A left-over of a deleted overlay and an overlay of another class.
    const ClassFeatureID gone(overlayClass, 999999);
    const ClassFeatureID other(ClassFeatureID(overlayClass + 1, 1));
    canvas.addTerrainOverlay(gone);
    canvas.addTerrainOverlay(other);
    writeSettings(QByteArray(R"({"overlays": [{"featureId": )") + QByteArray::number(qlonglong(overlay.featureID)) +
                  R"(, "opacity": 0.5}]})");

    TerrainOverlaySupport support(db.get(), nullptr);
    ASSERT_TRUE(support.updateDbTerrainOverlays(&canvas));
    std::vector<ClassFeatureID> expected;
    for (int64_t id : kvon::DatabaseTable(db.get(), overlayClass).queryIDs())
        expected.push_back(ClassFeatureID(overlayClass, id));
    expected.push_back(other);
    EXPECT_EQ(canvas.terrainOverlays(), expected);
    EXPECT_FLOAT_EQ(canvas.terrainOverlayOpacity(overlay), 0.5f);

    support.removeAllDbTerrainOverlays(&canvas);
    EXPECT_EQ(canvas.terrainOverlays(), std::vector<ClassFeatureID>{other});
    EXPECT_FALSE(support.updateDbTerrainOverlays(nullptr));
}

TEST_F(TerrainOverlaySupportTest, TheCanvasDrapesTheImageTheRowNamesWhereItsFootprintLies)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdWString(db->FilesPath() + L"overlays")));
    ASSERT_TRUE(image.save(QString::fromStdWString(db->FilesPath() + L"overlays/park.png")));
    const QString outside = QString::fromStdWString(db->FilesPath()) + "../outside.png";
    ASSERT_TRUE(image.save(outside));
    auto name = [this](const std::wstring& uri) {
        kvon::DatabaseTable row(db.get(), overlayClass);
        ASSERT_TRUE(row.queryID(overlay.featureID));
        row.set(kvon::CityObject::_Uri(), uri);
        ASSERT_TRUE(row.update());
    };

    name(L"overlays/park.png");
    TerrainOverlaySupport(db.get(), nullptr).updateDbTerrainOverlays(&canvas);
    std::vector<kvon::TerrainOverlayDrawing> drawn = canvas.terrainOverlayDrawings();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn.front().image.size(), QSize(4, 4));
    kvon::DatabaseTable row(db.get(), overlayClass);
    ASSERT_TRUE(row.queryID(overlay.featureID));
    const kvon::BBox2d extent = row.getExtent();
    EXPECT_DOUBLE_EQ(drawn.front().position.x, extent.min.x);
    EXPECT_DOUBLE_EQ(drawn.front().position.y, extent.min.y);
    EXPECT_FLOAT_EQ(drawn.front().matrix(0, 0), float(extent.max.x - extent.min.x));
    EXPECT_FLOAT_EQ(drawn.front().matrix(1, 1), float(extent.max.y - extent.min.y));
    canvas.setTerrainOverlayVisible(overlay, false);
    EXPECT_TRUE(canvas.terrainOverlayDrawings().empty()) << "hidden";

    // A name that leaves the files folder is not read.
    kvon::BrivoGraphicsContext other;
    name(L"../outside.png");
    TerrainOverlaySupport(db.get(), nullptr).updateDbTerrainOverlays(&other);
    EXPECT_TRUE(other.containsOverlay(overlay));
    EXPECT_TRUE(other.terrainOverlayDrawings().empty());
    QFile::remove(outside);
}

TEST_F(TerrainOverlaySupportTest, TheRowsOpacityWinsOverTheSettingsFileAndANullOneKeepsIt)
{
    // What the properties panel's slider stores in the row.
    writeSettings(QByteArray(R"({"overlays": [{"featureId": )") + QByteArray::number(qlonglong(overlay.featureID)) +
                  R"(, "opacity": 0.25}]})");
    const std::wstring& column = TerrainOverlaySupport::GetOpacityColumnName();
    kvon::DatabaseTable row(db.get(), overlayClass);
    ASSERT_TRUE(row.queryID(overlay.featureID));
    ASSERT_GE(row.getTableDef()->IndexOf(column), 0) << "the sample's overlay class keeps an opacity";
    row.set(column, 0.37);
    ASSERT_TRUE(row.update());
    TerrainOverlaySupport support(db.get(), nullptr);
    ASSERT_TRUE(support.updateDbTerrainOverlays(&canvas));
    EXPECT_FLOAT_EQ(canvas.terrainOverlayOpacity(overlay), 0.37f);

    ASSERT_TRUE(row.queryID(overlay.featureID));
    row.set(column, fdo::Value());
    ASSERT_TRUE(row.update());
    ASSERT_TRUE(support.updateDbTerrainOverlays(&canvas));
    EXPECT_FLOAT_EQ(canvas.terrainOverlayOpacity(overlay), 0.25f) << "no value of its own: the file's";
}
