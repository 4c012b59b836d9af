/*
 * Records a storyboard, or whatever else a playback adapter can play, from a view into a video
 * file. The public entry points wrap the storyboard in an adapter, PrepareExport checks it and
 * creates the shared exporter, and ExportVideoImpl does the recording. There the view is put into
 * an export state, the adapter starts playing, and videoFrameLoop draws and sends one frame after
 * another on the main thread. Afterwards each change to the view is undone and the exporter is
 * released. The adapter supplies the camera for each frame through a callback set on the graphics
 * context.
 */
#include "VideoExportController.h"

#include "VideoExportDialog.h"
#include "VideoExporter.h"
#include "SynchronizedOfflineRenderCallback.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/TimelineViewAdapter.h>
#include <Framework/TooltipManager.h>
#include <Framework/ProgressDialogEx.h>
#include <Framework/Widgets/BrivoView.h>
#include <Framework/Widgets/VideoExportChoices.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_Image/IImage.h>
#include <Oriv_Image/ImageUtil.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/Progress.h>
#include <Oriv_Platform/Services/ShutdownRegistry.h>
#include <Oriv_Platform/ThreadCheck.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ViewPoint.h>
#include <Oriv_Chronell/StoryboardQt.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

#include <algorithm>

namespace kvon {

// Folder of the last accepted export, offered again the next time the dialog opens.
QString VideoExportController::s_recentVideoDir;
// Created by PrepareExport and dropped by Cleanup. Functions that use it take their own shared_ptr
// copy, so the object outlives a Cleanup that happens while they still run.
std::shared_ptr<VideoExporter> VideoExportController::s_videoExporter;

void VideoExportController::Cleanup()
{
    // Runs after each recording and again at shutdown; resetting an already empty pointer does
    // nothing.
    s_videoExporter.reset();
}

QString VideoExportController::DecodeVideoExporterErrorCode(int errorCode)
{
    // Related codes share one message, such as the two file errors and the two stop errors. A code
    // not listed gives an empty string.
    switch (errorCode) {
    case VideoExporter::NoError:
        return tr("No error", "VideoExporter");
    case VideoExporter::SetupFailed:
        return tr("Cannot setup video encoding. Check encoder settings or try a different encoder.", "VideoExporter");
    case VideoExporter::FileOpenFailed:
    case VideoExporter::FileAccessDenied:
        return tr("Cannot open video file for writing.", "VideoExporter");
    case VideoExporter::EncoderIncompatible:
        return tr("Encoder is incompatible. Check encoder settings or try a different encoder.", "VideoExporter");
    case VideoExporter::OutOfGraphicsMemory:
        return tr("Internal error: out of graphics memory.", "VideoExporter");
    case VideoExporter::SendTimeout:
        return tr("Internal error: timeout while sending video frame to encoder. Is the disk full?", "VideoExporter");
    case VideoExporter::ReceiveTimeout:
        return tr("Internal error: timeout while receiving video frame for encoding", "VideoExporter");
    case VideoExporter::InternalError:
        return tr("Internal error", "VideoExporter");
    case VideoExporter::StartFailed:
        return tr("Internal error: cannot start video encoding.", "VideoExporter");
    case VideoExporter::StopFailed:
    case VideoExporter::StopTimeout:
        return tr("Internal error during stopping video encoding.", "VideoExporter");
    default:
        return QString();
    }
}

QString VideoExportController::ProposeFileName(const QString& folder, const QString& extension)
{
    // Folders are listed too, because a folder named like the video would also block the name.
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("video*.") + extension}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    // -1 means that no such name exists, 0 that only the plain one does. With video.avi and video
    // (3).avi present, highest is 3 and the proposal is video (4).avi; the gap at 1 and 2 is not
    // filled. With video.avi alone it is video (1).avi.
    int highest = -1;
    // The extension is escaped so that it is matched literally, and the anchors keep out names
    // such as "video (2) copy".
    const QRegularExpression numbered(QStringLiteral("^video \\((\\d+)\\)\\.") + QRegularExpression::escape(extension)
                                          + QStringLiteral("$"),
                                      QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : names) {
        if (name.compare(QStringLiteral("video.") + extension, Qt::CaseInsensitive) == 0)
            highest = std::max(highest, 0);
        const QRegularExpressionMatch match = numbered.match(name);
        bool ok = false;
        const int number = match.hasMatch() ? match.captured(1).toInt(&ok) : 0;
        // toInt clears ok for a number too large for an int, so such a name is ignored.
        if (ok && number > highest)
            highest = number;
    }
    const QString name = highest < 0 ? QStringLiteral("video.") + extension
                                     : QStringLiteral("video (%1).").arg(highest + 1) + extension;
    return QDir(folder).filePath(name);
}

