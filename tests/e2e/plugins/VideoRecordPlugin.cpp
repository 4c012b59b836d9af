// A plug-in for the video recording's end-to-end test. Inside the real
// program it opens the model named by ORIV_E2E_VIDEO_MODEL, waits until the
// view has drawn it, and records a storyboard through the export dialog as a
// user fills it in (a still camera: storyboards do not move it yet):
//   1. 2 s at 25 fps, 800 x 600, H.264 into video.mp4; the file is read back
//      through libavformat and decoded (frames.txt, frame.png, view.png);
//   2. the same over replaced.mp4, cancelled with Escape in the progress
//      window while recording;
//   3. into a folder that cannot be made (its parent is a file).
// Every message box's text goes to boxes.txt. With ORIV_E2E_VIDEO_BENCH
// ("seconds,fps,width,height") it makes only the first recording, at that
// length, rate and size, and notes how long it took. Without the variables
// it does nothing.

#include "E2eFlow.h"
#include "E2eView.h"

#include <Framework/ProgressDialogEx.h>
#include <Framework/Widgets/Video/VideoExportController.h>

#include <Oriv_Chronell/StoryboardQt.h>
#include <Oriv_Image/IImage.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextStream>

#include <cmath>
#include <cstring>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

// The first recording's length, rate and size.
struct VideoShape {
    double seconds = 2.0;
    double fps = 25.0;
    int width = 800;
    int height = 600;
    bool benchmark = false;
};

VideoShape& videoShape()
{
    static VideoShape shape;
    return shape;
}

struct VideoRun {
    QString file;
    double duration = 2.0;
    bool cancel = false;
    bool escapeSent = false;
    bool filled = false;
};

struct VideoState {
    oriv::e2e::SceneSettled settled;
    QStringList boxes;
    VideoRun run;
    std::unique_ptr<kvon::StoryboardQt> board;
    QTimer* driver = nullptr;
    QString lastSeen;
};

VideoState& videoState()
{
    static VideoState state;
    return state;
}

oriv::e2e::Flow& videoFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

bool videoFail(const QString& message)
{
    videoFlow().finish(false, message);
    return false;
}

QString videoOut(const char* name)
{
    return QDir(videoFlow().out).filePath(QLatin1String(name));
}

// The export dialog filled in as a user would: H.264, the file, 25 fps, a
// set size of 800 x 600; then Record. The replace question is answered Yes.
void videoFillDialog(QWidget* dialog)
{
    auto* encoder = dialog->findChild<QComboBox*>(QStringLiteral("comboBoxEncoder"));
    const int h264 = encoder->findText(QStringLiteral("H.264 (MP4)"));
    if (h264 < 0) {
        videoFail(QStringLiteral("no H.264 encoder offered"));
        dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        return;
    }
    encoder->setCurrentIndex(h264);
    dialog->findChild<QLineEdit*>(QStringLiteral("lineEditFileName"))->setText(videoState().run.file);
    dialog->findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxFrameRate"))->setValue(videoShape().fps);
    dialog->findChild<QRadioButton*>(QStringLiteral("radioButtonSetResolution"))->setChecked(true);
    dialog->findChild<QCheckBox*>(QStringLiteral("checkBoxAspectRatio"))->setChecked(false);
    dialog->findChild<QSpinBox*>(QStringLiteral("spinBoxWidth"))->setValue(videoShape().width);
    dialog->findChild<QSpinBox*>(QStringLiteral("spinBoxHeight"))->setValue(videoShape().height);
    // Queued: the replace question runs its own loop, in which this timer
    // must tick again to answer it.
    QMetaObject::invokeMethod(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), "click",
                              Qt::QueuedConnection);
}

// Works the modal windows of a recording: the dialog, the questions and the
// closing message; Escape in the progress window once it shows.
void videoDrive()
{
    VideoState& s = videoState();
    QWidget* modal = QApplication::activeModalWidget();
    const QString seen = modal ? QString::fromLatin1(modal->metaObject()->className()) + ' ' + modal->windowTitle()
                               : QStringLiteral("none");
    if (seen != s.lastSeen) {
        s.lastSeen = seen;
        videoFlow().note(QStringLiteral("modal ") + seen);
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        if (box->windowTitle() == QLatin1String("Replace File")) {
            box->button(QMessageBox::Yes)->click();
            return;
        }
        s.boxes << box->windowTitle() + QStringLiteral(": ") + box->text().replace(QLatin1Char('\n'), QLatin1Char('|'));
        box->button(QMessageBox::Ok)->click();
        return;
    }
    if (modal && modal->objectName() == QLatin1String("VideoExportDialogClass")) {
        if (!s.run.filled)
            videoFillDialog(modal);
        s.run.filled = true;
        return;
    }
    // Escape is pressed until the window lists the recording's bar.
    if (s.run.cancel)
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<kvon::ProgressDialogEx*>(top) && top->isVisible()) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(top, &escape);
                s.run.escapeSent = true;
            }
}

