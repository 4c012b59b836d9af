/*
 * Draws a render list into framebuffers of a private OpenGL context and reads the pixels back, as
 * a colour image or as the list of features seen in a rectangle. The context is made on the first
 * call that needs it, and the drawing calls make it current again before they touch OpenGL. The
 * setters only store values in Impl; screenShot hands them to the scene renderer before it draws.
 * Both kinds of drawing split an area larger than one framebuffer into tiles, which show parts of
 * one and the same view.
 */
#include "OffscreenRenderer.h"

#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/SceneRenderer.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_3_3_Core>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cstring>

namespace kvon {

namespace {

// Big enough for any window at once, small enough that a tile's
// framebuffer stays cheap.
constexpr int OffscreenTileLimit = 4096;

} // namespace

// Holds the context and all that lives in it. Members are destroyed in reverse order of
// declaration, so the context, declared first, outlives the surface, the renderer and the
// framebuffer; keep that order when adding members.
struct OffscreenRenderer::Impl {
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<SceneRenderer> renderer;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    // The id image's framebuffer: an unsigned integer colour buffer and a
    // depth buffer, kept between calls and grown as needed.
    QOpenGLFunctions_3_3_Core* gl33 = nullptr;
    GLuint idFbo = 0, idColour = 0, idDepth = 0;
    int idWidth = 0, idHeight = 0;
    // These two buffers keep their memory between calls; idsInRegion sets their contents anew each
    // time.
    std::vector<uint32_t> idPixels;
    std::vector<uint8_t> idSeen;
    bool tried = false;
    bool available = false;
    bool lossReported = false;
    int deviceTileLimit = OffscreenTileLimit;
    int tileLimit = 0; // set by tests; 0: the device's
    OffscreenRenderer::BackgroundSource background;
    std::vector<TerrainOverlayDrawing> terrainOverlays;
    TerrainShadingDrawing terrainShading;
    std::set<int64_t> fullDetailLayers;
    VisOptions options;
    ContourLinesConfig contourLines;
    bool geocentric = false;
    double effectsTime = 0.0;

    bool create();
    bool makeCurrent();
    QOpenGLFramebufferObject* framebuffer(int width, int height);
    bool bindIdFramebuffer(int width, int height);
    void releaseIdFramebuffer();
    // A test's limit can lower the tile size but not raise it: with a device limit of 4096, 100
    // gives 100 and 10000 gives 4096.
    int tileSize() const { return tileLimit > 0 ? std::min(tileLimit, deviceTileLimit) : deviceTileLimit; }
    // Draws the tiles of a width x height view's rectangle and hands each
    // tile's pixels (RGBA rows, bottom row first) to `take`.
    template <typename Draw, typename Take>
    void tiles(int x0, int y0, int w, int h, Draw draw, Take take);
};

// Makes the context, then the surface, then the scene renderer, each step needing the one before
// it. A failure returns false with some members already set; makeCurrent clears up after it and
// does not call this again.
bool OffscreenRenderer::Impl::create()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // The cast gives null for a missing application as well as for one without a GUI, so
    // app->thread() is reached only with a valid pointer.
    if (!qobject_cast<const QGuiApplication*>(app) || QThread::currentThread() != app->thread()) {
        KVON_LOG(Log::Error, "graphics: offscreen drawing needs the GUI thread; nothing is drawn");
        return false;
    }
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    context = std::make_unique<QOpenGLContext>();
    context->setFormat(format);
    // With no global share context this passes null, and the context simply shares nothing.
    context->setShareContext(QOpenGLContext::globalShareContext());
    surface = std::make_unique<QOffscreenSurface>();
    if (!context->create()) {
        KVON_LOG(Log::Error, "graphics: no OpenGL context can be made; the view draws nothing");
        return false;
    }
    // The surface takes the format the context was really given, which can differ from the one
    // asked for; the two must be compatible for makeCurrent to work.
    surface->setFormat(context->format());
    surface->create();
    if (!surface->isValid() || !context->makeCurrent(surface.get())) {
        KVON_LOG(Log::Error, "graphics: the OpenGL context cannot draw offscreen; the view draws nothing");
        return false;
    }
    renderer = std::make_unique<SceneRenderer>();
    if (!renderer->initialize()) {
        KVON_LOG(Log::Error, "graphics: OpenGL 3.3 core is not available; the view draws nothing");
        return false;
    }
    QOpenGLFunctions* gl = context->functions();
    GLint renderbuffer = 0, viewport[2] = {0, 0};
    gl->glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    gl->glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // The tile must fit the renderbuffer and both viewport sides: limits of 16384 and 32768 give
    // 4096, a renderbuffer limit of 2048 gives 2048. The floor of 64 keeps the step of the tile
    // loops above zero even if a query leaves its 0.
    deviceTileLimit = std::max(64, std::min({OffscreenTileLimit, int(renderbuffer), int(viewport[0]), int(viewport[1])}));
    KVON_LOG(Log::Info, "graphics: offscreen OpenGL " << context->format().majorVersion() << "."
                                                      << context->format().minorVersion() << ", tiles up to "
                                                      << deviceTileLimit << " pixels");
    return true;
}

