#include "SceneRenderer.h"

#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/CloudLayer.h>
#include <Oriv_Visualization/ContourLinesConfig.h>
#include <Oriv_Visualization/DetailLevelChoice.h>
#include <Oriv_Visualization/FacingGroups.h>
#include <Oriv_Visualization/GlslProgram.h>
#include <Oriv_Visualization/InstanceDrawer.h>
#include <Oriv_Visualization/MaterialTextures.h>
#include <Oriv_Visualization/VisOptions.h>
#include <Oriv_Visualization/WaterPass.h>
#include <Oriv_Visualization/AmbientOcclusionPass.h>
#include <Oriv_Visualization/ShadowPass.h>

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QPointer>
#include <QRegion>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <mutex>
#include <tuple>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

namespace kvon {

namespace {

// Flat attributes (the triangle's normal and feature) come from its last
// vertex, which the upload makes the triangle's own; so the fragment shader
// neither derives normals nor interpolates more than the colour. Meshes
// whose triangles each have one colour take it from the last vertex too,
// already lit (FLAT_COLOUR). llvmpipe shades vertices on the drawing thread
// and runs every branch of a fragment shader, so each feature a mesh does
// not use this frame is compiled out: highlights (HIGHLIGHT), contours and
// terrain shading with the elevation and normal they need (SURFACE), and
// colourising, brightness and contrast (ADJUST).
const char* const sceneRendererColourVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec4 normal;
layout(location = 3) in uint objectIndex;
uniform mat4 modelViewProjection;
uniform float lightScale;
#if FLAT_COLOUR
flat out vec4 vertexColor;
#else
out vec4 vertexColor;
#endif
#if !FLAT_COLOUR || HIGHLIGHT || SURFACE
flat out vec3 shade;
#endif
#if HIGHLIGHT
// Per object of the mesh: 0, or the index of its highlight colour.
uniform usamplerBuffer highlightSlots;
uniform vec4 highlightColors[HIGHLIGHT_COLOURS];
flat out vec4 highlight;
#endif
#if SURFACE
uniform vec3 upAxis;
uniform float baseElevation;
flat out vec3 faceNormal;
out float elevation;
#endif
#if TEXTURE
// The triangle's texture (0: none, else 1 + the mesh's texture) and its
// layer in the material textures (-1: drawn in its colour).
layout(location = 4) in vec2 texCoord;
layout(location = 5) in uint textureSlot;
uniform int textureLayers[MAX_TEXTURES];
out vec2 surfaceUv;
flat out float textureLayer;
#endif
void main()
{
    float len = length(normal.xyz);
    vec3 lit = litBy(len > 0.0 ? normal.xyz / len : vec3(0.0));
#if !FLAT_COLOUR || HIGHLIGHT || SURFACE
    shade = lit;
#endif
#if FLAT_COLOUR
    vertexColor = vec4(color.rgb * lit * lightScale, color.a);
#else
    vertexColor = color;
#endif
#if HIGHLIGHT
    highlight = vec4(0.0);
    uint slot = texelFetch(highlightSlots, int(objectIndex)).r;
    if (slot > 0u && slot < uint(HIGHLIGHT_COLOURS))
        highlight = highlightColors[slot];
#endif
#if SURFACE
    faceNormal = len > 0.0 ? normal.xyz / len : vec3(0.0);
    elevation = baseElevation + dot(position, upAxis);
#endif
#if SHADOWS
    shadowCoord = shadowMatrix * vec4(position, 1.0);
#endif
#if TEXTURE
    surfaceUv = texCoord;
    textureLayer = textureSlot > 0u && textureSlot <= uint(MAX_TEXTURES)
        ? float(textureLayers[int(textureSlot) - 1]) : -1.0;
#endif
    gl_Position = modelViewProjection * vec4(position, 1.0);
}
)";

// The view settings act on the lit colour: contour lines over the ground
// (in pixels of the screen, so they keep their width at any distance, and
// fade out where they would crowd together), then colourising, brightness
// and contrast.
const char* const sceneRendererColourFragment = R"(
#if FLAT_COLOUR
flat in vec4 vertexColor;
#else
in vec4 vertexColor;
#endif
#if !FLAT_COLOUR || HIGHLIGHT || SURFACE
flat in vec3 shade;
#endif
uniform float lightScale;
uniform float opacity;
out vec4 fragColor;
#if HIGHLIGHT
flat in vec4 highlight;
#endif
#if TEXTURE
in vec2 surfaceUv;
flat in float textureLayer;
uniform sampler2DArray materialTextures;
#endif
#if ADJUST
uniform float brightness;
uniform float contrast;
uniform int colorize;
#endif
#if SURFACE
flat in vec3 faceNormal;
in float elevation;
uniform vec3 upAxis;
uniform bool contours;
uniform vec2 intervals;
uniform vec4 lineColor;
uniform float lineWidth;
uniform vec4 shadowColor;
uniform float shadowWidth;
// Terrain shading: 0 off, else 1 + the analysis (elevation, aspect, slope).
uniform int shading;
uniform sampler2D shadingTable;
uniform vec2 shadingRange;
uniform float shadingFlatSlope;

// The lit colour under the shading table's colour for this fragment's value.
vec3 terrainShaded(vec3 rgb)
{
    if (dot(faceNormal, faceNormal) == 0.0)
        return rgb;
    vec3 n = dot(faceNormal, upAxis) < 0.0 ? -faceNormal : faceNormal;
    float slope = degrees(acos(clamp(dot(n, upAxis), 0.0, 1.0)));
    float value = elevation;
    if (shading == 3) {
        value = slope;
    } else if (shading == 2) {
        if (slope < shadingFlatSlope)
            return rgb;
        // North is the local y axis, east the x axis.
        vec3 north = normalize(vec3(0.0, 1.0, 0.0) - upAxis * upAxis.y);
        vec3 east = cross(north, upAxis);
        value = degrees(atan(dot(n, east), dot(n, north)));
        if (value < 0.0)
            value += 360.0;
    }
    float span = shadingRange.y - shadingRange.x;
    float t = span > 0.0 ? clamp((value - shadingRange.x) / span, 0.0, 1.0) : 0.0;
    vec4 c = texture(shadingTable, vec2(t, 0.5));
    return mix(rgb, c.rgb * shade * lightScale, c.a);
}

// How much of the pixel the band of half-width `halfWidth` pixels around
// the contours of `interval` covers; 0 where they would lie closer than a
// few line widths.
float contourCover(float interval, float halfWidth, float perPixel)
{
    float spacing = interval / perPixel;
    float fade = clamp((spacing - 4.0 * max(halfWidth, 0.5)) / 4.0, 0.0, 1.0);
    float pixels = abs(fract(elevation / interval + 0.5) - 0.5) * spacing;
    return fade * clamp(halfWidth + 0.5 - pixels, 0.0, 1.0);
}
#endif

void main()
{
#if FLAT_COLOUR
    vec3 rgb = vertexColor.rgb;
#else
    vec3 rgb = vertexColor.rgb * shade * lightScale;
#endif
#if TEXTURE
    // The texture takes the place of the material's colour, lit alike.
    if (textureLayer >= 0.0)
        rgb = texture(materialTextures, vec3(surfaceUv, textureLayer)).rgb * shade * lightScale;
#endif
#if SURFACE
    if (shading != 0)
        rgb = terrainShaded(rgb);
    // Level ground has no contour crossing it, even at a contour's own
    // elevation; below a few units of the last place of the elevation the
    // slope is rounding, not ground.
    float perPixel = fwidth(elevation);
    if (contours && perPixel > 2e-6 * max(1.0, abs(elevation))) {
        float minorHalf = 0.5 * lineWidth;
        float majorHalf = lineWidth;
        if (shadowWidth > 0.0) {
            float shadow = max(contourCover(intervals.x, minorHalf + shadowWidth, perPixel),
                               contourCover(intervals.y, majorHalf + shadowWidth, perPixel));
            rgb = mix(rgb, shadowColor.rgb, shadow * shadowColor.a);
        }
        float line = max(contourCover(intervals.x, minorHalf, perPixel),
                         contourCover(intervals.y, majorHalf, perPixel));
        rgb = mix(rgb, lineColor.rgb, line * lineColor.a);
    }
#endif
#if SHADOWS
    rgb *= 1.0 - shadowStrength * (1.0 - sunLight());
#endif
#if ADJUST
    if (colorize == 1) {
        rgb = vec3(dot(rgb, vec3(0.299, 0.587, 0.114)));
    } else if (colorize == 2) {
        rgb = vec3(dot(rgb, vec3(0.393, 0.769, 0.189)), dot(rgb, vec3(0.349, 0.686, 0.168)),
                   dot(rgb, vec3(0.272, 0.534, 0.131)));
    }
#endif
#if HIGHLIGHT
    // A highlight keeps its colour in a grey view, and the surface's shading
    // under it keeps the shape readable.
    rgb = mix(rgb, highlight.rgb * (0.55 + 0.45 * shade), highlight.a);
#endif
#if ADJUST
    rgb = (rgb - 0.5) * (1.0 + contrast) + 0.5 + 0.5 * brightness;
#endif
    fragColor = vec4(clamp(rgb, 0.0, 1.0), vertexColor.a * opacity);
}
)";

const char* const sceneRendererIdVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 3) in uint objectIndex;
uniform mat4 modelViewProjection;
uniform uint objectBase;
flat out uint objectId;
void main()
{
    objectId = objectBase + objectIndex + 1u;
    gl_Position = modelViewProjection * vec4(position, 1.0);
}
)";

const char* const sceneRendererIdFragment = R"(#version 330 core
flat in uint objectId;
layout(location = 0) out uint fragId;
void main()
{
    fragId = objectId;
}
)";

// Pixel rectangles (x, y downwards) of a view `size` to clip space, each
// corner with its pixel of an image `imageSize`; the texture's first row is
// the image's top row.
const char* const sceneRendererOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 pixel;
layout(location = 1) in vec2 texel;
uniform vec2 size;
uniform vec2 imageSize;
out vec2 uv;
void main()
{
    uv = texel / imageSize;
    gl_Position = vec4(2.0 * pixel.x / size.x - 1.0, 1.0 - 2.0 * pixel.y / size.y, 0.0, 1.0);
}
)";

const char* const sceneRendererOverlayFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D overlay;
out vec4 fragColor;
void main()
{
    fragColor = texture(overlay, uv);
}
)";

// A terrain overlay over the ground: each ground fragment finds its image
// point from its plan offset to the overlay's position; outside the image
// it is left alone.
const char* const sceneRendererDrapeVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 modelViewProjection;
uniform vec3 originOffset;
uniform mat3 planToImage;
out vec2 imagePoint;
void main()
{
    vec3 plan = position + originOffset;
    imagePoint = (planToImage * vec3(plan.xy, 1.0)).xy;
    gl_Position = modelViewProjection * vec4(position, 1.0);
}
)";

const char* const sceneRendererDrapeFragment = R"(#version 330 core
in vec2 imagePoint;
uniform sampler2D image;
uniform float opacity;
out vec4 fragColor;
void main()
{
    if (any(lessThan(imagePoint, vec2(0.0))) || any(greaterThan(imagePoint, vec2(1.0))))
        discard;
    // The image's first row is its north edge.
    vec4 c = texture(image, vec2(imagePoint.x, 1.0 - imagePoint.y));
    fragColor = vec4(c.rgb, c.a * opacity);
}
)";

// The whole view's part [uvMin, uvMax] of the background image across the
// viewport (image rows run downwards).
const char* const sceneRendererBackgroundVertex = R"(#version 330 core
uniform vec2 uvMin;
uniform vec2 uvMax;
out vec2 uv;
void main()
{
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    uv = mix(uvMin, uvMax, vec2(corner.x, 1.0 - corner.y));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const sceneRendererBackgroundFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D background;
out vec4 fragColor;
void main()
{
    fragColor = vec4(texture(background, uv).rgb, 1.0);
}
)";

// Mesa's llvmpipe rasterises a frame's triangles only once they are
// flushed, and bins the next ones meanwhile: flushing every so many lets
// its threads draw while this thread prepares the rest (instead of binning
// the whole frame first and then waiting for all of it). Each flush starts
// a scene of its own, which costs more the more threads share it, while
// more threads keep up with larger ones: the more threads it draws with
// (SceneRenderer::llvmpipeThreads), the more triangles a flush. Flushes
// cost a hardware driver nothing that matters.
GLsizei sceneRendererFlushTriangles()
{
    static const GLsizei triangles = GLsizei(std::clamp(12500 * SceneRenderer::llvmpipeThreads(), 25000, 200000));
    return triangles;
}

// Distinct highlight colours a frame draws (slot 0 is none); more than that
// share the last slot.
constexpr int sceneRendererHighlightColours = 16;

// What a colour program is compiled with (the colour shaders' switches).
enum SceneRendererColourFeature {
    sceneRendererFlatColour = 1,
    sceneRendererHighlight = 2,
    sceneRendererSurface = 4, // contours or terrain shading
    sceneRendererAdjust = 8,  // colourising, brightness or contrast
    sceneRendererShadow = 16, // the sun's shadow map
    sceneRendererTexture = 32, // material textures
    sceneRendererColourPrograms = 64
};

// How much of the light a surface in the sun's shadow loses, in every program.
constexpr float sceneRendererShadowStrength = 0.4f;

void sceneRendererToFloats(const Mat4d& m, float* out)
{
    for (int i = 0; i < 16; ++i)
        out[i] = static_cast<float>(m[i]);
}

uint32_t sceneRendererPackNormal(const Vec3d& n)
{
    const auto pack = [](double c) {
        const int v = static_cast<int>(std::lround(std::clamp(c, -1.0, 1.0) * 511.0));
        return static_cast<uint32_t>(v) & 0x3FFu;
    };
    return pack(n.x) | pack(n.y) << 10 | pack(n.z) << 20;
}

// Where a QImage's pixels go up without conversion: ARGB32 is BGRA in
// memory on little-endian machines, which GL reads as 8_8_8_8_REV.
struct SceneRendererPixelFormat {
    QImage::Format format;
    GLenum glFormat, glType;
};

// The region's rectangles, those of one width and left edge that touch
// from one band to the next joined: the same pixels, not overlapping, in
// far fewer rectangles (overlapping label boxes cut a region into many
// thin bands).
std::vector<QRect> sceneRendererJoinBands(const QRegion& region)
{
    std::vector<QRect> joined;
    std::unordered_map<uint64_t, size_t> open; // (left, width) -> rectangle reaching the band
    std::unordered_map<uint64_t, size_t> next;
    int bandTop = std::numeric_limits<int>::min();
    for (const QRect& r : region) {
        if (r.top() != bandTop) {
            bandTop = r.top();
            open.swap(next);
            next.clear();
        }
        const uint64_t key = uint64_t(uint32_t(r.left())) << 32 | uint32_t(r.width());
        const auto it = open.find(key);
        if (it != open.end() && joined[it->second].bottom() + 1 == r.top()) {
            joined[it->second].setBottom(r.bottom());
            next[key] = it->second;
        } else {
            next[key] = joined.size();
            joined.push_back(r);
        }
    }
    return joined;
}

