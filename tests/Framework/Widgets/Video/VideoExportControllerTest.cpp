// The controller's texts, file name proposal, resize filter and release of
// the shared exporter.

#include <Framework/Widgets/Video/VideoExportController.h>
#include <Framework/Widgets/Video/VideoExporter.h>

#include <QCoreApplication>
#include <QFile>
#include <QResizeEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <common/TestSupport.h>

using kvon::VideoExportController;
using kvon::VideoExporter;

TEST(VideoExportController, ErrorTexts)
{
    const std::pair<int, const char*> texts[] = {
        {0, "No error"},
        {1, "Cannot setup video encoding. Check encoder settings or try a different encoder."},
        {2, "Cannot open video file for writing."},
        {3, "Encoder is incompatible. Check encoder settings or try a different encoder."},
        {4, "Internal error: out of graphics memory."},
        {5, "Internal error: timeout while sending video frame to encoder. Is the disk full?"},
        {6, "Internal error: timeout while receiving video frame for encoding"},
        {7, "Internal error"},
        {8, "Cannot open video file for writing."},
        {9, "Internal error: cannot start video encoding."},
        {10, "Internal error during stopping video encoding."},
        {11, "Internal error during stopping video encoding."},
        {12, ""},
        {-1, ""},
    };
    for (const auto& [code, text] : texts)
        EXPECT_EQ(VideoExportController::DecodeVideoExporterErrorCode(code), QString::fromLatin1(text)) << code;
}

TEST(VideoExportController, ProposedNamesFollowTheHighestNumber)
{
    const struct {
        QStringList present;
        const char* extension;
        const char* proposed;
    } cases[] = {
        {{}, "mp4", "video.mp4"},
        {{"video (3).mp4", "video (7).mp4"}, "mp4", "video (8).mp4"},
        {{"video.avi"}, "avi", "video (1).avi"},
        {{"VIDEO.AVI"}, "avi", "video (1).avi"},
        {{"video (2).mp4"}, "mp4", "video (3).mp4"},
        {{"video (x).mp4", "video (2).avi", "videos.mp4"}, "mp4", "video.mp4"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const QString& name : c.present) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(VideoExportController::ProposeFileName(dir.path(), QString::fromLatin1(c.extension)),
                  dir.filePath(QString::fromLatin1(c.proposed)))
            << c.present.join(QLatin1Char(',')).toStdString();
    }
}

namespace {
class VideoExportResizeCounter : public QWidget {
public:
    int resizes = 0;

protected:
    void resizeEvent(QResizeEvent*) override { ++resizes; }
};
} // namespace

TEST(VideoExportController, TheFilterSwallowsResizesOnly)
{
    oriv::test::app();
    VideoExportResizeCounter widget;
    VideoExportController filter;
    widget.installEventFilter(&filter);
    QResizeEvent resize(QSize(10, 10), QSize(5, 5));
    QCoreApplication::sendEvent(&widget, &resize);
    EXPECT_EQ(widget.resizes, 0);
    widget.removeEventFilter(&filter);
    QCoreApplication::sendEvent(&widget, &resize);
    EXPECT_EQ(widget.resizes, 1);
}

TEST(VideoExportController, CleanupReleasesTheExporter)
{
    VideoExportController::s_videoExporter = std::make_shared<VideoExporter>();
    std::weak_ptr<VideoExporter> held = VideoExportController::s_videoExporter;
    VideoExportController::Cleanup();
    EXPECT_TRUE(held.expired());
    VideoExportController::Cleanup(); // twice is harmless
}