// The gate before any OpenGL call. Other code may have made another context current since the last
// call, so this is done every time, not just once.
bool OffscreenRenderer::Impl::makeCurrent()
{
    if (!tried) {
        // Set before the attempt, so a failure is logged once and later calls return false without
        // trying again.
        tried = true;
        available = create();
        if (!available) {
            fbo.reset();
            renderer.reset();
        }
    }
    if (!available)
        return false;
    // A context can be made current only on the thread it belongs to, so a call from another
    // thread is turned away before it reaches makeCurrent.
    if (QThread::currentThread() != context->thread()) {
        KVON_LOG(Log::Error, "graphics: offscreen drawing asked for off the GUI thread; nothing is drawn");
        return false;
    }
    // A lost context is not made again, as tried stays true; the flag below keeps each further
    // call from logging the loss anew.
    if (!context->isValid() || !context->makeCurrent(surface.get())) {
        if (!lossReported)
            KVON_LOG(Log::Error, "graphics: the OpenGL context was lost; the view draws nothing");
        lossReported = true;
        return false;
    }
    return true;
}

// Gives a colour framebuffer of at least the size asked for, reusing the kept one if it is large
// enough on both sides. Callers must draw and read in its lower left corner, as it may be larger
// than their tile. Null when the framebuffer cannot be made.
QOpenGLFramebufferObject* OffscreenRenderer::Impl::framebuffer(int width, int height)
{
    if (!fbo || fbo->width() < width || fbo->height() < height) {
        fbo.reset();
        // The stencil marks where roads' slopes were drawn, as on screen.
        fbo = std::make_unique<QOpenGLFramebufferObject>(width, height, QOpenGLFramebufferObject::CombinedDepthStencil);
    }
    return fbo->isValid() ? fbo.get() : nullptr;
}

// Leaves the id framebuffer bound for drawIds and the read after it; the caller binds the default
// one again when done. Needs the context current.
bool OffscreenRenderer::Impl::bindIdFramebuffer(int width, int height)
{
    if (!gl33) {
        gl33 = context->versionFunctions<QOpenGLFunctions_3_3_Core>();
        if (!gl33 || !gl33->initializeOpenGLFunctions()) {
            // Back to null, so that releaseIdFramebuffer does not use functions that were never
            // set up and a later call tries again.
            gl33 = nullptr;
            return false;
        }
    }
    // Both sides must fit: a 512 x 512 buffer serves a 1 x 1 request at once, but not one of 600 x
    // 10.
    if (idFbo && idWidth >= width && idHeight >= height) {
        gl33->glBindFramebuffer(GL_FRAMEBUFFER, idFbo);
        return true;
    }
    releaseIdFramebuffer();
    idWidth = std::max(width, idWidth);
    idHeight = std::max(height, idHeight);
    gl33->glGenFramebuffers(1, &idFbo);
    gl33->glGenRenderbuffers(1, &idColour);
    gl33->glGenRenderbuffers(1, &idDepth);
    gl33->glBindRenderbuffer(GL_RENDERBUFFER, idColour);
    // Ids are stored as whole 32-bit numbers, so no colour conversion or blending can alter them
    // on the way back.
    gl33->glRenderbufferStorage(GL_RENDERBUFFER, GL_R32UI, idWidth, idHeight);
    gl33->glBindRenderbuffer(GL_RENDERBUFFER, idDepth);
    gl33->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, idWidth, idHeight);
    gl33->glBindRenderbuffer(GL_RENDERBUFFER, 0);
    gl33->glBindFramebuffer(GL_FRAMEBUFFER, idFbo);
    gl33->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, idColour);
    gl33->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, idDepth);
    if (gl33->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        KVON_LOG(Log::Error, "graphics: no id framebuffer of " << idWidth << " x " << idHeight << " pixels");
        // Unbound before it is deleted. The message above comes first because the release sets the
        // sizes back to 0.
        gl33->glBindFramebuffer(GL_FRAMEBUFFER, context->defaultFramebufferObject());
        releaseIdFramebuffer();
        return false;
    }
    return true;
}