// The pixel sub-rectangle of a view as six planes of the world (relative to
// `origin`) from its clip matrix: tiles outside it are not drawn there.
struct SceneRendererClipVolume {
    double plane[6][4];
    Vec3d origin;

    SceneRendererClipVolume(const Mat4d& clip, const Vec3d& origin) : origin(origin)
    {
        for (int i = 0; i < 3; ++i)
            for (int side = 0; side < 2; ++side) {
                double* p = plane[2 * i + side];
                for (int c = 0; c < 4; ++c)
                    p[c] = clip(3, c) + (side ? -clip(i, c) : clip(i, c));
            }
    }
    bool intersects(const BBox3d& box) const { return beyondEveryPlane(box, true); }
    // Whether the whole box lies inside (a box on the border may not).
    bool contains(const BBox3d& box) const { return beyondEveryPlane(box, false); }

private:
    // Whether the box's corner furthest along each plane's inward normal
    // (`furthest`), or its least far one, lies inside that plane.
    bool beyondEveryPlane(const BBox3d& box, bool furthest) const
    {
        if (box.isEmpty())
            return false;
        const Vec3d lo = box.min - origin, hi = box.max - origin;
        for (const auto& p : plane) {
            const auto pick = [&](double normal, double low, double high) {
                return (normal >= 0.0) == furthest ? high : low;
            };
            const double x = pick(p[0], lo.x, hi.x), y = pick(p[1], lo.y, hi.y), z = pick(p[2], lo.z, hi.z);
            const double value = p[0] * x + p[1] * y + p[2] * z + p[3];
            // Rounding must not drop a box that touches the volume; in doubt
            // a box is not wholly inside.
            const double slack = 1e-9 * (std::abs(p[0] * x) + std::abs(p[1] * y) + std::abs(p[2] * z) + std::abs(p[3]));
            if (furthest ? value < -slack : !(value >= 0.0))
                return false;
        }
        return true;
    }
};

SceneRendererPixelFormat sceneRendererUploadFormat(QImage::Format format, bool premultiplied)
{
    if (premultiplied && format == QImage::Format_RGBA8888_Premultiplied)
        return {format, GL_RGBA, GL_UNSIGNED_BYTE};
    if (!premultiplied && (format == QImage::Format_RGBA8888 || format == QImage::Format_RGBX8888))
        return {format, GL_RGBA, GL_UNSIGNED_BYTE};
    if (!premultiplied && (format == QImage::Format_ARGB32 || format == QImage::Format_RGB32))
        return {format, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    return {premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32, GL_BGRA,
            GL_UNSIGNED_INT_8_8_8_8_REV};
}

} // namespace

// Outside the anonymous namespace: the renderer keeps its working arrays of
// them between meshes. A vertex as the GPU reads it:
struct SceneRendererVertex {
    float position[3];
    uint8_t color[4];
    uint32_t normal; // signed 10:10:10:2
    uint32_t object; // index into the mesh's objects
};

// A textured mesh's second vertex buffer: the texture coordinate and, on a
// triangle's last vertex, its texture (0: none).
struct SceneRendererTextureVertex {
    float uv[2];
    uint32_t slot;
};

// A vertex as the mesh gives it: equal ones (bit for bit) are welded.
struct SceneRendererCorner {
    float position[3];
    uint8_t color[4];
    float uv[2]; // 0 in untextured meshes
    bool operator==(const SceneRendererCorner& o) const { return std::memcmp(this, &o, sizeof(*this)) == 0; }
};
static_assert(sizeof(SceneRendererCorner) == 24, "compared as bytes");

struct SceneRendererCornerHash {
    size_t operator()(const SceneRendererCorner& c) const
    {
        uint64_t w[3];
        std::memcpy(w, &c, sizeof(w));
        uint64_t h = w[0] * 0x9E3779B97F4A7C15ull ^ (w[1] + 0x7F4A7C159E3779B9ull + (w[0] >> 29));
        h ^= w[2] * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 32;
        return static_cast<size_t>(h * 0xD6E8FEB86659FD93ull);
    }
};

// The functions of the current context where it is of `group` (objects of
// a share group are deleted only there), else null.
static QOpenGLFunctions_3_3_Core* sceneRendererGroupFunctions(const QPointer<QOpenGLContextGroup>& group)
{
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (!group || !current || current->shareGroup() != group)
        return nullptr;
    return current->versionFunctions<QOpenGLFunctions_3_3_Core>();
}

// A point in one renderer's commands: the buffers it made before it are
// whole for the other contexts of its share group once it is signalled.
struct SceneRendererFence {
    GLsync sync = nullptr;
    QPointer<QOpenGLContextGroup> group;

    SceneRendererFence() = default;
    SceneRendererFence(const SceneRendererFence&) = delete;
    SceneRendererFence& operator=(const SceneRendererFence&) = delete;
    ~SceneRendererFence()
    {
        if (auto* gl = sync ? sceneRendererGroupFunctions(group) : nullptr)
            gl->glDeleteSync(sync);
    }
};

// A mesh as it went up: its vertex and index buffers, which contexts
// sharing objects with the one that made them may bind, and what the
// upload learned of it. Deleted with a context of that share group
// current; once the group is gone they went with it.
struct SceneRendererMeshBuffers {
    GLuint vbo = 0, ibo = 0;
    GLuint textureVbo = 0; // SceneRendererTextureVertex, of textured meshes
    GLsizei indexCount = 0;
    bool flatColour = false; // each triangle in one colour
    // The triangles by facing (a closed mesh's; an open mesh's are one
    // group) and within that by place, so groups facing away and parts
    // outside the view are never handed over (none: drawn whole).
    std::vector<FacingGroup> facing;
    // For buffers made for a mesh share: the fence after which the other
    // contexts may read them, set by their maker under the share's lock
    // (none yet: ask through `fenceWanted`, the maker's flag).
    std::shared_ptr<const SceneRendererFence> ready;
    std::shared_ptr<std::atomic<bool>> fenceWanted;
    QPointer<QOpenGLContextGroup> group;

    SceneRendererMeshBuffers() = default;
    SceneRendererMeshBuffers(const SceneRendererMeshBuffers&) = delete;
    SceneRendererMeshBuffers& operator=(const SceneRendererMeshBuffers&) = delete;
    ~SceneRendererMeshBuffers()
    {
        if (auto* gl = sceneRendererGroupFunctions(group)) {
            gl->glDeleteBuffers(1, &vbo);
            gl->glDeleteBuffers(1, &ibo);
            if (textureVbo)
                gl->glDeleteBuffers(1, &textureVbo);
        }
    }
};

class SceneRenderer::MeshShare {
public:
    // The buffers of `mesh`: those one of the renderers made, or those
    // `make` makes now (`made` says which). A renderer asking while another
    // makes them waits for those.
    std::shared_ptr<const SceneRendererMeshBuffers> obtain(
        const std::shared_ptr<const SceneMesh>& mesh,
        const std::function<std::shared_ptr<SceneRendererMeshBuffers>()>& make, bool& made)
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            Slot& slot = slots[mesh.get()];
            if (slot.making) {
                changed.wait(lock);
                continue;
            }
            if (slot.mesh.lock() == mesh)
                if (auto buffers = slot.buffers.lock()) {
                    made = false;
                    return buffers;
                }
            slot.mesh = mesh;
            slot.making = true;
            break;
        }
        lock.unlock();
        std::shared_ptr<SceneRendererMeshBuffers> buffers = make();
        lock.lock();
        Slot& slot = slots[mesh.get()];
        slot.buffers = buffers;
        slot.making = false;
        changed.notify_all();
        made = true;
        return buffers;
    }
    // The fence after which `buffers`, made by another renderer, are whole.
    // Asks their maker for one and waits; meanwhile `serve` sets the asking
    // renderer's own fence if another asked for it, so two renderers that
    // wait for each other both go on.
    std::shared_ptr<const SceneRendererFence> awaitReady(const SceneRendererMeshBuffers& buffers,
                                                         const std::function<void()>& serve)
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!buffers.ready) {
            buffers.fenceWanted->store(true);
            lock.unlock();
            serve();
            lock.lock();
            if (!buffers.ready)
                changed.wait_for(lock, std::chrono::milliseconds(1));
        }
        return buffers.ready;
    }
    // `made` are whole after `fence`: those waiting for them go on.
    void setReady(std::vector<std::shared_ptr<SceneRendererMeshBuffers>>& made,
                  const std::shared_ptr<const SceneRendererFence>& fence)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& buffers : made)
            buffers->ready = fence;
        made.clear();
        changed.notify_all();
    }
    // Forgets the meshes whose buffers every renderer let go.
    void forgetReleased()
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto it = slots.begin(); it != slots.end();)
            it = !it->second.making && it->second.buffers.expired() ? slots.erase(it) : std::next(it);
    }

private:
    struct Slot {
        std::weak_ptr<const SceneMesh> mesh;
        std::weak_ptr<const SceneRendererMeshBuffers> buffers;
        bool making = false;
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::unordered_map<const SceneMesh*, Slot> slots;
};

struct SceneRenderer::Impl {
    struct GpuMesh {
        std::weak_ptr<const SceneMesh> mesh;
        std::shared_ptr<const SceneRendererMeshBuffers> buffers;
        GLuint vao = 0; // of this context: vertex arrays are not shared
        // The highlight slot of each of the mesh's objects, made when a
        // highlight of one of them first shows.
        GLuint highlightBuffer = 0, highlightTexture = 0;
        uint64_t highlightRevision = 0;
        bool highlighted = false; // some object of the mesh is highlighted
        // The material texture layer of each of the mesh's textures (-1: its
        // colour); empty when none of them has one.
        std::vector<GLint> textureLayers;
    };
    // A texture that follows a QImage, uploaded again only when it changed.
    struct ImageTexture {
        GLuint texture = 0;
        QSize size;
        GLenum glFormat = 0, glType = 0;
        qint64 key = 0;   // cacheKey of the image last uploaded
        QRegion uploaded; // what of that image the texture holds
    };

    // A colour program of some features and the places of its uniforms
    // (-1 for those it was compiled without).
    struct ColourProgram {
        GLuint program = 0;
        bool failed = false;     // does not compile: the plain one stands in
        uint64_t drawStamp = 0;  // the draw whose frame uniforms it holds
        GLint mvp = -1, viewAxis = -1, upAxis = -1, baseElevation = -1, lightScale = -1, brightness = -1,
              contrast = -1, colorize = -1, opacity = -1, contours = -1, intervals = -1, lineColor = -1,
              lineWidth = -1, shadowColor = -1, shadowWidth = -1, highlightSlots = -1,
              highlightColors = -1, shading = -1, shadingTable = -1, shadingRange = -1, shadingFlatSlope = -1,
              shadowMatrix = -1, shadowBias = -1, shadowTexel = -1, shadowStrength = -1, sunBelow = -1,
              textureLayers = -1, sunDirection = -1, sunColour = -1;
    };

    QOpenGLContext* context = nullptr; // the one whose objects these are
    QOpenGLFunctions_3_3_Core* gl = nullptr;
    ColourProgram colour[sceneRendererColourPrograms]; // by SceneRendererColourFeature bits
    // What the colour programs' frame uniforms are set from in this draw.
    uint64_t drawStamp = 0;
    Vec3d frameViewBack;
    Vec3d frameSunDirection, frameSunColour; // ShadowPass::FrameLight
    Vec2d frameIntervals;
    GLuint idProgram = 0, overlayProgram = 0, backgroundProgram = 0, drapeProgram = 0;
    GLint idMvpLoc = -1, objectBaseLoc = -1;
    GLint drapeMvpLoc = -1, drapeOffsetLoc = -1, drapeMatrixLoc = -1, drapeImageLoc = -1, drapeOpacityLoc = -1;
    std::vector<SceneRenderer::TerrainOverlay> terrainOverlays;
    std::unordered_map<uint64_t, ImageTexture> terrainOverlayTextures;
    GLint overlaySizeLoc = -1, overlayLoc = -1, overlayImageSizeLoc = -1;
    GLint uvMinLoc = -1, uvMaxLoc = -1, backgroundLoc = -1;
    GLuint emptyVao = 0, overlayVao = 0, overlayVbo = 0;
    ImageTexture overlay, background, pieceImage;
    QImage backgroundImage;
    std::unordered_map<const SceneMesh*, GpuMesh> meshes;
    std::vector<float> overlayQuads;
    VisOptions options;
    ContourLinesConfig contourLines;
    TerrainShadingDrawing terrainShading;
    GLuint shadingTexture = 0;
    bool shadingTextureStale = true;
    bool geocentric = false;
    std::shared_ptr<const HighlightMap> highlights;
    uint64_t highlightRevision = 1; // the meshes' 0 means not looked up yet
    uint64_t givenHighlightRevision = 0;
    std::vector<Color> highlightPalette; // slot - 1 -> colour
    // The effects of the colour image and the time they are drawn at.
    CloudLayer clouds;
    WaterPass water;
    double effectsTime = 0.0;
    // Placed models (RenderList::Entry::instances), made at their first draw.
    std::unique_ptr<SceneInstanceDrawer> instanceDrawer;
    SceneInstanceDrawer& instanceDrawerMade();
    void drawInstances(const RenderList::Entry& entry, const BrivoCamera& camera, const Mat4d& projection,
                       const Frustum* frustum, bool idPass, uint32_t& objectBase, std::vector<ObjectInfo>* objects);
    // The sun's shadows of this colour frame: on, the map fitted, or the sun
    // below the horizon (all in shade).
    std::unique_ptr<ShadowPass> shadowPass;
    std::unique_ptr<AmbientOcclusionPass> occlusionPass;
    bool shadowsThisFrame = false, sunBelow = false;
    Mat4d lightViewProjection;
    Vec3d lightOrigin;
    float shadowBias = 0.0f, shadowTexel = 0.0f;
    // What the map holds: drawn again only when a caster, the light's
    // volume or the size changed (an orbit under a still sun draws it once).
    // The meshes are held so that their addresses stay theirs.
    std::vector<std::shared_ptr<const SceneMesh>> shadowCasters;
    Mat4d shadowMapMatrix;
    Vec3d shadowMapOrigin;
    int shadowMapSize = 0;
    bool shadowMapWhole = false;
    // The placed models the map holds, and the eye their levels were
    // chosen for.
    std::vector<std::shared_ptr<const ModelInstances>> shadowPlaced;
    Vec3d shadowPlacedEye;
    // Draws the places of `placed` into the bound map, each at the level
    // the colour image draws it at (a coarser one would shade its own
    // finer form).
    void castPlacedShadows(const std::vector<std::shared_ptr<const ModelInstances>>& placed, const Vec3d& eye);
    // Draws the shadow map of this frame where the options ask for shadows.
    void prepareShadows(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                        const BrivoCamera& camera, const Region& region);
    // Another renderer's map of this frame in place of this one's own
    // (SceneRenderer::useShadowMap), and what its drawing counted, added to
    // the colour draw that follows it.
    const SceneRenderer::ShadowMap* givenShadowMap = nullptr;
    void applyShadowMap(const SceneRenderer::ShadowMap& map);
    size_t carriedShadowMaps = 0, carriedUploads = 0;
    MaterialTextures materialTextures;
    bool materialTexturesBound = false; // in this draw

