// Recording a view into a video file: frames drawn offscreen at the video's
// size for each frame time, encoded to H.264 and read back with libavformat.

#include <Framework/Widgets/BrivoView.h>
#include <Framework/Widgets/Video/VideoExportController.h>
#include <Framework/Widgets/Video/VideoExportDialog.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QResizeEvent>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QComboBox>
#include <QTimer>
#include <QTemporaryDir>

#include <functional>
#include <vector>

#include <Oriv_Chronell/StoryboardQt.h>
#include <Oriv_Platform/Services/Progress.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// Plays a camera path: records the times the frames were asked for.
class RecordingPathAdapter : public kvon::VideoExportController::PlaybackAdapter {
public:
    explicit RecordingPathAdapter(kvon::BrivoGraphicsContext* gc) : m_gc(gc) {}
    bool isValid() override { return true; }
    bool hasDuration() override { return true; }
    double getDuration() override { return 2.0; }
    void start(double) override
    {
        ++starts;
        m_gc->setVideoCameraPath([this](double time, kvon::BrivoCamera&) {
            times.push_back(time);
            if (onFrame)
                onFrame(time);
            return false;
        });
    }
    void stop() override { ++stops; }
    QString getTitle() override { return QStringLiteral("Path"); }

    std::vector<double> times;
    std::function<void(double)> onFrame;
    int starts = 0;
    int stops = 0;

private:
    kvon::BrivoGraphicsContext* m_gc;
};

struct RecordedVideo {
    int packets = 0;
    int width = 0;
    int height = 0;
    AVCodecID codec = AV_CODEC_ID_NONE;
};

RecordedVideo readRecordedVideo(const QString& path)
{
    RecordedVideo out;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return out;
    avformat_find_stream_info(format, nullptr);
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index >= 0) {
        out.width = format->streams[index]->codecpar->width;
        out.height = format->streams[index]->codecpar->height;
        out.codec = format->streams[index]->codecpar->codec_id;
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == index)
                ++out.packets;
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    avformat_close_input(&format);
    return out;
}

} // namespace

TEST(VideoRecording, TwoSecondsAtTwentyFiveFramesGiveFiftyFramesOfTheChosenSize)
{
    oriv::test::app();
    kvon::BrivoView view;
    ASSERT_TRUE(view.Initialize(L"/resources/", true, true));
    view.GetGC()->setSize(200, 100);
    RecordingPathAdapter adapter(view.GetGC());
    ASSERT_TRUE(kvon::VideoExportController::PrepareExport(&view, adapter));
    const auto exporter = kvon::VideoExportController::s_videoExporter;
    const kvon::VideoExporter::Encoder* h264 = nullptr;
    for (const auto& encoder : exporter->getAvailableEncoders())
        if (encoder.getDetails()->codec() == "libx264")
            h264 = &encoder;
    ASSERT_TRUE(h264);

    QTemporaryDir folder;
    const QString file = folder.filePath("video.mp4");
    ASSERT_TRUE(kvon::VideoExportController::ExportVideoImpl(*h264, adapter, view.GetGC(), &view, 320, 240, 25.0,
                                                             file.toStdWString(), 0.0, 2.0, false));
    EXPECT_EQ(adapter.starts, 1);
    EXPECT_EQ(adapter.stops, 1);
    ASSERT_EQ(adapter.times.size(), 50u);
    EXPECT_NEAR(adapter.times.back(), 1.96, 1e-9);
    EXPECT_FALSE(view.GetGC()->isVideoExportActive());
    EXPECT_FALSE(kvon::VideoExportController::s_videoExporter) << "released after the recording";

    const RecordedVideo video = readRecordedVideo(file);
    EXPECT_EQ(video.codec, AV_CODEC_ID_H264);
    EXPECT_EQ(video.packets, 50);
    EXPECT_EQ(video.width, 320);
    EXPECT_EQ(video.height, 240);

    // An empty section is refused before anything is written.
    ASSERT_TRUE(kvon::VideoExportController::PrepareExport(&view, adapter));
    const QString empty = folder.filePath("empty.mp4");
    EXPECT_FALSE(kvon::VideoExportController::ExportVideoImpl(
        kvon::VideoExportController::s_videoExporter->getAvailableEncoders()[0], adapter, view.GetGC(), &view, 320, 240,
        25.0, empty.toStdWString(), 1.0, 1.0, false));
    EXPECT_FALSE(QFile::exists(empty));
    EXPECT_EQ(adapter.starts, 1);
    kvon::VideoExportController::Cleanup();
}

TEST(VideoRecording, TheDialogRoadRecordsTheChosenFileAndTellsTheUser)
{
    oriv::test::app();
    kvon::BrivoView view;
    ASSERT_TRUE(view.Initialize(L"/resources/", true, true));
    view.GetGC()->setSize(200, 100);
    RecordingPathAdapter adapter(view.GetGC());
    QTemporaryDir folder;
    kvon::VideoExportController::s_recentVideoDir = folder.path();

    QString proposed;
    QStringList told;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            told << box->text();
            box->accept();
        } else if (modal && modal->objectName() == "VideoExportDialogClass" && proposed.isEmpty()) {
            proposed = modal->findChild<QLineEdit*>("lineEditFileName")->text();
            modal->findChild<QPushButton*>("okButton")->click();
        }
    });
    driver.start(20);
    kvon::VideoExportController::ExportVideo(&view, adapter, nullptr);
    driver.stop();

    EXPECT_EQ(QDir::fromNativeSeparators(proposed), folder.filePath("video.avi"));
    EXPECT_EQ(told, QStringList{"The video recording is finished."});
    EXPECT_TRUE(QFile::exists(folder.filePath("video.avi")));
    EXPECT_EQ(adapter.times.size(), 50u) << "the whole storyboard at the remembered 25 frames per second";
    // The accepted dialog's choices stay for the process: back to the defaults.
    kvon::VideoExportDialog::s_SelectedEncoder = 0;
    kvon::VideoExportDialog::s_FrameRate = 25.0;
    kvon::VideoExportDialog::s_VideoWidth = 800;
    kvon::VideoExportDialog::s_VideoHeigth = 600;
    kvon::VideoExportDialog::s_SetResolution = true;
    kvon::VideoExportDialog::s_KeepAspect = true;
}

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ResizeCounter : public QWidget {
public:
    int resizes = 0;

protected:
    void resizeEvent(QResizeEvent*) override { ++resizes; }
};

} // namespace

