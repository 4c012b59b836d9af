/*
 * Plays a timeline inside a 3-D view, one frame at a time. BeforeRenderWorld has the model fill
 * m_frame and applies its camera, captions, sun and sky; AfterRenderWorld reads the same m_frame
 * to advance and draw the fade, so the two must run in that order. Flags such as m_cameraDriven,
 * m_sunOverride and m_skyOverride remember what the last frame took over, so that the first frame
 * without it hands it back once. Captions live in m_overlays, which owns the gizmos the view only
 * holds by raw pointer. While a thumbnail is taken, m_thumbnailInProgress keeps captions and fade
 * out of the frame.
 */
#include "TimelineViewAdapter.h"

#include <Framework/BrivoDefaultStates.h>
#include <Framework/DynamicSky/SunAndSky.h>
#include <Framework/DynamicSky/SunShadow.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/NavToolBase.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Widgets/BrivoView.h>
#include <Framework/Widgets/WatermarkGizmo.h>

#include <Oriv_Chronell/TextContentRenderer.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_Image/IImage.h>
#include <Oriv_Image/ImageUtil.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/VisOptions.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLShaderProgram>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

constexpr int kTimelineLargestCaption = 4096;

ViewPoint timelineViewPoint(const TimelineCamera& camera)
{
    return ViewPoint(camera.eye, camera.target, camera.up);
}

// The caption picture as an RGBA8 image.
std::shared_ptr<const IImage> timelineCaptionImage(const QImage& picture)
{
    return ImageUtil::CreateImageFromQImage(picture);
}

} // namespace

// The full-view fade drawn into the current OpenGL context: a triangle that
// covers the view, in premultiplied colour.
struct TimelineViewAdapter::FadeRenderer {
    ~FadeRenderer() { release(); }

    // The program and vertex array are built for one context, so a context other than the last one
    // goes through prepare first. Returns false when nothing was drawn, and the caller then does
    // not count the draw.
    bool draw(QOpenGLContext* context, const float color[3], float opacity)
    {
        if (context != m_context && !prepare(context))
            return false;
        QOpenGLFunctions_3_3_Core* gl = context->versionFunctions<QOpenGLFunctions_3_3_Core>();
        if (!gl || !m_program || !m_program->bind())
            return false;
        // Premultiplied colour: pure red at opacity 0.25 goes out as (0.25, 0, 0, 0.25).
        m_program->setUniformValue("fadeColor", color[0] * opacity, color[1] * opacity, color[2] * opacity, opacity);
        // The shader reads no vertex attributes, but a core profile still refuses to draw without
        // a bound vertex array, so an empty one is bound.
        gl->glBindVertexArray(m_vao);
        gl->glDrawArrays(GL_TRIANGLES, 0, 3);
        gl->glBindVertexArray(0);
        m_program->release();
        return true;
    }

private:
    bool prepare(QOpenGLContext* context)
    {
        release();
        QOpenGLFunctions_3_3_Core* gl = context->versionFunctions<QOpenGLFunctions_3_3_Core>();
        if (!gl || context->format().version() < qMakePair(3, 3))
            return false;
        auto program = std::make_unique<QOpenGLShaderProgram>();
        // The corners come from gl_VertexID alone: 0, 1 and 2 give (0,0), (2,0) and (0,2), which
        // become (-1,-1), (3,-1) and (-1,3) in clip space. That one triangle contains the whole -1
        // to 1 square, so no vertex buffer is needed.
        const bool built = program->addShaderFromSourceCode(QOpenGLShader::Vertex, R"(#version 330 core
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
})") && program->addShaderFromSourceCode(QOpenGLShader::Fragment, R"(#version 330 core
uniform vec4 fadeColor;
out vec4 color;
void main() { color = fadeColor; })") && program->link();
        if (!built)
            return false;
        // Members are set only once the program has linked. After a failed build m_context stays
        // null, so the next draw tries again.
        gl->glGenVertexArrays(1, &m_vao);
        m_program = std::move(program);
        m_context = context;
        m_functions = gl;
        // The lambda holds a bare `this`; release cuts the connection, also from the destructor,
        // so the context cannot call a renderer that is gone.
        m_destroyed = QObject::connect(context, &QOpenGLContext::aboutToBeDestroyed, [this] { release(); });
        return true;
    }

    void release()
    {
        QObject::disconnect(m_destroyed);
        // Vertex arrays are not shared between contexts. Deleting the name while another context
        // is current could hit an unrelated array there, so it is deleted only in its own.
        if (m_context && QOpenGLContext::currentContext() == m_context && m_vao)
            m_functions->glDeleteVertexArrays(1, &m_vao);
        m_vao = 0;
        m_program.reset();
        m_context = nullptr;
        m_functions = nullptr;
    }

    QOpenGLContext* m_context = nullptr;
    QOpenGLFunctions_3_3_Core* m_functions = nullptr;
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    GLuint m_vao = 0;
    QMetaObject::Connection m_destroyed;
};