    GLuint compile(const char* vertex, const char* fragment);
    bool compileColour(ColourProgram& target, int features);
    // The program of these features, compiled on first use and holding
    // this draw's frame uniforms; `rebound` says it was made current.
    const ColourProgram& colourProgramFor(int features, bool& rebound);
    // Whether the options change the lit colour (the ADJUST switch).
    bool adjustsColours() const;
    void setFrameUniforms(const ColourProgram& p);
    // The mesh's buffers and vertex array in this context; `made` says its
    // buffers were made for it now.
    GpuMesh& upload(const std::shared_ptr<const SceneMesh>& mesh, bool& made);
    void bindVertexLayout(GLuint vbo, GLuint ibo, GLuint textureVbo = 0);
    std::shared_ptr<SceneRendererMeshBuffers> makeBuffers(const SceneMesh& mesh);
    // makeBuffers' working arrays, kept from mesh to mesh: fresh large
    // blocks each time cost page faults, and on the strips' threads at once
    // they queue for the process's memory map.
    struct UploadScratch {
        std::vector<SceneRendererVertex> vertices;
        std::vector<SceneRendererTextureVertex> textureVertices;
        std::vector<uint32_t> welded, indices, order;
        std::vector<uint8_t> provoking;
        std::unordered_map<SceneRendererCorner, uint32_t, SceneRendererCornerHash> seen;
    } scratch;
    std::shared_ptr<SceneRenderer::MeshShare> meshShare;
    // Buffers made for the share and not yet fenced, and whether another
    // renderer waits for them. A fence costs a flush, which in llvmpipe
    // rasterises all drawn so far: one for each mesh made slowed the
    // strips' first frames by tens of milliseconds a mesh.
    std::vector<std::shared_ptr<SceneRendererMeshBuffers>> unfenced;
    std::shared_ptr<std::atomic<bool>> fenceWanted = std::make_shared<std::atomic<bool>>(false);
    // Fences the unfenced buffers: when asked (`onlyIfAsked`) or always.
    void fenceMade(bool onlyIfAsked);
    bool isUploaded(const std::shared_ptr<const SceneMesh>& mesh) const;
    void release(GpuMesh& m);
    // The live view's limit on the triangles brought up in one colour
    // frame (0: none), what this frame brought up so far, and whether it
    // left meshes out over the limit.
    size_t uploadBudget = 0;
    size_t uploadedThisFrame = 0;
    bool uploadsDeferred = false;
    bool frustumCulling = true;
    bool facingCulling = true;
    // The level each tile was drawn at last (0: in full), kept so a level
    // changes only once its error has clearly crossed the threshold.
    bool levelOfDetail = true;
    double levelPixels = SceneRenderer::DefaultLevelPixels;
    std::set<int64_t> fullDetailLayers;
    std::map<std::tuple<bool, int64_t, TileCoords>, int> drawnLevels;
    int chooseLevel(const RenderList::Entry& entry, const Vec3d& eye, double pixelsPerUnit, bool remember);
    SceneRenderer::DrawCounts counts;
    // Whether the mesh shows a highlight; brings its slots up to date.
    bool prepareHighlight(GpuMesh& gpu, const SceneMesh& mesh);
    uint8_t highlightSlot(const ObjectInfo& object) const;
    void draw(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter, const BrivoCamera& camera,
              const Region& region, bool idPass, std::vector<ObjectInfo>* objects, bool onTop = false,
              bool keepDepth = false);
    void drawBackground(const Region& region);
    // The material textures on texture unit 4, once a draw; false while
    // there are none (unit 3 holds the shadow map, 5 the water's sky).
    bool bindMaterialTextures()
    {
        // A mesh uploaded after the frame's first bind may have read a new
        // image: its layer goes up before that mesh is drawn, else it samples
        // an empty layer (black) until something else redraws the view.
        if (!materialTexturesBound || materialTextures.hasLayersToUpload())
            materialTexturesBound = materialTextures.bind(gl, GL_TEXTURE4);
        return materialTexturesBound;
    }
    // The terrain shading's colour table on texture unit 2, brought up to date.
    void bindShadingTable();
    void drawTerrainOverlays(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                             const BrivoCamera& camera, const Mat4d& projection, const Frustum& frustum);
    // Brings the rectangles `rects` of `image` into the texture; `smooth`
    // filters linearly.
    void uploadImage(ImageTexture& target, const QImage& image, const QRegion& rects, bool smooth);
    void drawOverlay(const QImage& image, const QRegion& painted);
    // overlayQuads (view pixel, image pixel) with the bound texture.
    void drawOverlayQuads(const QSize& imageSize, int width, int height);
    void drawImagePieces(const QImage& image, const std::vector<std::pair<QRect, QRect>>& pieces, int width,
                         int height);
};

GLuint SceneRenderer::Impl::compile(const char* vertex, const char* fragment)
{
    return buildGlslProgram(gl, vertex, fragment);
}

bool SceneRenderer::Impl::compileColour(ColourProgram& target, int features)
{
    const auto on = [features](int feature) { return (features & feature) ? "1\n" : "0\n"; };
    const std::string header = std::string("#version 330 core\n#define FLAT_COLOUR ") + on(sceneRendererFlatColour)
                               + "#define HIGHLIGHT " + on(sceneRendererHighlight) + "#define SURFACE "
                               + on(sceneRendererSurface) + "#define ADJUST " + on(sceneRendererAdjust)
                               + "#define TEXTURE " + on(sceneRendererTexture) + "#define MAX_TEXTURES "
                               + std::to_string(SceneMesh::MaxTextures) + "\n"
                               + "#define HIGHLIGHT_COLOURS " + std::to_string(sceneRendererHighlightColours) + "\n"
                               + "#define SHADOWS " + on(sceneRendererShadow);
    const bool shadows = (features & sceneRendererShadow) != 0;
    const std::string vertex =
        header + (shadows ? ShadowPass::VertexGlsl() : "") + ShadowPass::LightGlsl() + sceneRendererColourVertex;
    const std::string fragment = header + (shadows ? ShadowPass::FragmentGlsl() : "") + sceneRendererColourFragment;
    target.program = compile(vertex.c_str(), fragment.c_str());
    if (!target.program) {
        target.failed = true;
        return false;
    }
    const auto at = [&](const char* name) { return gl->glGetUniformLocation(target.program, name); };
    target.mvp = at("modelViewProjection");
    target.viewAxis = at("viewAxis");
    target.sunDirection = at("sunDirection");
    target.sunColour = at("sunColour");
    target.upAxis = at("upAxis");
    target.baseElevation = at("baseElevation");
    target.lightScale = at("lightScale");
    target.brightness = at("brightness");
    target.contrast = at("contrast");
    target.colorize = at("colorize");
    target.opacity = at("opacity");
    target.contours = at("contours");
    target.intervals = at("intervals");
    target.lineColor = at("lineColor");
    target.lineWidth = at("lineWidth");
    target.shadowColor = at("shadowColor");
    target.shadowWidth = at("shadowWidth");
    target.highlightSlots = at("highlightSlots");
    target.highlightColors = at("highlightColors[0]");
    target.shading = at("shading");
    target.shadingTable = at("shadingTable");
    target.shadingRange = at("shadingRange");
    target.shadingFlatSlope = at("shadingFlatSlope");
    target.shadowMatrix = at("shadowMatrix");
    target.shadowBias = at("shadowBias");
    target.shadowTexel = at("shadowTexel");
    target.shadowStrength = at("shadowStrength");
    target.sunBelow = at("sunBelow");
    target.textureLayers = at("textureLayers[0]");
    gl->glUseProgram(target.program);
    gl->glUniform1i(at("shadowMap"), 3); // texture unit 3
    gl->glUniform1i(target.highlightSlots, 1); // texture unit 1
    gl->glUniform1i(target.shadingTable, 2);   // texture unit 2
    gl->glUniform1i(at("materialTextures"), 4); // texture unit 4
    gl->glUseProgram(0);
    return true;
}

const SceneRenderer::Impl::ColourProgram& SceneRenderer::Impl::colourProgramFor(int features, bool& rebound)
{
    ColourProgram* p = &colour[features];
    if (!p->program && !p->failed && !compileColour(*p, features))
        KVON_LOG(Log::Error, "renderer: drawing without highlights, contours, shading or colour settings");
    if (!p->program)
        p = &colour[features & sceneRendererFlatColour]; // compiled by initialize
    rebound = p->drawStamp != drawStamp;
    if (rebound) {
        p->drawStamp = drawStamp;
        setFrameUniforms(*p);
    }
    return *p;
}

bool SceneRenderer::Impl::adjustsColours() const
{
    const bool brightened = std::isfinite(options.brightness) && options.brightness != 0.0f;
    const bool contrasted = std::isfinite(options.contrast) && options.contrast != 0.0f;
    return brightened || contrasted || options.colorizeMode == 1 || options.colorizeMode == 2;
}

void SceneRenderer::Impl::setFrameUniforms(const ColourProgram& p)
{
    const Vec3d& back = frameViewBack;
    const Vec2d& intervals = frameIntervals;
    gl->glUseProgram(p.program);
    gl->glUniform3f(p.viewAxis, float(back.x), float(back.y), float(back.z));
    const Vec3d& sun = frameSunDirection;
    const Vec3d& sunColour = frameSunColour;
    gl->glUniform3f(p.sunDirection, float(sun.x), float(sun.y), float(sun.z));
    gl->glUniform3f(p.sunColour, float(sunColour.x), float(sunColour.y), float(sunColour.z));
    // The default light intensity keeps the colours as lit so far.
    gl->glUniform1f(p.lightScale, std::isfinite(options.lightIntensity) ? std::max(0.0f, options.lightIntensity) / 1.5f
                                                                         : 1.0f);
    gl->glUniform1f(p.brightness, std::isfinite(options.brightness) ? std::clamp(options.brightness, -1.0f, 1.0f) : 0.0f);
    gl->glUniform1f(p.contrast, std::isfinite(options.contrast) ? std::clamp(options.contrast, -1.0f, 1.0f) : 0.0f);
    gl->glUniform1i(p.colorize, options.colorizeMode == 1 || options.colorizeMode == 2 ? int(options.colorizeMode) : 0);
    gl->glUniform1f(p.opacity, 1.0f);
    gl->glUniform1i(p.contours, 0);
    gl->glUniform1i(p.shading, 0);
    gl->glUniform2f(p.shadingRange, float(terrainShading.minValue), float(terrainShading.maxValue));
    gl->glUniform1f(p.shadingFlatSlope, float(terrainShading.minHorizontalSlope));
    gl->glUniform2f(p.intervals, float(intervals.x), float(intervals.y));
    const Vec<4, float> line = contourLines.lineColor.toFloats(), shadow = contourLines.shadowColor.toFloats();
    gl->glUniform4f(p.lineColor, line.x, line.y, line.z, line.w);
    gl->glUniform4f(p.shadowColor, shadow.x, shadow.y, shadow.z, shadow.w);
    const auto pixels = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 64.0f) : 0.0f; };
    gl->glUniform1f(p.lineWidth, pixels(contourLines.lineThickness));
    gl->glUniform1f(p.shadowWidth, pixels(contourLines.shadowThickness));
    float palette[4 * sceneRendererHighlightColours] = {};
    for (size_t i = 0; i < highlightPalette.size(); ++i) {
        const Vec<4, float> c = highlightPalette[i].toFloats();
        float* slot = palette + 4 * (i + 1);
        slot[0] = c.x;
        slot[1] = c.y;
        slot[2] = c.z;
        slot[3] = c.w;
    }
    gl->glUniform4fv(p.highlightColors, sceneRendererHighlightColours, palette);
    gl->glUniform1f(p.shadowBias, shadowBias);
    gl->glUniform1f(p.shadowTexel, shadowTexel);
    gl->glUniform1f(p.shadowStrength, sceneRendererShadowStrength);
    gl->glUniform1i(p.sunBelow, sunBelow ? 1 : 0);
}

uint8_t SceneRenderer::Impl::highlightSlot(const ObjectInfo& object) const
{
    auto it = highlights->find(object);
    if (it == highlights->end() && object.featurePartID() != -1)
        it = highlights->find(object.getParentFeature());
    if (it == highlights->end())
        return 0;
    const auto colour = std::find(highlightPalette.begin(), highlightPalette.end(), it->second);
    return uint8_t(1 + std::min<ptrdiff_t>(colour - highlightPalette.begin(), sceneRendererHighlightColours - 2));
}

bool SceneRenderer::Impl::prepareHighlight(GpuMesh& gpu, const SceneMesh& mesh)
{
    if (!highlights || highlights->empty())
        return false;
    if (gpu.highlightRevision == highlightRevision)
        return gpu.highlighted;
    gpu.highlightRevision = highlightRevision;
    std::vector<uint8_t> slots(std::max<size_t>(1, mesh.objects.size()), 0);
    bool any = false;
    for (size_t i = 0; i < mesh.objects.size(); ++i) {
        slots[i] = highlightSlot(mesh.objects[i]);
        any = any || slots[i] != 0;
    }
    // A mesh keeps its buffer once made: what was highlighted once is
    // likely to be again.
    gpu.highlighted = any;
    if (!any && !gpu.highlightBuffer)
        return false;
    if (!gpu.highlightBuffer) {
        gl->glGenBuffers(1, &gpu.highlightBuffer);
        gl->glGenTextures(1, &gpu.highlightTexture);
    }
    gl->glBindBuffer(GL_TEXTURE_BUFFER, gpu.highlightBuffer);
    gl->glBufferData(GL_TEXTURE_BUFFER, GLsizeiptr(slots.size()), slots.data(), GL_DYNAMIC_DRAW);
    gl->glBindBuffer(GL_TEXTURE_BUFFER, 0);
    gl->glActiveTexture(GL_TEXTURE1);
    gl->glBindTexture(GL_TEXTURE_BUFFER, gpu.highlightTexture);
    gl->glTexBuffer(GL_TEXTURE_BUFFER, GL_R8UI, gpu.highlightBuffer);
    gl->glBindTexture(GL_TEXTURE_BUFFER, 0);
    gl->glActiveTexture(GL_TEXTURE0);
    return any;
}

