#include "SceneParts.h"

#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/AmbientOcclusionPass.h>
#include <Oriv_Visualization/BrivoCamera.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace kvon {

namespace {

// A strip narrower than this is not worth a context's setup.
constexpr int scenePartsMinWidth = 32;

} // namespace

// One strip: a context of its own on a thread of its own, drawing into a
// framebuffer whose colour and depth are textures the calling context reads.
class ScenePartsStrip : public QThread {
public:
    ScenePartsStrip(QOpenGLContext* share, std::shared_ptr<SceneRenderer::MeshShare> meshes)
        : meshShare(std::move(meshes))
    {
        context.setFormat(share->format());
        context.setShareContext(share);
        if (context.create()) {
            surface.setFormat(context.format());
            surface.create(); // the GUI thread's job
            context.moveToThread(this);
            start();
        }
    }
    ~ScenePartsStrip() override
    {
        if (isRunning()) {
            post(nullptr);
            wait();
        }
    }

    // Runs `job` with the strip's framebuffer bound (nullptr: stop), or
    // `skipped` where the strip has no pixels or no framebuffer.
    void post(std::function<void(ScenePartsStrip&)> job, std::function<void()> skipped = {})
    {
        std::lock_guard<std::mutex> lock(mutex);
        pending = std::move(job);
        pendingSkipped = std::move(skipped);
        ++posted;
        changed.notify_all();
    }
    // Waits for the job posted last; the strip is whole in its textures then.
    void finish()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return finished == posted; });
    }
    // Whether the thread came up with a renderer.
    bool waitReady()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return started; });
        return renderer != nullptr;
    }

    QOpenGLFunctions_3_3_Core* functions() const { return gl; }

    QOpenGLContext context;
    QOffscreenSurface surface;
    std::unique_ptr<SceneRenderer> renderer;
    // Made on the strip's thread by its first occlusion job.
    std::unique_ptr<AmbientOcclusionPass> occlusion;
    // Read by the calling context once finish() returned.
    GLuint colourTexture = 0, depthTexture = 0;
    int x0 = 0, width = 0, height = 0;
    SceneRenderer::DrawCounts counts;
    bool deferred = false;

    // The strip's framebuffer of width x height, made again on a new size.
    bool bindTarget() { return bindTarget(width, height); }
    bool bindTarget(int width, int height)
    {
        if (fbo && allocatedWidth == width && allocatedHeight == height) {
            gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            return true;
        }
        releaseTarget();
        allocatedWidth = width;
        allocatedHeight = height;
        gl->glGenTextures(1, &colourTexture);
        gl->glBindTexture(GL_TEXTURE_2D, colourTexture);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl->glGenTextures(1, &depthTexture);
        gl->glBindTexture(GL_TEXTURE_2D, depthTexture);
        // The layout of the view's combined depth-stencil buffer: depth
        // copies between them only in the same layout.
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL,
                         GL_UNSIGNED_INT_24_8, nullptr);
        for (GLuint texture : {colourTexture, depthTexture}) {
            gl->glBindTexture(GL_TEXTURE_2D, texture);
            gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        gl->glBindTexture(GL_TEXTURE_2D, 0);
        gl->glGenFramebuffers(1, &fbo);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture, 0);
        gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
        if (gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            KVON_LOG(Log::Error, "renderer: a strip's framebuffer of " << width << " x " << height << " is incomplete");
            releaseTarget();
            return false;
        }
        return true;
    }

protected:
    void run() override
    {
        if (context.makeCurrent(&surface)) {
            gl = context.versionFunctions<QOpenGLFunctions_3_3_Core>();
            auto made = std::make_unique<SceneRenderer>();
            if (gl && gl->initializeOpenGLFunctions() && made->initialize()) {
                made->shareMeshes(meshShare);
                renderer = std::move(made);
            }
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            started = true;
            changed.notify_all();
        }
        // Before the first frame, which would otherwise wait while the
        // driver builds its code on every strip's thread at once.
        if (renderer && bindTarget(8, 8))
            renderer->warmUp();
        uint64_t seen = 0;
        for (;;) {
            std::function<void(ScenePartsStrip&)> job;
            std::function<void()> skipped;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return posted != seen; });
                seen = posted;
                job = std::move(pending);
                skipped = std::move(pendingSkipped);
            }
            if (!job)
                break;
            if (renderer && width > 0 && height > 0 && bindTarget()) {
                job(*this);
                // Another context reads the textures: they must be whole.
                gl->glFinish();
            } else if (skipped) {
                skipped();
            }
            std::lock_guard<std::mutex> lock(mutex);
            finished = seen;
            changed.notify_all();
        }
        if (gl) {
            occlusion.reset();
            renderer.reset();
            releaseTarget();
        }
        context.doneCurrent();
        context.moveToThread(QGuiApplication::instance()->thread());
    }