TimelineViewAdapter::TimelineViewAdapter(BrivoView* view) : m_view(view)
{
    // The adapter's own sun; making it must not change what the view shows.
    if (auto* documentView = qobject_cast<KvonView*>(view)) {
        BrivoGraphicsContext* canvas = documentView->GetGC();
        // A copy taken before the sun is made, since it is what gets written back afterwards.
        const VisOptions options = canvas ? canvas->getVisOptions() : VisOptions();
        // Stays null when the view is not a KvonView; updateSun checks for that.
        m_sun = std::make_unique<SunShadow>(documentView);
        if (canvas)
            canvas->setVisOptions(options);
    }
}

TimelineViewAdapter::~TimelineViewAdapter()
{
    // m_view is a QPointer and reads null once the view has been destroyed, so a view that went
    // first is not touched here or in removeOverlays.
    if (m_view)
        m_view->removeRenderCallback(this);
    removeOverlays(m_overlays);
}

void TimelineViewAdapter::setModel(TimelineModelQt* timeline)
{
    removeOverlays(m_overlays);
    m_model = timeline;
    m_cameraDriven = false;
}

TimelineModelQt* TimelineViewAdapter::getModel() const
{
    return m_model;
}

BrivoView* TimelineViewAdapter::view() const
{
    return m_view.data();
}

bool TimelineViewAdapter::inAnimation() const
{
    return m_cameraDriven;
}

TimelineViewInfo TimelineViewAdapter::getCurrentView()
{
    static const TimelineViewInfo fixed{TimelineCamera()};
    BrivoGraphicsContext* canvas = m_view ? m_view->GetGC() : nullptr;
    BrivoCamera* camera = canvas ? canvas->camera() : nullptr;
    if (!camera)
        return fixed;
    const ViewPoint& viewPoint = camera->viewPoint();
    TimelineCamera current;
    current.eye = viewPoint.eye;
    current.target = viewPoint.target;
    current.up = viewPoint.up;
    TimelineViewInfo info(current);
    ToolManager* tools = m_view->GetToolManager();
    // Only a navigation tool supplies axes; with any other tool, or none, `info` keeps the ones it
    // was constructed with.
    if (const auto* navigation = tools ? dynamic_cast<const NavToolBase*>(tools->CurrentTool()) : nullptr) {
        const LocalCS& localCS = navigation->getNavigationLocalCS();
        info.zAxis = localCS.local2WorldVec(Vec3d(0.0, 0.0, 1.0));
        info.yAxis = localCS.local2WorldVec(Vec3d(0.0, 1.0, 0.0));
        info.xAxis = localCS.local2WorldVec(Vec3d(1.0, 0.0, 0.0));
    }
    return info;
}

void TimelineViewAdapter::setCurrentView(const TimelineCamera& camera)
{
    ToolManager* tools = m_view ? m_view->GetToolManager() : nullptr;
    if (auto* navigation = tools ? dynamic_cast<NavToolBase*>(tools->CurrentTool()) : nullptr)
        navigation->SetViewPoint(timelineViewPoint(camera));
}