TEST(VideoRecording, ACancelKeepsTheReplacedFileAndOnlyTheViewKeepsItsSize)
{
    oriv::test::app();
    ResizeCounter window;
    kvon::BrivoView view(&window);
    ASSERT_TRUE(view.Initialize(L"/resources/", true, true));
    view.GetGC()->setSize(200, 100);
    ResizeCounter other;
    RecordingPathAdapter adapter(view.GetGC());
    QTemporaryDir folder;
    const QString file = folder.filePath("video.avi");
    {
        QFile original(file);
        ASSERT_TRUE(original.open(QIODevice::WriteOnly));
        original.write("the earlier recording");
    }
    QStringList told;
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told << box->text();
            box->accept();
        }
    });
    boxes.start(20);

    adapter.onFrame = [&](double time) {
        if (time == 0.0) {
            QResizeEvent resize(QSize(10, 10), QSize(5, 5));
            QCoreApplication::sendEvent(&window, &resize);
            QCoreApplication::sendEvent(&other, &resize);
        }
        if (time < 1.0)
            return;
        // Cancelled half way through, as the progress window's interrupt does.
        kvon::Progress::LockProgressInfo();
        for (kvon::Progress* progress : kvon::Progress::GetRootElements())
            progress->cancel();
        kvon::Progress::UnlockProgressInfo();
    };
    ASSERT_TRUE(kvon::VideoExportController::PrepareExport(&view, adapter));
    EXPECT_FALSE(kvon::VideoExportController::ExportVideoImpl(
        kvon::VideoExportController::s_videoExporter->getAvailableEncoders()[0], adapter, view.GetGC(), &view, 320, 240,
        25.0, file.toStdWString(), 0.0, 2.0, true));
    boxes.stop();

    EXPECT_EQ(told, QStringList{"The video recording was cancelled."});
    EXPECT_EQ(readAll(file), QByteArray("the earlier recording"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"video.avi"}) << "no temporary left";
    EXPECT_LT(adapter.times.size(), 50u);
    EXPECT_EQ(window.resizes, 0) << "the view's window keeps its size while recording";
    EXPECT_EQ(other.resizes, 1) << "other windows still resize";
    QResizeEvent after(QSize(10, 10), QSize(5, 5));
    QCoreApplication::sendEvent(&window, &after);
    EXPECT_EQ(window.resizes, 1) << "resizes work again afterwards";
}

TEST(VideoRecording, AStoryboardRecordsUncompressedWithoutADialog)
{
    oriv::test::app();
    kvon::BrivoView view;
    ASSERT_TRUE(view.Initialize(L"/resources/", true, true));
    view.GetGC()->setSize(200, 100);
    QTemporaryDir folder;
    const QString file = folder.filePath("board.avi");

    kvon::StoryboardQt board;
    EXPECT_FALSE(kvon::VideoExportController::ExportVideoUncompressed(&view, &board, 64, 48, 5.0, file, false))
        << "nothing to play";
    EXPECT_FALSE(kvon::VideoExportController::ExportVideoUncompressed(&view, nullptr, 64, 48, 5.0, file, false));
    EXPECT_FALSE(QFile::exists(file));

    ASSERT_TRUE(board.addItem(kvon::StoryboardItem::StillMotion, {}, 0.0, {}));
    board.setDuration(1.0);
    board.setPlayTime(0.25);
    int signals = 0;
    QObject::connect(&board, &kvon::StoryboardQt::playTimeChanged, [&] { ++signals; });
    // Ten frames a second: a tenth summed ten times falls short of 1 s.
    ASSERT_TRUE(kvon::VideoExportController::ExportVideoUncompressed(&view, &board, 64, 48, 10.0, file, false));
    EXPECT_EQ(signals, 0) << "the storyboard stays quiet while it is recorded";
    EXPECT_DOUBLE_EQ(board.playTime(), 0.25) << "back where it was";
    EXPECT_FALSE(board.isPlaying());
    EXPECT_FALSE(board.signalsBlocked());

    const RecordedVideo video = readRecordedVideo(file);
    EXPECT_EQ(video.codec, AV_CODEC_ID_RAWVIDEO);
    EXPECT_EQ(video.packets, 10);
    EXPECT_EQ(video.width, 64);
    EXPECT_EQ(video.height, 48);

    // A section of it.
    const QString part = folder.filePath("part.avi");
    ASSERT_TRUE(
        kvon::VideoExportController::ExportVideoUncompressed(&view, &board, 64, 48, 10.0, part, 0.5, 0.8, false));
    EXPECT_EQ(readRecordedVideo(part).packets, 3);
}
