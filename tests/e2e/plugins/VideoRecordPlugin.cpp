// A plug-in for the video recording's end-to-end test. Inside the real
// program it works the window as a user does: on a first start it opens the
// shipped sample named by ORIV_E2E_VIDEO_MODEL from its home-screen tile (a
// model file instead, opened with Open, for the benchmark), shows the
// storyboard dock, makes a new storyboard, adds orbits from the animation
// menu (each as it comes, once round its centre in 5 s) and records it with
// the dock's record button through the export dialog, filled in with the
// keyboard and the mouse:
//   1. H.264 into video.mp4 at 25 fps, 800 x 600; the file is read back
//      through libavformat and decoded (frames.txt; first.png, last.png, at.png);
//   2. the storyboard is played in the dock: the view's own picture at a
//      moment of the play (view.png) is held against the recorded frame of
//      that time, and against the first frame;
//   3. a snapshot of the view is saved through Create Snapshot (snapshot.png,
//      screen.png: what the screen showed of the view);
//   4. the recording again over replaced.mp4, cancelled with Escape in the
//      progress window while recording;
//   5. into a folder that cannot be made (its parent is a file).
// Every message box's text goes to boxes.txt (the file name, a tab, the
// texts), every label that would show its ampersand to labels.txt. With
// ORIV_E2E_VIDEO_BENCH ("seconds,fps,width,height") it makes only the first
// recording, of seconds rounded up to whole orbits, and notes how long it
// took. Without the variables it does nothing.

#include "E2eFlow.h"
#include "E2eSampleTile.h"
#include "E2eStoryboard.h"
#include "E2eView.h"

#include <Framework/KvonDocument.h>
#include <Framework/ProgressDialogEx.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Chronell/StoryboardQt.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_Flarex/ICanvasCallback.h>
#include <Oriv_Image/IImage.h>
#include <Studio/Chronell/ChronellWidget.h>
#include <Studio/StudioMainWindow.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QTextDocument>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextStream>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

using oriv::e2e::Step;