private:
    void releaseTarget()
    {
        gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl->glDeleteFramebuffers(1, &fbo);
        gl->glDeleteTextures(1, &colourTexture);
        gl->glDeleteTextures(1, &depthTexture);
        fbo = colourTexture = depthTexture = 0;
        allocatedWidth = allocatedHeight = 0;
    }

    std::shared_ptr<SceneRenderer::MeshShare> meshShare;
    QOpenGLFunctions_3_3_Core* gl = nullptr;
    GLuint fbo = 0;
    int allocatedWidth = 0, allocatedHeight = 0;
    std::mutex mutex;
    std::condition_variable changed;
    std::function<void(ScenePartsStrip&)> pending;
    std::function<void()> pendingSkipped;
    bool started = false;
    uint64_t posted = 0, finished = 0;
};

// The sun's shadow map of a frame: drawn by one strip, which goes on to its
// colour image at once, while the others wait for it only as far as they
// need it (the map's making and the GL work it queued).
struct ScenePartsShadow {
    std::mutex mutex;
    std::condition_variable changed;
    bool published = false;
    SceneRenderer::ShadowMap map;
    GLsync fence = nullptr; // set where the map was drawn again

    void publish(const SceneRenderer::ShadowMap& made, GLsync madeFence)
    {
        std::lock_guard<std::mutex> lock(mutex);
        map = made;
        fence = madeFence;
        published = true;
        changed.notify_all();
    }
    // The map once it is whole for `gl`'s context too; null where the strip
    // that was to draw it could not (each draws its own then).
    const SceneRenderer::ShadowMap* wait(QOpenGLFunctions_3_3_Core* gl)
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return published; });
        if (fence)
            for (;;) {
                const GLenum waited = gl->glClientWaitSync(fence, 0, 1000000000);
                if (waited != GL_TIMEOUT_EXPIRED)
                    break;
            }
        return map.prepared ? &map : nullptr;
    }
};

struct SceneParts::Impl {
    std::vector<std::unique_ptr<ScenePartsStrip>> parts;
    QOpenGLContext* context = nullptr; // the one that puts the strips together
    QOpenGLFunctions_3_3_Core* gl = nullptr;
    GLuint readFbo = 0;
    // Copies the whole view's depth, put together, for the strips' occlusion.
    std::unique_ptr<AmbientOcclusionPass> depthCopy;
    GLint maxViewport[2] = {0, 0};
    // Where the strips are cut, as fractions of the width (0 first, 1 last).
    std::vector<double> cuts;
    bool valid = false;
    bool shadowDeferred = false; // the last frame's map left casters out

    void balance();
};

// The next frame's cuts from what the last one drew: triangles taken as
// spread evenly within each strip (plus a share for its pixels), the cuts
// moved half way to where each strip would get an equal share, so a camera
// that keeps moving does not make them swing.
void SceneParts::Impl::balance()
{
    const size_t n = parts.size();
    std::vector<double> weight(n);
    double total = 0.0;
    for (size_t i = 0; i < n; ++i) {
        weight[i] = double(parts[i]->counts.triangles);
        total += weight[i];
    }
    if (total <= 0.0)
        return;
    for (size_t i = 0; i < n; ++i)
        weight[i] += 0.05 * total * (cuts[i + 1] - cuts[i]);
    total *= 1.05;
    std::vector<double> next(cuts);
    size_t strip = 0;
    double before = 0.0; // weight of the strips left of `strip`
    for (size_t k = 1; k < n; ++k) {
        const double wanted = total * double(k) / double(n);
        while (strip + 1 < n && before + weight[strip] < wanted) {
            before += weight[strip];
            ++strip;
        }
        const double within = weight[strip] > 0.0 ? (wanted - before) / weight[strip] : 0.5;
        const double at = cuts[strip] + std::clamp(within, 0.0, 1.0) * (cuts[strip + 1] - cuts[strip]);
        next[k] = 0.5 * (cuts[k] + at);
    }
    cuts = next;
}

