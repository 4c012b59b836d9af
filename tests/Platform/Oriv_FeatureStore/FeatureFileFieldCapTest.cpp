// A feature file's layers are checked against the cap on fields from their
// definitions when the file is opened, before a feature is read: a GeoJSON
// feature with 50,000 properties took seconds to read and import.

#include <Oriv_FeatureStore/DatabaseFdo.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fdo;

namespace {

QByteArray fieldCapGeoJson(int properties)
{
    QByteArray props;
    for (int i = 0; i < properties; ++i)
        props += (i ? ",\"p" : "\"p") + QByteArray::number(i) + "\":" + QByteArray::number(i);
    return R"({"type":"FeatureCollection","name":"wide","features":[{"type":"Feature","properties":{)" + props
           + R"(},"geometry":{"type":"Point","coordinates":[1,2]}}]})";
}

} // namespace

TEST(FeatureFileFieldCap, ALayerOverTheCapIsRefusedByNameAtTheOpenOneAtTheCapReads)
{
    QTemporaryDir dir;
    for (const int fields : {2000, 2001, 50000}) {
        SCOPED_TRACE(fields);
        const QString path = dir.filePath(QStringLiteral("wide%1.geojson").arg(fields));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(fieldCapGeoJson(fields));
        }
        DatabaseFdo db;
        const bool connected = db.Connect(path.toStdWString(), nullptr, nullptr, false, true);
        if (fields <= 2000) {
            ASSERT_TRUE(connected) << QString::fromStdWString(db.LastError()).toStdString();
            ASSERT_EQ(db.Count(), 1);
            EXPECT_EQ(db.GetTableDef(0)->ColumnCount(), fields + 2); // identity, fields, geometry
            ASSERT_TRUE(db.BeginRead(0));
            Row row;
            ASSERT_TRUE(db.ReadNext(row));
            EXPECT_EQ(row.Get(L"p1999").AsInt64(), 1999);
            continue;
        }
        EXPECT_FALSE(connected);
        EXPECT_EQ(db.LastError(), L"Cannot read the file " + path.toStdWString() + L": the layer 'wide' has "
                                      + std::to_wstring(fields) + L" fields, more than the 2000 a layer may have");
    }
}
