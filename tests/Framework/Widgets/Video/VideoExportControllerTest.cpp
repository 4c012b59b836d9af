// The controller's texts, file name proposal, resize filter and release of
// the shared exporter.

#include <Framework/Widgets/BrivoView.h>
#include <Framework/Widgets/Video/VideoExportController.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Framework/Widgets/Video/VideoExporter.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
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
    // Codes 0 to 11 have a text; the neighbours just outside, -1 and 12, decode to an empty string
    // and not to a general message. Codes 2 and 8 share a text, as do 10 and 11, so a text cannot
    // be turned back into its code.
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

// The proposal is the highest number present plus one: 3 and 7 give 8, and gaps are not filled. A
// plain "video" counts as 0 and leads to (1), whatever its letter case. Files with another
// extension, a number that is no number, or a longer stem such as "videos" do not count.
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
        // A new folder for each row, so that one row's files cannot raise the number proposed in
        // the next.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const QString& name : c.present) {
            QFile file(dir.filePath(name));
            // Opening for writing creates the file; its name is all that matters here, so it stays
            // empty.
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
    // Reached only when no event filter has consumed the event, which makes the count a measure of
    // what the filter lets through.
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
    // sendEvent delivers at once, filters first, and leaves ownership of the event with the
    // caller. The count can be read on the next line and the same event sent again.
    QCoreApplication::sendEvent(&widget, &resize);
    EXPECT_EQ(widget.resizes, 0);
    widget.removeEventFilter(&filter);
    QCoreApplication::sendEvent(&widget, &resize);
    // The same event now arrives, which proves that the 0 above was the filter's work.
    EXPECT_EQ(widget.resizes, 1);
}

TEST(VideoExportController, CleanupReleasesTheExporter)
{
    VideoExportController::s_videoExporter = std::make_shared<VideoExporter>();
    // A weak pointer does not keep the exporter alive, so it expires only if Cleanup drops the
    // last owner.
    std::weak_ptr<VideoExporter> held = VideoExportController::s_videoExporter;
    VideoExportController::Cleanup();
    EXPECT_TRUE(held.expired());
    VideoExportController::Cleanup(); // twice is harmless
}

namespace {
class VideoExportStillAdapter : public VideoExportController::PlaybackAdapter {
public:
    bool isValid() override { return true; }
    bool hasDuration() override { return true; }
    double getDuration() override { return 1.0; }
    // Counts how often playback is started, so the test can tell whether the export got that far.
    void start(double) override { ++starts; }
    void stop() override {}
    QString getTitle() override { return QStringLiteral("Still"); }
    int starts = 0;
};
} // namespace

// Without offscreen drawing (no OpenGL here) the export cannot start: the
// user is told so even by the entry points that keep quiet otherwise.
TEST(VideoExportController, AnExportThatCannotStartSaysSoAlsoWhenSilent)
{
    oriv::test::app();
    kvon::BrivoView view;
    view.Initialize(L"/resources/", true, true);
    if (!view.GetGC())
        GTEST_SKIP() << "no graphics context without a display";
    VideoExportStillAdapter adapter;
    ASSERT_TRUE(VideoExportController::PrepareExport(&view, adapter));
    // A trial start: where offscreen drawing works, the failure under test cannot occur. The trial
    // is then undone and the shared exporter released before skipping.
    if (view.GetGC()->startVideoExport()) {
        view.GetGC()->stopVideoExport();
        VideoExportController::Cleanup();
        GTEST_SKIP() << "offscreen drawing works here";
    }
    QStringList told;
    QTimer answer;
    answer.setInterval(10);
    // The export blocks inside a modal message box, and only a timer running in that box's event
    // loop can answer it. It must be running before the export is called, and `told` is declared
    // first so that it outlives the timer that fills it.
    QObject::connect(&answer, &QTimer::timeout, [&told] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told.append(box->text());
            box->accept();
        }
    });
    answer.start();
    QTemporaryDir dir;
    // `auto` makes a copy here, so the encoder handed on does not depend on the shared exporter
    // staying alive.
    const auto encoders = VideoExportController::s_videoExporter->getAvailableEncoders();
    ASSERT_FALSE(encoders.empty());
    EXPECT_FALSE(VideoExportController::ExportVideoImpl(encoders.front(), adapter, view.GetGC(), &view, 64, 48, 5.0,
                                                        dir.filePath("still.avi").toStdWString(), 0.0, 1.0, false));
    answer.stop();
    // Comparing the whole list also checks that the user is told exactly once.
    EXPECT_EQ(told, QStringList{"The video export failed.\n\nDetails:\nInitialization failed. See log for details."});
    // The failure comes before playback is touched.
    EXPECT_EQ(adapter.starts, 0);
    VideoExportController::Cleanup();
}