SceneRenderer::Impl::GpuMesh& SceneRenderer::Impl::upload(const std::shared_ptr<const SceneMesh>& mesh, bool& made)
{
    made = false;
    auto it = meshes.find(mesh.get());
    if (it != meshes.end()) {
        if (it->second.mesh.lock() == mesh)
            return it->second;
        release(it->second); // the address of a freed mesh, now another one
        meshes.erase(it);
    }
    GpuMesh m;
    m.mesh = mesh;
    gl->glGenVertexArrays(1, &m.vao);
    gl->glBindVertexArray(m.vao);
    if (meshShare) {
        m.buffers = meshShare->obtain(mesh, [&] { return makeBuffers(*mesh); }, made);
        // Another context's buffers: their data is there once it says so.
        if (!made)
            gl->glWaitSync(meshShare->awaitReady(*m.buffers, [this] { fenceMade(true); })->sync, 0,
                           GL_TIMEOUT_IGNORED);
    } else {
        m.buffers = makeBuffers(*mesh);
        made = true;
    }
    bindVertexLayout(m.buffers->vbo, m.buffers->ibo, m.buffers->textureVbo);
    gl->glBindVertexArray(0);
    for (const std::wstring& image : mesh->textures)
        m.textureLayers.push_back(materialTextures.layerOf(image));
    if (std::all_of(m.textureLayers.begin(), m.textureLayers.end(), [](GLint layer) { return layer < 0; }))
        m.textureLayers.clear();
    return meshes.emplace(mesh.get(), std::move(m)).first->second;
}

// With a vertex array bound: its attributes from `vbo`, its indices `ibo`.
void SceneRenderer::Impl::bindVertexLayout(GLuint vbo, GLuint ibo, GLuint textureVbo)
{
    if (textureVbo) {
        const GLsizei stride = sizeof(SceneRendererTextureVertex);
        gl->glBindBuffer(GL_ARRAY_BUFFER, textureVbo);
        gl->glEnableVertexAttribArray(4);
        gl->glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(SceneRendererTextureVertex, uv)));
        gl->glEnableVertexAttribArray(5);
        gl->glVertexAttribIPointer(5, 1, GL_UNSIGNED_INT, stride,
                                   reinterpret_cast<const void*>(offsetof(SceneRendererTextureVertex, slot)));
    }
    gl->glBindBuffer(GL_ARRAY_BUFFER, vbo);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const GLsizei stride = sizeof(SceneRendererVertex);
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(SceneRendererVertex, position)));
    gl->glEnableVertexAttribArray(1);
    gl->glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(SceneRendererVertex, color)));
    gl->glEnableVertexAttribArray(2);
    gl->glVertexAttribPointer(2, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(SceneRendererVertex, normal)));
    gl->glEnableVertexAttribArray(3);
    gl->glVertexAttribIPointer(3, 1, GL_UNSIGNED_INT, stride,
                               reinterpret_cast<const void*>(offsetof(SceneRendererVertex, object)));
}

// With the mesh's vertex array bound (the element buffer binds to it).
std::shared_ptr<SceneRendererMeshBuffers> SceneRenderer::Impl::makeBuffers(const SceneMesh& mesh)
{
    // Each triangle's last vertex carries its flat attributes (normal and
    // feature). Triangles with equal attributes may share that vertex, the
    // corners are rotated (keeping the winding) to put a free one last, and
    // only where none is left is a vertex duplicated.
    //
    // Corners that repeat a position and colour (a tessellated polygon lists
    // each triangle's own) become one vertex first: the driver then shades
    // each once.
    std::vector<SceneRendererVertex>& vertices = scratch.vertices;
    vertices.clear();
    vertices.reserve(mesh.positions.size());
    std::vector<uint32_t>& welded = scratch.welded;
    welded.resize(mesh.positions.size());
    const bool textured = mesh.textured();
    std::vector<SceneRendererTextureVertex>& textureVertices = scratch.textureVertices;
    textureVertices.clear();
    {
        auto& seen = scratch.seen;
        // Clearing empties every bucket: a table grown for a large mesh goes
        // rather than be cleared again for each small one after it.
        if (seen.bucket_count() > 4 * mesh.positions.size() + 1024)
            decltype(scratch.seen)().swap(seen);
        else
            seen.clear();
        seen.reserve(mesh.positions.size());
        for (size_t v = 0; v < mesh.positions.size(); ++v) {
            const Vec3f& p = mesh.positions[v];
            const Color& c = mesh.colors[v];
            const Vec2f uv = textured && v < mesh.texCoords.size() ? mesh.texCoords[v] : Vec2f();
            SceneRendererCorner key{{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
            const auto found = seen.emplace(key, static_cast<uint32_t>(vertices.size()));
            if (found.second) {
                vertices.push_back(SceneRendererVertex{{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a}, 0, 0});
                if (textured)
                    textureVertices.push_back(SceneRendererTextureVertex{{uv.x, uv.y}, 0});
            }
            welded[v] = found.first->second;
        }
    }
    std::vector<uint8_t>& provoking = scratch.provoking;
    provoking.assign(vertices.size(), 0);
    std::vector<uint32_t>& indices = scratch.indices;
    indices.resize(mesh.indices.size());
    std::vector<uint32_t>& order = scratch.order;
    std::vector<FacingGroup> facing = FacingGroups::Sort(mesh, order);
    bool flatColour = true;
    for (size_t drawn = 0; drawn < mesh.triangleCount(); ++drawn) {
        const size_t t = order[drawn];
        const uint32_t* original = &mesh.indices[3 * t];
        const Color& c0 = mesh.colors[original[0]];
        flatColour = flatColour && c0 == mesh.colors[original[1]] && c0 == mesh.colors[original[2]];
        const uint32_t corner[3] = {welded[original[0]], welded[original[1]], welded[original[2]]};
        const Vec3d a(mesh.positions[original[0]]), b(mesh.positions[original[1]]), c(mesh.positions[original[2]]);
        const Vec3d n = cross(b - a, c - a);
        const double length = n.length();
        const uint32_t normal = length > 0.0 ? sceneRendererPackNormal(n / length) : 0u;
        const uint32_t object = mesh.triangleObjects[t];
        const uint32_t slot = textured && t < mesh.triangleTextures.size() ? mesh.triangleTextures[t] : 0u;
        int chosen = -1;
        for (int k = 2; k >= 0 && chosen < 0; --k) {
            const SceneRendererVertex& v = vertices[corner[k]];
            if (provoking[corner[k]] && v.normal == normal && v.object == object
                && (!textured || textureVertices[corner[k]].slot == slot))
                chosen = k;
        }
        for (int k = 2; k >= 0 && chosen < 0; --k)
            if (!provoking[corner[k]])
                chosen = k;
        uint32_t last = 0;
        if (chosen >= 0) {
            last = corner[chosen];
        } else {
            chosen = 2;
            last = static_cast<uint32_t>(vertices.size());
            vertices.push_back(vertices[corner[2]]);
            if (textured)
                textureVertices.push_back(textureVertices[corner[2]]);
            provoking.push_back(0);
        }
        vertices[last].normal = normal;
        vertices[last].object = object;
        if (textured)
            textureVertices[last].slot = slot;
        provoking[last] = 1;
        indices[3 * drawn] = corner[(chosen + 1) % 3];
        indices[3 * drawn + 1] = corner[(chosen + 2) % 3];
        indices[3 * drawn + 2] = last;
    }

    auto m = std::make_shared<SceneRendererMeshBuffers>();
    m->group = context->shareGroup();
    m->indexCount = static_cast<GLsizei>(indices.size());
    m->flatColour = flatColour;
    m->facing = std::move(facing);
    gl->glGenBuffers(1, &m->vbo);
    gl->glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
    gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SceneRendererVertex)),
                     vertices.data(), GL_STATIC_DRAW);
    gl->glGenBuffers(1, &m->ibo);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ibo);
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    if (textured) {
        m->flatColour = false; // a texture is lit per fragment
        gl->glGenBuffers(1, &m->textureVbo);
        gl->glBindBuffer(GL_ARRAY_BUFFER, m->textureVbo);
        gl->glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(textureVertices.size() * sizeof(SceneRendererTextureVertex)),
                         textureVertices.data(), GL_STATIC_DRAW);
    }
    if (meshShare) {
        m->fenceWanted = fenceWanted;
        unfenced.push_back(m);
    }
    return m;
}

void SceneRenderer::Impl::fenceMade(bool onlyIfAsked)
{
    const bool asked = fenceWanted->exchange(false);
    if (unfenced.empty() || (onlyIfAsked && !asked))
        return;
    auto fence = std::make_shared<SceneRendererFence>();
    fence->group = context->shareGroup();
    fence->sync = gl->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    gl->glFlush();
    meshShare->setReady(unfenced, fence);
}

bool SceneRenderer::Impl::isUploaded(const std::shared_ptr<const SceneMesh>& mesh) const
{
    const auto it = meshes.find(mesh.get());
    return it != meshes.end() && it->second.mesh.lock() == mesh;
}

void SceneRenderer::Impl::release(GpuMesh& m)
{
    gl->glDeleteVertexArrays(1, &m.vao);
    if (m.highlightBuffer) {
        gl->glDeleteTextures(1, &m.highlightTexture);
        gl->glDeleteBuffers(1, &m.highlightBuffer);
    }
    m = GpuMesh();
}

int SceneRenderer::Impl::chooseLevel(const RenderList::Entry& entry, const Vec3d& eye, double pixelsPerUnit,
                                     bool remember)
{
    if (entry.levels.empty())
        return 0;
    const auto key = std::make_tuple(entry.ground, entry.layer, entry.tile);
    const auto drawn = drawnLevels.find(key);
    // A tile not drawn here yet is judged as coming from full detail, the id
    // image's too: selection's renderer draws no colour, and the coarsest
    // level within the pixel leaves out lines and trees the view still shows,
    // so clicks on them would miss.
    const int previous = drawn != drawnLevels.end() ? drawn->second : 0;
    const int level =
        DetailLevelChoice::Choose(entry.levels, entry.bounds, eye, pixelsPerUnit, levelPixels, previous);
    // A level not uploaded yet waits while the frame's upload budget is
    // spent: the tile keeps its drawn level meanwhile instead of a gap.
    if (remember && drawn != drawnLevels.end() && level != drawn->second && uploadBudget > 0 &&
        uploadedThisFrame >= uploadBudget) {
        bool uploaded = true;
        if (level == 0) {
            for (const auto& tree : entry.meshes)
                uploaded = uploaded && isUploaded(tree->sharedMesh());
        } else {
            for (const auto& mesh : entry.levels[size_t(level) - 1].meshes)
                uploaded = uploaded && isUploaded(mesh);
        }
        if (!uploaded) {
            uploadsDeferred = true;
            return std::min(drawn->second, int(entry.levels.size()));
        }
    }
    if (remember)
        drawnLevels[key] = level;
    return level;
}

