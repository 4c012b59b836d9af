#include "BrivoViewBase.h"

#include "BrivoViewSceneImage.h"
#include "ICanvasCallback.h"

#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/BrivoGraphicsShare.h>
#include <Oriv_Visualization/LabelSprites.h>
#include <Oriv_Visualization/OffscreenRenderer.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneParts.h>
#include <Oriv_Visualization/SceneRenderer.h>
#include <Oriv_Visualization/ViewPoint.h>
#include <Oriv_Visualization/VisOptions.h>

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kvon {

namespace {

// The canvas's scene (not its gizmos) into the view's framebuffer: by the
// view's renderer, or in strips by `parts` where it has them.
void drawBrivoViewScene(SceneRenderer& renderer, SceneParts* parts, BrivoGraphicsContext* gc,
                        const RenderList::Snapshot& snapshot, const VisOptions& drawn, const QImage& background,
                        double frameTime, const SceneRenderer::Region& region, unsigned int framebuffer,
                        bool moving, double bias)
{
    const BrivoCamera& camera = *gc->camera();
    if (!parts) {
        renderer.drawColour(snapshot, [gc](int64_t layer, bool) { return gc->isLayerVisible(layer); }, camera, region);
        return;
    }
    // The strips' threads see only copies: the graphics context is
    // this thread's.
    std::unordered_set<int64_t> shown;
    for (const auto& entry : snapshot)
        if (gc->isLayerVisible(entry->layer))
            shown.insert(entry->layer);
    const RenderList::LayerFilter shownFilter = [&shown](int64_t layer, bool) { return shown.count(layer) != 0; };
    // The frame's upload budget shared out: each strip brings up its share.
    // Ambient occlusion goes over the strips put together, without seams:
    // the strips' own is off.
    VisOptions stripOptions = drawn;
    stripOptions.ambientOcclusion = 0;
    const SceneParts::Configure configure =
        [budget = BrivoViewBase::kFrameUploadTriangles / size_t(parts->count()), options = stripOptions,
         time = frameTime, contours = gc->contourLines(), geocentric = gc->isGeocentric(),
         overlays = gc->terrainOverlayDrawings(), shading = gc->terrainShading(), background,
         highlights = gc->drawnHighlights(),
         revision = gc->drawnHighlightRevision(), fullDetail = gc->fullDetailLayers(), moving,
         bias](SceneRenderer& strip) {
            strip.setUploadBudget(budget);
            strip.setDrawSettings(options, contours, geocentric);
            strip.setEffectsTime(time);
            strip.setTerrainOverlays(overlays);
            strip.setTerrainShading(shading);
            strip.setBackgroundImage(background);
            strip.setHighlights(highlights, revision);
            strip.setFullDetailLayers(fullDetail);
            strip.setCameraMoving(moving, bias);
        };
    parts->drawColour(snapshot, shownFilter, camera, region.width, region.height, framebuffer, configure,
                      drawn.ambientOcclusion);
}

// The smallest rectangle holding every pixel of the overlay that is not
// fully transparent (premultiplied: all four bytes 0).
QRect brivoOverlayPainted(const QImage& overlay)
{
    int top = -1, bottom = -1, left = overlay.width(), right = -1;
    for (int y = 0; y < overlay.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(overlay.constScanLine(y));
        quint32 any = 0;
        for (int x = 0; x < overlay.width(); ++x)
            any |= row[x];
        if (!any)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        int x0 = 0, x1 = overlay.width() - 1;
        while (!row[x0])
            ++x0;
        while (!row[x1])
            --x1;
        left = std::min(left, x0);
        right = std::max(right, x1);
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

void clearBrivoOverlay(QImage& overlay, const QRect& painted)
{
    const QRect rows = painted.intersected(overlay.rect());
    for (int y = rows.top(); y <= rows.bottom() && !rows.isEmpty(); ++y)
        std::memset(overlay.scanLine(y) + size_t(rows.left()) * 4, 0, size_t(rows.width()) * 4);
}

} // namespace

BrivoViewBase::BrivoViewBase(QWidget* parent)
    : QOpenGLWidget(parent), m_settleTimer(new QTimer(this)), m_movingLevelBias(SceneRenderer::MovingLevelBias)
{
    m_settleTimer->setSingleShot(true);
    // The camera has rested: the next frame is drawn in full.
    connect(m_settleTimer, &QTimer::timeout, this, [this] { Update(); });
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // A frame the loop only presents keeps what was drawn before.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    // A lost context (a driver reset) then shows as an invalid context.
    format.setOption(QSurfaceFormat::ResetNotification);
    setFormat(format);
}

BrivoViewBase::~BrivoViewBase()
{
    m_settleTimer->stop();
    // The GL objects go while their context is current; the context itself
    // outlives this part of the object, so it must not call back into it.
    releaseRenderer();
    if (QOpenGLContext* gl = context())
        disconnect(gl, nullptr, this, nullptr);
}

bool BrivoViewBase::Initialize(const wchar_t* resourceFolder, bool)
{
    if (m_context || !resourceFolder || !*resourceFolder)
        return false;
    m_context = createGraphicsContext();
    if (!m_context)
        return false;
    m_resourceFolder = resourceFolder;
    m_context->setSize(width(), height());
    // The context goes before this part of the view does (UnInitialize or
    // the destructor), and its renderer with it.
    m_context->offscreenRenderer()->setBackgroundSource(
        [this](const BrivoCamera& camera, int w, int h) { return screenShotBackground(camera, w, h); });
    m_context->setGpuMemoryProbe([this](long long& used, long long& budget) { return gpuMemoryStats(used, budget); });
    PostInitialize();
    return true;
}

void BrivoViewBase::UnInitialize()
{
    m_context.reset();
}

bool BrivoViewBase::IsInitialized() const
{
    return m_context != nullptr;
}

const std::wstring& BrivoViewBase::ResourceFolder() const
{
    return m_resourceFolder;
}

bool BrivoViewBase::hitTest(const Vec<2, int>& pixel, HitTestFilter filter, Vec<3, double>* world,
                            ObjectInfo* object) const
{
    return m_context && m_context->hitTest(pixel, filter, world, object);
}

int BrivoViewBase::framesDrawn() const
{
    return m_framesDrawn;
}

bool BrivoViewBase::graphicsAvailable() const
{
    return m_graphicsAvailable;
}

void BrivoViewBase::addRenderCallback(ICanvasCallback* callback)
{
    if (callback && !hasRenderCallback(callback))
        m_renderCallbacks.push_back(callback);
}

void BrivoViewBase::removeRenderCallback(ICanvasCallback* callback)
{
    m_renderCallbacks.erase(std::remove(m_renderCallbacks.begin(), m_renderCallbacks.end(), callback),
                            m_renderCallbacks.end());
}

bool BrivoViewBase::hasRenderCallback(const ICanvasCallback* callback) const
{
    return std::find(m_renderCallbacks.begin(), m_renderCallbacks.end(), callback) != m_renderCallbacks.end();
}

void BrivoViewBase::callBeforeRenderWorld()
{
    m_callbacksRan = true;
    // A callback may remove callbacks: walk a copy, skip those gone.
    const std::vector<ICanvasCallback*> callbacks = m_renderCallbacks;
    for (ICanvasCallback* callback : callbacks)
        if (hasRenderCallback(callback))
            callback->BeforeRenderWorld(m_frameTime, false);
}

void BrivoViewBase::callAfterRenderWorld()
{
    const std::vector<ICanvasCallback*> callbacks = m_renderCallbacks;
    for (ICanvasCallback* callback : callbacks)
        if (hasRenderCallback(callback))
            callback->AfterRenderWorld(m_frameTime, false);
}

void BrivoViewBase::PostInitialize() {}

std::unique_ptr<BrivoGraphicsContext> BrivoViewBase::createGraphicsContext()
{
    return std::make_unique<BrivoGraphicsContext>();
}

void BrivoViewBase::Render(double time, bool)
{
    m_frameTime = time;
    m_callbacksRan = false;
    // QOpenGLWidget's paint makes the context current, binds the widget's
    // framebuffer and calls paintGL.
    QPaintEvent event(rect());
    QOpenGLWidget::paintEvent(&event);
    if (!isValid())
        reportNoGraphics("the view has no OpenGL context");
    // Nothing was drawn: the callbacks still see the frame.
    if (!m_callbacksRan && m_context) {
        callBeforeRenderWorld();
        callAfterRenderWorld();
    }
}

void BrivoViewBase::Present() {}

QImage BrivoViewBase::backgroundImage() const
{
    return QImage();
}

QImage BrivoViewBase::screenShotBackground(const BrivoCamera&, int, int) const
{
    return backgroundImage();
}

void BrivoViewBase::paintEvent(QPaintEvent*)
{
    Render(0.0, false);
}

void BrivoViewBase::initializeGL()
{
    releaseRenderer();
    QOpenGLContext* gl = context();
    if (!gl || !gl->isValid()) {
        reportNoGraphics("the view has no OpenGL context");
        return;
    }
    // A new window brings a new context: the old one took its objects along.
    connect(gl, &QOpenGLContext::aboutToBeDestroyed, this, &BrivoViewBase::releaseRenderer, Qt::DirectConnection);
    auto renderer = std::make_unique<SceneRenderer>();
    if (!renderer->initialize()) {
        reportNoGraphics("the view's OpenGL context offers no OpenGL 3.3 core");
        return;
    }
    renderer->setUploadBudget(kFrameUploadTriangles);
    m_renderer = std::move(renderer);
    m_graphicsAvailable = true;
    m_hadContext = true;
    if (const int parts = framePartsWanted(); parts > 1) {
        auto split = std::make_unique<SceneParts>(parts);
        if (split->isValid())
            m_parts = std::move(split);
    }
}

int BrivoViewBase::framePartsWanted()
{
    const char* given = std::getenv("ORIV_FRAME_PARTS");
    if (given && *given)
        return std::clamp(std::atoi(given), 1, 16);
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (!current)
        return 1;
    return SceneParts::countFor(reinterpret_cast<const char*>(current->functions()->glGetString(GL_RENDERER)),
                                QThread::idealThreadCount(), SceneRenderer::llvmpipeThreads());
}

void BrivoViewBase::paintGL()
{
    QOpenGLContext* gl = context();
    if (!gl || !gl->isValid()) {
        reportNoGraphics("the view's OpenGL context was lost");
        if (m_hadContext && !m_lostReported) {
            m_lostReported = true;
            BrivoGraphicsShare::ReportResourceFailure(BrivoGraphicsShare::ResourceFailure::ContextLost);
        }
        return;
    }
    if (!m_renderer || !m_context)
        return;
    const int w = width(), h = height();
    if (w <= 0 || h <= 0)
        return;
    const qreal ratio = devicePixelRatioF();
    const int pixelsWide = std::max(1, int(std::lround(w * ratio)));
    const int pixelsHigh = std::max(1, int(std::lround(h * ratio)));

    BrivoGraphicsContext* gc = m_context.get();
    // Before the camera is read: a callback may move it.
    callBeforeRenderWorld();
    BrivoCamera* camera = gc->camera();
    camera->setViewportSize(w, h);
    if (!m_frameViewPoint)
        m_frameViewPoint = std::make_unique<ViewPoint>(camera->viewPoint());
    if (*m_frameViewPoint != camera->viewPoint()) {
        m_settleTimer->start(kSettleMilliseconds);
        *m_frameViewPoint = camera->viewPoint();
    }
    m_cameraMoving = m_settleTimer->isActive();
    m_renderer->setCameraMoving(m_cameraMoving, m_movingLevelBias);
    // Tiles that came near since the last frame are made in full.
    gc->refineTileDetail(camera->viewPoint().eye);
    const RenderList::Snapshot snapshot = gc->renderList()->snapshot();
    SceneRenderer::fitClipRange(*camera, snapshot);
    // The storyboard's sky (set by a callback above) in place of the options'.
    const VisOptions drawn = gc->drawnVisOptions();
    gc->setEffectsTime(m_frameTime);
    m_effectsMoving = SceneRenderer::effectsMove(drawn, snapshot, *camera, w, h, gc->isGeocentric());
    m_renderer->setDrawSettings(drawn, gc->contourLines(), gc->isGeocentric());
    m_renderer->setEffectsTime(m_frameTime);
    m_renderer->setTerrainOverlays(gc->terrainOverlayDrawings());
    m_renderer->setTerrainShading(gc->terrainShading());
    const QImage background = backgroundImage();
    m_renderer->setBackgroundImage(background);
    m_renderer->setHighlights(gc->drawnHighlights(), gc->drawnHighlightRevision());
    m_renderer->setFullDetailLayers(gc->fullDetailLayers());
    const auto region = SceneRenderer::Region::whole(pixelsWide, pixelsHigh);
    const auto gizmos = gc->gizmoLayer();
    // A dragged gizmo: the scene drawn before stands as it was, unless
    // something it shows changed. Moving effects change every frame.
    const bool held = gizmos->sceneHeld() && !m_effectsMoving && !(m_sceneImage && m_sceneImage->broken());
    BrivoViewSceneImage::Key key;
    if (held) {
        key.scene = gc->getFeatureSceneRevision();
        key.highlights = gc->highlightRevision();
        key.viewPoint = camera->viewPoint();
        key.horizontalFov = camera->horizontalFieldOfView();
        key.verticalFov = camera->verticalFieldOfView();
        key.nearDistance = camera->nearDistance();
        key.farDistance = camera->farDistance();
        key.width = pixelsWide;
        key.height = pixelsHigh;
        key.background = background.cacheKey();
    }
    m_keptScene = held && m_sceneImage && m_sceneImage->holds(key) && m_sceneImage->restore(defaultFramebufferObject());
    if (m_keptScene) {
        m_drawingIncomplete = false;
    } else {
        drawBrivoViewScene(*m_renderer, m_parts.get(), gc, snapshot, drawn, background, m_frameTime, region,
                           defaultFramebufferObject(), m_cameraMoving, m_movingLevelBias);
        ++m_scenesDrawn;
        m_drawingIncomplete = m_parts ? m_parts->uploadsDeferred() : m_renderer->uploadsDeferred();
        if (held && !m_drawingIncomplete)
            keepScene(key);
        else if (m_sceneImage)
            m_sceneImage->release();
    }
    if (!gizmos->isEmpty()) {
        m_renderer->drawInSceneDepth(gizmos->inSceneSnapshot(), *camera, region);
        m_renderer->drawOnTop(gizmos->snapshot(), *camera, region);
    }
    if (m_drawingIncomplete) // after the events waiting now
        QTimer::singleShot(0, this, [this] { update(); });
    callAfterRenderWorld();
    if (gc->hasOverlayPainters(false)) {
        // Only what this frame painted goes up and is blended (the painters
        // mostly paint a strip, such as the status line). Through a drag the
        // image stays from frame to frame and only what the last frame
        // painted is cleared.
        if (m_overlay.width() != pixelsWide || m_overlay.height() != pixelsHigh) {
            m_overlay = QImage(pixelsWide, pixelsHigh, QImage::Format_RGBA8888_Premultiplied);
            m_overlay.fill(Qt::transparent);
        } else {
            clearBrivoOverlay(m_overlay, m_overlayPainted);
        }
        {
            QPainter painter(&m_overlay);
            painter.scale(ratio, ratio);
            gc->paintOverlays(painter, *camera, w, h, false);
        }
        m_overlayPainted = brivoOverlayPainted(m_overlay);
        if (!m_overlayPainted.isEmpty())
            m_renderer->drawOverlay(m_overlay, QRegion(m_overlayPainted));
    }
    // Kept only through a drag: a still view holds no second full-size image.
    if (!held && !m_overlay.isNull()) {
        m_overlay = QImage();
        m_overlayPainted = QRect();
    }
    // The label layer from its atlas, laid out again only when the camera
    // or the labels changed: no full-size image painted for it.
    if (const AnnoAPI* labels = gc->getAnnoAPI(); labels && labels->count() != 0) {
        const LabelSprites& laidOut = labels->layout(*camera, w, h, ratio);
        std::vector<std::pair<QRect, QRect>> pieces;
        pieces.reserve(laidOut.sprites.size());
        for (const LabelSprites::Sprite& sprite : laidOut.sprites) {
            const QRect& t = sprite.target;
            pieces.emplace_back(sprite.source, QRect(int(std::lround(t.x() * ratio)), int(std::lround(t.y() * ratio)),
                                                     sprite.source.width(), sprite.source.height()));
        }
        m_renderer->drawImagePieces(laidOut.atlas, pieces, pixelsWide, pixelsHigh);
    }
    m_renderer->collectGarbage();
    gc->returnMemoryAfterFrame(!m_drawingIncomplete);
    checkResourceErrors();
    ++m_framesDrawn;
}

void BrivoViewBase::keepScene(const BrivoViewSceneImage::Key& key)
{
    if (!m_sceneImage)
        m_sceneImage = std::make_unique<BrivoViewSceneImage>();
    // The frame's own errors stay the frame's: only the copy's are judged.
    readErrors();
    const bool kept = m_sceneImage->keep(defaultFramebufferObject(), key);
    if (readErrors() || m_sceneImage->broken()) {
        m_sceneImage->markBroken();
        KVON_LOG(Log::Warning, "graphics: the view cannot keep an image of its scene; a drag draws the whole scene");
    } else if (!kept) {
        m_sceneImage->release();
    }
}

bool BrivoViewBase::readErrors()
{
    QOpenGLContext* gl = QOpenGLContext::currentContext();
    if (!gl)
        return false;
    bool any = false;
    // The driver keeps one flag per kind of error: a few reads empty them.
    for (int i = 0; i < 16; ++i) {
        const GLenum error = gl->functions()->glGetError();
        if (error == GL_NO_ERROR)
            break;
        any = true;
        m_outOfMemory = m_outOfMemory || error == GL_OUT_OF_MEMORY;
    }
    return any;
}

void BrivoViewBase::checkResourceErrors()
{
    readErrors();
    if (std::exchange(m_outOfMemory, false))
        BrivoGraphicsShare::ReportResourceFailure(BrivoGraphicsShare::ResourceFailure::OutOfMemory);
}

bool BrivoViewBase::gpuMemoryStats(long long& used, long long& budget)
{
    QOpenGLContext* gl = context();
    if (!gl || !gl->isValid() || !gl->hasExtension(QByteArrayLiteral("GL_NVX_gpu_memory_info")))
        return false;
    // GL_GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX and
    // GL_GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX, in kB.
    constexpr GLenum kTotal = 0x9048, kAvailable = 0x9049;
    makeCurrent();
    QOpenGLFunctions* f = gl->functions();
    // Bounded: a lost context may answer an error on every read.
    for (int i = 0; i < 16 && f->glGetError() != GL_NO_ERROR; ++i) {
    }
    GLint total = 0, available = 0;
    f->glGetIntegerv(kTotal, &total);
    f->glGetIntegerv(kAvailable, &available);
    const bool ok = f->glGetError() == GL_NO_ERROR && total > 0;
    doneCurrent();
    if (!ok)
        return false;
    budget = 1024LL * total;
    used = 1024LL * (total - std::clamp(available, 0, total));
    return true;
}

void BrivoViewBase::handleResourceFailure(bool statsObtained, long long used, long long budget)
{
    if (statsObtained)
        KVON_LOG(Log::Error, "graphics: resource failure; GPU memory in use " << used << " of a budget of " << budget
                                                                              << " bytes");
    else
        KVON_LOG(Log::Error, "graphics: resource failure; the driver gives no GPU memory figures");
}

bool BrivoViewBase::cameraMoving() const
{
    return m_cameraMoving;
}

void BrivoViewBase::setMovingLevelBias(double bias)
{
    m_movingLevelBias = bias;
    Update();
}

bool BrivoViewBase::drawingIncomplete() const
{
    return m_drawingIncomplete;
}

bool BrivoViewBase::effectsMoving() const
{
    return m_effectsMoving;
}

void BrivoViewBase::releaseRenderer()
{
    if (!m_renderer)
        return;
    makeCurrent();
    m_sceneImage.reset();
    m_parts.reset();
    m_renderer.reset();
    doneCurrent();
}

void BrivoViewBase::reportNoGraphics(const char* why)
{
    m_graphicsAvailable = false;
    if (m_noGraphicsReported)
        return;
    m_noGraphicsReported = true;
    KVON_LOG(Log::Error, "graphics: " << why << "; the 3-D view draws nothing");
}

void BrivoViewBase::SetFocus(bool focus)
{
    if (focus)
        setFocus(Qt::OtherFocusReason);
    else
        clearFocus();
}

bool BrivoViewBase::HasFocus() const
{
    return hasFocus();
}

void BrivoViewBase::SetVisible(bool visible)
{
    setVisible(visible);
}

bool BrivoViewBase::IsVisible() const
{
    return isVisible();
}

void BrivoViewBase::Update()
{
    update();
}

ICanvas* BrivoViewBase::canvas() const
{
    return m_context.get();
}

void BrivoViewBase::resizeEvent(QResizeEvent* event)
{
    if (m_context)
        m_context->setSize(event->size().width(), event->size().height());
    QOpenGLWidget::resizeEvent(event);
    // A copy: a callback may remove itself.
    const std::vector<ICanvasCallback*> callbacks = m_renderCallbacks;
    for (ICanvasCallback* callback : callbacks)
        if (hasRenderCallback(callback))
            callback->OnResetTargets(event->size().width(), event->size().height());
}

} // namespace kvon