int SceneParts::countFor(const char* renderer, int cores, int llvmpipeThreads)
{
    if (!SceneRenderer::isSoftwareDriver(renderer) || cores < 1)
        return 1;
    const int threads = llvmpipeThreads > 0 ? llvmpipeThreads : SceneRenderer::llvmpipeDefaultThreads(cores);
    // Below 4 threads the rasterising is the limit. From 4 on, 3 strips pay
    // even with no core spare beside llvmpipe's threads: those wait on the
    // drawing thread for about half of each frame.
    return threads >= 4 && cores >= 4 ? 3 : 1;
}

SceneParts::SceneParts(int count) : d(std::make_unique<Impl>())
{
    d->context = QOpenGLContext::currentContext();
    if (!d->context || count < 1)
        return;
    d->gl = d->context->versionFunctions<QOpenGLFunctions_3_3_Core>();
    if (!d->gl || !d->gl->initializeOpenGLFunctions())
        return;
    QSurface* surface = d->context->surface();
    // The strips draw the same meshes: one copy of each serves them all.
    const auto meshes = SceneRenderer::makeMeshShare();
    for (int i = 0; i < count; ++i)
        d->parts.push_back(std::make_unique<ScenePartsStrip>(d->context, meshes));
    d->valid = true;
    for (auto& part : d->parts)
        d->valid = part->isRunning() && part->waitReady() && d->valid;
    // Making the strips' contexts may have made none current here.
    if (QOpenGLContext::currentContext() != d->context)
        d->context->makeCurrent(surface);
    d->gl->glGenFramebuffers(1, &d->readFbo);
    d->gl->glGetIntegerv(GL_MAX_VIEWPORT_DIMS, d->maxViewport);
    for (int i = 0; i <= count; ++i)
        d->cuts.push_back(double(i) / count);
    if (!d->valid)
        KVON_LOG(Log::Warning, "renderer: no OpenGL context for a strip of the frame; drawing it in one");
}

SceneParts::~SceneParts()
{
    d->parts.clear(); // each renderer goes on its own thread
    if (d->gl && QOpenGLContext::currentContext() == d->context) {
        if (d->readFbo)
            d->gl->glDeleteFramebuffers(1, &d->readFbo);
    } else if (d->depthCopy) {
        d->depthCopy->abandon();
    }
}

bool SceneParts::isValid() const
{
    return d->valid;
}

int SceneParts::count() const
{
    return int(d->parts.size());
}