// One recording through the dialog road; returns when it has ended.
bool videoRecord(const QString& file, double duration, bool cancel)
{
    VideoState& s = videoState();
    s.run = VideoRun{file, duration, cancel, false, false};
    s.boxes.clear();
    s.board = std::make_unique<kvon::StoryboardQt>();
    if (!s.board->addItem(kvon::StoryboardItem::StillMotion, {}, 0.0, {}))
        return videoFail(QStringLiteral("no storyboard item"));
    s.board->setDuration(duration);
    if (!s.driver) {
        s.driver = new QTimer(QCoreApplication::instance());
        QObject::connect(s.driver, &QTimer::timeout, &videoDrive);
    }
    s.driver->start(50);
    QElapsedTimer clock;
    clock.start();
    kvon::VideoExportController::ExportVideo(oriv::e2e::activeView(), s.board.get(), oriv::e2e::mainWindow());
    const qint64 took = clock.elapsed();
    s.driver->stop();
    videoFlow().note(QStringLiteral("took %1 ms").arg(took));
    if (cancel && !s.run.escapeSent)
        return videoFail(QStringLiteral("the progress window did not show"));
    videoFlow().note(QStringLiteral("recorded %1: %2").arg(QFileInfo(file).fileName(), s.boxes.join(QStringLiteral(" / "))));
    QFile boxes(videoOut("boxes.txt"));
    if (boxes.open(QIODevice::Append))
        QTextStream(&boxes) << QFileInfo(file).fileName() << '\t' << s.boxes.join(QLatin1Char('\t')) << '\n';
    return true;
}

QImage videoToImage(const kvon::IImage& shot)
{
    QImage image(int(shot.width()), int(shot.height()), QImage::Format_RGBA8888);
    for (int row = 0; row < image.height(); ++row)
        std::memcpy(image.scanLine(row), shot.lineData(uint32_t(row)), size_t(image.width()) * 4);
    return image;
}

// The file decoded: codec, size, frames, and the middle frame as a picture.
struct DecodedVideo {
    QString codec;
    int width = 0;
    int height = 0;
    int frames = 0;
    int packets = 0;
    int discarded = 0; // packets the container's edit list cuts away
    QImage middle;
};

DecodedVideo videoDecode(const QString& path, int middleFrame)
{
    DecodedVideo out;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return out;
    const int index = avformat_find_stream_info(format, nullptr) < 0
                          ? -1
                          : av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = index >= 0 ? avcodec_find_decoder(format->streams[index]->codecpar->codec_id) : nullptr;
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (context && avcodec_parameters_to_context(context, format->streams[index]->codecpar) >= 0
        && avcodec_open2(context, codec, nullptr) >= 0) {
        out.codec = QString::fromLatin1(codec->name);
        out.width = context->width;
        out.height = context->height;
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        const auto take = [&] {
            while (avcodec_receive_frame(context, frame) >= 0) {
                if (out.frames == middleFrame) {
                    QImage image(frame->width, frame->height, QImage::Format_RGBA8888);
                    SwsContext* sws = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format),
                                                     frame->width, frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                                                     nullptr, nullptr, nullptr);
                    uint8_t* planes[1] = {image.bits()};
                    const int strides[1] = {int(image.bytesPerLine())};
                    if (sws && sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides) > 0)
                        out.middle = image;
                    sws_freeContext(sws);
                }
                ++out.frames;
            }
        };
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == index) {
                ++out.packets;
                out.discarded += (packet->flags & AV_PKT_FLAG_DISCARD) ? 1 : 0;
                while (avcodec_send_packet(context, packet) == AVERROR(EAGAIN))
                    take();
                take();
            }
            av_packet_unref(packet);
        }
        avcodec_send_packet(context, nullptr);
        take();
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return out;
}

