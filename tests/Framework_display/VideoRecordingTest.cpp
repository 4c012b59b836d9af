// Recording a view into a video file: frames drawn offscreen at the video's
// size for each frame time, encoded to H.264 and read back with libavformat.

#include <Framework/Widgets/BrivoView.h>
#include <Framework/Widgets/Video/VideoExportController.h>
#include <Framework/Widgets/VideoExportChoices.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QComboBox>
#include <QTimer>
#include <QTemporaryDir>

#include <vector>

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
            return false;
        });
    }
    void stop() override { ++stops; }
    QString getTitle() override { return QStringLiteral("Path"); }

    std::vector<double> times;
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
    const auto exporter = kvon::VideoExportChoices::Exporter();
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
    EXPECT_FALSE(kvon::VideoExportChoices::Exporter()) << "released after the recording";

    const RecordedVideo video = readRecordedVideo(file);
    EXPECT_EQ(video.codec, AV_CODEC_ID_H264);
    EXPECT_EQ(video.packets, 50);
    EXPECT_EQ(video.width, 320);
    EXPECT_EQ(video.height, 240);

    // An empty section is refused before anything is written.
    ASSERT_TRUE(kvon::VideoExportController::PrepareExport(&view, adapter));
    const QString empty = folder.filePath("empty.mp4");
    EXPECT_FALSE(kvon::VideoExportController::ExportVideoImpl(
        kvon::VideoExportChoices::Exporter()->getAvailableEncoders()[0], adapter, view.GetGC(), &view, 320, 240,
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
    kvon::VideoExportChoices::RecentVideoDir() = folder.path();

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
    kvon::VideoExportChoices::Dialog() = {};
}
