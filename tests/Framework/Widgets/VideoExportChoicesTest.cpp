// What video export remembers: first values, the proposed folder and the
// encoder index a remembered choice selects.

#include <Framework/Widgets/Video/VideoExportController.h>
#include <Framework/Widgets/Video/VideoExportDialog.h>
#include <Framework/Widgets/VideoExportChoices.h>

#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Choices = kvon::VideoExportChoices;

// The first test reads the static fields of the dialog, the controller and the Choices namespace
// without setting them, so it holds only while nothing earlier in the same process has changed
// them. The other two run a table of cases through ProposedFolder and EncoderIndex, handing over
// the remembered value as an argument.
TEST(VideoExportChoices, FirstValues)
{
    using Dialog = kvon::VideoExportDialog;
    EXPECT_EQ(Dialog::s_SelectedEncoder, 0u);
    EXPECT_EQ(Dialog::s_FrameRate, 25.0);
    EXPECT_EQ(Dialog::s_VideoWidth, 800u);
    EXPECT_EQ(Dialog::s_VideoHeigth, 600u);
    EXPECT_TRUE(Dialog::s_SetResolution);
    EXPECT_TRUE(Dialog::s_KeepAspect);
    EXPECT_TRUE(kvon::VideoExportController::s_recentVideoDir.isEmpty());
    EXPECT_FALSE(kvon::VideoExportController::s_videoExporter);
    EXPECT_EQ(Choices::WMVBitRate(), 1500);
    EXPECT_EQ(Choices::WMVSelectedCodec(), 0u);
    EXPECT_EQ(Choices::WMVCodecNames[0], QStringLiteral("Windows Media Video 9"));
    EXPECT_EQ(Choices::WMVCodecNames[1], QStringLiteral("Windows Media Video 9 Advanced Profile"));
}

TEST(VideoExportChoices, RememberedFolderOnlyWhenItExists)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString file = dir.filePath(QStringLiteral("clip.mp4"));
    {
        // Opening for writing creates the file and the end of the block closes it. The path then
        // exists on disk, so the last case fails on being a file and not on being absent.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const struct {
        QString remembered;
        QString proposed;
    } cases[] = {
        {dir.path(), dir.path()},
        {QString(), documents},
        {dir.filePath(QStringLiteral("gone")), documents},
        {file, documents}, // a file is no folder
    };
    for (const auto& c : cases)
        EXPECT_EQ(Choices::ProposedFolder(c.remembered), c.proposed) << c.remembered.toStdString();
}

TEST(VideoExportChoices, RememberedEncoderOutOfRangeSelectsTheFirst)
{
    const struct {
        uint64_t remembered;
        std::size_t count;
        // With 3 encoders index 2 is the last one that fits, so 3 already falls back to 0. A count
        // of 0 gives 0 as well, so the result alone does not tell that there is an encoder.
        uint64_t selected;
    } cases[] = {{0, 3, 0}, {2, 3, 2}, {3, 3, 0}, {7, 2, 0}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Choices::EncoderIndex(c.remembered, c.count), c.selected) << c.remembered << "/" << c.count;
}
