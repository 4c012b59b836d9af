/*
 * Checks that the studio's images can be found and decoded, both those built in as Qt resources
 * (paths starting with ":/") and those lying as files in the Resources folder of the application.
 * The resource folders are read and counted as a whole, then a few pictures are checked for size
 * or for having several frames, and last the files on disk are read by path. The tests share no
 * state of their own; each starts with oriv::test::app(), and the resources are there once the
 * studio's library is loaded.
 */
#include <Studio/StudioApp.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QCoreApplication>
#include <QMap>
#include <QMovie>

namespace {

// Decodes the whole image and returns the reader's message, or an empty string on success.
// Comparing the result with QString() therefore prints the reason when a read fails.
QString studioResourceReadError(const QString& path)
{
    QImageReader reader(path);
    return reader.read().isNull() ? reader.errorString() : QString();
}

TEST(StudioResourceSetTest, EveryImageOfTheSetResolvesAndReads)
{
    oriv::test::app();
    // Referencing the library keeps it loaded; loading registers the set.
    EXPECT_NE(StudioApp::staticMetaObject.className(), nullptr);

    // Folders that only the studio's set fills, and how many images each holds.
    const QMap<QString, int> folders = {
        {QStringLiteral(":/Branding"), 3},          {QStringLiteral(":/Data/Resources/Visual_Assets/Icons"), 39},
        {QStringLiteral(":/Icons/DesktopIcons"), 1}, {QStringLiteral(":/Icons/EditMenu"), 3},
        {QStringLiteral(":/Icons/Fendra"), 2},       {QStringLiteral(":/Icons/FileMenu"), 3},
        {QStringLiteral(":/Icons/HelpMenu"), 1},     {QStringLiteral(":/Icons/Import"), 9},
        {QStringLiteral(":/Icons/MainMenu"), 66},    {QStringLiteral(":/Icons/RoadsHighways"), 1}, // with Export 3D Model's 3dm_32.ico
        {QStringLiteral(":/Icons/Styles"), 19},      {QStringLiteral(":/Icons/Utility"), 5},
        {QStringLiteral(":/LoginPage"), 1},
    };
    for (auto it = folders.begin(); it != folders.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        int count = 0;
        // The iterator does not enter subfolders, so only files directly in the folder count. A
        // missing folder gives no files and fails on the count below.
        for (QDirIterator files(it.key(), QDir::Files); files.hasNext(); ++count) {
            const QString path = files.next();
            EXPECT_EQ(studioResourceReadError(path), QString()) << path.toStdString();
        }
        // The count is exact, so adding or removing an image in one of these folders means
        // changing the table as well.
        EXPECT_EQ(count, it.value());
    }

    // Icons/Common is shared with the framework's set.
    for (const char* name : {"add_to_library_24.png", "error_icon_16.png", "filter_32.png", "list_view_group_mru_16.png",
                             "list_view_text_only_16.png", "list_view_thumb_and_text_16.png",
                             "list_view_thumb_only_16.png", "list_view_thumb_only_large_16.png", "options_32.png",
                             "sort_asc_16.png", "sort_desc_16.png", "warning_16.png", "warning_32.png"}) {
        // Listed by name and not counted, since the number of files here does not depend on the
        // studio's set alone.
        const QString path = QStringLiteral(":/Icons/Common/") + QLatin1String(name);
        EXPECT_EQ(studioResourceReadError(path), QString()) << name;
    }
}

TEST(StudioResourceSetTest, ThePicturesAndAnimationsAreWhatTheirUsersExpect)
{
    oriv::test::app();

    // The splash screen and the about box are pictures, not icons.
    for (const char* path : {":/Branding/splash_screen.png", ":/Branding/about_box_image.png"}) {
        // size() returns -1 by -1 for a missing or unreadable picture, so that case fails both
        // bounds.
        const QSize size = QImageReader(QString::fromLatin1(path)).size();
        EXPECT_GE(size.width(), 200) << path;
        EXPECT_GE(size.height(), 100) << path;
    }
    // The busy indicators animate.
    for (const char* path : {":/Data/Resources/Visual_Assets/Icons/progress1.gif", ":/Icons/Import/processing.gif"}) {
        QImageReader reader(QString::fromLatin1(path));
        EXPECT_TRUE(reader.supportsAnimation()) << path;
        // supportsAnimation() speaks for the format only; a GIF with a single frame would pass it
        // but not this.
        EXPECT_GT(reader.imageCount(), 1) << path;
    }
    // Windows icons read through Qt's ICO plug-in.
    EXPECT_EQ(QImageReader(QStringLiteral(":/Icons/MainMenu/App_Menu_Open.ico")).size(), QSize(16, 16));
    EXPECT_EQ(QImageReader(QStringLiteral(":/Icons/MainMenu/script_32.ico")).size(), QSize(32, 32));
}

TEST(StudioResourceSetTest, TheApplicationFolderHoldsTheImagesLoadedByPath)
{
    oriv::test::app();
    // The suites run beside the application folder the build fills.
    const QString resources = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Resources/");
    const struct {
        const char* file;
        // Entries written as {} get a default QSize of -1 by -1, for which isEmpty() is true, so
        // the size comparison is skipped.
        QSize size; // empty: any size
    } images[] = {
        {"Visual_Assets/Icons/generic_information_16x16.png", {16, 16}},
        {"Visual_Assets/Icons/warning_16.png", {16, 16}},
        {"Visual_Assets/Icons/activity_error_16x16.png", {16, 16}},
        {"Visual_Assets/Icons/lights_32.png", {32, 32}},
        {"Visual_Assets/LoginPage/background.png", {987, 720}},
        {"ui/icons/svg/arterial_road.svg", {}},
        {"ui/icons/svg/avoidance_ares.svg", {}},
        {"ui/icons/svg/administrate_toolbar.svg", {}},
        {"ui/icons/svg/back_to_model.svg", {}},
        {"ui/icons/svg/bookmark_add.svg", {}},
        {"ui/icons/svg/corvane_logo.svg", {}},
        {"ui/icons/svg/dv_menu_concept_view.svg", {}},
        {"ui/icons/svg/home_web.svg", {}},
    };
    for (const auto& image : images) {
        SCOPED_TRACE(image.file);
        QImageReader reader(resources + QLatin1String(image.file));
        const QImage read = reader.read();
        // Ends the test at the first unreadable file; the trace above names it.
        ASSERT_FALSE(read.isNull()) << reader.errorString().toStdString();
        if (!image.size.isEmpty()) {
            EXPECT_EQ(read.size(), image.size);
        }
    }

    // The donut's busy animation moves.
    QMovie movie(resources + QStringLiteral("Visual_Assets/Icons/progress2.gif"));
    ASSERT_TRUE(movie.isValid());
    // frameCount() is 0 when the number of frames is not known, which fails as well.
    EXPECT_GT(movie.frameCount(), 1);
}

} // namespace
