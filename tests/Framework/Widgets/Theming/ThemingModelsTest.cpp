#include "Framework/Views/ViewTestSupport.h"

#include <Framework/Widgets/Theming/PointCloudShadingModel.h>
#include <Framework/Widgets/Theming/TerrainShadingModel.h>
#include <Framework/Widgets/Theming/ThemingModel.h>

#include <Oriv_Data/Database.h>

#include <QDir>
#include <QFile>

using viewtest::DocumentViewFixture;

namespace themingtest {

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace themingtest

TEST_F(DocumentViewFixture, ThemeModelsShowTheThemeFilesOfTheirKind)
{
    kvon::ThemingModel* themes = doc->GetThemingModel();
    const QString folder = QString::fromStdWString(themes->themingFolder(doc));
    ASSERT_TRUE(folder.endsWith("/Theming/Feature/"));
    themingtest::writeFile(folder + "t1.json", R"({"Thematics": {"Version": "1.0", "Theme": {"name": "Heights"}}})");
    themingtest::writeFile(folder + "bad.json", R"({"Thematics": {}})");
    themingtest::writeFile(folder + "T2.JSON", R"({"Thematics": {"Theme": {"name": "Upper"}}})");

    themes->setModel(view);
    ASSERT_EQ(themes->rowCount(), 1);
    EXPECT_EQ(themes->item(0)->text(), "Heights");
    EXPECT_EQ(themes->themes().front().id, L"t1");
    EXPECT_EQ(doc->GetTerrainShadingModel()->rowCount(), 0) << "each kind has its own folder";

    QFile::remove(folder + "t1.json");
    themes->save(); // writes what it shows
    EXPECT_TRUE(QFile::exists(folder + "t1.json"));

    themes->setModel(nullptr);
    EXPECT_EQ(themes->rowCount(), 0);
    EXPECT_EQ(themes->view(), nullptr);
}

TEST_F(DocumentViewFixture, ThemeUpgradeMovesTheOldSingleFileIntoThemeFiles)
{
    kvon::TerrainShadingModel* shading = doc->GetTerrainShadingModel();
    EXPECT_TRUE(shading->upgrade(doc)) << "nothing to upgrade";
    const QString old = QString::fromStdWString(model->Db()->UnverPath()) + "TerrainShading.json";
    themingtest::writeFile(old, R"({"Thematics": {"Theme": [{"id": "slope", "name": "Slope"}, {"id": "../up", "name": "Aspect"}]}})");

    ASSERT_TRUE(shading->upgrade(doc));
    EXPECT_FALSE(QFile::exists(old));
    const QDir folder(QString::fromStdWString(shading->themingFolder(doc)));
    const QStringList files = folder.entryList({"*.json"}, QDir::Files);
    EXPECT_EQ(files.size(), 2);
    EXPECT_TRUE(files.contains("slope.json"));
    EXPECT_TRUE(QDir(folder.absoluteFilePath("..")).entryList({"*.json"}, QDir::Files).isEmpty())
        << "an id never leads out of the folder";

    // A damaged file never keeps the model from opening: it is set aside.
    themingtest::writeFile(old, "{ broken");
    EXPECT_TRUE(shading->upgrade(doc));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(old + ".unreadable"));
}

TEST(PointCloudShadingModel, DisplayParametersAreProcessWide)
{
    kvon::PointCloudShadingModel first, second;
    first.setLODReduction(3);
    second.setPointSize(4);
    EXPECT_EQ(kvon::PointCloudShadingModel::GetParameters().lodReduction, 3);
    EXPECT_EQ(kvon::PointCloudShadingModel::GetParameters().pointSize, 4);
    EXPECT_EQ(first.getThemingSubDirName(), L"PointCloud");
    EXPECT_EQ(first.themingType(), kvon::ThemingType_PointCloud);
    first.setLODReduction(0);
    first.setPointSize(1);
}