std::shared_ptr<IImage> TimelineViewAdapter::createSceneThumbnail(const TimelineCamera& camera, int width, int height)
{
    BrivoGraphicsContext* canvas = m_view ? m_view->GetGC() : nullptr;
    if (!canvas || width <= 0 || height <= 0 || canvas->width() < width || canvas->height() < height)
        return nullptr;
    BrivoCamera thumbnailCamera;
    thumbnailCamera.setViewPoint(timelineViewPoint(camera));

    // Captions are overlays of the canvas: keep them out of the picture.
    std::vector<WatermarkGizmo*> shown;
    for (auto& entry : m_overlays) {
        if (entry.second.gizmo && entry.second.gizmo->IsShown()) {
            shown.push_back(entry.second.gizmo.get());
            entry.second.gizmo->Hide();
        }
    }
    // The flag is for the render callbacks: while it is set, BeforeRenderWorld switches fade and
    // captions off and AfterRenderWorld returns before drawing or asking for another frame.
    m_thumbnailInProgress = true;
    std::unique_ptr<IImage> picture = canvas->screenShot(unsigned(width), unsigned(height), &thumbnailCamera);
    m_thumbnailInProgress = false;
    for (WatermarkGizmo* gizmo : shown)
        gizmo->Show();
    if (!picture)
        return nullptr;
    // Opaque: the thumbnail is shown on panels of any colour.
    ImageUtil::ClearAlpha(*picture);
    return std::shared_ptr<IImage>(std::move(picture));
}

void TimelineViewAdapter::requestUpdate()
{
    // A repaint alone only shows the last frame again: the loop must draw.
    if (m_view)
        m_view->Update();
}

QSize TimelineViewAdapter::CaptionPictureSize(const QSize& picture)
{
    const int longer = std::max(picture.width(), picture.height());
    if (longer <= kTimelineLargestCaption)
        return picture;
    const auto scaled = [longer](int side) {
        // Rounding up keeps a thin side from vanishing: 10000 x 1 gives 0.41, which becomes 1
        // pixel. An 8000 x 1001 picture becomes 4096 x 513, from 512.5.
        return int(std::ceil(double(side) * kTimelineLargestCaption / double(longer)));
    };
    if (picture.width() >= picture.height())
        return QSize(kTimelineLargestCaption, scaled(picture.height()));
    return QSize(scaled(picture.width()), kTimelineLargestCaption);
}

// The pointers are borrowed from m_overlays, so a later frame that redraws or drops a caption ends
// them. Look them up again rather than keeping them.
std::map<std::string, WatermarkGizmo*> TimelineViewAdapter::captionGizmos() const
{
    std::map<std::string, WatermarkGizmo*> gizmos;
    for (const auto& entry : m_overlays)
        gizmos[entry.first] = entry.second.gizmo.get();
    return gizmos;
}

void TimelineViewAdapter::removeOverlays(OverlayMap& overlays)
{
    for (auto& entry : overlays) {
        // The view was given a raw pointer, so the gizmo has to leave it before clear() lets go of
        // the shared one.
        if (entry.second.gizmo && m_view)
            m_view->RemoveCanvasGizmo(entry.second.gizmo.get());
    }
    overlays.clear();
}

void TimelineViewAdapter::BeforeRenderWorld(double time, bool)
{
    if (!m_model)
        return;
    // Cleared before each render, so that a switch or caption from the previous frame cannot carry
    // over into this one.
    m_frame.reset();
    m_model->render(time, m_frame);
    if (m_thumbnailInProgress) {
        // A thumbnail gets neither a fade nor captions.
        m_frame.fadeSwitch[0] = m_frame.fadeSwitch[1] = false;
        m_frame.textSwitch[0] = m_frame.textSwitch[1] = false;
    }
    // A frame with nothing to play still goes on below: it hands the camera
    // back to navigation and takes captions, sun and sky off once a play ends.
    BrivoGraphicsContext* canvas = m_view ? m_view->GetGC() : nullptr;
    if (m_frame.cameraSwitch[0] && m_frame.cameraSwitch[1]) {
        // Suspended only on the step from undriven to driven, and resumed below on the step back;
        // the frames between just move the camera.
        if (!m_cameraDriven && m_view)
            m_view->SuspendKVONCameraUpdate(true);
        if (canvas)
            canvas->camera()->setViewPoint(timelineViewPoint(m_frame.camera));
        m_cameraDriven = true;
    } else if (m_cameraDriven) {
        if (m_view)
            m_view->SuspendKVONCameraUpdate(false);
        m_cameraDriven = false;
    }

    if (m_frame.isTextAvailable())
        updateCaptions();
    else
        removeOverlays(m_overlays);
    updateSun();
    updateSky();
}