// The first recording's length, rate and size.
struct VideoShape {
    double seconds = 5.0;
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

// A new orbit plays this long.
constexpr double kVideoOrbitSeconds = 5.0;

struct VideoRun {
    QString file;
    bool cancel = false;
    bool escapeSent = false;
    bool filled = false;
    bool ended = false;
    QString typed; // the name typed into the dialog, when it is not `file`
    int width = 0, height = 0; // the size typed, when it is not the first recording's
};

// Each drawn frame of a play: the storyboard's play time.
class VideoPlayFrames : public kvon::ICanvasCallback {
public:
    void AfterRenderWorld(double, bool) override
    {
        if (board && board->isPlaying())
            times.push_back(board->playTime());
    }
    kvon::StoryboardQt* board = nullptr;
    std::vector<double> times;
};

struct VideoState {
    oriv::e2e::SceneSettled settled;
    QStringList boxes;
    VideoRun run;
    QTimer* driver = nullptr;
    QString lastSeen;
    QStringList literalLabels;
    VideoPlayFrames play;
    double shotTime = -1.0; // play time of the view's picture
    QImage viewShot;
    kvon::ViewPoint beforeRecording;
    double movedByRecording = -1.0; // metres the first recording left the eye from where it was
    QString snapshotTold;
    QElapsedTimer recording;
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

kvon::ChronellWidget* videoDock()
{
    return oriv::e2e::storyboardDock();
}

kvon::StoryboardQt* videoBoard()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::KvonDocument* doc = view ? view->Document() : nullptr;
    kvon::TimelineModelQt* timeline = doc ? doc->GetTimeline() : nullptr;
    return timeline ? timeline->currentStoryboard() : nullptr;
}

// Whether Qt shows an ampersand of `text` as it stands where it would take
// it as a mnemonic or an escaped one: "&&", or "&" before a character.
bool videoKeepsAmpersand(const QString& text)
{
    for (int i = 0; i + 1 < text.size(); ++i)
        if (text[i] == QLatin1Char('&') && !text[i + 1].isSpace())
            return true;
    return false;
}

// Labels without a buddy (which alone makes a label take its mnemonic) and
// tooltips that keep an ampersand: Qt shows it as it stands. Every widget
// of the program is looked at, those not shown (a panel kept aside until
// it is asked for) too.
void videoLookAtLabels()
{
    QStringList& found = videoState().literalLabels;
    for (QWidget* widget : QApplication::allWidgets()) {
        const QString where = widget->window()->windowTitle() + QStringLiteral(" ") + widget->objectName();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            const QString text = label->text();
            const bool rich = label->textFormat() == Qt::RichText
                              || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
            if (!rich && !label->buddy() && videoKeepsAmpersand(text))
                found << where + QStringLiteral(": label ") + text;
        }
        for (QAction* action : widget->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
            if (videoKeepsAmpersand(action->toolTip()))
                found << where + QStringLiteral(": tooltip ") + action->toolTip();
    }
}

// Typed into a field as a user does: everything selected, then the text.
void videoType(QWidget* field, const QString& text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// The export dialog filled in with the keyboard and the mouse: H.264 from
// the encoders, the file, the rate and size unless they are the dialog's
// own (25 fps, 800 x 600); then Record. The replace question is answered Yes.
void videoFillDialog(QWidget* dialog)
{
    VideoState& s = videoState();
    videoLookAtLabels();
    auto* encoder = dialog->findChild<QComboBox*>(QStringLiteral("comboBoxEncoder"));
    const int h264 = encoder->findText(QStringLiteral("H.264 (MP4)"));
    if (h264 < 0) {
        videoFail(QStringLiteral("no H.264 encoder offered"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
        return;
    }
    encoder->setFocus();
    for (int step = 0; step < encoder->count() && encoder->currentIndex() != h264; ++step)
        QTest::keyClick(encoder, encoder->currentIndex() < h264 ? Qt::Key_Down : Qt::Key_Up);
    videoType(dialog->findChild<QLineEdit*>(QStringLiteral("lineEditFileName")),
              s.run.typed.isEmpty() ? s.run.file : s.run.typed);
    VideoShape shape = videoShape();
    if (s.run.width > 0) {
        shape.width = s.run.width;
        shape.height = s.run.height;
    }
    auto* rate = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxFrameRate"));
    if (rate->value() != shape.fps)
        videoType(rate, QString::number(shape.fps));
    auto* set = dialog->findChild<QRadioButton*>(QStringLiteral("radioButtonSetResolution"));
    if (!set->isChecked())
        QTest::mouseClick(set, Qt::LeftButton, Qt::NoModifier, QPoint(4, set->height() / 2));
    auto* width = dialog->findChild<QSpinBox*>(QStringLiteral("spinBoxWidth"));
    auto* height = dialog->findChild<QSpinBox*>(QStringLiteral("spinBoxHeight"));
    if (width->value() != shape.width || height->value() != shape.height) {
        auto* aspect = dialog->findChild<QCheckBox*>(QStringLiteral("checkBoxAspectRatio"));
        if (aspect->isChecked())
            QTest::mouseClick(aspect, Qt::LeftButton, Qt::NoModifier, QPoint(4, aspect->height() / 2));
        videoType(width, QString::number(shape.width));
        videoType(height, QString::number(shape.height));
    }
    // From the event loop: the replace question runs its own loop, in which
    // the driver must tick again to answer it.
    const QPointer<QPushButton> record = dialog->findChild<QPushButton*>(QStringLiteral("okButton"));
    QTimer::singleShot(0, [record] {
        if (record)
            QTest::mouseClick(record, Qt::LeftButton);
    });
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
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            return;
        }
        s.boxes << box->windowTitle() + QStringLiteral(": ") + box->text().replace(QLatin1Char('\n'), QLatin1Char('|'));
        // The recording ends with its message.
        s.run.ended = true;
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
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
                QTest::keyClick(top, Qt::Key_Escape);
                s.run.escapeSent = true;
            }
}

// Presses the dock's record button; the driver works the windows that follow.
// `typed` and the size, when given, are typed instead of the file and the
// first recording's size.
bool videoRecord(const QString& file, bool cancel, const QString& typed = QString(), int width = 0, int height = 0)
{
    VideoState& s = videoState();
    kvon::ChronellWidget* dock = videoDock();
    QToolButton* record = dock ? dock->form().tbRecordStoryboard : nullptr;
    if (!record || !record->isEnabled() || QApplication::activeModalWidget())
        return false;
    s.run = VideoRun{file, cancel, false, false, false, typed, width, height};
    s.boxes.clear();
    if (!s.driver) {
        s.driver = new QTimer(QCoreApplication::instance());
        QObject::connect(s.driver, &QTimer::timeout, &videoDrive);
    }
    s.driver->start(50);
    videoFlow().note(QStringLiteral("record %1").arg(QFileInfo(file).fileName()));
    s.recording.start();
    const QPointer<QToolButton> button(record);
    QTimer::singleShot(0, [button] {
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
    });
    return true;
}

// Done once the recording told how it ended and no window is left.
bool videoRecorded()
{
    VideoState& s = videoState();
    if (!s.run.ended || QApplication::activeModalWidget())
        return false;
    s.driver->stop();
    videoFlow().note(QStringLiteral("took %1 ms").arg(s.recording.elapsed()));
    if (s.run.cancel && !s.run.escapeSent)
        return videoFail(QStringLiteral("the progress window did not show"));
    videoFlow().note(QStringLiteral("recorded %1: %2").arg(QFileInfo(s.run.file).fileName(), s.boxes.join(" / ")));
    QFile boxes(videoOut("boxes.txt"));
    if (boxes.open(QIODevice::Append))
        QTextStream(&boxes) << QFileInfo(s.run.file).fileName() << '\t' << s.boxes.join(QLatin1Char('\t')) << '\n';
    return true;
}

QImage videoToImage(const kvon::IImage& shot)
{
    QImage image(int(shot.width()), int(shot.height()), QImage::Format_RGBA8888);
    for (int row = 0; row < image.height(); ++row)
        std::memcpy(image.scanLine(row), shot.lineData(uint32_t(row)), size_t(image.width()) * 4);
    return image;
}

// The file decoded: codec, size, frames, and the frames asked for as pictures.
struct DecodedVideo {
    QString codec;
    int width = 0;
    int height = 0;
    int frames = 0;
    int packets = 0;
    int discarded = 0; // packets the container's edit list cuts away
    std::map<int, QImage> pictures;
};

DecodedVideo videoDecode(const QString& path, const std::set<int>& wanted)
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
                if (wanted.count(out.frames)) {
                    QImage image(frame->width, frame->height, QImage::Format_RGBA8888);
                    SwsContext* sws = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format),
                                                     frame->width, frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                                                     nullptr, nullptr, nullptr);
                    uint8_t* planes[1] = {image.bits()};
                    const int strides[1] = {int(image.bytesPerLine())};
                    if (sws && sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides) > 0)
                        out.pictures[out.frames] = image;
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

