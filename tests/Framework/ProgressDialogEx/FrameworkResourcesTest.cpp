/*
 * Walks the image folders of the framework's Qt resources, decodes each file and compares the
 * number found with a fixed table, then looks up a few paths by their exact names.
 */
#include <common/TestSupport.h>

#include <Framework/ProgressDialogEx.h>

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QMap>

namespace {

// The folders of the framework's resource set and how many images each holds.
TEST(FrameworkResourcesTest, EveryImageResolvesAndReads)
{
    oriv::test::app();
    // Referencing the library keeps it loaded; loading registers the set.
    EXPECT_TRUE(kvon::ProgressDialogEx::staticMetaObject.className() != nullptr);

    // Adding or removing an image in one of these folders means changing its count here.
    const QMap<QString, int> folders = {
        {QStringLiteral(":/Icons/Common"), 138},      {QStringLiteral(":/Icons/Intersection"), 8},
        {QStringLiteral(":/Icons/MX"), 15},           {QStringLiteral(":/Icons/NavSelectToolbar"), 3},
        {QStringLiteral(":/Icons/Proposals"), 5},     {QStringLiteral(":/Icons/RangeFinder"), 4},
        {QStringLiteral(":/Icons/StylePalettes"), 6}, {QStringLiteral(":/Pictures"), 3},
    };
    for (auto it = folders.begin(); it != folders.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        int count = 0;
        // The iterator does not descend into subfolders. For a folder that is missing it yields
        // nothing, so the count stays 0 and the comparison below fails.
        for (QDirIterator files(it.key(), QDir::Files); files.hasNext(); ++count) {
            const QString path = files.next();
            QImageReader reader(path);
            // Reading decodes the picture, so a damaged file or a format without an image plugin
            // fails too, not just an absent file.
            EXPECT_FALSE(reader.read().isNull()) << path.toStdString() << ": " << reader.errorString().toStdString();
        }
        EXPECT_EQ(count, it.value());
    }

    // The counts would not notice a renamed file; these exact names, one with a space in it,
    // would.
    for (const char* path : {":/Icons/Common/progress_indicator_small.gif", ":/Icons/Intersection/go next.png",
                             ":/Icons/MX/visibility_16.png", ":/Icons/Common/copy_16.ico",
                             ":/Pictures/LandAreasPreview.png"})
        EXPECT_TRUE(QFile(QString::fromLatin1(path)).exists()) << path;
}

} // namespace