// Builds the next set of overlays from the frame's texts. A caption that only moved or changed
// opacity carries its gizmo over into `next`; a new or redrawn one gets a fresh gizmo. Whatever is
// still in m_overlays at the end is out of date and leaves the view.
void TimelineViewAdapter::updateCaptions()
{
    BrivoGraphicsContext* canvas = m_view ? m_view->GetGC() : nullptr;
    const int width = canvas ? canvas->width() : 0;
    const int height = canvas ? canvas->height() : 0;
    // A recording starting or ending draws them anew too.
    const bool recording = canvas && canvas->isRecording();
    // Pictures are rendered for one view size, so a resize discards them all. The stored sizes
    // start at -1, so the first call with a real size counts as a change.
    if (width != m_lastWidth || height != m_lastHeight || recording != m_lastRecording) {
        removeOverlays(m_overlays);
        m_lastWidth = width;
        m_lastHeight = height;
        m_lastRecording = recording;
    }
    if (width <= 0 || height <= 0) {
        removeOverlays(m_overlays); // nothing to lay captions over
        return;
    }

    OverlayMap next;
    bool moved = false;
    for (const TextContent& text : m_frame.texts) {
        const bool display = m_frame.textSwitch[1] && text.display;
        auto current = m_overlays.find(text.key);
        // A picture is rendered only for a new key, changed text or a flipped display state, which
        // spares the frames of a steady caption the text drawing and the new image.
        if (current == m_overlays.end() || text.changed || current->second.display != display) {
            // If this or the image below fails, the text gets no entry in `next`, and an older
            // overlay under its key is removed with the rest.
            QImage picture = TextContentRenderer::Render(text, width, height);
            if (picture.isNull())
                continue;
            Overlay overlay;
            overlay.anchor = text.anchor;
            overlay.position = Vec2f(float(text.position[0]), float(text.position[1]));
            overlay.opacity = text.opacity;
            overlay.sizeMode = 2;
            // A share of the view, taken from the picture before it is shrunk: 480 x 120 in a 1920
            // x 1080 view gives 0.25 x 0.11. Shrinking to the 4096 limit below therefore costs
            // detail but does not change the size on screen.
            overlay.size = Vec2f(float(picture.width()) / float(width), float(picture.height()) / float(height));
            overlay.display = display;
            overlay.image = timelineCaptionImage(picture);
            const QSize shown = CaptionPictureSize(picture.size());
            if (overlay.image && shown != picture.size())
                overlay.image = ImageUtil::CreateResizedImage(*overlay.image, uint32_t(shown.width()),
                                                              uint32_t(shown.height()), true);
            if (!overlay.image)
                continue;
            WatermarkGizmo::Layout layout;
            layout.image = overlay.image;
            layout.anchor = overlay.anchor;
            layout.sizeMode = overlay.sizeMode;
            layout.position = overlay.position;
            layout.size = overlay.size;
            layout.opacity = overlay.opacity;
            overlay.gizmo = std::make_shared<WatermarkGizmo>(m_view, layout);
            // The view gets a raw pointer only; the overlay, moved into `next` below, keeps the
            // gizmo alive.
            m_view->AddCanvasGizmo(overlay.gizmo.get());
            if (!display)
                overlay.gizmo->Hide();
            next[text.key] = std::move(overlay);
        } else {
            Overlay& overlay = current->second;
            const Vec2f position(float(text.position[0]), float(text.position[1]));
            // The setters below run either way; the comparison only decides whether another frame
            // is asked for.
            const bool changed = overlay.position.x != position.x || overlay.position.y != position.y ||
                                 overlay.anchor != text.anchor || overlay.opacity != text.opacity;
            overlay.position = position;
            overlay.anchor = text.anchor;
            overlay.opacity = text.opacity;
            overlay.gizmo->setOffset(position);
            overlay.gizmo->setAnchor(text.anchor);
            overlay.gizmo->setNodeOpacity(float(text.opacity));
            next[text.key] = std::move(overlay);
            // The entry was moved from and no longer holds the gizmo. Taking it out leaves only
            // outdated captions for the removal after the loop.
            m_overlays.erase(current);
            moved = moved || changed;
        }
    }
    // Captions that vanished or were drawn anew.
    removeOverlays(m_overlays);
    m_overlays = std::move(next);
    if (moved)
        requestUpdate();
}

