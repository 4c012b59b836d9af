#include <Oriv_Data/ModelSettings.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvon;

TEST(ModelSettings, KeepsValuesInTheFileAndDetectsChanges)
{
    QTemporaryDir dir;
    const std::wstring path = dir.filePath("ModelSettings.json").toStdWString();
    ModelSettings s(path);
    bool ok = false;
    EXPECT_FALSE(s.load(&ok)); // no file: defaults
    EXPECT_TRUE(ok);
    EXPECT_TRUE(s.getRightSideDriving());
    EXPECT_TRUE(s.getHomeCameraViewPoint().isNull());

    Dom home = Dom::Object();
    home["x"] = 1.5;
    ASSERT_TRUE(s.setSketch2DMode(true));
    ASSERT_TRUE(s.setHomeCameraViewPoint(home));
    ASSERT_TRUE(s.setExcludedSketchedAssetClassIdCollection({3, 7}));

    ModelSettings other(path);
    EXPECT_TRUE(other.load());
    EXPECT_TRUE(other.getSketch2DMode());
    EXPECT_EQ(other.getHomeCameraViewPoint(), home);
    EXPECT_EQ(other.getExcludedSketchedAssetClassIdCollection(), (std::unordered_set<ClassID>{3, 7}));
    EXPECT_FALSE(other.load()); // same content

    QFile f(QString::fromStdWString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[not an object]");
    f.close();
    EXPECT_TRUE(other.load(&ok));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(other.getSketch2DMode());
}

// A model someone sent whose settings file is a link out of its folder: the
// linked file is neither read nor written through.
TEST(ModelSettings, ALinkOutsideIsNeitherReadNorWrittenThrough)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("Town.files")));
    const QString victim = dir.filePath("victim.json");
    const QByteArray victimBytes = R"({"Sketch2DMode": true})";
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(victimBytes);
    }
    const QString path = dir.filePath("Town.files/ModelSettings.json");
    ASSERT_TRUE(QFile::link(victim, path));

    ModelSettings s(path.toStdWString());
    bool ok = true;
    s.load(&ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(s.getSketch2DMode());
    EXPECT_FALSE(s.setRightSideDriving(false));
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), victimBytes);
}
