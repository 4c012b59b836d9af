#pragma once

#include "VideoExporter.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <string>

class QWidget;

namespace kvon {

class BrivoCamera;
class BrivoGraphicsContext;
class BrivoView;
struct Storyboard;
struct ViewPoint;

// Records storyboards into video files. An instance exists only as the
// application-wide event filter of a recording; everything else is static.
class VideoExportController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // What a recording plays: a storyboard, or a test's own camera path.
    class PlaybackAdapter {
    public:
        virtual ~PlaybackAdapter();
        virtual bool isValid() = 0;
        virtual bool hasDuration() = 0;
        virtual double getDuration() = 0;
        // Starts playing at `time` seconds; may set the graphics context's
        // video camera path.
        virtual void start(double time) = 0;
        // Stops and puts back what start changed.
        virtual void stop() = 0;
        virtual QString getTitle() = 0;
    };

    // Plays a timeline storyboard; its Qt signals stay blocked while it lives.
    // With the view it plays in, every recorded frame shows the storyboard
    // at that frame's time as the view plays it (camera, captions, sun and
    // sky), and the view's camera is put back at the end.
    class ChronellStoryboardPlaybackAdapter : public PlaybackAdapter {
    public:
        explicit ChronellStoryboardPlaybackAdapter(Storyboard* storyboard, BrivoView* view = nullptr);
        ~ChronellStoryboardPlaybackAdapter() override;
        bool isValid() override;
        bool hasDuration() override;
        double getDuration() override;
        void start(double time) override;
        void stop() override;
        QString getTitle() override;

    private:
        // The view's picture of the storyboard `time` seconds from its start.
        bool frameAt(double time, BrivoCamera& camera);

        Storyboard* storyboard;
        double savedTime = 0.0;
        bool wasBlocked = false;
        QPointer<BrivoView> playView;
        std::unique_ptr<ViewPoint> savedView; // while it plays in the view
    };

    // Records the section from `start` to `end` (seconds) of what `adapter`
    // plays with `encoder`: frames drawn offscreen at width x height on the
    // main thread, encoded on the exporter's worker. True only when the
    // whole section was recorded and the file was finished.
    static bool ExportVideoImpl(const VideoExporter::Encoder& encoder, PlaybackAdapter& adapter,
                                BrivoGraphicsContext* graphicsContext, BrivoView* view, int width, int height,
                                double frameRate, const std::wstring& fileName, double start, double end,
                                bool showMessages);
    // The dialog road: proposes a file name in the last folder, asks for the
    // choices and records what `adapter` plays. The storyboard dock gives
    // its storyboard's adapter.
    static void ExportVideo(BrivoView* view, PlaybackAdapter& adapter, QWidget* parent);
    static void ExportVideo(BrivoView* view, Storyboard* storyboard, QWidget* parent);

    // Records without a dialog into an uncompressed file; the second form
    // records the whole storyboard.
    static bool ExportVideoUncompressed(BrivoView* view, Storyboard* storyboard, int width, int height,
                                        double frameRate, const QString& fileName, double start, double end,
                                        bool showMessages);
    static bool ExportVideoUncompressed(BrivoView* view, Storyboard* storyboard, int width, int height,
                                        double frameRate, const QString& fileName, bool showMessages);

    // Makes the shared exporter when there is none; false without a view,
    // its graphics context or anything to play.
    static bool PrepareExport(BrivoView* view, PlaybackAdapter& adapter);

    // Releases the shared exporter.
    static void Cleanup();
    // The user text of a VideoExporter::ErrorCode; empty for any other value.
    static QString DecodeVideoExporterErrorCode(int errorCode);
    // The next free "video.<ext>" / "video (n).<ext>" in the folder; gaps
    // are not reused.
    static QString ProposeFileName(const QString& folder, const QString& extension);

    // The folder in which the next video is proposed, and the one exporter
    // of the process, made on the first export (empty until then).
    static QString s_recentVideoDir;
    static std::shared_ptr<VideoExporter> s_videoExporter;

private:
    static bool ExportVideoUncompressedInternal(BrivoView* view, PlaybackAdapter& adapter, int width, int height,
                                                double frameRate, const QString& fileName, double start,
                                                double end, bool showMessages);

protected:
    // Swallows every resize of the watched view and its window, so the
    // frames keep their size.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kvon
