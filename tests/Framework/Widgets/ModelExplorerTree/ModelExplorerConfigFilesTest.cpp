// The model explorer's configuration files in a real folder: names, the
// subtype pairs, and subtype names from data that would leave the folder.

#include <Framework/Widgets/ModelExplorerTree/ModelExplorerConfigFiles.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace Config = kvon::ModelExplorerConfig;

TEST(ModelExplorerConfigFiles, NamesInTheModelsFolder)
{
    // The expected values are plain joins of the given folder with fixed names, so the folder need
    // not exist. A subtype's two files differ only in the "_UserConfig" part before ".json".
    const std::wstring folder = Config::ConfigFolder(L"/m/unver");
    EXPECT_EQ(folder, L"/m/unver/ModelExplorer");
    EXPECT_EQ(Config::DefaultConfigFile(folder), L"/m/unver/ModelExplorer/ModelExplorer.json");
    EXPECT_EQ(Config::UserConfigFile(folder), L"/m/unver/ModelExplorer/ModelExplorer_UserConfig.json");
    EXPECT_EQ(Config::SubtypeDefaultFile(folder, QStringLiteral("Roads")), L"/m/unver/ModelExplorer/Subtype_Roads.json");
    EXPECT_EQ(Config::SubtypeUserFile(folder, QStringLiteral("Roads")),
              L"/m/unver/ModelExplorer/Subtype_Roads_UserConfig.json");
    // The kind is 2 for point clouds, 1 for surface layers and 0 otherwise. The match is
    // case-sensitive, so "point clouds" gives 0.
    EXPECT_EQ(Config::CategoryKind(QStringLiteral("Point Clouds")), 2);
    EXPECT_EQ(Config::CategoryKind(QStringLiteral("Surface Layers")), 1);
    EXPECT_EQ(Config::CategoryKind(QStringLiteral("point clouds")), 0);
}

TEST(ModelExplorerConfigFiles, SubtypeNamesNeverLeaveTheFolder)
{
    for (const QString& name : {QString(), QStringLiteral("../../etc/x"), QStringLiteral("a/b"),
                                QStringLiteral("..\\x"), QStringLiteral("a\nb"), QStringLiteral("c:x")}) {
        // An empty path is the refusal, and both functions have to give it. The names cover the
        // empty one, both slashes, a line break and a drive-like colon.
        EXPECT_EQ(Config::SubtypeDefaultFile(L"/m/unver/ModelExplorer", name), L"") << name.toStdString();
        EXPECT_EQ(Config::SubtypeUserFile(L"/m/unver/ModelExplorer", name), L"") << name.toStdString();
    }
    // Dots alone stay inside: "Subtype_..json" is a plain file name.
    EXPECT_EQ(Config::SubtypeUserFile(L"/f", QStringLiteral("..")), L"/f/Subtype_.._UserConfig.json");
}

TEST(ModelExplorerConfigFiles, ListsTheSubtypeUserFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::wstring folder = Config::ConfigFolder(dir.path().toStdWString());
    ASSERT_TRUE(QDir().mkpath(QString::fromStdWString(folder)));
    // Six files give two entries. Pipes has a user file alone and is still listed, Roads has both
    // files and is listed once, and the two names in the wrong case are left out.
    for (const char* name : {"Subtype_Roads_UserConfig.json", "Subtype_Roads.json", "Subtype_Pipes_UserConfig.json",
                             "ModelExplorer_UserConfig.json", "Subtype_x_userconfig.json", "Subtype_y_UserConfig.JSON"}) {
        QFile file(QString::fromStdWString(folder) + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The result holds default file names without the folder, in sorted order: Pipes comes first
    // though its file was made later.
    EXPECT_EQ(Config::SubtypeFileNames(folder),
              (QStringList{QStringLiteral("Subtype_Pipes.json"), QStringLiteral("Subtype_Roads.json")}));
    // QDir takes an empty path for the current directory, so an empty folder needs an answer of
    // its own.
    EXPECT_TRUE(Config::SubtypeFileNames(L"").isEmpty());
}
