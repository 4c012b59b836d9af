/*
 * Checks how file paths, extension flags and category flags are turned into one another and into
 * the name filters of Qt file dialogs. Extensions and categories are both combined as flags, and a
 * category stands for a set of extensions. The calls are static and share no fixture, so the tests
 * can run in any order. Several expectations fix exact texts and counts, so registering another
 * type or category means adapting them here.
 */
#include <Framework/Widgets/FileExtensionRegistry.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using kvon::FileExtensionRegistry;
using Ext = FileExtensionRegistry::FileExt;
using Cat = FileExtensionRegistry::FileCat;

namespace {

// Only the part after the last dot counts: "a.tar.gz" is looked up as "gz", which gives FE_None.
// "JPG" does not match "jpg".
TEST(FileExtensionRegistry, RecognisesTheLastExtensionCaseSensitively)
{
    const struct {
        const char* path;
        Ext ext;
    } cases[] = {
        {"/data/scene.jpg", FileExtensionRegistry::FE_Jpg}, {"/data/scene.JPG", FileExtensionRegistry::FE_None},
        {"/data/scene", FileExtensionRegistry::FE_None},    {"", FileExtensionRegistry::FE_None},
        {"/data/a.tar.gz", FileExtensionRegistry::FE_None}, {"/data/points.csv", FileExtensionRegistry::FE_Csv},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileExtensionRegistry::Extension(QString::fromLatin1(c.path)), c.ext) << c.path;

    // Only paths of existing files count.
    QTemporaryDir dir;
    // Opening for writing and closing is enough to create the file; its content plays no part.
    QFile file(dir.filePath(QStringLiteral("m.sqlite")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // "gone.png" was never created, so it adds no FE_Png to the result.
    EXPECT_EQ(FileExtensionRegistry::Extensions(QStringList{file.fileName(), dir.filePath(QStringLiteral("gone.png"))}),
              FileExtensionRegistry::FileExts(FileExtensionRegistry::FE_Sqlite));
}

TEST(FileExtensionRegistry, BuildsNameFiltersOfTypesAndCategories)
{
    // Both categories have the same five extensions. Under one common name they are merged and
    // each is listed once; without a name, each category gets its own filter.
    const FileExtensionRegistry::FileCats pictures(FileExtensionRegistry::FC_Image | FileExtensionRegistry::FC_Texture);
    EXPECT_EQ(FileExtensionRegistry::QtNameFilter(pictures, QStringLiteral("Pictures")),
              QStringLiteral("Pictures (*.img *.jp2 *.jpg *.png *.tif)"));
    EXPECT_EQ(FileExtensionRegistry::QtNameFilter(pictures),
              (QStringList{QStringLiteral("Image Files (*.img *.jp2 *.jpg *.png *.tif)"),
                           QStringLiteral("Texture Files (*.img *.jp2 *.jpg *.png *.tif)")}));
    EXPECT_EQ(FileExtensionRegistry::ExtensionsAsText(FileExtensionRegistry::FileCats(FileExtensionRegistry::FC_Civil),
                                                      QStringLiteral(".")),
              (QStringList{QStringLiteral(".zorvik"), QStringLiteral(".xml")}));

    const QStringList withAll = FileExtensionRegistry::QtNameFilter(
        FileExtensionRegistry::FileExts(FileExtensionRegistry::FE_Csv | FileExtensionRegistry::FE_All));
    // FE_All comes first although the flags were given with FE_Csv first: the order is the
    // registry's, not the caller's.
    EXPECT_EQ(withAll, (QStringList{QStringLiteral("All Files (*.*)"),
                                    QStringLiteral("Comma Separated Value Files (*.csv)")}));
    // No extensions give an empty filter, not "x ()". An empty name leaves just the pattern,
    // without a leading blank.
    EXPECT_EQ(FileExtensionRegistry::QtNameFilter(FileExtensionRegistry::FileExts(), QStringLiteral("x")), QString());
    EXPECT_EQ(FileExtensionRegistry::QtNameFilter(FileExtensionRegistry::FileExts(FileExtensionRegistry::FE_Png), QString()),
              QStringLiteral("(*.png)"));

    // The surface category holds every texture extension and its own grids.
    const auto surface = FileExtensionRegistry::Extensions(FileExtensionRegistry::FileCats(FileExtensionRegistry::FC_TerrainSurface));
    EXPECT_TRUE(surface.testFlag(FileExtensionRegistry::FE_Sid));
    EXPECT_TRUE(surface.testFlag(FileExtensionRegistry::FE_Png));
    EXPECT_TRUE(surface.testFlag(FileExtensionRegistry::FE_Hgt));
    EXPECT_FALSE(surface.testFlag(FileExtensionRegistry::FE_Xml));
}

TEST(FileExtensionRegistry, NamesUnknownValuesAndListsNoModelReader)
{
    // The casts make values that match no registered entry; the lookup must answer with a text for
    // them as well.
    EXPECT_EQ(FileExtensionRegistry::DisplayName(Cat(1)), QStringLiteral("Unknown File Category"));
    EXPECT_EQ(FileExtensionRegistry::DisplayName(Ext(2)), QStringLiteral("Unknown File Extension"));
    EXPECT_EQ(FileExtensionRegistry::DisplayName(FileExtensionRegistry::FC_3DModel), QStringLiteral("3D Model"));
    EXPECT_EQ(FileExtensionRegistry::RegisteredFileExts().first(), FileExtensionRegistry::FE_All);
    EXPECT_EQ(FileExtensionRegistry::RegisteredFileExts().size(), 31);
    EXPECT_EQ(FileExtensionRegistry::RegisteredFileCats().size(), 8);
    // The category has a name but no extension to list, so the brackets stay empty.
    EXPECT_EQ(FileExtensionRegistry::ModelFilesFilter(), QStringLiteral("3D Model Files ()"));
    // The extension keeps its dot and starts at the last one: "b.c.png" gives ".png".
    EXPECT_EQ(kvon::File::GetExtensionName(QStringLiteral("/a/b.c.png")), QStringLiteral(".png"));
    EXPECT_EQ(kvon::File::BaseName(QStringLiteral("/a/b.png")), QStringLiteral("b"));
}

} // namespace
