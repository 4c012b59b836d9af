#pragma once

// Connects a document's storyboard timeline to the 3-D view it plays in:
// the view's camera as a storyboard view, moving the camera, thumbnails of
// the scene, and on every frame of a playing storyboard what the timeline
// produces: the camera, captions (watermark gizmos over the view), a
// full-view fade, and the sun and sky.
//
// As a render callback of the view (the document view adds it when it takes
// the document) it is called around the drawing of the world of every frame:
// BeforeRenderWorld lets the timeline produce the frame, AfterRenderWorld
// draws the fade into it when the view's OpenGL context is current.
//
// Main thread only.

#include <Oriv_Chronell/TimelineFrame.h>
#include <Oriv_Chronell/ViewAdapter.h>
#include <Oriv_Flarex/ICanvasCallback.h>
#include <Oriv_Platform/Math/Vec.h>

#include <QPointer>
#include <QSize>

#include <map>
#include <memory>
#include <string>

namespace kvon {

class BrivoView;
class IImage;
class SunShadow;
class TimelineModelQt;
class WatermarkGizmo;

class TimelineViewAdapter : public ViewAdapter, public ICanvasCallback {
public:
    // The view is not owned; the adapter notices when it is gone, and
    // leaves the view's render callbacks when it goes itself.
    explicit TimelineViewAdapter(BrivoView* view);
    ~TimelineViewAdapter() override;
    TimelineViewAdapter(const TimelineViewAdapter&) = delete;
    TimelineViewAdapter& operator=(const TimelineViewAdapter&) = delete;

    // Binds the timeline (null unbinds); the captions leave the view.
    void setModel(TimelineModelQt* timeline);
    TimelineModelQt* getModel() const;
    BrivoView* view() const;
    // Whether the timeline drove the camera in the last frame.
    bool inAnimation() const;

    // --- ViewAdapter ---
    // The canvas camera with the navigation's local axes (the world's
    // without); a fixed default without view, canvas or camera.
    TimelineViewInfo getCurrentView() override;
    // Through the current navigation tool; nothing for any other tool.
    void setCurrentView(const TimelineCamera& camera) override;
    // The scene without captions or fade, opaque; null without canvas, or
    // when the canvas is smaller than asked.
    std::shared_ptr<IImage> createSceneThumbnail(const TimelineCamera& camera, int width, int height) override;
    // A frame drawn soon, also when nothing else changed.
    void requestUpdate() override;

    // --- ICanvasCallback: the frame loop ---
    // Times in seconds; the flag is not used.
    void BeforeRenderWorld(double time, bool flag) override;
    void AfterRenderWorld(double time, bool flag) override;

    // The fade as it stands: colour (red, green, blue) and opacity.
    const float* fadeColor() const { return m_fadeColor; }
    float fadeOpacity() const { return m_fadeOpacity; }
    double fadeHoldTime() const { return m_fadeHoldTime; }
    // The caption gizmos on the view, by caption key.
    std::map<std::string, WatermarkGizmo*> captionGizmos() const;
    // The fade draws done into an OpenGL frame so far.
    int fadeDraws() const { return m_fadeDraws; }
    // The size a caption picture is shown at: its longer side at most 4096
    // pixels, the other scaled and rounded up.
    static QSize CaptionPictureSize(const QSize& picture);

private:
    struct Overlay {
        std::shared_ptr<WatermarkGizmo> gizmo;
        bool display = true;
        std::shared_ptr<const IImage> image;
        int anchor = 0;
        int sizeMode = 2;
        Vec2f position;
        Vec2f size;
        double opacity = 1.0;
    };
    using OverlayMap = std::map<std::string, Overlay>;
    struct FadeRenderer;

    void updateCaptions();
    void removeOverlays(OverlayMap& overlays);
    void updateSun();
    void updateSky();
    void drawFade();

    QPointer<BrivoView> m_view;
    TimelineModelQt* m_model = nullptr;
    bool m_cameraDriven = false;
    TimelineFrame m_frame;
    float m_fadeColor[3] = {0.0f, 0.0f, 0.0f};
    float m_fadeOpacity = 0.0f;
    double m_lastFrameTime = 0.0;
    double m_fadeHoldTime = 0.0;
    bool m_thumbnailInProgress = false;
    OverlayMap m_overlays;
    int m_lastWidth = -1;
    int m_lastHeight = -1;
    bool m_lastRecording = false;
    std::unique_ptr<SunShadow> m_sun;
    bool m_sunOverride = false;
    bool m_skyOverride = false;
    std::unique_ptr<FadeRenderer> m_fadeRenderer;
    int m_fadeDraws = 0;
};

} // namespace kvon