// Mean of the channels' differences of two pictures of one size, x100; -1
// when they cannot be compared.
int videoMeanDifference(const QImage& a, const QImage& b, int fromRow = 0, int toRow = -1)
{
    if (a.isNull() || a.size() != b.size())
        return -1;
    if (toRow < 0)
        toRow = a.height();
    double difference = 0.0;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            difference += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return int(std::lround(difference * 100.0 / (3.0 * a.width() * (toRow - fromRow))));
}

double videoLuminance(const QImage& image, int fromRow, int toRow)
{
    double sum = 0.0;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (double(image.width()) * (toRow - fromRow));
}

// The rows along the bottom where the view shows its status bar.
constexpr int kVideoBottomRows = 10;
constexpr int kVideoStripRows = 40; // more than the status bar is high

// How bright the picture's bottom rows are against rows well above them,
// x100: a dark strip along the bottom gives well under 100.
int videoBottomBand(const QImage& image)
{
    const int h = image.height();
    if (h < 2 * kVideoStripRows + kVideoBottomRows)
        return -1;
    const double above = videoLuminance(image, h - kVideoStripRows - 2 * kVideoBottomRows, h - kVideoStripRows);
    const double bottom = videoLuminance(image, h - kVideoBottomRows, h);
    return above > 0.0 ? int(std::lround(bottom * 100.0 / above)) : -1;
}