VideoExportController::PlaybackAdapter::~PlaybackAdapter() = default;

VideoExportController::ChronellStoryboardPlaybackAdapter::ChronellStoryboardPlaybackAdapter(Storyboard* board,
                                                                                          BrivoView* view)
    : storyboard(board), playView(view)
{
    // The storyboard sends no signals as long as the adapter exists. The earlier state is kept, so
    // a storyboard that was already blocked stays blocked after the destructor has run.
    if (auto* qt = dynamic_cast<StoryboardQt*>(storyboard))
        wasBlocked = qt->blockSignals(true);
}

VideoExportController::ChronellStoryboardPlaybackAdapter::~ChronellStoryboardPlaybackAdapter()
{
    if (auto* qt = dynamic_cast<StoryboardQt*>(storyboard))
        qt->blockSignals(wasBlocked);
}

bool VideoExportController::ChronellStoryboardPlaybackAdapter::isValid()
{
    // An empty storyboard is refused here, which makes PrepareExport return false before a dialog
    // opens.
    return storyboard && !storyboard->getItems().empty();
}

bool VideoExportController::ChronellStoryboardPlaybackAdapter::hasDuration()
{
    return true;
}

double VideoExportController::ChronellStoryboardPlaybackAdapter::getDuration()
{
    auto* qt = dynamic_cast<StoryboardQt*>(storyboard);
    // A storyboard of another type has duration 0; a section taken from it is empty, and
    // ExportVideoImpl refuses it.
    return qt ? qt->duration() : 0.0;
}

namespace {

// The timeline player of the view's document: what plays the storyboard in
// the view, frame by frame.
TimelineViewAdapter* videoTimelinePlayer(BrivoView* view)
{
    // Null when the view is not a KvonView, has no document or its document has no timeline
    // adapter. Callers then leave the camera alone.
    auto* documentView = qobject_cast<KvonView*>(view);
    KvonDocument* document = documentView ? documentView->Document() : nullptr;
    return document ? document->GetTimelineViewAdapter() : nullptr;
}

} // namespace

void VideoExportController::ChronellStoryboardPlaybackAdapter::start(double time)
{
    auto* qt = dynamic_cast<StoryboardQt*>(storyboard);
    if (!qt)
        return;
    // A play along the clock (the user's) stops first: it would not step.
    qt->stopHere();
    // Read before the play time is overwritten, so that stop() can put the user's position back.
    savedTime = qt->playTime();
    qt->setPlayTime(time);
    // Stepped, not along the clock: frame n shows the storyboard at n frame
    // periods however long its drawing takes.
    qt->playStepped();
    BrivoGraphicsContext* gc = playView ? playView->GetGC() : nullptr;
    if (!gc || !videoTimelinePlayer(playView))
        return;
    // Taken before the first frame moves the camera. A filled savedView also tells stop() that the
    // camera was taken over.
    savedView = std::make_unique<ViewPoint>(gc->camera()->viewPoint());
    // The context counts from the start of the recording and the storyboard from its own start.
    // For a section beginning at 10 s, the frame at 2 s shows storyboard time 12 s. The lambda
    // holds this adapter, so the adapter must live until stop() removes the path.
    gc->setVideoCameraPath([this, time](double since, BrivoCamera& camera) { return frameAt(time + since, camera); });
}