void SceneRenderer::Impl::draw(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                               const BrivoCamera& camera, const Region& region, bool idPass,
                               std::vector<ObjectInfo>* objects, bool onTop, bool keepDepth)
{
    counts = SceneRenderer::DrawCounts();
    shadowsThisFrame = false;
    if (!idPass && !onTop) {
        counts.shadowMaps = std::exchange(carriedShadowMaps, 0);
        counts.meshesUploaded = std::exchange(carriedUploads, 0);
        if (givenShadowMap)
            applyShadowMap(*givenShadowMap);
        else
            prepareShadows(entries, filter, camera, region);
    }
    if (region.shifted)
        gl->glViewport(-region.x0, region.y0 + region.subHeight - region.height, std::max(1, region.width),
                       std::max(1, region.height));
    else
        gl->glViewport(0, 0, std::max(1, region.subWidth), std::max(1, region.subHeight));
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_DITHER);
    gl->glDisable(GL_CULL_FACE);
    gl->glEnable(GL_DEPTH_TEST);
    // Equal depths: the later drawn wins, as in a pick.
    gl->glDepthFunc(GL_LEQUAL);
    gl->glDepthMask(GL_TRUE);
    if (onTop) {
        if (!keepDepth)
            gl->glClear(GL_DEPTH_BUFFER_BIT);
    } else if (idPass) {
        const GLuint none[4] = {0, 0, 0, 0};
        gl->glClearBufferuiv(GL_COLOR, 0, none);
        gl->glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        gl->glClearColor(0.62f, 0.74f, 0.86f, 1.0f);
        gl->glStencilMask(0xFF);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (!backgroundImage.isNull() && region.width > 0 && region.height > 0)
            drawBackground(region);
    }
    if (!camera.hasView() || region.width <= 0 || region.height <= 0)
        return;

    // The part's own projection bounds what it culls; it draws through
    // the whole view's where its viewport is shifted.
    const Mat4d partProjection = camera.projectionMatrix(region.width, region.height, region.x0, region.y0,
                                                         region.subWidth, region.subHeight);
    const Mat4d projection = region.shifted ? camera.projectionMatrix(region.width, region.height) : partProjection;
    gl->glProvokingVertex(GL_LAST_VERTEX_CONVENTION);
    // Over the sky, under the scene.
    const bool colourImage = !idPass && !onTop;
    // Still effects stand where they stand at time 0.
    const double shownTime = options.animation ? effectsTime : 0.0;
    if (colourImage && CloudLayer::shows(options)) {
        clouds.draw(gl, options, (projection * camera.viewMatrix(camera.viewPoint().eye)).inverted(),
                    camera.viewPoint().eye, geocentric, shownTime, emptyVao);
    }
    const bool waterPass = colourImage && water.program() && WaterPass::draws(options);
    bool waterFrame = false; // its frame uniforms are set
    // The contour intervals follow the camera's distance from what it looks at.
    const Vec2d intervals =
        contourLines.intervalsAt((camera.viewPoint().target - camera.viewPoint().eye).length());
    const bool contours = !idPass && contourLines.displayContours;
    // The ground of a geocentric scene has no local north: not shaded there.
    const int shading = !idPass && !onTop && !geocentric && terrainShading.shades() ? terrainShading.analysis + 1 : 0;
    if (shading != 0)
        bindShadingTable();
    const float surfaceOpacity =
        std::isfinite(options.surfaceOpacity) ? std::clamp(options.surfaceOpacity, 0.0f, 1.0f) : 1.0f;
    // See-through ground goes last, blended over what lies beneath it.
    const bool groundLast = !idPass && surfaceOpacity < 1.0f;
    const int adjust = !idPass && adjustsColours() ? sceneRendererAdjust : 0;
    if (!idPass) {
        ++drawStamp;
        frameViewBack = -camera.forward(); // meshes are only moved, never turned
        ShadowPass::FrameLight(options, camera.viewPoint().target, geocentric, frameViewBack, frameSunDirection,
                               frameSunColour);
        frameIntervals = intervals;
        if (options.wireframe && !onTop) // gizmos stay solid
            gl->glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    }
    GLuint program = 0;
    materialTexturesBound = false;
    BrivoCamera viewCamera = camera; // the frustum of the whole view
    viewCamera.setViewportSize(region.width, region.height);
    const Frustum frustum = viewCamera.frustum();
    // Pixels one world unit covers at unit distance, across the whole view.
    const Mat4d wholeProjection = camera.projectionMatrix(region.width, region.height);
    const double pixelsPerUnit = std::max(std::abs(wholeProjection(0, 0)) * 0.5 * region.width,
                                          std::abs(wholeProjection(1, 1)) * 0.5 * region.height);
    const auto inView = [&](const BBox3d& box) { return !frustumCulling || frustum.intersects(box); };
    // A part of the view (a screenshot tile, a selection rectangle) skips
    // what lies outside its own, narrower volume too; the id numbering
    // stays that of the whole view, the same in every part.
    const bool part = frustumCulling && (region.x0 != 0 || region.y0 != 0 || region.subWidth != region.width
                      || region.subHeight != region.height);
    const SceneRendererClipVolume volume(partProjection * camera.viewMatrix(camera.viewPoint().eye),
                                         camera.viewPoint().eye);
    uint32_t objectBase = 0;
    bool culling = false;
    bool blending = false; // a translucent mesh's blending is on
    bool groundBlendPass = false; // the see-through ground's own blended pass
    int lifted = 0; // depth offset: 0 none, 1 an underlay's, 2 lifted, 3 over the slopes
    int stencilling = 0; // 0 off, 1 marking the slopes drawn, 2 only there
    GLsizei unflushed = 0; // triangles handed over since the last flush
    const GLsizei flushTriangles = sceneRendererFlushTriangles();
    std::vector<std::pair<GLsizei, GLsizei>> runs; // first index, count
    std::vector<const void*> drawFirsts; // byte offsets of runs in the index buffer
    std::vector<GLsizei> drawLengths;
    // What an entry's meshes are drawn with.
    struct EntryDraw {
        const RenderList::Entry* entry = nullptr;
        bool inPart = true;
        bool contours = false;
        int shading = 0;
        float opacity = 1.0f;
        bool uniforms = false; // set in this entry's programs yet
    };
    // Underlay areas go in rank order right after the ground, without
    // writing depth: over one another by order alone (their triangles
    // differ, so the depths of two ranks differ by rounding, and no depth
    // offset between them holds at every distance: close by, a lower rank
    // showed in stripes through a higher one), and under what lies on them,
    // which follows and meets the ground's depth there rather than theirs.
    // With a see-through ground drawn last they go last, over it.
    // Roads' side slopes follow them (with a see-through ground, in their
    // entries' turn), and then the underlays' pieces lying on them, over
    // them where they were drawn (stencil) by a larger offset (their
    // triangles differ too): the slopes keep the offset over the ground
    // they meet beside them, yet show the area lying over them.
    // With a see-through ground the slopes take its place beside the road:
    // drawn after it, as see-through as it is, over what lies beneath.
    bool drawingUnderlays = false;
    bool drawingSlopesLast = false;
    const auto drawMesh = [&](EntryDraw& at, const std::shared_ptr<const SceneMesh>& mesh, const BBox3d& meshBounds) {
        if ((mesh->underlay || (mesh->earthwork && !groundLast)) != drawingUnderlays)
            return;
        if (groundLast && mesh->earthwork != drawingSlopesLast)
            return;
        if (idPass && mesh->onEarthwork)
            return; // the slopes under them keep their roads' ids, as a pick finds them
        const RenderList::Entry* entry = at.entry;
        if (!inView(meshBounds)) {
            ++counts.meshesCulled;
            return;
        }
        if (!at.inPart || (part && !volume.intersects(meshBounds))) {
            ++counts.meshesCulled; // outside this part of the view
            if (objects)
                objects->insert(objects->end(), mesh->objects.begin(), mesh->objects.end());
            objectBase += static_cast<uint32_t>(mesh->objects.size());
            return;
        }
        // Past the frame's upload budget a new mesh waits for a later
        // frame: a frame that meets a whole model's new tiles stays short.
        const bool fresh = !idPass && uploadBudget > 0 && !isUploaded(mesh);
        if (fresh && uploadedThisFrame >= uploadBudget) {
            uploadsDeferred = true;
            return;
        }
        bool made = false;
        GpuMesh& gpu = upload(mesh, made);
        if (made)
            ++counts.meshesUploaded;
        if (fresh && made)
            uploadedThisFrame += mesh->triangleCount();
        const bool lit = !idPass && prepareHighlight(gpu, *mesh);
        // A highlighted water feature shows its highlight as any other.
        const bool waterShaded = waterPass && mesh->water && !lit;
        const bool textures = !idPass && !waterShaded && !gpu.textureLayers.empty() && gpu.buffers->textureVbo
                              && bindMaterialTextures();
        const int features = (gpu.buffers->flatColour ? sceneRendererFlatColour : 0)
                             | (lit ? sceneRendererHighlight : 0)
                             | (at.contours || at.shading != 0 ? sceneRendererSurface : 0) | adjust
                             | (shadowsThisFrame ? sceneRendererShadow : 0) | (textures ? sceneRendererTexture : 0);
        bool rebound = false;
        const ColourProgram& colourProgram =
            idPass || waterShaded ? colour[0] : colourProgramFor(features, rebound);
        const GLuint meshProgram = idPass                ? idProgram
                                   : waterShaded ? water.programFor(gl, shadowsThisFrame)
                                                 : colourProgram.program;
        if (waterShaded && !waterFrame) {
            waterFrame = true;
            const WaterPass::Shadows waterShadows{shadowBias, shadowTexel, sceneRendererShadowStrength, sunBelow};
            water.beginFrame(gl, options, shownTime, camera.projectionMatrix(region.width, region.height)
                                                             * camera.viewMatrix(camera.viewPoint().eye),
                             backgroundImage.isNull() ? 0 : background.texture, Vec3d(0.62, 0.74, 0.86), geocentric,
                             shadowsThisFrame ? &waterShadows : nullptr);
            rebound = true;
        }
        if (meshProgram != program || rebound) {
            program = meshProgram;
            gl->glUseProgram(program);
            at.uniforms = false;
        }
        if (!idPass && !waterShaded && !at.uniforms) {
            gl->glUniform1f(colourProgram.opacity, at.opacity);
            gl->glUniform1i(colourProgram.contours, at.contours ? 1 : 0);
            gl->glUniform1i(colourProgram.shading, at.shading);
            at.uniforms = true;
        }
        if (lit) {
            gl->glActiveTexture(GL_TEXTURE1);
            gl->glBindTexture(GL_TEXTURE_BUFFER, gpu.highlightTexture);
            gl->glActiveTexture(GL_TEXTURE0);
        }
        if (textures)
            gl->glUniform1iv(colourProgram.textureLayers, GLsizei(gpu.textureLayers.size()), gpu.textureLayers.data());
        if (at.contours || at.shading != 0) {
            const ContourLinesConfig::Vertical vertical =
                ContourLinesConfig::verticalAt(mesh->origin, geocentric);
            gl->glUniform3f(colourProgram.upAxis, float(vertical.up.x), float(vertical.up.y),
                            float(vertical.up.z));
            gl->glUniform1f(colourProgram.baseElevation, float(vertical.elevation));
        }
        const GLint mvpLoc = idPass ? idMvpLoc : colourProgram.mvp;
        // The product in double precision: the origin's offset from the
        // eye may be large.
        float mvp[16];
        sceneRendererToFloats(projection * camera.viewMatrix(mesh->origin), mvp);
        if (waterShaded) {
            float shadowMatrix[16];
            if (shadowsThisFrame)
                sceneRendererToFloats(ShadowPass::ShadowMatrix(lightViewProjection, lightOrigin, mesh->origin),
                                      shadowMatrix);
            water.prepareMesh(gl, mvp, mesh->origin, camera.viewPoint().eye, shadowsThisFrame ? shadowMatrix : nullptr);
        } else {
            gl->glUniformMatrix4fv(mvpLoc, 1, GL_FALSE, mvp);
            if (shadowsThisFrame) {
                sceneRendererToFloats(ShadowPass::ShadowMatrix(lightViewProjection, lightOrigin, mesh->origin), mvp);
                gl->glUniformMatrix4fv(colourProgram.shadowMatrix, 1, GL_FALSE, mvp);
            }
        }
        if (idPass)
            gl->glUniform1ui(objectBaseLoc, objectBase);
        // What lies on the ground (draped roads and areas, at the
        // ground's own height) wins over it: a depth offset that
        // grows with the slope of the depth and with the depth
        // buffer's step there, so it holds at every distance and
        // grazing angle. Closed bodies take the same offset, so a
        // part set into a road (a grate in its gutter) meets the
        // road at their true depths, as the picking sees them.
        // Underlay areas take half of it: over the ground, under the
        // roads and areas lying on them (among themselves, the order
        // they are drawn in decides).
        // Their pieces on the slopes take half as much again over them.
        const int lift = entry->ground ? 0 : mesh->onEarthwork ? 3 : mesh->underlay ? 1 : 2;
        if (lift != lifted) {
            lifted = lift;
            if (lifted != 0) {
                gl->glEnable(GL_POLYGON_OFFSET_FILL);
                gl->glEnable(GL_POLYGON_OFFSET_LINE);
                if (lifted == 1)
                    gl->glPolygonOffset(-0.5f, -1.0f);
                else if (lifted == 2)
                    gl->glPolygonOffset(-1.0f, -2.0f);
                else
                    gl->glPolygonOffset(-1.5f, -3.0f);
            } else {
                gl->glDisable(GL_POLYGON_OFFSET_FILL);
                gl->glDisable(GL_POLYGON_OFFSET_LINE);
            }
        }
        const int stencil = idPass ? 0 : mesh->earthwork ? 1 : mesh->onEarthwork ? 2 : 0;
        if (stencil != stencilling) {
            stencilling = stencil;
            if (stencilling == 0) {
                gl->glDisable(GL_STENCIL_TEST);
            } else {
                gl->glEnable(GL_STENCIL_TEST);
                gl->glStencilMask(0xFF);
                if (stencilling == 1) {
                    gl->glStencilFunc(GL_ALWAYS, 1, 0xFF);
                    gl->glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
                } else {
                    gl->glStencilFunc(GL_EQUAL, 1, 0xFF);
                    gl->glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
                }
            }
        }
        if (mesh->closed != culling) {
            culling = mesh->closed;
            if (culling)
                gl->glEnable(GL_CULL_FACE);
            else
                gl->glDisable(GL_CULL_FACE);
        }
        // The ground's own blended pass keeps its blending; ids never blend.
        if (!idPass && !groundBlendPass && mesh->translucent != blending) {
            blending = mesh->translucent;
            if (blending) {
                gl->glEnable(GL_BLEND);
                // Only the colour: the view's picture stays opaque.
                gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            } else {
                gl->glDisable(GL_BLEND);
            }
        }
        gl->glBindVertexArray(gpu.vao);
        // The runs of indices handed over: the whole mesh, or the
        // groups that may face the eye, and of a group reaching out
        // of the view (or of this part of it) its parts within.
        runs.clear();
        const auto handOver = [&](uint32_t first, uint32_t count) {
            const GLsizei at = GLsizei(3 * first), length = GLsizei(3 * count);
            if (!runs.empty() && runs.back().first + runs.back().second == at)
                runs.back().second += length;
            else
                runs.emplace_back(at, length);
        };
        const auto world = [&](const BBox3d& box) {
            return BBox3d(box.min + mesh->origin, box.max + mesh->origin);
        };
        const auto whollyIn = [&](const BBox3d& box) {
            return (!frustumCulling || frustum.contains(box)) && (!part || volume.contains(box));
        };
        const auto partlyIn = [&](const BBox3d& box) {
            return (!frustumCulling || frustum.intersects(box)) && (!part || volume.intersects(box));
        };
        const bool meshWhollyIn = whollyIn(meshBounds);
        if (gpu.buffers->facing.empty() || (!facingCulling && meshWhollyIn)) {
            runs.emplace_back(0, gpu.buffers->indexCount);
        } else {
            const Vec3d eye = camera.viewPoint().eye - mesh->origin;
            for (const FacingGroup& group : gpu.buffers->facing) {
                if (facingCulling && FacingGroups::FacesAway(group, eye)) {
                    counts.trianglesFacingAway += group.count;
                    continue;
                }
                if (meshWhollyIn || group.parts.size() < 2 || whollyIn(world(group.box))) {
                    handOver(group.first, group.count);
                    continue;
                }
                for (const FacingGroupPart& p : group.parts)
                    if (partlyIn(world(p.box)))
                        handOver(p.first, p.count);
            }
        }
        // In as few calls as the flushes allow; a large mesh goes in
        // pieces, in its own order, so flushes fall inside it too.
        drawFirsts.clear();
        drawLengths.clear();
        const auto issue = [&] {
            if (drawLengths.empty())
                return;
            gl->glMultiDrawElements(GL_TRIANGLES, drawLengths.data(), GL_UNSIGNED_INT, drawFirsts.data(),
                                    GLsizei(drawLengths.size()));
            ++counts.drawCalls;
            drawFirsts.clear();
            drawLengths.clear();
        };
        for (const auto& [start, length] : runs)
            for (GLsizei first = start, end = start + length; first < end;) {
                const GLsizei count = std::min(end - first, 3 * (flushTriangles - unflushed));
                drawFirsts.push_back(reinterpret_cast<const void*>(size_t(first) * sizeof(uint32_t)));
                drawLengths.push_back(count);
                first += count;
                unflushed += count / 3;
                counts.triangles += size_t(count / 3);
                if (unflushed >= flushTriangles) {
                    issue();
                    gl->glFlush();
                    unflushed = 0;
                }
            }
        issue();
        ++counts.meshes;
        if (meshShare && fenceWanted->load(std::memory_order_relaxed))
            fenceMade(true);
        if (objects)
            objects->insert(objects->end(), mesh->objects.begin(), mesh->objects.end());
        objectBase += static_cast<uint32_t>(mesh->objects.size());
    };
    const auto entryDraw = [&](const RenderList::Entry& entry) {
        EntryDraw at;
        at.entry = &entry;
        at.inPart = !part || volume.intersects(entry.bounds);
        at.contours = contours && entry.ground;
        at.shading = entry.ground ? shading : 0;
        at.opacity = entry.ground ? surfaceOpacity : 1.0f;
        return at;
    };
    // An underlay is the same mesh at every level of detail.
    struct Underlay {
        EntryDraw at;
        const MeshBVH* tree;
    };
    std::vector<Underlay> underlays, slopes, onSlopes;
    bool underlaysDrawn = false;
    const auto drawUnderlays = [&] {
        underlaysDrawn = true;
        underlays.clear();
        slopes.clear();
        onSlopes.clear();
        for (const auto& entry : entries)
            if (!entry->ground && (!filter || filter(entry->layer, entry->ground)) && inView(entry->bounds))
                for (const auto& tree : entry->meshes) {
                    const SceneMesh& mesh = tree->mesh();
                    if (mesh.underlay)
                        (mesh.onEarthwork ? onSlopes : underlays).push_back({entryDraw(*entry), tree.get()});
                    else if (mesh.earthwork && !groundLast)
                        slopes.push_back({entryDraw(*entry), tree.get()});
                }
        if (underlays.empty() && slopes.empty() && onSlopes.empty())
            return;
        const auto byRank = [](const Underlay& a, const Underlay& b) {
            return a.tree->mesh().underlayRank < b.tree->mesh().underlayRank;
        };
        std::stable_sort(underlays.begin(), underlays.end(), byRank);
        std::stable_sort(onSlopes.begin(), onSlopes.end(), byRank);
        gl->glDisable(GL_BLEND); // solid over a see-through ground
        blending = false;
        groundBlendPass = false;
        drawingUnderlays = true;
        gl->glDepthMask(GL_FALSE);
        for (Underlay& u : underlays)
            drawMesh(u.at, u.tree->sharedMesh(), u.tree->bounds());
        // The slopes are the ground's surface there: where a pick leaves the
        // ground out, they name their road only where nothing else is
        // drawn, as a pipe under them is found through them.
        for (Underlay& u : slopes) {
            gl->glDepthMask(idPass && filter && !filter(u.at.entry->layer, true) ? GL_FALSE : GL_TRUE);
            drawMesh(u.at, u.tree->sharedMesh(), u.tree->bounds());
        }
        gl->glDepthMask(GL_FALSE);
        for (Underlay& u : onSlopes)
            drawMesh(u.at, u.tree->sharedMesh(), u.tree->bounds());
        drawingUnderlays = false;
        gl->glDepthMask(GL_TRUE);
    };
    for (int pass = 0; pass < (groundLast ? 2 : 1); ++pass) {
        if (groundLast && pass == 1) {
            gl->glEnable(GL_BLEND);
            gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            blending = true;
            groundBlendPass = true;
        }
        for (const auto& entry : entries) {
            if (groundLast && entry->ground != (pass == 1))
                continue;
            // The ground entries come first.
            if (!groundLast && !entry->ground && !underlaysDrawn)
                drawUnderlays();
            if (filter && !filter(entry->layer, entry->ground))
                continue;
            if (!inView(entry->bounds)) {
                ++counts.tilesCulled;
                counts.meshesCulled += entry->meshes.size();
                continue;
            }
            ++counts.tiles;
            EntryDraw at = entryDraw(*entry);
            const int level = levelOfDetail && !fullDetailLayers.count(entry->layer)
                                  ? chooseLevel(*entry, viewCamera.viewPoint().eye, pixelsPerUnit, !idPass)
                                  : 0;
            if (level > 0)
                ++counts.coarseTiles;
            if (level == 0) {
                for (const auto& tree : entry->meshes)
                    drawMesh(at, tree->sharedMesh(), tree->bounds());
            } else {
                const MeshDetailLevel& coarse = entry->levels[size_t(level) - 1];
                for (size_t m = 0; m < coarse.meshes.size(); ++m)
                    drawMesh(at, coarse.meshes[m], coarse.bounds[m]);
            }
            if (!entry->instances.empty()) {
                drawInstances(*entry, camera, projection, frustumCulling ? &frustum : nullptr, idPass, objectBase,
                              objects);
                // The drawer leaves these off and its own program bound.
                program = 0;
                culling = blending = false;
                lifted = stencilling = 0;
            }
        }
    }
    if (groundLast) {
        drawingSlopesLast = true;
        for (const auto& entry : entries) {
            if (entry->ground || (filter && !filter(entry->layer, entry->ground)) || !inView(entry->bounds))
                continue;
            EntryDraw at = entryDraw(*entry);
            at.opacity = surfaceOpacity;
            for (const auto& tree : entry->meshes)
                if (tree->mesh().earthwork)
                    drawMesh(at, tree->sharedMesh(), tree->bounds());
        }
        drawingSlopesLast = false;
    }
    if (!underlaysDrawn)
        drawUnderlays();
    if (!idPass && !onTop && !geocentric && !terrainOverlays.empty())
        drawTerrainOverlays(entries, filter, camera, projection, frustum);
    gl->glBindVertexArray(0);
    gl->glActiveTexture(GL_TEXTURE1);
    gl->glBindTexture(GL_TEXTURE_BUFFER, 0);
    if (shadowsThisFrame) {
        gl->glActiveTexture(GL_TEXTURE3);
        gl->glBindTexture(GL_TEXTURE_2D, 0);
    }
    if (materialTexturesBound) {
        gl->glActiveTexture(GL_TEXTURE4);
        gl->glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    }
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glDisable(GL_CULL_FACE);
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_STENCIL_TEST);
    gl->glDisable(GL_POLYGON_OFFSET_FILL);
    gl->glDisable(GL_POLYGON_OFFSET_LINE);
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl->glUseProgram(0);
    // What this draw made is whole for the others when it ends.
    if (meshShare)
        fenceMade(false);
}