bool videoNoteFile(const QString& name, const QStringList& lines)
{
    QFile file(QDir(videoFlow().out).filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return videoFail(name + QStringLiteral(" not written"));
    QTextStream stream(&file);
    for (const QString& line : lines)
        stream << line << '\n';
    return true;
}

// The storyboard played in the dock; while it plays, the view's own picture
// at one moment past the middle, with the play time it shows.
bool videoPlay()
{
    kvon::ChronellWidget* dock = videoDock();
    kvon::StoryboardQt* board = videoBoard();
    if (!dock || !board || QApplication::activeModalWidget())
        return false;
    VideoState& s = videoState();
    s.play = VideoPlayFrames();
    s.play.board = board;
    s.shotTime = -1.0;
    oriv::e2e::activeView()->addRenderCallback(&s.play);
    QTest::mouseClick(dock->form().tbPlayStoryboard, Qt::LeftButton);
    return board->isPlaying() || videoFail(QStringLiteral("the storyboard does not play"));
}

bool videoPlayed()
{
    VideoState& s = videoState();
    kvon::StoryboardQt* board = videoBoard();
    kvon::KvonView* view = oriv::e2e::activeView();
    const double middle = board ? board->duration() / 2.0 : 0.0;
    if (board && board->isPlaying() && s.shotTime < 0.0 && !s.play.times.empty() && s.play.times.back() >= middle) {
        // The canvas still looks as the last drawn frame did.
        const std::shared_ptr<kvon::IImage> shot = view->screenShot(videoShape().width, videoShape().height);
        if (!shot || shot->format() != kvon::IImage::RGBA8)
            return videoFail(QStringLiteral("the view gave no picture"));
        s.viewShot = videoToImage(*shot);
        s.shotTime = s.play.times.back();
    }
    if (board && board->isPlaying())
        return false;
    view->removeRenderCallback(&s.play);
    if (s.shotTime < 0.0)
        return videoFail(QStringLiteral("no frame past the middle was drawn while playing (%1 frames)")
                             .arg(s.play.times.size()));
    return true;
}

// The recorded frames against each other and against the view's picture.
bool videoCompare()
{
    const VideoState& s = videoState();
    const VideoShape& shape = videoShape();
    const int expected = int(std::ceil(shape.seconds * shape.fps - 1e-9));
    const int at = std::min(expected - 1, int(std::lround(s.shotTime * shape.fps)));
    const DecodedVideo video = videoDecode(videoOut("video.mp4"), {0, at, expected - 1});
    const auto picture = [&video](int frame) {
        const auto found = video.pictures.find(frame);
        return found == video.pictures.end() ? QImage() : found->second;
    };
    const QImage first = picture(0), last = picture(expected - 1), atShot = picture(at);
    if (first.isNull() || last.isNull() || atShot.isNull())
        return videoFail(QStringLiteral("frames 0, %1 and %2 not decoded (%3 frames)").arg(at).arg(expected - 1)
                             .arg(video.frames));
    first.save(videoOut("first.png"));
    last.save(videoOut("last.png"));
    atShot.save(videoOut("at.png"));
    s.viewShot.save(videoOut("view.png"));
    std::map<QRgb, int> colours;
    for (int y = 0; y < atShot.height(); ++y)
        for (int x = 0; x < atShot.width(); ++x)
            ++colours[atShot.pixel(x, y) & 0xF0F0F0];
    int common = 0;
    for (const auto& c : colours)
        common = std::max(common, c.second);
    const int total = atShot.width() * atShot.height();
    return videoNoteFile(
        QStringLiteral("frames.txt"),
        {QStringLiteral("codec ") + video.codec, QStringLiteral("width %1").arg(video.width),
         QStringLiteral("height %1").arg(video.height), QStringLiteral("frames %1").arg(video.frames),
         QStringLiteral("packets %1").arg(video.packets), QStringLiteral("discarded %1").arg(video.discarded),
         QStringLiteral("first_last_x100 %1").arg(videoMeanDifference(first, last)),
         QStringLiteral("view_time %1").arg(s.shotTime, 0, 'f', 3), QStringLiteral("view_frame %1").arg(at),
         QStringLiteral("view_at_x100 %1").arg(videoMeanDifference(atShot, s.viewShot)),
         QStringLiteral("view_first_x100 %1").arg(videoMeanDifference(first, s.viewShot)),
         QStringLiteral("other_than_common_permille %1").arg((total - common) * 1000 / total),
         QStringLiteral("colours %1").arg(colours.size()),
         QStringLiteral("bottom_band_x100 %1").arg(videoBottomBand(atShot)),
         QStringLiteral("view_moved_m %1").arg(s.movedByRecording, 0, 'f', 3)});
}

// ---- the snapshot

bool videoSnapshotDialog()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->windowTitle() != QLatin1String("Camera Snapshot"))
        return false;
    videoLookAtLabels();
    videoType(modal->findChild<QLineEdit*>(QStringLiteral("lineEditFileName")), videoOut("snapshot.png"));
    auto* viewport = modal->findChild<QRadioButton*>(QStringLiteral("radioButtonWindowResolution"));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(4, viewport->height() / 2));
    const QPointer<QPushButton> save = modal->findChild<QPushButton*>(QStringLiteral("okButton"));
    QTimer::singleShot(0, [save] {
        if (save)
            QTest::mouseClick(save, Qt::LeftButton);
    });
    return true;
}