bool VideoExportController::ChronellStoryboardPlaybackAdapter::frameAt(double time, BrivoCamera& camera)
{
    auto* qt = dynamic_cast<StoryboardQt*>(storyboard);
    TimelineViewAdapter* player = videoTimelinePlayer(playView);
    BrivoGraphicsContext* gc = playView ? playView->GetGC() : nullptr;
    if (!qt || !player || !gc)
        return false;
    // The play time must be set before the player runs, since the player works out the scene for
    // that moment.
    qt->setPlayTime(time);
    // As a frame of the view's own loop: the timeline moves the view's
    // camera and places captions, sun and sky for that time.
    player->BeforeRenderWorld(time, false);
    // The player moves the view's own camera; the result is copied into the camera that the caller
    // draws the video frame with.
    camera.setViewPoint(gc->camera()->viewPoint());
    return true;
}

void VideoExportController::ChronellStoryboardPlaybackAdapter::stop()
{
    auto* qt = dynamic_cast<StoryboardQt*>(storyboard);
    if (!qt)
        return;
    // Playing ends before the time is put back, and the camera path goes before the view is
    // restored. The BeforeRenderWorld call below relies on nothing playing any more.
    qt->stopHere();
    qt->setPlayTime(savedTime);
    BrivoGraphicsContext* gc = playView ? playView->GetGC() : nullptr;
    if (gc)
        gc->setVideoCameraPath(nullptr);
    // Without a saved view, start() did not take over the camera, so there is nothing to give
    // back.
    if (!savedView || !gc)
        return;
    // A frame with nothing playing hands the camera back to navigation and
    // takes the captions off; then the view looks where it looked before.
    if (TimelineViewAdapter* player = videoTimelinePlayer(playView))
        player->BeforeRenderWorld(0.0, false);
    // Must follow the player's last call, which can still change the camera.
    gc->camera()->setViewPoint(*savedView);
    // Emptied so that a second stop() does not move the view again.
    savedView.reset();
    playView->postUpdate();
}

QString VideoExportController::ChronellStoryboardPlaybackAdapter::getTitle()
{
    return QCoreApplication::translate("VideoExportDialog", "Export Storyboard");
}

bool VideoExportController::PrepareExport(BrivoView* view, PlaybackAdapter& adapter)
{
    // Everything ExportVideoImpl needs is checked here. It creates no exporter itself and returns
    // false when there is none.
    if (!view || !view->GetGC() || !adapter.isValid())
        return false;
    std::shared_ptr<VideoExporter>& exporter = s_videoExporter;
    // An exporter left from a dialog that was cancelled is used again; after a recording there is
    // none and a new one is made.
    if (!exporter) {
        exporter = std::make_shared<VideoExporter>();
        ShutdownRegistry::RegisterAction(&VideoExportController::Cleanup);
    }
    return true;
}