// Needs the context current. The names and sizes go back to 0, so the next bindIdFramebuffer makes
// new buffers instead of binding deleted ones.
void OffscreenRenderer::Impl::releaseIdFramebuffer()
{
    if (!gl33 || !idFbo)
        return;
    gl33->glDeleteFramebuffers(1, &idFbo);
    gl33->glDeleteRenderbuffers(1, &idColour);
    gl33->glDeleteRenderbuffers(1, &idDepth);
    idFbo = idColour = idDepth = 0;
    idWidth = idHeight = 0;
}

// The read follows each draw at once, since the next tile overwrites the same framebuffer. `draw`
// must leave that framebuffer bound and put its tile in the lower left corner, where the read
// starts. `take` gets a pointer that is good only during the call, as the pixel buffer is used
// again.
template <typename Draw, typename Take>
void OffscreenRenderer::Impl::tiles(int x0, int y0, int w, int h, Draw draw, Take take)
{
    const int tile = tileSize();
    QOpenGLFramebufferObject* target = framebuffer(std::min(tile, w), std::min(tile, h));
    if (!target)
        return;
    target->bind();
    QOpenGLFunctions* gl = context->functions();
    // Rows of four-byte pixels are always a multiple of 4 long, so they are read without padding
    // and tw * th * 4 bytes are enough.
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<uint8_t> pixels;
    for (int ty = y0; ty < y0 + h; ty += tile)
        for (int tx = x0; tx < x0 + w; tx += tile) {
            // The last column and row are cut to what is left: a width of 5000 with tiles of 4096
            // gives tiles 4096 and 904 wide.
            const int tw = std::min(tile, x0 + w - tx), th = std::min(tile, y0 + h - ty);
            draw(tx, ty, tw, th);
            pixels.resize(size_t(tw) * th * 4);
            gl->glReadPixels(0, 0, tw, th, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            take(tx, ty, tw, th, pixels.data());
        }
    target->release();
}

OffscreenRenderer::OffscreenRenderer() : d(std::make_unique<Impl>()) {}

OffscreenRenderer::~OffscreenRenderer()
{
    // GL objects are freed with their context current; without it they
    // went with the context.
    const bool current = d->available && d->context->makeCurrent(d->surface.get());
    if (current)
        d->releaseIdFramebuffer();
    d->fbo.reset();
    d->renderer.reset();
    if (current)
        d->context->doneCurrent();
}

bool OffscreenRenderer::isAvailable()
{
    return d->makeCurrent();
}

int OffscreenRenderer::maxTileSize()
{
    // Called for its side effect: the device's limit is known only once the context exists.
    // Without OpenGL the answer falls back to OffscreenTileLimit, or to a lower limit set by a
    // test.
    d->makeCurrent();
    return d->tileSize();
}

void OffscreenRenderer::setMaxTileSize(int size)
{
    // Zero or a negative size removes the limit and brings back the device's.
    d->tileLimit = std::max(0, size);
}

void OffscreenRenderer::setDrawSettings(const VisOptions& options, const ContourLinesConfig& contourLines,
                                        bool geocentric)
{
    // Just stored, so this needs no context and takes effect with the next screenShot.
    d->options = options;
    d->contourLines = contourLines;
    d->geocentric = geocentric;
}

void OffscreenRenderer::setEffectsTime(double seconds)
{
    d->effectsTime = seconds;
}

void OffscreenRenderer::setTerrainOverlays(std::vector<TerrainOverlayDrawing> overlays)
{
    d->terrainOverlays = std::move(overlays);
}

void OffscreenRenderer::setTerrainShading(const TerrainShadingDrawing& shading)
{
    d->terrainShading = shading;
}

void OffscreenRenderer::setFullDetailLayers(const std::set<int64_t>& layers)
{
    d->fullDetailLayers = layers;
}

void OffscreenRenderer::setBackgroundSource(BackgroundSource source)
{
    d->background = std::move(source);
}

QImage OffscreenRenderer::screenShot(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                                     const BrivoCamera& camera, int width, int height, const OverlayPainter& overlay)
{
    if (width <= 0 || height <= 0 || !d->makeCurrent())
        return QImage();
    QImage image(width, height, QImage::Format_RGBA8888);
    if (image.isNull())
        return QImage(); // more than memory allows
    // A copy, so the caller's camera keeps its own viewport and clip range. The viewport is that
    // of the whole image, and all tiles are cut from this one view, which makes them meet without
    // seams.
    BrivoCamera view = camera;
    view.setViewportSize(width, height);
    SceneRenderer::fitClipRange(view, entries);
    d->renderer->setDrawSettings(d->options, d->contourLines, d->geocentric);
    d->renderer->setEffectsTime(d->effectsTime);
    d->renderer->setTerrainOverlays(d->terrainOverlays);
    d->renderer->setTerrainShading(d->terrainShading);
    d->renderer->setFullDetailLayers(d->fullDetailLayers);
    // One picture for the whole image: each tile shows its part of it.
    d->renderer->setBackgroundImage(d->background ? d->background(view, width, height) : QImage());
    d->tiles(
        0, 0, width, height,
        [&](int tx, int ty, int tw, int th) {
            d->renderer->drawColour(entries, filter, view, SceneRenderer::Region{width, height, tx, ty, tw, th});
        },
        [&](int tx, int ty, int tw, int th, const uint8_t* pixels) {
            for (int row = 0; row < th; ++row)
                std::memcpy(image.scanLine(ty + th - 1 - row) + size_t(tx) * 4, pixels + size_t(row) * tw * 4,
                            size_t(tw) * 4);
        });
    // Set back to none, so this screenshot's picture does not stay behind for a later draw.
    d->renderer->setBackgroundImage(QImage());
    d->renderer->collectGarbage();
    // Painted once on the finished image, not per tile, so text and lines are not cut at tile
    // borders.
    if (overlay) {
        QPainter painter(&image);
        overlay(painter, view, width, height);
    }
    return image;
}

// Draws each object with a number in place of a colour and collects the numbers that appear.
// Number i stands for objects[i - 1]. Features are appended to `ids`; what it already holds stays.
bool OffscreenRenderer::idsInRegion(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                                    const BrivoCamera& camera, int width, int height, int x0, int y0, int w, int h,
                                    std::vector<ObjectInfo>& ids)
{
    if (!d->makeCurrent())
        return false;
    // Cuts the rectangle to the view: x0 -5 and w 20 leave the columns 0 to 14. A negative size
    // counts as 0 and ends in the empty case below.
    const int left = std::max(0, x0), top = std::max(0, y0);
    const int right = std::min(width, x0 + std::max(0, w)), bottom = std::min(height, y0 + std::max(0, h));
    if (right <= left || bottom <= top)
        return true; // nothing of the view lies there
    BrivoCamera view = camera;
    view.setViewportSize(width, height);
    SceneRenderer::fitClipRange(view, entries);
    // Only the rectangle is drawn (its own projection), tile by tile where
    // it is larger than one framebuffer, and read once per tile.
    const int tile = d->tileSize();
    const int w0 = right - left, h0 = bottom - top;
    if (!d->bindIdFramebuffer(std::min(tile, w0), std::min(tile, h0)))
        return false;
    QOpenGLFunctions_3_3_Core* gl = d->gl33;
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<ObjectInfo> objects;
    std::vector<uint8_t>& seen = d->idSeen;
    // Emptied here and not per tile: the first resize fills it with zeros, the later ones keep the
    // marks of earlier tiles.
    seen.clear();
    for (int ty = top; ty < bottom; ty += tile)
        for (int tx = left; tx < right; tx += tile) {
            const int tw = std::min(tile, right - tx), th = std::min(tile, bottom - ty);
            objects.clear();
            d->renderer->drawIds(entries, filter, view, SceneRenderer::Region{width, height, tx, ty, tw, th},
                                 objects);
            // The same objects in every tile; one more slot takes any id
            // past them, so the scan needs no branch.
            seen.resize(objects.size() + 2, 0);
            const uint32_t past = uint32_t(objects.size() + 1);
            d->idPixels.resize(size_t(tw) * th);
            // An integer buffer can be read only with an integer format; plain GL_RED would be an
            // error.
            gl->glReadPixels(0, 0, tw, th, GL_RED_INTEGER, GL_UNSIGNED_INT, d->idPixels.data());
            for (const uint32_t id : d->idPixels)
                seen[std::min(id, past)] = 1;
        }
    gl->glBindFramebuffer(GL_FRAMEBUFFER, d->context->defaultFramebufferObject());
    // Drawing order, each feature once (its triangles may lie in several
    // meshes): sort by feature, keep the first of each, back in order.
    std::vector<std::pair<ObjectInfo, size_t>> found;
    // Skips slot 0, which stands for no object, and the last slot, which took the ids out of
    // range. With 3 objects there are 5 slots, and 1 to 3 are looked at.
    for (size_t i = 1; i + 1 < seen.size(); ++i)
        if (seen[i])
            found.emplace_back(objects[i - 1], i);
    // Stable, so equal features stay in slot order and unique keeps the one drawn first. Slots 1:
    // B, 2: A, 3: B sort to A2, B1, B3, shrink to A2, B1, and the last sort gives B, A.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                found.end());
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& f : found)
        ids.push_back(f.first);
    return true;
}

} // namespace kvon