void SceneRenderer::Impl::drawInstances(const RenderList::Entry& entry, const BrivoCamera& camera,
                                        const Mat4d& projection, const Frustum* frustum, bool idPass,
                                        uint32_t& objectBase, std::vector<ObjectInfo>* objects)
{
    SceneInstanceDrawer& drawer = instanceDrawerMade();
    SceneInstanceDrawer::Frame frame;
    frame.camera = &camera;
    frame.projection = projection;
    frame.frustum = frustum;
    frame.idPass = idPass;
    frame.viewBack = -camera.forward();
    ShadowPass::FrameLight(options, camera.viewPoint().target, geocentric, frame.viewBack, frame.sunDirection,
                           frame.sunColour);
    frame.lightScale = std::isfinite(options.lightIntensity) ? std::max(0.0f, options.lightIntensity) / 1.5f : 1.0f;
    frame.brightness = std::isfinite(options.brightness) ? std::clamp(options.brightness, -1.0f, 1.0f) : 0.0f;
    frame.contrast = std::isfinite(options.contrast) ? std::clamp(options.contrast, -1.0f, 1.0f) : 0.0f;
    frame.colorize = options.colorizeMode == 1 || options.colorizeMode == 2 ? int(options.colorizeMode) : 0;
    frame.flushTriangles = int(sceneRendererFlushTriangles());
    if (!idPass)
        frame.bindTextures = [this] { return bindMaterialTextures(); };
    if (!idPass && highlights && !highlights->empty())
        frame.highlight = [this](const ObjectInfo& object, Color& colour) {
            auto it = highlights->find(object);
            if (it == highlights->end() && object.featurePartID() != -1)
                it = highlights->find(object.getParentFeature());
            if (it == highlights->end())
                return false;
            colour = it->second;
            return true;
        };
    SceneInstanceDrawer::Shadows shadows;
    if (!idPass && shadowsThisFrame) {
        shadows.lightViewProjection = lightViewProjection;
        shadows.lightOrigin = lightOrigin;
        shadows.bias = shadowBias;
        shadows.texel = shadowTexel;
        shadows.strength = sceneRendererShadowStrength;
        shadows.sunBelow = sunBelow;
        frame.shadows = &shadows;
    }
    SceneInstanceDrawer::Counts drawn;
    for (const auto& placed : entry.instances)
        drawer.draw(*placed, frame, objectBase, objects, drawn);
    counts.instances += drawn.instances;
    counts.instancesCulled += drawn.culled;
    counts.triangles += drawn.triangles;
    counts.drawCalls += drawn.drawCalls;
}

SceneInstanceDrawer& SceneRenderer::Impl::instanceDrawerMade()
{
    if (!instanceDrawer)
        instanceDrawer = std::make_unique<SceneInstanceDrawer>(
            gl, [this](const char* vertex, const char* fragment) { return compile(vertex, fragment); },
            &materialTextures);
    return *instanceDrawer;
}

void SceneRenderer::Impl::castPlacedShadows(const std::vector<std::shared_ptr<const ModelInstances>>& placed,
                                            const Vec3d& eye)
{
    SceneInstanceDrawer& drawer = instanceDrawerMade();
    const int flush = int(sceneRendererFlushTriangles());
    for (const auto& models : placed)
        drawer.drawShadowCasters(*models, lightViewProjection, lightOrigin, eye, flush);
}

void SceneRenderer::Impl::prepareShadows(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                                         const BrivoCamera& camera, const Region& region)
{
    sunBelow = false;
    if (!options.shadows || !camera.hasView() || region.width <= 0 || region.height <= 0) {
        shadowCasters.clear();
        shadowPlaced.clear();
        shadowMapWhole = false;
        return;
    }
    Vec3d towardsSun;
    if (!ShadowPass::SunDirection(options, camera.viewPoint().target, geocentric, towardsSun)) {
        // The sun under the horizon lights nothing.
        sunBelow = shadowsThisFrame = std::isfinite(options.sunAltitude) && std::isfinite(options.sunAzimuth);
        return;
    }
    // The map covers what the whole view sees (the same in each of its
    // parts), within a few times the distance looked across.
    BrivoCamera viewCamera = camera;
    viewCamera.setViewportSize(region.width, region.height);
    const Frustum frustum = viewCamera.frustum();
    BBox3d scene, seen;
    for (const auto& entry : entries) {
        if (filter && !filter(entry->layer, entry->ground))
            continue;
        scene.extend(entry->bounds);
        if (frustum.intersects(entry->bounds))
            seen.extend(entry->bounds);
    }
    const Vec3d eye = camera.viewPoint().eye, target = camera.viewPoint().target;
    const double reach = 3.0 * std::max(1.0, (target - eye).length());
    BBox3d focus;
    for (int axis = 0; axis < 3; ++axis) {
        focus.min[axis] = std::max(seen.min[axis], std::min(eye[axis], target[axis]) - reach);
        focus.max[axis] = std::min(seen.max[axis], std::max(eye[axis], target[axis]) + reach);
    }
    GLint maxTexture = 0;
    gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    const int mapSize = ShadowPass::MapSize(options, maxTexture);
    double depthRange = 0.0, texelSize = 0.0;
    if (!ShadowPass::FitLight(towardsSun, focus, scene, mapSize, lightViewProjection, lightOrigin, depthRange,
                              texelSize))
        return;
    std::vector<ShadowPass::Caster> casters;
    std::vector<std::shared_ptr<const SceneMesh>> castBy;
    std::vector<std::shared_ptr<const ModelInstances>> placedCasters;
    bool whole = true;
    const auto cast = [&](const std::shared_ptr<const SceneMesh>& mesh) {
        // Areas lying on the ground shade nothing; see-through shapes neither.
        if (mesh->underlay || mesh->onEarthwork || mesh->translucent)
            return;
        const bool fresh = !isUploaded(mesh);
        if (fresh && uploadBudget > 0 && uploadedThisFrame >= uploadBudget) {
            uploadsDeferred = true;
            whole = false;
            return;
        }
        bool made = false;
        GpuMesh& gpu = upload(mesh, made);
        if (made) {
            ++counts.meshesUploaded;
            uploadedThisFrame += mesh->triangleCount();
        }
        casters.push_back({gpu.vao, int(gpu.buffers->indexCount), mesh->origin});
        castBy.push_back(mesh);
    };
    for (const auto& entry : entries) {
        if (filter && !filter(entry->layer, entry->ground))
            continue;
        // Only what the light's volume holds.
        if (ShadowPass::BoxInLight(entry->bounds, lightViewProjection, lightOrigin) < 0)
            continue;
        placedCasters.insert(placedCasters.end(), entry->instances.begin(), entry->instances.end());
        // The coarsest level within a texel of the map: the sun sees every
        // place from the same distance.
        int level = 0;
        if (levelOfDetail)
            for (int l = int(entry->levels.size()); l > 0 && level == 0; --l)
                if (entry->levels[size_t(l) - 1].error <= texelSize)
                    level = l;
        if (level == 0) {
            for (const auto& tree : entry->meshes)
                cast(tree->sharedMesh());
        } else {
            for (const auto& mesh : entry->levels[size_t(level) - 1].meshes)
                cast(mesh);
        }
    }
    if (!shadowPass)
        shadowPass = std::make_unique<ShadowPass>(gl);
    // Places whose levels go by the eye's distance are cast again when it moves.
    const bool placedKept =
        placedCasters == shadowPlaced
        && (eye == shadowPlacedEye || std::none_of(placedCasters.begin(), placedCasters.end(), [](const auto& placed) {
                return placed->model().levels().size() > 1;
            }));
    const bool kept = shadowMapWhole && whole && castBy == shadowCasters && placedKept && shadowMapSize == mapSize
                      && shadowMapMatrix == lightViewProjection && shadowMapOrigin == lightOrigin;
    if (!kept) {
        shadowMapWhole = false;
        std::function<void()> castPlaced;
        if (!placedCasters.empty())
            castPlaced = [&] { castPlacedShadows(placedCasters, eye); };
        if (!shadowPass->render(casters, lightViewProjection, lightOrigin, mapSize, castPlaced))
            return;
        ++counts.shadowMaps;
        shadowCasters = std::move(castBy);
        shadowPlaced = std::move(placedCasters);
        shadowPlacedEye = eye;
        shadowMapMatrix = lightViewProjection;
        shadowMapOrigin = lightOrigin;
        shadowMapSize = mapSize;
        shadowMapWhole = whole;
    }
    // Looked up a little nearer the sun than the surface: more so the lower
    // the sun, as the ground's depth then changes faster from texel to texel.
    const double sine = std::max(0.2, dot(towardsSun, ContourLinesConfig::verticalAt(target, geocentric).up));
    shadowBias = float(2.0 * texelSize / sine / depthRange);
    shadowTexel = 1.0f / float(mapSize);
    gl->glActiveTexture(GL_TEXTURE3);
    gl->glBindTexture(GL_TEXTURE_2D, shadowPass->texture());
    gl->glActiveTexture(GL_TEXTURE0);
    shadowsThisFrame = true;
}