namespace {

// Only Recorded keeps the file. Cancelled and Failed both make stopRecording discard it.
enum class VideoFrames { Recorded, Cancelled, Failed };

// Frames are drawn here on the main thread, which the offscreen drawing
// needs, and handed to the exporter's worker through its two-slot queue.
VideoFrames videoFrameLoop(VideoExporter& exporter, BrivoGraphicsContext& gc, int width, int height, double period,
                           double section)
{
    Progress progress(L"Creating video...", 100, true, true);
    // One image of the requested size serves all frames and is drawn over each time.
    const std::unique_ptr<IImage> frame =
        ImageUtil::CreateImage(static_cast<uint32_t>(width), static_cast<uint32_t>(height), IImage::RGBA8);
    if (!frame)
        return VideoFrames::Failed;
    double time = 0.0;
    // Frame k is at k periods: summing the period would drift below the end
    // and record one frame too many (251 for 10 s at 25 frames a second).
    int64_t frames = 0;
    // At least one frame is recorded, and a section that is not a whole number of periods is
    // rounded up. At 4 frames a second, 1 s gives frames at 0, 0.25, 0.5 and 0.75, while 0.6 s
    // gives those at 0, 0.25 and 0.5.
    for (;;) {
        if (!gc.renderNextVideoFrame(time, *frame, true)) {
            // A frame that is not drawn is a failure, never a cancel.
            exporter.graphicsErrorOccured();
            return VideoFrames::Failed;
        }
        exporter.sendImage(frame.get());
        time = double(++frames) * period;
        // Asked before the progress, so that an encoder failure is not reported as a cancel when
        // both happen in the same round.
        if (exporter.getError() != VideoExporter::NoError)
            return VideoFrames::Failed;
        // The loop occupies the main thread, so without this call the progress window would
        // neither repaint nor notice a click on Cancel.
        QCoreApplication::processEvents();
        // The value is a percentage of the section: 2.5 s of 10 s gives 25. The division relies on
        // the caller having refused an empty section.
        if (!progress.updateValue(static_cast<int64_t>(time * 100.0 / section)))
            return VideoFrames::Cancelled;
        if (time >= section)
            return VideoFrames::Recorded;
    }
}

// A line for the closing message when the encoder made the video smaller
// than asked (it takes only sizes of some step, even ones most often);
// empty when it kept the size.
QString videoSettledSizeNote(int settledWidth, int settledHeight, int width, int height)
{
    // A settled size of zero or less says nothing about the video, so no note is made of it.
    if (settledWidth <= 0 || settledHeight <= 0 || (settledWidth == width && settledHeight == height))
        return QString();
    const QString size = QStringLiteral("%1 x %2").arg(settledWidth).arg(settledHeight);
    // Asked for 1921 x 1081 and settled at 1920 x 1080, both sides only lost their odd pixel, and
    // the note can name even sizes as the reason. 1920 x 1080 settled at 1920 x 1072 does not fit
    // that and gets the general note below.
    if (settledWidth == width - width % 2 && settledHeight == height - height % 2)
        return QLatin1Char('\n')
               + VideoExportController::tr("The video is %1 pixels: the encoder takes even sizes only.").arg(size);
    return QLatin1Char('\n')
           + VideoExportController::tr("The video is %1 pixels: the encoder does not take %2 x %3.")
                 .arg(size)
                 .arg(width)
                 .arg(height);
}

void videoMessage(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace

// Expects PrepareExport to have succeeded. A refusal returns before anything has been changed;
// from pauseAnimation on there is no early return, so that the undoing at the end always runs. A
// new exit in between would have to undo the same steps.
bool VideoExportController::ExportVideoImpl(const VideoExporter::Encoder& encoder, PlaybackAdapter& adapter,
                                            BrivoGraphicsContext* gc, BrivoView* view, int width, int height,
                                            double frameRate, const std::wstring& fileName, double start,
                                            double end, bool showMessages)
{
    ORIV_ASSERT_MAIN_THREAD();
    // This copy keeps the exporter alive past the Cleanup near the end.
    const std::shared_ptr<VideoExporter> exporter = s_videoExporter;
    if (!exporter || !gc || !view)
        return false;
    // Nothing to record is refused before anything starts.
    if (!(end - start > 0.0) || !(frameRate > 0.0) || width <= 0 || height <= 0) {
        if (showMessages)
            videoMessage(QMessageBox::Warning, tr("Export Video"),
                         tr("The video export failed.\n\nDetails:\nThe section to record is empty."));
        return false;
    }

    BrivoView::pauseAnimation();
    ProgressDialogEx progressWindow(tr("Creating video..."), view, false);
    if (KvonApplication* app = KvonApplication::Instance())
        if (KvonModel* model = app->GetActiveModel())
            model->FinishGeneration({});

    // The proximity tooltips go into the frames as the user sees them; the
    // mouse-over highlight under a pointer that does not move would not.
    auto* documentView = qobject_cast<KvonView*>(view);
    // Null when the view is not a KvonView or its proximity tooltips are off. The overlay then has
    // no callback and paints nothing.
    TooltipManager* tooltips =
        documentView && documentView->proximityEnabled() ? view->getTooltipManager() : nullptr;
    if (tooltips)
        tooltips->beginOfflineMode();
    if (const std::shared_ptr<api::HighlightingManager> highlighting =
            documentView ? documentView->getHighlightingManager() : nullptr)
        highlighting->clearMouseOver();
    SynchronizedOfflineRenderCallback overlay(tooltips, gc);
    // The lambda refers to the local overlay, so the callback has to be removed by this id before
    // the function returns.
    const int overlayId =
        gc->addOfflineRenderCallback([&overlay](IImage& frame, double time) { overlay.PostprocessFrame(frame, time); });

    // Only the view and its window: other windows (the progress window
    // among them) still lay themselves out.
    VideoExportController filter;
    QWidget* window = view->window();
    view->installEventFilter(&filter);
    // A view can be its own window; it then has the filter already.
    if (window != view)
        window->installEventFilter(&filter);
    bool result = false;
    if (!gc->startVideoExport()) {
        // Said also by the silent entry points: nothing was recorded.
        videoMessage(QMessageBox::Warning, tr("Export Video"),
                     tr("The video export failed.\n\nDetails:\nInitialization failed. See log for details."));
    } else {
        // Comes after startVideoExport has succeeded, so the adapter takes over the camera only
        // when a recording will be attempted.
        adapter.start(start);
        QElapsedTimer timer;
        timer.start();
        VideoFrames frames = VideoFrames::Failed;
        // If the recording does not start, frames stays Failed and the code below still stops the
        // exporter and restores the view.
        if (exporter->startOfflineRecording(width, height, &encoder, fileName, frameRate))
            frames = videoFrameLoop(*exporter, *gc, width, height, 1.0 / frameRate, end - start);
        // A cancel discards the file (a replaced one stays as it was).
        const bool stopped = exporter->stopRecording(frames == VideoFrames::Recorded);
        result = stopped && frames == VideoFrames::Recorded;
        KVON_LOG(Log::Info, L"kvon::VideoExportController::ExportVideoImpl: \nvideo export took "
                                << timer.elapsed() / 1000.0 << L"s");
        gc->stopVideoExport();
        adapter.stop();
        progressWindow.hide();
        // Read after stopRecording, so that an error while finishing the file is reported too.
        const VideoExporter::ErrorCode error = exporter->getError();
        if (showMessages) {
            // An error takes precedence over the outcome of the loop, so a cancelled recording
            // that also failed shows the error.
            if (error != VideoExporter::NoError)
                videoMessage(QMessageBox::Warning, tr("Export Video"),
                             tr("The video export failed.\n\nDetails:\n%1").arg(DecodeVideoExporterErrorCode(error)));
            else if (result)
                videoMessage(QMessageBox::Information, tr("Operation Complete"),
                             tr("The video recording is finished.")
                                 + videoSettledSizeNote(exporter->recordedWidth(), exporter->recordedHeight(), width,
                                                        height));
            else
                videoMessage(QMessageBox::Information, tr("Operation Cancelled"),
                             tr("The video recording was cancelled."));
        }
    }
    gc->removeOfflineRenderCallback(overlayId);
    if (window != view)
        window->removeEventFilter(&filter);
    view->removeEventFilter(&filter);
    BrivoView::unpauseAnimation();
    // Drops the shared exporter, so the next export begins with a new one and a new catalogue.
    Cleanup();
    if (tooltips)
        tooltips->endOfflineMode();
    return result;
}

void VideoExportController::ExportVideo(BrivoView* view, PlaybackAdapter& adapter, QWidget* parent)
{
    if (!PrepareExport(view, adapter))
        return;
    BrivoGraphicsContext* gc = view->GetGC();
    // Holds the exporter to the end of the function. The encoder references below point into its
    // catalogue, and ExportVideoImpl releases the static pointer.
    const std::shared_ptr<VideoExporter> exporter = s_videoExporter;
    const std::vector<VideoExporter::Encoder>& encoders = exporter->getAvailableEncoders();
    VideoExportDialog dialog(encoders, parent);
    dialog.setWindowTitle(adapter.getTitle());
    const VideoExporter::Encoder& proposed = encoders[static_cast<size_t>(dialog.getSelectedEncoder())];
    const QString folder = VideoExportChoices::ProposedFolder(s_recentVideoDir);
    // The extension is that of the encoder selected when the dialog is created.
    dialog.setFileName(ProposeFileName(folder, QString::fromStdWString(proposed.getDefaultExtension())));
    if (adapter.hasDuration())
        dialog.setDuration(adapter.getDuration());
    if (dialog.exec() != QDialog::Accepted)
        return;

    // Asked again, because the user may have picked another encoder while the dialog was open.
    const VideoExporter::Encoder& encoder = encoders[static_cast<size_t>(dialog.getSelectedEncoder())];
    const QString fileName = QDir::fromNativeSeparators(dialog.getFileName());
    // Without a resolution of its own the video takes the size of the view's graphics context.
    const int width = dialog.isSetResolution() ? static_cast<int>(dialog.getVideoWidth()) : gc->width();
    const int height = dialog.isSetResolution() ? static_cast<int>(dialog.getVideoHeight()) : gc->height();
    // Without a chosen section the whole playback is recorded, from 0 to the adapter's duration.
    const double start = dialog.isSetSection() ? dialog.getStartTime() : 0.0;
    const double end = dialog.isSetSection() ? dialog.getEndTime() : adapter.getDuration();
    // Stored before recording, so a cancelled or failed export also sets the folder proposed next.
    s_recentVideoDir = QFileInfo(fileName).absolutePath();
    QElapsedTimer generation;
    generation.start();
    ExportVideoImpl(encoder, adapter, gc, view, width, height, dialog.getFrameRate(), fileName.toStdWString(), start,
                    end, true);

    // Reported after every accepted dialog, whatever the recording gave.
    Analytics::Waypoint waypoint(L"Pravo.VideoExport", L"Pravo.VideoExport_State");
    waypoint.addAttribute(L"Pravo.VideoPixelsX", width);
    waypoint.addAttribute(L"Pravo.VideoPixelsY", height);
    waypoint.addAttribute(L"Pravo.Duration", end - start);
    waypoint.addAttribute(L"Pravo.FPS", dialog.getFrameRate());
    waypoint.addAttribute(L"Pravo.VideoGenerationTime", generation.elapsed() / 1000.0);
    // QFileInfo reports size 0 for a file that does not exist, as after a cancelled export to a
    // new name.
    waypoint.addAttribute(L"Pravo.VideoFileSize", static_cast<long long>(QFileInfo(fileName).size()));
    Analytics::WaypointReached(waypoint);
    if (parent)
        parent->setFocus();
}

void VideoExportController::ExportVideo(BrivoView* view, Storyboard* storyboard, QWidget* parent)
{
    // Lives for the whole call, so the storyboard's signals are blocked while the dialog is open
    // too.
    ChronellStoryboardPlaybackAdapter adapter(storyboard, view);
    ExportVideo(view, adapter, parent);
}

// Records without a dialog. The return value tells whether the complete section was written; a
// refused, cancelled or failed export gives false.
bool VideoExportController::ExportVideoUncompressedInternal(BrivoView* view, PlaybackAdapter& adapter, int width,
                                                            int height, double frameRate, const QString& fileName,
                                                            double start, double end, bool showMessages)
{
    if (!PrepareExport(view, adapter))
        return false;
    const std::shared_ptr<VideoExporter> exporter = s_videoExporter;
    // Copied: the catalogue goes with the exporter at the end of the recording.
    const VideoExporter::Encoder uncompressed = exporter->getAvailableEncoders().front();
    return ExportVideoImpl(uncompressed, adapter, view->GetGC(), view, width, height, frameRate,
                           QDir::fromNativeSeparators(fileName).toStdWString(), start, end, showMessages);
}

bool VideoExportController::ExportVideoUncompressed(BrivoView* view, Storyboard* storyboard, int width, int height,
                                                    double frameRate, const QString& fileName, double start,
                                                    double end, bool showMessages)
{
    ChronellStoryboardPlaybackAdapter adapter(storyboard, view);
    return ExportVideoUncompressedInternal(view, adapter, width, height, frameRate, fileName, start, end,
                                           showMessages);
}

bool VideoExportController::ExportVideoUncompressed(BrivoView* view, Storyboard* storyboard, int width, int height,
                                                    double frameRate, const QString& fileName, bool showMessages)
{
    ChronellStoryboardPlaybackAdapter adapter(storyboard, view);
    // Covers the whole storyboard. One without a duration gives an empty section, which
    // ExportVideoImpl refuses.
    return ExportVideoUncompressedInternal(view, adapter, width, height, frameRate, fileName, 0.0,
                                           adapter.getDuration(), showMessages);
}

bool VideoExportController::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the event from the watched object, so neither the view nor its window
    // reacts to a resize while frames are being drawn. Other events pass through, which
    // processEvents in the frame loop depends on.
    if (event->type() == QEvent::Resize)
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace kvon