void TimelineViewAdapter::updateSun()
{
    if (m_frame.sunSwitch[0] && m_frame.sunSwitch[1]) {
        if (m_sun)
            m_sun->setDateTime(m_frame.year, m_frame.dayOfYear, m_frame.hours, true);
        // Remembered so that the view's own sun is restored once, on the first frame without a
        // storyboard sun, and is left alone on later frames.
        m_sunOverride = true;
    } else if (m_sunOverride) {
        // The view's own sun places itself again.
        auto* documentView = qobject_cast<KvonView*>(m_view.data());
        SunShadow* own = documentView && documentView->sunAndSky() ? documentView->sunAndSky()->sunShadow() : nullptr;
        if (own)
            own->setTime(own->getTime());
        m_sunOverride = false;
    }
}

void TimelineViewAdapter::updateSky()
{
    // The three sky values go to the canvas as they are: its clouds'
    // cloudiness, angle and speed while the storyboard plays.
    BrivoGraphicsContext* canvas = m_view ? m_view->GetGC() : nullptr;
    if (m_frame.skySwitch[0] && m_frame.skySwitch[1]) {
        if (canvas)
            canvas->overrideDynamicSkySettings(m_frame.sky[0], m_frame.sky[1], m_frame.sky[2]);
        // As with the sun, the flag limits the reset below to the first frame after the sky was
        // driven.
        m_skyOverride = true;
    } else if (m_skyOverride) {
        // Setting the canvas's own options again ends the override.
        if (canvas)
            canvas->setVisOptions(canvas->getVisOptions());
        m_skyOverride = false;
    }
}

void TimelineViewAdapter::AfterRenderWorld(double time, bool)
{
    // A frame without operations stops here, which also ends the chain of update requests that
    // keeps a playing storyboard drawing.
    if (!m_model || !m_frame.operationsAvailable())
        return;
    const bool driven = m_frame.fadeSwitch[0] && m_frame.fadeSwitch[1];
    // The fade passes through three stages: driven by the storyboard, held for one frame after its
    // release, then falling by 2.0 a second. With opacity 1 last driven at 10.00 s, a frame at
    // 10.02 keeps 1, one at 10.04 gives 0.96, and the fade is gone about half a second after the
    // hold.
    if (driven) {
        std::copy(m_frame.fadeColor, m_frame.fadeColor + 3, m_fadeColor);
        m_fadeOpacity = float(m_frame.fadeOpacity);
        m_fadeHoldTime = time;
    } else if (m_fadeHoldTime > 0.0 && time > m_fadeHoldTime) {
        m_fadeHoldTime = 0.0; // the released fade keeps its opacity for this frame
    } else if (m_fadeOpacity > 0.0f && time > m_lastFrameTime) {
        m_fadeOpacity = std::max(0.0f, m_fadeOpacity - float(2.0 * (time - m_lastFrameTime)));
    }
    // Noted before the thumbnail return, so the time a thumbnail's frame has already taken off the
    // fade is not taken off again by the next frame.
    m_lastFrameTime = time;

    if (m_thumbnailInProgress)
        return;
    if (m_fadeOpacity > 0.0f)
        drawFade();
    // A playing storyboard (or its fade-out) needs the next frame, also
    // when nothing else in the view changes.
    requestUpdate();
}

void TimelineViewAdapter::drawFade()
{
    QOpenGLContext* device = QOpenGLContext::currentContext();
    if (!device)
        return; // no frame being drawn
    BrivoDefaultStates::Scope scope(device);
    BrivoDefaultStates::SetBlendState(device);
    BrivoDefaultStates::SetRasterizerState(device);
    BrivoDefaultStates::SetDepthStencilState(device);
    // Made on the first fade drawn, when a context is known to be current; views that never fade
    // compile no shader.
    if (!m_fadeRenderer)
        m_fadeRenderer = std::make_unique<FadeRenderer>();
    // The count rises only when the triangle was really drawn, not when the context or shader was
    // refused.
    if (m_fadeRenderer->draw(device, m_fadeColor, std::min(1.0f, m_fadeOpacity)))
        ++m_fadeDraws;
}

} // namespace kvon