void SceneRenderer::Impl::applyShadowMap(const SceneRenderer::ShadowMap& map)
{
    sunBelow = map.sunBelow;
    shadowsThisFrame = map.on;
    if (!map.on || map.sunBelow)
        return;
    lightViewProjection = map.lightViewProjection;
    lightOrigin = map.lightOrigin;
    shadowBias = map.bias;
    shadowTexel = map.texel;
    // Bound in this context after the other finished it: only then are its
    // changes seen here.
    gl->glActiveTexture(GL_TEXTURE3);
    gl->glBindTexture(GL_TEXTURE_2D, map.texture);
    gl->glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::Impl::drawTerrainOverlays(const RenderList::Snapshot& entries,
                                               const RenderList::LayerFilter& filter, const BrivoCamera& camera,
                                               const Mat4d& projection, const Frustum& frustum)
{
    gl->glEnable(GL_BLEND);
    // The picture stays opaque: only the colour is blended.
    gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    gl->glDepthMask(GL_FALSE);
    gl->glDisable(GL_CULL_FACE);
    // Over the ground it lies on and over what is draped on it.
    gl->glEnable(GL_POLYGON_OFFSET_FILL);
    gl->glPolygonOffset(-2.0f, -4.0f);
    gl->glUseProgram(drapeProgram);
    gl->glUniform1i(drapeImageLoc, 0);
    for (const SceneRenderer::TerrainOverlay& overlay : terrainOverlays) {
        const Mat<3, float>& m = overlay.matrix;
        const double a = m(0, 0), b = m(0, 1), c = m(1, 0), d = m(1, 1), tx = m(2, 0), ty = m(2, 1);
        const double det = a * d - b * c;
        if (overlay.image.isNull() || !(std::fabs(det) > 0.0) || !std::isfinite(det))
            continue;
        // The inverse of the placement, for column vectors (x, y, 1).
        const float planToImage[9] = {float(d / det),  float(-b / det), 0.0f, float(-c / det), float(a / det), 0.0f,
                                      float((c * ty - d * tx) / det), float((b * tx - a * ty) / det), 1.0f};
        ImageTexture& texture = terrainOverlayTextures[overlay.key];
        uploadImage(texture, overlay.image, QRegion(overlay.image.rect()), true);
        gl->glActiveTexture(GL_TEXTURE0);
        gl->glBindTexture(GL_TEXTURE_2D, texture.texture);
        gl->glUniformMatrix3fv(drapeMatrixLoc, 1, GL_FALSE, planToImage);
        gl->glUniform1f(drapeOpacityLoc, std::clamp(overlay.opacity, 0.0f, 1.0f));
        for (const auto& entry : entries) {
            if (!entry->ground || (filter && !filter(entry->layer, entry->ground)) || !frustum.intersects(entry->bounds))
                continue;
            for (const auto& tree : entry->meshes) {
                const auto& mesh = tree->sharedMesh();
                if (!frustum.intersects(tree->bounds()) || !isUploaded(mesh))
                    continue;
                const GpuMesh& gpu = meshes.at(mesh.get());
                float mvp[16];
                sceneRendererToFloats(projection * camera.viewMatrix(mesh->origin), mvp);
                gl->glUniformMatrix4fv(drapeMvpLoc, 1, GL_FALSE, mvp);
                const Vec3d offset = mesh->origin - overlay.position;
                gl->glUniform3f(drapeOffsetLoc, float(offset.x), float(offset.y), float(offset.z));
                gl->glBindVertexArray(gpu.vao);
                gl->glDrawElements(GL_TRIANGLES, gpu.buffers->indexCount, GL_UNSIGNED_INT, nullptr);
            }
        }
    }
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glDisable(GL_POLYGON_OFFSET_FILL);
    gl->glDepthMask(GL_TRUE);
    gl->glDisable(GL_BLEND);
}

void SceneRenderer::Impl::drawBackground(const Region& region)
{
    uploadImage(background, backgroundImage, QRegion(backgroundImage.rect()), true);
    const float w = float(region.width), h = float(region.height);
    gl->glDisable(GL_DEPTH_TEST);
    gl->glDepthMask(GL_FALSE);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, background.texture);
    gl->glUseProgram(backgroundProgram);
    gl->glUniform1i(backgroundLoc, 0);
    if (region.shifted) { // the viewport covers the whole view
        gl->glUniform2f(uvMinLoc, 0.0f, 0.0f);
        gl->glUniform2f(uvMaxLoc, 1.0f, 1.0f);
    } else {
        gl->glUniform2f(uvMinLoc, float(region.x0) / w, float(region.y0) / h);
        gl->glUniform2f(uvMaxLoc, float(region.x0 + region.subWidth) / w, float(region.y0 + region.subHeight) / h);
    }
    gl->glBindVertexArray(emptyVao);
    gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl->glBindVertexArray(0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glDepthMask(GL_TRUE);
    gl->glEnable(GL_DEPTH_TEST);
}

void SceneRenderer::Impl::uploadImage(ImageTexture& target, const QImage& source, const QRegion& rects, bool smooth)
{
    const SceneRendererPixelFormat pf = sceneRendererUploadFormat(source.format(), !smooth);
    gl->glActiveTexture(GL_TEXTURE0);
    if (!target.texture)
        gl->glGenTextures(1, &target.texture);
    gl->glBindTexture(GL_TEXTURE_2D, target.texture);
    if (target.size != source.size() || target.glFormat != pf.glFormat || target.glType != pf.glType) {
        // Storage in the layout of the uploads, so they copy without conversion.
        target.size = source.size();
        target.glFormat = pf.glFormat;
        target.glType = pf.glType;
        target.key = 0;
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, source.width(), source.height(), 0, pf.glFormat, pf.glType,
                         nullptr);
        const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (target.key != source.cacheKey()) {
        target.key = source.cacheKey();
        target.uploaded = QRegion();
    }
    const QRegion missing = rects.intersected(source.rect()).subtracted(target.uploaded);
    if (missing.isEmpty())
        return;
    const std::vector<QRect> pieces = sceneRendererJoinBands(missing);
    const QImage image = source.format() == pf.format ? source : source.convertToFormat(pf.format);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, image.bytesPerLine() / 4);
    for (const QRect& r : pieces)
        gl->glTexSubImage2D(GL_TEXTURE_2D, 0, r.x(), r.y(), r.width(), r.height(), pf.glFormat, pf.glType,
                            image.constScanLine(r.y()) + size_t(r.x()) * 4);
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    target.uploaded += missing;
}

void SceneRenderer::Impl::drawOverlay(const QImage& image, const QRegion& painted)
{
    const QRegion region = painted.intersected(image.rect());
    if (region.isEmpty())
        return;
    uploadImage(overlay, image, region, false);
    // Two triangles a rectangle; the rectangles do not overlap, so no pixel
    // is blended twice.
    overlayQuads.clear();
    for (const QRect& r : sceneRendererJoinBands(region)) {
        const float x0 = float(r.left()), y0 = float(r.top());
        const float x1 = float(r.left() + r.width()), y1 = float(r.top() + r.height());
        overlayQuads.insert(overlayQuads.end(), {x0, y0, x0, y0, x1, y0, x1, y0, x1, y1, x1, y1,
                                                 x0, y0, x0, y0, x1, y1, x1, y1, x0, y1, x0, y1});
    }
    drawOverlayQuads(image.size(), image.width(), image.height());
}

void SceneRenderer::Impl::drawOverlayQuads(const QSize& imageSize, int width, int height)
{
    gl->glBindVertexArray(overlayVao);
    gl->glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayQuads.size() * sizeof(float)),
                     overlayQuads.data(), GL_STREAM_DRAW);
    gl->glViewport(0, 0, width, height);
    gl->glDisable(GL_DEPTH_TEST);
    gl->glDisable(GL_CULL_FACE);
    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl->glUseProgram(overlayProgram);
    gl->glUniform1i(overlayLoc, 0);
    gl->glUniform2f(overlaySizeLoc, float(width), float(height));
    gl->glUniform2f(overlayImageSizeLoc, float(imageSize.width()), float(imageSize.height()));
    gl->glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(overlayQuads.size() / 4));
    gl->glBindVertexArray(0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glUseProgram(0);
    gl->glDisable(GL_BLEND);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

void SceneRenderer::Impl::drawImagePieces(const QImage& image, const std::vector<std::pair<QRect, QRect>>& pieces,
                                          int width, int height)
{
    if (image.isNull() || pieces.empty() || width <= 0 || height <= 0)
        return;
    uploadImage(pieceImage, image, QRegion(image.rect()), false);
    // Drawn in order, each blended over those before it, as a painter
    // would paint them.
    overlayQuads.clear();
    for (const auto& piece : pieces) {
        const QRect& from = piece.first;
        const QRect& to = piece.second;
        const float u0 = float(from.left()), v0 = float(from.top());
        const float u1 = float(from.left() + from.width()), v1 = float(from.top() + from.height());
        const float x0 = float(to.left()), y0 = float(to.top());
        const float x1 = float(to.left() + to.width()), y1 = float(to.top() + to.height());
        overlayQuads.insert(overlayQuads.end(), {x0, y0, u0, v0, x1, y0, u1, v0, x1, y1, u1, v1,
                                                 x0, y0, u0, v0, x1, y1, u1, v1, x0, y1, u0, v1});
    }
    drawOverlayQuads(image.size(), width, height);
}

void SceneRenderer::Impl::bindShadingTable()
{
    if (!shadingTexture) {
        gl->glGenTextures(1, &shadingTexture);
        shadingTextureStale = true;
    }
    gl->glActiveTexture(GL_TEXTURE2);
    gl->glBindTexture(GL_TEXTURE_2D, shadingTexture);
    if (shadingTextureStale) {
        // One texel per colour, taken as it is: the buckets keep sharp edges.
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(terrainShading.table.size()), 1, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, terrainShading.table.data());
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        shadingTextureStale = false;
    }
    gl->glActiveTexture(GL_TEXTURE0);
}

SceneRenderer::SceneRenderer() : d(std::make_unique<Impl>()) {}

SceneRenderer::~SceneRenderer()
{
    if (!d->gl || QOpenGLContext::currentContext() != d->context) {
        // The context went first and took its objects with it.
        if (d->shadowPass)
            d->shadowPass->abandon();
        if (d->occlusionPass)
            d->occlusionPass->abandon();
        return;
    }
    d->shadowPass.reset();
    d->occlusionPass.reset();
    for (auto& m : d->meshes)
        d->release(m.second);
    if (d->instanceDrawer)
        d->instanceDrawer->release();
    for (const Impl::ColourProgram& p : d->colour)
        if (p.program)
            d->gl->glDeleteProgram(p.program);
    for (GLuint program : {d->idProgram, d->overlayProgram, d->backgroundProgram, d->drapeProgram})
        d->gl->glDeleteProgram(program);
    d->clouds.release(d->gl);
    d->water.release(d->gl);
    for (GLuint texture : {d->overlay.texture, d->background.texture, d->pieceImage.texture, d->shadingTexture})
        d->gl->glDeleteTextures(1, &texture);
    for (auto& texture : d->terrainOverlayTextures)
        d->gl->glDeleteTextures(1, &texture.second.texture);
    d->materialTextures.release(d->gl);
    d->gl->glDeleteBuffers(1, &d->overlayVbo);
    d->gl->glDeleteVertexArrays(1, &d->overlayVao);
    d->gl->glDeleteVertexArrays(1, &d->emptyVao);
}

namespace {
std::atomic<bool> sceneRendererSoftware{false};
} // namespace