bool videoSnapshotTold()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box)
        return false;
    videoState().snapshotTold = box->windowTitle() + QStringLiteral(": ") + box->text().replace('\n', '|');
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    return true;
}

bool videoSnapshotCompare()
{
    if (QApplication::activeModalWidget())
        return false;
    const QImage snapshot = QImage(videoOut("snapshot.png")).convertToFormat(QImage::Format_RGB32);
    const QImage screen = QImage(videoOut("screen.png")).convertToFormat(QImage::Format_RGB32);
    if (snapshot.isNull() || screen.isNull())
        return videoFail(QStringLiteral("no snapshot or screen picture"));
    return videoNoteFile(
        QStringLiteral("snapshot.txt"),
        {QStringLiteral("told ") + videoState().snapshotTold,
         QStringLiteral("size %1 %2 screen %3 %4")
             .arg(snapshot.width())
             .arg(snapshot.height())
             .arg(screen.width())
             .arg(screen.height()),
         QStringLiteral("snapshot_band_x100 %1").arg(videoBottomBand(snapshot)),
         QStringLiteral("screen_band_x100 %1").arg(videoBottomBand(screen)),
         // The picture above the strip is the screen's (below the canvas
         // toolbar and the navigation cube at the top).
         QStringLiteral("above_x100 %1")
             .arg(videoMeanDifference(snapshot, screen, snapshot.height() / 4, snapshot.height() - kVideoStripRows))});
}