// How much of the picture is not its most common colour, and how far the
// frame is from the view's own picture of the same camera (mean of the
// channels' differences).
bool videoCompare(const DecodedVideo& video)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const std::shared_ptr<kvon::IImage> shot = view->screenShot(videoShape().width, videoShape().height);
    if (!shot || shot->format() != kvon::IImage::RGBA8)
        return videoFail(QStringLiteral("the view gave no screenshot"));
    const QImage expected = videoToImage(*shot);
    expected.save(videoOut("view.png"));
    if (video.middle.isNull() || video.middle.size() != expected.size())
        return videoFail(QStringLiteral("no middle frame decoded"));
    video.middle.save(videoOut("frame.png"));
    std::map<QRgb, int> colours;
    double difference = 0.0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = video.middle.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            ++colours[a & 0xF0F0F0];
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    int common = 0;
    for (const auto& c : colours)
        common = std::max(common, c.second);
    const int total = expected.width() * expected.height();
    QFile frames(videoOut("frames.txt"));
    if (!frames.open(QIODevice::WriteOnly))
        return videoFail(QStringLiteral("frames.txt not written"));
    QTextStream(&frames) << "codec " << video.codec << "\nwidth " << video.width << "\nheight " << video.height
                         << "\nframes " << video.frames << "\npackets " << video.packets << "\ndiscarded "
                         << video.discarded << "\nother_than_common_permille "
                         << (total - common) * 1000 / total << "\ncolours " << colours.size()
                         << "\nmean_difference_x100 " << int(std::lround(difference * 100.0 / (3.0 * total)))
                         << "\n";
    return true;
}

std::vector<oriv::e2e::Step> videoSteps()
{
    std::vector<oriv::e2e::Step> steps;
    steps.push_back({QStringLiteral("open"), [] {
                         kvon::KvonApplication* app = kvon::KvonApplication::Instance();
                         return app->OpenDocument(videoFlow().model, false, false, false, nullptr)
                                || videoFail(QStringLiteral("the model did not open"));
                     }});
    steps.push_back({QStringLiteral("the model drawn"), [] { return videoState().settled(); }});
    steps.push_back({QStringLiteral("record"), [] {
                         return videoRecord(videoOut("video.mp4"), videoShape().seconds, false);
                     }});
    steps.push_back({QStringLiteral("read back"), [] {
                         const int middle = int(videoShape().seconds * videoShape().fps / 2.0);
                         return videoCompare(videoDecode(videoOut("video.mp4"), middle));
                     }});
    if (videoShape().benchmark) {
        steps.push_back({QStringLiteral("done"), [] {
                             videoFlow().finish(true, QStringLiteral("recorded"));
                             oriv::e2e::quit();
                             return true;
                         }});
        return steps;
    }
    steps.push_back({QStringLiteral("cancel"), [] {
                         if (!oriv::e2e::writeFile(videoFlow().out, QStringLiteral("replaced.mp4"), "the earlier one"))
                             return videoFail(QStringLiteral("replaced.mp4 not written"));
                         // Long enough to be cancelled on the way.
                         return videoRecord(videoOut("replaced.mp4"), 60.0, true);
                     }});
    steps.push_back({QStringLiteral("unwritable"), [] {
                         if (!oriv::e2e::writeFile(videoFlow().out, QStringLiteral("notafolder"), "a file"))
                             return videoFail(QStringLiteral("notafolder not written"));
                         return videoRecord(QDir(videoOut("notafolder")).filePath(QStringLiteral("blocked.mp4")), 2.0,
                                            false);
                     }});
    steps.push_back({QStringLiteral("done"), [] {
                         videoFlow().finish(true, QStringLiteral("recorded"));
                         oriv::e2e::quit();
                         return true;
                     }});
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = videoFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_VIDEO_MODEL", "ORIV_E2E_VIDEO_OUT"))
        return 0;
    flow.logName = QStringLiteral("video recording");
    const QStringList bench = QString::fromLocal8Bit(qgetenv("ORIV_E2E_VIDEO_BENCH")).split(QLatin1Char(','));
    if (bench.size() == 4) {
        VideoShape& shape = videoShape();
        shape = {bench[0].toDouble(), bench[1].toDouble(), bench[2].toInt(), bench[3].toInt(), true};
    }
    flow.noteSteps = true;
    flow.giveUpMs = 600000;
    flow.stepMs = 300000;
    flow.steps = videoSteps();
    flow.ready = [] { return oriv::e2e::windowShown(); };
    flow.start(100);
    return 0;
}