bool SceneRenderer::initialize()
{
    if (isValid())
        return true;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context) {
        KVON_LOG(Log::Error, "renderer: no current OpenGL context");
        return false;
    }
    d->context = context;
    d->gl = context->versionFunctions<QOpenGLFunctions_3_3_Core>();
    if (!d->gl || !d->gl->initializeOpenGLFunctions()) {
        d->gl = nullptr;
        KVON_LOG(Log::Error, "renderer: the OpenGL context offers no 3.3 core profile");
        return false;
    }
    QOpenGLFunctions_3_3_Core* gl = d->gl;
    // The plain programs now; those with more features when first drawn.
    d->compileColour(d->colour[0], 0);
    d->compileColour(d->colour[sceneRendererFlatColour], sceneRendererFlatColour);
    d->idProgram = d->compile(sceneRendererIdVertex, sceneRendererIdFragment);
    d->overlayProgram = d->compile(sceneRendererOverlayVertex, sceneRendererOverlayFragment);
    d->backgroundProgram = d->compile(sceneRendererBackgroundVertex, sceneRendererBackgroundFragment);
    d->drapeProgram = d->compile(sceneRendererDrapeVertex, sceneRendererDrapeFragment);
    if (!isValid())
        return false;
    d->drapeMvpLoc = gl->glGetUniformLocation(d->drapeProgram, "modelViewProjection");
    d->drapeOffsetLoc = gl->glGetUniformLocation(d->drapeProgram, "originOffset");
    d->drapeMatrixLoc = gl->glGetUniformLocation(d->drapeProgram, "planToImage");
    d->drapeImageLoc = gl->glGetUniformLocation(d->drapeProgram, "image");
    d->drapeOpacityLoc = gl->glGetUniformLocation(d->drapeProgram, "opacity");
    if (isSoftwareDriver(reinterpret_cast<const char*>(gl->glGetString(GL_RENDERER))))
        sceneRendererSoftware.store(true, std::memory_order_relaxed);
    d->idMvpLoc = gl->glGetUniformLocation(d->idProgram, "modelViewProjection");
    d->objectBaseLoc = gl->glGetUniformLocation(d->idProgram, "objectBase");
    d->overlaySizeLoc = gl->glGetUniformLocation(d->overlayProgram, "size");
    d->overlayLoc = gl->glGetUniformLocation(d->overlayProgram, "overlay");
    d->overlayImageSizeLoc = gl->glGetUniformLocation(d->overlayProgram, "imageSize");
    d->uvMinLoc = gl->glGetUniformLocation(d->backgroundProgram, "uvMin");
    d->uvMaxLoc = gl->glGetUniformLocation(d->backgroundProgram, "uvMax");
    d->backgroundLoc = gl->glGetUniformLocation(d->backgroundProgram, "background");
    // The effects are extras: where one does not compile (logged), the
    // scene is drawn without it.
    const auto compileEffect = [this](const char* vertex, const char* fragment) {
        return unsigned(d->compile(vertex, fragment));
    };
    d->clouds.initialize(gl, compileEffect);
    d->water.initialize(gl, compileEffect);
    gl->glGenVertexArrays(1, &d->emptyVao);
    gl->glGenVertexArrays(1, &d->overlayVao);
    gl->glGenBuffers(1, &d->overlayVbo);
    gl->glBindVertexArray(d->overlayVao);
    gl->glBindBuffer(GL_ARRAY_BUFFER, d->overlayVbo);
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    gl->glEnableVertexAttribArray(1);
    gl->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                              reinterpret_cast<const void*>(2 * sizeof(float)));
    gl->glBindVertexArray(0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

bool SceneRenderer::isSoftwareDriver(const char* glRenderer)
{
    return glRenderer && std::strstr(glRenderer, "llvmpipe");
}

bool SceneRenderer::drawsInSoftware()
{
    return sceneRendererSoftware.load(std::memory_order_relaxed);
}

int SceneRenderer::llvmpipeThreads()
{
    const char* given = std::getenv("LP_NUM_THREADS");
    return given && *given ? std::atoi(given) : llvmpipeDefaultThreads(int(std::thread::hardware_concurrency()));
}

void SceneRenderer::warmUp()
{
    if (!isValid())
        return;
    QOpenGLFunctions_3_3_Core* gl = d->gl;
    const SceneRendererVertex corners[3] = {{{-0.5f, -0.5f, 0.5f}, {200, 60, 60, 255}, 0, 0},
                                            {{0.5f, -0.5f, 0.5f}, {60, 200, 60, 255}, 0, 0},
                                            {{0.0f, 0.5f, 0.5f}, {60, 60, 200, 255}, 0, 0}};
    const uint32_t indices[3] = {0, 1, 2};
    GLuint vao = 0, buffers[2] = {0, 0};
    gl->glGenVertexArrays(1, &vao);
    gl->glGenBuffers(2, buffers);
    gl->glBindVertexArray(vao);
    gl->glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    gl->glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    d->bindVertexLayout(buffers[0], buffers[1]);
    gl->glViewport(0, 0, 1, 1);
    gl->glDisable(GL_BLEND);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LEQUAL);
    gl->glDepthMask(GL_TRUE);
    gl->glProvokingVertex(GL_LAST_VERTEX_CONVENTION);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The states the scene's meshes are drawn in: open and closed, on the
    // ground and lifted over it.
    for (const Impl::ColourProgram* program : {&d->colour[0], &d->colour[sceneRendererFlatColour]}) {
        gl->glUseProgram(program->program);
        gl->glUniformMatrix4fv(program->mvp, 1, GL_FALSE, identity);
        for (const bool cull : {false, true})
            for (const bool lift : {false, true}) {
                if (cull)
                    gl->glEnable(GL_CULL_FACE);
                else
                    gl->glDisable(GL_CULL_FACE);
                if (lift) {
                    gl->glEnable(GL_POLYGON_OFFSET_FILL);
                    gl->glPolygonOffset(-1.0f, -2.0f);
                } else {
                    gl->glDisable(GL_POLYGON_OFFSET_FILL);
                }
                gl->glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
            }
    }
    gl->glDisable(GL_CULL_FACE);
    gl->glDisable(GL_POLYGON_OFFSET_FILL);
    gl->glUseProgram(0);
    gl->glBindVertexArray(0);
    gl->glDeleteVertexArrays(1, &vao);
    gl->glDeleteBuffers(2, buffers);
    gl->glFinish();
}

bool SceneRenderer::isValid() const
{
    return d->colour[0].program && d->colour[sceneRendererFlatColour].program && d->idProgram && d->overlayProgram && d->backgroundProgram
           && d->drapeProgram;
}

void SceneRenderer::fitClipRange(BrivoCamera& camera, const RenderList::Snapshot& entries)
{
    BBox3d box;
    for (const auto& entry : entries)
        box.extend(entry->bounds);
    if (box.isEmpty() || !camera.hasView())
        return;
    const Vec3d eye = camera.viewPoint().eye;
    double farthest = 0.0, nearest = std::numeric_limits<double>::max();
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3d p((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                      (corner & 4) ? box.max.z : box.min.z);
        const double depth = dot(p - eye, camera.forward());
        farthest = std::max(farthest, depth);
        nearest = std::min(nearest, depth);
    }
    const double farDistance = std::max(farthest * 1.01, 1.0);
    // A 24-bit depth buffer resolves about 1 : 10^5 between near and far.
    const double nearDistance = std::max(nearest * 0.99, farDistance * 1e-5);
    camera.setClipRange(nearDistance, farDistance);
}

void SceneRenderer::setDrawSettings(const VisOptions& options, const ContourLinesConfig& contourLines,
                                    bool geocentric)
{
    d->options = options;
    d->contourLines = contourLines;
    d->geocentric = geocentric;
}

void SceneRenderer::setTerrainShading(const TerrainShadingDrawing& shading)
{
    if (shading == d->terrainShading)
        return;
    d->terrainShading = shading;
    d->shadingTextureStale = true;
}

void SceneRenderer::setTerrainOverlays(std::vector<TerrainOverlay> overlays)
{
    // Textures of overlays no longer drawn go now, while the context is current.
    for (auto it = d->terrainOverlayTextures.begin(); it != d->terrainOverlayTextures.end();) {
        const bool kept = std::any_of(overlays.begin(), overlays.end(),
                                      [&it](const TerrainOverlay& o) { return o.key == it->first; });
        if (!kept && d->gl && QOpenGLContext::currentContext() == d->context) {
            d->gl->glDeleteTextures(1, &it->second.texture);
            it = d->terrainOverlayTextures.erase(it);
        } else {
            ++it;
        }
    }
    d->terrainOverlays = std::move(overlays);
}

void SceneRenderer::setHighlights(std::shared_ptr<const HighlightMap> highlights, uint64_t revision)
{
    if (highlights == d->highlights && revision == d->givenHighlightRevision)
        return;
    d->highlights = std::move(highlights);
    d->givenHighlightRevision = revision;
    ++d->highlightRevision; // its own count: another context may start again at 0
    d->highlightPalette.clear();
    if (d->highlights)
        for (const auto& h : *d->highlights)
            if (std::find(d->highlightPalette.begin(), d->highlightPalette.end(), h.second) == d->highlightPalette.end()
                && d->highlightPalette.size() + 1 < size_t(sceneRendererHighlightColours))
                d->highlightPalette.push_back(h.second);
}

void SceneRenderer::setEffectsTime(double seconds)
{
    d->effectsTime = std::isfinite(seconds) ? seconds : 0.0;
}

bool SceneRenderer::effectsMove(const VisOptions& options, const RenderList::Snapshot& entries,
                                const BrivoCamera& camera, int width, int height, bool geocentric)
{
    if (!options.animation || !camera.hasView() || width <= 0 || height <= 0)
        return false;
    BrivoCamera view = camera;
    view.setViewportSize(width, height);
    if (CloudLayer::shows(options) && CloudLayer::drift(options, 1.0).lengthSquared() > 0.0) {
        // The clouds show where a corner of the view looks up.
        const Vec3d& eye = view.viewPoint().eye;
        const Vec3d up = ContourLinesConfig::verticalAt(eye, geocentric).up;
        const Mat4d toEye = (view.projectionMatrix(width, height) * view.viewMatrix(eye)).inverted();
        for (const Vec2d corner : {Vec2d(-1.0, -1.0), Vec2d(1.0, -1.0), Vec2d(-1.0, 1.0), Vec2d(1.0, 1.0)}) {
            const auto unproject = [&](double depth) {
                const double p[4] = {corner.x, corner.y, depth, 1.0};
                double q[4] = {0.0, 0.0, 0.0, 0.0};
                for (int row = 0; row < 4; ++row)
                    for (int k = 0; k < 4; ++k)
                        q[row] += toEye(row, k) * p[k];
                return Vec3d(q[0], q[1], q[2]) * (1.0 / q[3]);
            };
            const Vec3d ray = unproject(1.0) - unproject(-1.0);
            if (ray.length() > 0.0 && ray.normalized().dot(up) > 0.01)
                return true;
        }
    }
    if (!WaterPass::draws(options))
        return false;
    const Frustum frustum = view.frustum();
    for (const auto& entry : entries)
        if (frustum.intersects(entry->bounds))
            for (const auto& tree : entry->meshes)
                if (tree->mesh().water)
                    return true;
    return false;
}

void SceneRenderer::setBackgroundImage(const QImage& image)
{
    d->backgroundImage = image;
}

void SceneRenderer::drawColour(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                               const BrivoCamera& camera, const Region& region)
{
    if (!isValid())
        return;
    d->uploadedThisFrame = 0;
    d->uploadsDeferred = false;
    d->draw(entries, filter, camera, region, false, nullptr);
    drawAmbientOcclusion(camera, region);
    // Start on the scene now, while the caller paints its overlay.
    d->gl->glFlush();
}

void SceneRenderer::drawAmbientOcclusion(const BrivoCamera& camera, const Region& region)
{
    const int level = d->options.ambientOcclusion;
    if (!isValid() || AmbientOcclusionPass::Samples(level) == 0 || !camera.hasView() || region.width <= 0
        || region.height <= 0)
        return;
    if (region.shifted)
        d->gl->glViewport(-region.x0, region.y0 + region.subHeight - region.height, region.width, region.height);
    else
        d->gl->glViewport(0, 0, std::max(1, region.subWidth), std::max(1, region.subHeight));
    const Mat4d projection = region.shifted ? camera.projectionMatrix(region.width, region.height)
                                            : camera.projectionMatrix(region.width, region.height, region.x0,
                                                                      region.y0, region.subWidth, region.subHeight);
    if (!d->occlusionPass)
        d->occlusionPass = std::make_unique<AmbientOcclusionPass>(d->gl);
    d->occlusionPass->apply(projection, region.subWidth, region.subHeight, level);
}

void SceneRenderer::drawOnTop(const RenderList::Snapshot& entries, const BrivoCamera& camera, const Region& region)
{
    if (!isValid() || entries.empty())
        return;
    BrivoCamera own = camera;
    fitClipRange(own, entries);
    d->draw(entries, nullptr, own, region, false, nullptr, true);
    d->gl->glFlush();
}

void SceneRenderer::drawInSceneDepth(const RenderList::Snapshot& entries, const BrivoCamera& camera,
                                     const Region& region)
{
    if (!isValid() || entries.empty())
        return;
    // The scene's own clip range: its depth values stay comparable.
    d->draw(entries, nullptr, camera, region, false, nullptr, true, true);
    d->gl->glFlush();
}

void SceneRenderer::drawIds(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                            const BrivoCamera& camera, const Region& region, std::vector<ObjectInfo>& objects)
{
    if (isValid())
        d->draw(entries, filter, camera, region, true, &objects);
}

void SceneRenderer::drawOverlay(const QImage& overlay)
{
    if (isValid() && !overlay.isNull())
        d->drawOverlay(overlay, QRegion(overlay.rect()));
}

void SceneRenderer::drawOverlay(const QImage& overlay, const QRegion& painted)
{
    if (isValid() && !overlay.isNull())
        d->drawOverlay(overlay, painted);
}

void SceneRenderer::drawImagePieces(const QImage& image, const std::vector<std::pair<QRect, QRect>>& pieces,
                                    int width, int height)
{
    if (isValid())
        d->drawImagePieces(image, pieces, width, height);
}

void SceneRenderer::setUploadBudget(size_t triangles)
{
    d->uploadBudget = triangles;
}

bool SceneRenderer::uploadsDeferred() const
{
    return d->uploadsDeferred;
}

SceneRenderer::DrawCounts SceneRenderer::lastDrawCounts() const
{
    return d->counts;
}

void SceneRenderer::setLevelOfDetail(bool on, double pixels)
{
    d->levelOfDetail = on;
    d->levelPixels = pixels > 0.0 ? pixels : DefaultLevelPixels;
    d->drawnLevels.clear();
}

void SceneRenderer::setFullDetailLayers(const std::set<int64_t>& layers)
{
    if (layers == d->fullDetailLayers)
        return;
    d->fullDetailLayers = layers;
    // A layer switched back to adaptive detail starts from full detail.
    d->drawnLevels.clear();
}

void SceneRenderer::setFrustumCulling(bool on)
{
    d->frustumCulling = on;
}

void SceneRenderer::setFacingCulling(bool on)
{
    d->facingCulling = on;
}

void SceneRenderer::collectGarbage()
{
    if (!d->gl)
        return;
    for (auto it = d->meshes.begin(); it != d->meshes.end();) {
        if (it->second.mesh.expired()) {
            d->release(it->second);
            it = d->meshes.erase(it);
        } else {
            ++it;
        }
    }
    if (d->meshShare)
        d->meshShare->forgetReleased();
    if (d->instanceDrawer)
        d->instanceDrawer->collectGarbage();
}

std::shared_ptr<SceneRenderer::MeshShare> SceneRenderer::makeMeshShare()
{
    return std::make_shared<MeshShare>();
}

void SceneRenderer::shareMeshes(std::shared_ptr<MeshShare> share)
{
    d->meshShare = std::move(share);
}

SceneRenderer::ShadowMap SceneRenderer::drawShadowMap(const RenderList::Snapshot& entries,
                                                      const RenderList::LayerFilter& filter,
                                                      const BrivoCamera& camera, const Region& region)
{
    ShadowMap map;
    if (!isValid())
        return map;
    d->uploadedThisFrame = 0;
    d->uploadsDeferred = false;
    d->counts = DrawCounts();
    d->shadowsThisFrame = false;
    d->prepareShadows(entries, filter, camera, region);
    map.prepared = true;
    map.on = d->shadowsThisFrame;
    map.sunBelow = d->sunBelow;
    if (map.on && !map.sunBelow && d->shadowPass) {
        map.texture = d->shadowPass->texture();
        map.lightViewProjection = d->lightViewProjection;
        map.lightOrigin = d->lightOrigin;
        map.bias = d->shadowBias;
        map.texel = d->shadowTexel;
        d->gl->glActiveTexture(GL_TEXTURE3);
        d->gl->glBindTexture(GL_TEXTURE_2D, 0);
        d->gl->glActiveTexture(GL_TEXTURE0);
    }
    map.deferred = d->uploadsDeferred;
    map.redrawn = d->counts.shadowMaps > 0;
    d->carriedShadowMaps = d->counts.shadowMaps;
    d->carriedUploads = d->counts.meshesUploaded;
    // The casters brought up now are whole for the other renderers too.
    if (d->meshShare)
        d->fenceMade(false);
    return map;
}

void SceneRenderer::useShadowMap(const ShadowMap* map)
{
    d->givenShadowMap = map;
}

} // namespace kvon