void SceneParts::drawColour(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                            const BrivoCamera& camera, int width, int height, unsigned int target,
                            const Configure& configure, int occlusionLevel)
{
    if (!d->valid || width <= 0 || height <= 0)
        return;
    const int n = int(d->parts.size());
    // Whole pixels, none narrower than the least worth drawing.
    const int least = std::min(scenePartsMinWidth, width / n);
    std::vector<int> x(size_t(n) + 1, 0);
    for (int i = 0; i <= n; ++i)
        x[size_t(i)] = int(d->cuts[size_t(i)] * width + 0.5);
    x[size_t(n)] = width;
    for (int i = 1; i < n; ++i)
        x[size_t(i)] = std::max(x[size_t(i)], x[size_t(i) - 1] + least);
    for (int i = n - 1; i > 0; --i)
        x[size_t(i)] = std::min(x[size_t(i)], x[size_t(i) + 1] - least);
    // Each strip's pixels those of the whole view, where a viewport can
    // cover all of it.
    const bool shifted = width <= d->maxViewport[0] && height <= d->maxViewport[1];
    for (int i = 0; i < n; ++i) {
        ScenePartsStrip& part = *d->parts[size_t(i)];
        part.x0 = x[size_t(i)];
        part.width = x[size_t(i) + 1] - x[size_t(i)];
        part.height = height;
    }
    // The sun's shadow map covers the whole view: one strip draws it and
    // the others read it from the shared textures, instead of each strip
    // drawing and holding a map of its own.
    ScenePartsShadow shadow;
    const auto maker = std::find_if(d->parts.begin(), d->parts.end(), [](const auto& p) { return p->width > 0; });
    for (int i = 0; i < n; ++i) {
        ScenePartsStrip& part = *d->parts[size_t(i)];
        const bool making = maker != d->parts.end() && maker->get() == &part;
        // The job holds references: drawColour waits for every strip below.
        part.post(
            [&entries, &filter, &camera, &configure, &shadow, making, width, height, shifted](ScenePartsStrip& p) {
                if (configure)
                    configure(*p.renderer);
                const SceneRenderer::Region region{width, height, p.x0, 0, p.width, p.height, shifted};
                const SceneRenderer::ShadowMap* map = nullptr;
                if (making) {
                    const SceneRenderer::ShadowMap made = p.renderer->drawShadowMap(entries, filter, camera, region);
                    GLsync fence = nullptr;
                    if (made.redrawn) {
                        fence = p.functions()->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
                        p.functions()->glFlush();
                    }
                    shadow.publish(made, fence);
                    map = made.prepared ? &shadow.map : nullptr;
                } else {
                    map = shadow.wait(p.functions());
                }
                p.renderer->useShadowMap(map);
                p.renderer->drawColour(entries, filter, camera, region);
                p.renderer->useShadowMap(nullptr);
                p.counts = p.renderer->lastDrawCounts();
                p.deferred = p.renderer->uploadsDeferred();
                p.renderer->collectGarbage();
            },
            [&shadow, making] {
                // No map from this strip: the others draw their own.
                if (making)
                    shadow.publish(SceneRenderer::ShadowMap(), nullptr);
            });
    }
    QOpenGLFunctions_3_3_Core* gl = d->gl;
    const bool occlusion = AmbientOcclusionPass::Samples(occlusionLevel) > 0 && camera.hasView();
    // Colour and depth, or with occlusion the depth first, then the colour
    // once the strips have darkened it.
    const auto copy = [&](ScenePartsStrip& part, GLbitfield what, GLuint into) {
        // Bound again each frame: another context's changes to a shared
        // texture are seen only after that.
        gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, d->readFbo);
        gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, part.colourTexture, 0);
        gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                                   part.depthTexture, 0);
        gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into);
        const int x0 = part.x0, x1 = part.x0 + part.width;
        if (what & GL_COLOR_BUFFER_BIT)
            gl->glBlitFramebuffer(0, 0, part.width, height, x0, 0, x1, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (what & GL_DEPTH_BUFFER_BIT)
            gl->glBlitFramebuffer(0, 0, part.width, height, x0, 0, x1, height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    };
    for (auto& part : d->parts) {
        part->finish();
        if (part->width <= 0 || !part->colourTexture)
            continue;
        copy(*part, occlusion ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, target);
    }
    GLuint depth = 0;
    if (occlusion) {
        if (!d->depthCopy)
            d->depthCopy = std::make_unique<AmbientOcclusionPass>(gl);
        gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        depth = d->depthCopy->copyDepth(width, height);
    }
    if (depth) {
        // The strips read the whole depth from their own contexts: it must be whole.
        gl->glFinish();
        const Mat4d projection = camera.projectionMatrix(width, height);
        for (auto& part : d->parts)
            if (part->width > 0 && part->colourTexture)
                part->post([projection, depth, width, height, occlusionLevel](ScenePartsStrip& p) {
                    if (!p.occlusion)
                        p.occlusion = std::make_unique<AmbientOcclusionPass>(p.functions());
                    p.occlusion->applyPart(projection, depth, width, height, p.x0, p.width, occlusionLevel);
                });
    }
    // The colour, darkened or (where the depth could not be read) as drawn.
    if (occlusion)
        for (auto& part : d->parts) {
            part->finish();
            if (part->width > 0 && part->colourTexture)
                copy(*part, GL_COLOR_BUFFER_BIT, target);
        }
    d->shadowDeferred = shadow.map.deferred;
    if (shadow.fence)
        gl->glDeleteSync(shadow.fence);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, d->readFbo);
    gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, target);
    gl->glViewport(0, 0, width, height);
    d->balance();
}

bool SceneParts::uploadsDeferred() const
{
    return d->shadowDeferred
           || std::any_of(d->parts.begin(), d->parts.end(), [](const auto& p) { return p->deferred; });
}

SceneRenderer::DrawCounts SceneParts::lastDrawCounts() const
{
    SceneRenderer::DrawCounts sum;
    for (const auto& p : d->parts) {
        const SceneRenderer::DrawCounts& c = p->counts;
        sum.tiles += c.tiles;
        sum.tilesCulled += c.tilesCulled;
        sum.meshes += c.meshes;
        sum.meshesCulled += c.meshesCulled;
        sum.triangles += c.triangles;
        sum.trianglesFacingAway += c.trianglesFacingAway;
        sum.drawCalls += c.drawCalls;
        sum.coarseTiles += c.coarseTiles;
        sum.meshesUploaded += c.meshesUploaded;
        sum.shadowMaps += c.shadowMaps;
    }
    return sum;
}

std::vector<std::pair<int, int>> SceneParts::strips() const
{
    std::vector<std::pair<int, int>> out;
    for (const auto& p : d->parts)
        out.emplace_back(p->x0, p->width);
    return out;
}

} // namespace kvon
