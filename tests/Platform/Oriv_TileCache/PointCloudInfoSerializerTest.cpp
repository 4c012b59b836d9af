#include <Oriv_TileCache/PointCloudInfoSerializer.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace kvon;

TEST(PointCloudInfoSerializerTest, WritesAndReadsTheExtents)
{
    QTemporaryDir dir;
    const std::wstring cloud = (dir.path() + QStringLiteral("/scan.qvs")).toStdWString();
    const std::wstring json = PointCloudInfoSerializer::getJsonFileName(cloud);
    EXPECT_EQ(json, cloud + L".info.json");

    PointCloudInfo info;
    info.min[0] = -1.5;
    info.min[2] = 1e-9;
    info.max[1] = 123456789.25;
    ASSERT_TRUE(PointCloudInfoSerializer::write(json, info));
    PointCloudInfo back;
    ASSERT_TRUE(PointCloudInfoSerializer::read(json, back));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back.min[i], info.min[i]);
        EXPECT_EQ(back.max[i], info.max[i]);
    }
}

TEST(PointCloudInfoSerializerTest, ReadRefusesMissingAndBrokenFiles)
{
    QTemporaryDir dir;
    PointCloudInfo info;
    info.min[0] = 7;
    const QString path = dir.path() + QStringLiteral("/x.info.json");
    EXPECT_FALSE(PointCloudInfoSerializer::read(path.toStdWString(), info));
    for (const QByteArray& content : {QByteArray("not json"), QByteArray(R"({"min":[1,2],"max":[1,2,3]})"),
                                      QByteArray(R"({"min":[1,2,"3"],"max":[1,2,3]})")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        EXPECT_FALSE(PointCloudInfoSerializer::read(path.toStdWString(), info)) << content.constData();
    }
    EXPECT_EQ(info.min[0], 7); // untouched
}
