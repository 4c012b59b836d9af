/*
 * Tests the small JSON file that keeps a point cloud's extents beside the cloud. The name is
 * derived from the cloud's path, write stores a PointCloudInfo there and read brings it back. A
 * refused read returns false and leaves the caller's values as they were. Links leading out of the
 * folder are refused in both directions.
 */
#include <Oriv_TileCache/PointCloudInfoSerializer.h>

#include <gtest/gtest.h>

#include <QDir>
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
    // Compared exactly below, so the JSON must carry enough digits to restore each double:
    // 123456789.25 cut to six digits would fail.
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
    // In turn: no JSON at all, a minimum with two numbers, a string in place of a number, and a
    // number too large for a double.
    for (const QByteArray& content : {QByteArray("not json"), QByteArray(R"({"min":[1,2],"max":[1,2,3]})"),
                                      QByteArray(R"({"min":[1,2,"3"],"max":[1,2,3]})"),
                                      QByteArray(R"({"min":[1,2,1e999],"max":[1,2,3]})")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        // Closing flushes the buffered bytes; otherwise read could find an empty file.
        file.close();
        EXPECT_FALSE(PointCloudInfoSerializer::read(path.toStdWString(), info)) << content.constData();
    }
    // Several of the files begin with a valid 1, so storing values before the whole file is
    // checked would have replaced the 7.
    EXPECT_EQ(info.min[0], 7); // untouched
}

// The file lives beside a cloud in a model someone sent: a link out of the
// folder is neither read nor written through.
TEST(PointCloudInfoSerializerTest, ALinkOutsideIsNeitherReadNorWrittenThrough)
{
    QTemporaryDir dir;
    const QString victim = dir.path() + QStringLiteral("/victim.info.json");
    const QByteArray victimBytes = R"({"min":[1,2,3],"max":[4,5,6]})";
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(victimBytes);
    }
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/M.files/scans")));
    const QString path = dir.path() + QStringLiteral("/M.files/scans/x.qvs.info.json");
    ASSERT_TRUE(QFile::link(victim, path));

    PointCloudInfo info;
    EXPECT_FALSE(PointCloudInfoSerializer::read(path.toStdWString(), info));
    EXPECT_EQ(info.max[0], 0.0);
    // QFile::link does not replace an existing name, so its success shows that the refused read
    // took the first link away.
    ASSERT_TRUE(QFile::link(victim, path)); // the first was set aside
    // Differs from the 4 in the target, so a write through the link would change the bytes
    // compared below.
    info.max[0] = 9;
    EXPECT_FALSE(PointCloudInfoSerializer::write(path.toStdWString(), info));
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), victimBytes);
}