std::vector<Step> videoSteps()
{
    oriv::e2e::Flow& flow = videoFlow();
    std::vector<Step> steps;
    if (QFileInfo(flow.model).isFile())
        steps.push_back(oriv::e2e::triggerStep("action_Project_Open"));
    else
        oriv::e2e::appendOpenSample(steps, flow.model);
    steps.push_back({QStringLiteral("the model drawn"), [] { return videoState().settled(); }});
    steps.push_back({QStringLiteral("action_Window_Chronell"), &oriv::e2e::showStoryboardDock});
    steps.push_back({QStringLiteral("new storyboard"), [] {
                         kvon::ChronellWidget* dock = videoDock();
                         if (!dock->form().tbNewStoryboard->isEnabled())
                             return false;
                         QTest::mouseClick(dock->form().tbNewStoryboard, Qt::LeftButton);
                         return videoBoard() != nullptr;
                     }});
    const int orbits = std::max(1, int(std::ceil(videoShape().seconds / kVideoOrbitSeconds - 1e-9)));
    for (int i = 0; i < orbits; ++i)
        steps.push_back({QStringLiteral("add orbit"), [i] {
                             // The menu's entry, as the animation button's menu offers it.
                             videoDock()->form().addActions.at(kvon::StoryboardItem::Orbit)->trigger();
                             kvon::StoryboardQt* board = videoBoard();
                             if (!board || int(board->getItems().size()) != i + 1)
                                 return videoFail(QStringLiteral("the orbit was not added"));
                             return true;
                         }});
    steps.push_back({QStringLiteral("click the orbit"), [] {
                         kvon::StoryboardQt* board = videoBoard();
                         return board && !board->getItems().empty()
                                && oriv::e2e::clickStoryboardItem(videoDock(), *board->getItems().front());
                     }});
    steps.push_back({QStringLiteral("the orbit's settings"), [] {
                         double around = 0.0;
                         if (!oriv::e2e::shownOrbitAround(around))
                             return false;
                         videoFlow().note(QStringLiteral("value around %1").arg(around));
                         videoFlow().note(QStringLiteral("value duration %1").arg(videoBoard()->duration()));
                         videoState().beforeRecording = oriv::e2e::activeGC()->camera()->viewPoint();
                         return true;
                     }});
    steps.push_back({QStringLiteral("record"), [] {
                         // The window as it stands, the dock and its details shown.
                         videoLookAtLabels();
                         return videoRecord(videoOut("video.mp4"), false);
                     }});
    steps.push_back({QStringLiteral("recorded"), [] {
                         if (!videoRecorded())
                             return false;
                         VideoState& s = videoState();
                         s.movedByRecording =
                             (oriv::e2e::activeGC()->camera()->viewPoint().eye - s.beforeRecording.eye).length();
                         return true;
                     }});
    steps.push_back({QStringLiteral("the usage report"), [] {
                         // Made once the recording has returned, after its message.
                         const std::vector<kvon::Analytics::Waypoint> waypoints = kvon::Analytics::RecordedWaypoints();
                         const auto report = std::find_if(waypoints.begin(), waypoints.end(), [](const auto& w) {
                             return w.name() == L"Pravo.VideoExport";
                         });
                         if (report == waypoints.end())
                             return false;
                         for (const kvon::Analytics::Waypoint::Attribute& a : report->attributes())
                             if (a.first == L"Pravo.VideoPixelsX")
                                 videoFlow().note(
                                     QStringLiteral("value waypoint_x %1").arg(std::get<int64_t>(a.second)));
                         return true;
                     }});
    if (videoShape().benchmark) {
        steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("recorded")));
        return steps;
    }
    steps.push_back({QStringLiteral("the window active"), [] {
                         QWidget* window = oriv::e2e::activeView()->window();
                         if (QApplication::activeWindow() != window)
                             window->activateWindow();
                         return QApplication::activeWindow() == window;
                     }});
    steps.push_back({QStringLiteral("play"), &videoPlay});
    steps.push_back({QStringLiteral("played"), &videoPlayed});
    steps.push_back({QStringLiteral("read back"), &videoCompare});
    steps.push_back({QStringLiteral("action_View_CameraSnapshotDialog"), [] {
                         if (QApplication::activeModalWidget())
                             return false;
                         // What the screen shows of the view, before the dialog
                         // covers it, to hold the snapshot against.
                         oriv::e2e::screenFrame(*oriv::e2e::activeView()).save(videoOut("screen.png"));
                         return oriv::e2e::triggerFromLoop("action_View_CameraSnapshotDialog");
                     }});
    steps.push_back({QStringLiteral("snapshot dialog"), &videoSnapshotDialog});
    steps.push_back({QStringLiteral("snapshot told"), &videoSnapshotTold});
    steps.push_back({QStringLiteral("snapshot compared"), &videoSnapshotCompare});
    steps.push_back({QStringLiteral("cancel"), [] {
                         if (!oriv::e2e::writeFile(videoFlow().out, QStringLiteral("replaced.mp4"), "the earlier one"))
                             return videoFail(QStringLiteral("replaced.mp4 not written"));
                         return videoRecord(videoOut("replaced.mp4"), true);
                     }});
    steps.push_back({QStringLiteral("cancelled"), &videoRecorded});
    steps.push_back({QStringLiteral("unwritable"), [] {
                         if (!oriv::e2e::writeFile(videoFlow().out, QStringLiteral("notafolder"), "a file"))
                             return videoFail(QStringLiteral("notafolder not written"));
                         return videoRecord(QDir(videoOut("notafolder")).filePath(QStringLiteral("blocked.mp4")),
                                            false);
                     }});
    steps.push_back({QStringLiteral("refused"), &videoRecorded});
    // A size H.264 cannot take and the extension of another format.
    steps.push_back({QStringLiteral("odd size"),
                     [] { return videoRecord(videoOut("odd.mp4"), false, videoOut("odd.avi"), 5, 3); }});
    steps.push_back({QStringLiteral("odd recorded"), &videoRecorded});
    steps.push_back({QStringLiteral("labels"),
                     [] {
                         videoState().literalLabels.removeDuplicates();
                         return videoNoteFile(QStringLiteral("labels.txt"), videoState().literalLabels);
                     }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("recorded")));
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
        // Whole orbits are recorded.
        shape.seconds = std::max(1.0, std::ceil(shape.seconds / kVideoOrbitSeconds - 1e-9)) * kVideoOrbitSeconds;
    }
    flow.noteSteps = true;
    flow.giveUpMs = 600000;
    flow.stepMs = 300000;
    flow.steps = videoSteps();
    flow.ready = [] { return oriv::e2e::windowShown(); };
    flow.timeoutDetail = [] {
        QWidget* modal = QApplication::activeModalWidget();
        return QStringLiteral("modal '%1'").arg(modal ? modal->windowTitle() : QString());
    };
    const QString model = flow.model;
    if (QFileInfo(model).isFile())
        StudioMainWindow::SetOpenFileQuestion(
            [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(100);
    return 0;
}
