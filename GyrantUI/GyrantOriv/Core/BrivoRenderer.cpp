/*
 * Draws navigation overlays, flat icons and 3-D icons with OpenGL, inside the host's picture.
 * BeginRender picks the current context, saves its state and builds the matrices; the Render calls
 * turn a material into an effect, set the device states and draw; EndRender puts the saved state
 * back. A draw between a refused BeginRender and the next accepted one returns false, because the
 * draw context exists only during a frame. Textures are reference counted and held in two maps,
 * one by resource id and one by running number, and icons carry just the key.
 */
#include "BrivoRenderer.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/NavigationGL.h>
#include <GyrantUI/GyrantOriv/Core/NavigationMeshes.h>
#include <GyrantUI/GyrantOriv/Core/NavigationTexture.h>
#include <GyrantUI/GyrantOriv/Core/RendererGeometry.h>
#include <GyrantUI/GyrantOriv/Core/ResourceIcon2D.h>
#include <GyrantUI/GyrantOriv/Core/ResourceIcon3D.h>

#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QVector3D>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Gyrant {

namespace {

constexpr double kBrivoRadiansPerDegree = 0.017453292519943295;

// Device state names, compared by identity.
const char* const kFillCullCCW = "FillCullCCW";
const char* const kWireCullCCW = "WireCullCCW";
const char* const kFillNoCull = "FillNoCull";
const char* const kZLessEqual = "ZLessEqual";
const char* const kZAlways = "ZAlways";
const char* const kZLessEqualNoW = "ZLessEqualNoW";
const char* const kZOff = "ZOff";
const char* const kBlendOver = "BlendOver";
const char* const kBlendMultOver = "BlendMultOver";
const char* const kBlendOff = "BlendOff";

// Copies by row and column, so the storage order of the two matrix types does not matter. Values
// narrow from double to float, which is why large offsets are taken out before matrices get here.
QMatrix4x4 brivoMatrix(const kvon::Mat4d& m)
{
    QMatrix4x4 out;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            out(row, col) = float(m(row, col));
    return out;
}

Vector3 brivoPoint(const float* p)
{
    return Vector3(double(p[0]), double(p[1]), double(p[2]));
}

} // namespace

BrivoRenderer::BrivoRenderer(kvon::BrivoGraphicsContext* device, bool premultipliedAlpha)
    : m_device(device), m_premultipliedAlpha(premultipliedAlpha)
{
}

BrivoRenderer::BrivoRenderer(kvon::BrivoGraphicsContext* device) : BrivoRenderer(device, false) {}

// The assignment releases textures before it copies, which is harmless here because both maps of a
// new object are still empty.
BrivoRenderer::BrivoRenderer(const BrivoRenderer& other) : Renderer(other)
{
    *this = other;
}

BrivoRenderer& BrivoRenderer::operator=(const BrivoRenderer& other)
{
    // Without this test a self-assignment would release the very textures it is about to copy.
    if (this == &other)
        return *this;
    Renderer::operator=(other);
    ReleaseResourceTextures();
    ReleaseDynamicTextures();
    m_device = other.m_device;
    m_premultipliedAlpha = other.m_premultipliedAlpha;
    m_sceneCamera = other.m_sceneCamera;
    // The copy starts outside any frame: the saved OpenGL state and the draw context belong to the
    // renderer that began the frame.
    m_rendering = false;
    m_drawContext.reset();
    m_eye = other.m_eye;
    m_localOrigin = other.m_localOrigin;
    // The counter goes along with the dynamic map, so an icon created later by the copy cannot
    // take an id that the copied map already uses.
    m_nextDynamicId = other.m_nextDynamicId;
    m_meshesBuilt = other.m_meshesBuilt;
    m_created = other.m_created;
    m_inScene = false;
    m_resourceTextures = other.m_resourceTextures;
    m_dynamicTextures = other.m_dynamicTextures;
    // Both renderers now hold the same texture pointers, and each releases its own entries later,
    // so every copied entry needs a reference of its own. A null entry stands for a resource that
    // could not be acquired.
    for (auto* map : {&m_resourceTextures, &m_dynamicTextures})
        for (const auto& entry : *map)
            if (entry.second)
                entry.second->AddRef();
    m_gl = other.m_gl;
    return *this;
}

BrivoRenderer::~BrivoRenderer()
{
    // The textures are Destroy's to release; what is left goes with us so
    // nothing outlives its owner.
    ReleaseResourceTextures();
    ReleaseDynamicTextures();
}

bool BrivoRenderer::Create()
{
    if (!InitGeometry())
        return false;
    m_created = true;
    return true;
}

// Icons already handed out keep their ids but find no texture afterwards, so drawing them returns
// false. The result tells whether there is a device, not whether Create had succeeded before.
bool BrivoRenderer::Destroy()
{
    FreeGeometry();
    ReleaseResourceTextures();
    ReleaseDynamicTextures();
    m_inScene = false;
    m_created = false;
    return m_device != nullptr;
}

bool BrivoRenderer::InitGeometry()
{
    if (!m_device)
        return false;
    // The tables are built once per process; each OpenGL context gets its
    // own buffers of them on first draw.
    SphereMesh();
    RingsMesh();
    m_meshesBuilt = true;
    return true;
}

void BrivoRenderer::FreeGeometry()
{
    // Only the flag falls, as the tables stay for the whole process. Until InitGeometry sets it
    // again, 3-D icons are refused while flat icons and plain geometry still draw.
    m_meshesBuilt = false;
}

void BrivoRenderer::OnDeviceLost() {}
void BrivoRenderer::OnDeviceRestored() {}

// --- Textures ---

bool BrivoRenderer::LoadTexture(TextureID texture)
{
    if (texture == NoTexture)
        return false;
    const auto it = m_resourceTextures.find(texture);
    if (it != m_resourceTextures.end())
        return it->second != nullptr;
    NavigationTexture* acquired = AcquireTexture(texture);
    if (acquired)
        acquired->AddRef();
    // A failure is stored as null too, so later calls return false at once instead of trying to
    // acquire again. ReleaseTexture erases that entry and so allows another try.
    m_resourceTextures[texture] = acquired;
    return acquired != nullptr;
}

void BrivoRenderer::ReleaseTexture(TextureID texture)
{
    const auto it = m_resourceTextures.find(texture);
    if (it == m_resourceTextures.end())
        return;
    if (it->second)
        it->second->ReleaseRef();
    m_resourceTextures.erase(it);
}

// Null means either never loaded or failed to load; nothing is loaded here, so LoadTexture has to
// come first.
NavigationTexture* BrivoRenderer::LookupResourceTexture(TextureID texture) const
{
    if (texture == NoTexture)
        return nullptr;
    const auto it = m_resourceTextures.find(texture);
    return it == m_resourceTextures.end() ? nullptr : it->second;
}

void BrivoRenderer::ReleaseResourceTextures()
{
    for (const auto& entry : m_resourceTextures)
        if (entry.second)
            entry.second->ReleaseRef();
    // Clearing the map along with the references makes a second call harmless, as when the
    // destructor runs after Destroy.
    m_resourceTextures.clear();
}

NavigationTexture* BrivoRenderer::DynamicTexture(int id) const
{
    const auto it = m_dynamicTextures.find(id);
    return it == m_dynamicTextures.end() ? nullptr : it->second;
}

QImage BrivoRenderer::LookupDynamicTexture(int id) const
{
    const NavigationTexture* texture = DynamicTexture(id);
    return texture && !texture->IsNull() ? texture->Level(0) : QImage();
}

// The caller gets the icon and gives it back through DestroyIcon; the map holds one reference to
// the texture under the icon's id. A missing or empty texture returns null before any reference or
// id is taken.
DynamicIcon2D* BrivoRenderer::CreateDynamicIcon(NavigationTexture* texture, bool flip)
{
    if (!texture || texture->IsNull())
        return nullptr;
    const int id = m_nextDynamicId++;
    texture->AddRef();
    m_dynamicTextures[id] = texture;
    auto* icon = new DynamicIcon2D(id);
    icon->SetSize(texture->Width(), texture->Height());
    icon->flipVertically = flip;
    return icon;
}

DynamicIcon2D* BrivoRenderer::CreateDynamicIcon(const QImage& image, bool flip)
{
    if (image.isNull())
        return nullptr;
    auto* texture = new NavigationTexture(image);
    // Held while handed over: a refused texture goes at once.
    texture->AddRef();
    DynamicIcon2D* icon = CreateDynamicIcon(texture, flip);
    // On success the reference held by the map remains, so the texture lives on until the icon is
    // destroyed or the textures are released.
    texture->ReleaseRef();
    return icon;
}

// The pointer is taken by reference so that it can be set to null after the delete. An icon whose
// id is not in this renderer's map is left alone: the call returns false and the pointer stays as
// it was.
bool BrivoRenderer::DestroyIcon(DynamicIcon2D*& icon)
{
    if (!icon)
        return false;
    const auto it = m_dynamicTextures.find(icon->GetId());
    if (it == m_dynamicTextures.end())
        return false;
    if (it->second)
        it->second->ReleaseRef();
    m_dynamicTextures.erase(it);
    delete icon;
    icon = nullptr;
    return true;
}

void BrivoRenderer::ReleaseDynamicTextures()
{
    for (const auto& entry : m_dynamicTextures)
        if (entry.second)
            entry.second->ReleaseRef();
    m_dynamicTextures.clear();
}

// --- Frames ---

BrivoRenderer::ViewportPlacement BrivoRenderer::PlaceViewport(const Box2& viewport, float targetWidth,
                                                              float targetHeight)
{
    // Turns a viewport with y up into a drawing rectangle with y down, cut to the target. In an
    // 800 x 600 target, a viewport from (-50, 100) to (150, 300) has width and height 200, the
    // clip box (50, 0) to (200, 200) within itself, and the rectangle left 0, top 300, right 150,
    // bottom 500.
    ViewportPlacement p;
    const Vector2 min = viewport.Min(), max = viewport.Max();
    const float W = targetWidth, H = targetHeight;
    const float left = float(min.x), right = float(max.x);
    const float top = H - float(max.y), bottom = H - float(min.y);
    p.width = int(right - left);
    p.height = int(bottom - top);
    const bool clipLeft = left < 0, clipRight = right > W, clipTop = top < 0, clipBottom = bottom > H;
    const int leftClip = clipLeft ? -int(min.x) : 0;
    const int visibleWidth = clipRight ? p.width - int(right - W) : p.width;
    const int topClip = clipTop ? -int(top) : 0;
    const int visibleHeight = clipBottom ? p.height - int(bottom - H) : p.height;
    if (!clipLeft && !clipRight && !clipTop && !clipBottom) {
        p.drawRect[0] = left, p.drawRect[1] = top, p.drawRect[2] = right, p.drawRect[3] = bottom;
        return p;
    }
    // The clip box is kept in order even when nothing is visible, but the rectangle below is not.
    // A viewport from x = -300 to -100 gives left 0 and right -100, and BeginRender refuses that
    // negative width.
    p.clip.minX = std::min(leftClip, visibleWidth);
    p.clip.minY = std::min(topClip, visibleHeight);
    p.clip.maxX = std::max(leftClip, visibleWidth);
    p.clip.maxY = std::max(topClip, visibleHeight);
    p.drawRect[0] = left + float(leftClip);
    p.drawRect[1] = top + float(topClip);
    p.drawRect[2] = left + float(visibleWidth);
    p.drawRect[3] = top + float(visibleHeight);
    return p;
}

bool BrivoRenderer::BeginRender(const Box2& viewport, const CameraParameters& camera, RenderMode mode)
{
    // Frames do not nest. All refusals come before SaveState, so a call that returns false has
    // changed no OpenGL state and needs no EndRender.
    if (m_rendering || !m_device)
        return false;
    if (mode == Scene && !m_sceneCamera)
        return false;
    // Half sizes below 1 mean a viewport less than two pixels wide or high.
    if (viewport.halfSize.x < 1.0 || viewport.halfSize.y < 1.0)
        return false;
    // The render target: the framebuffer of the current context.
    std::shared_ptr<NavigationGL> gl = NavigationGL::ForCurrentContext(m_gl);
    if (!gl)
        return false;
    m_gl = gl;
    int targetWidth = 0, targetHeight = 0;
    gl->TargetSize(targetWidth, targetHeight);
    if (targetWidth <= 0 || targetHeight <= 0)
        return false;
    const float W = float(targetWidth), H = float(targetHeight);
    const ViewportPlacement place = PlaceViewport(viewport, W, H);
    const float* r = place.drawRect;
    // At least one pixel in each direction must be left after the cut to the target.
    if (r[2] - r[0] < 1.0f || r[3] - r[1] < 1.0f)
        return false;

    m_rendering = true;
    gl->SaveState();
    // Forgetting the cached names makes the first draw of the frame send its states again,
    // whatever the context was set to in the meantime.
    currentRasterizerState = currentDepthState = currentBlendState = nullptr;
    m_drawContext = std::make_unique<DrawContext>();
    m_drawContext->viewportWidth = int(r[2] - r[0]);
    m_drawContext->viewportHeight = int(r[3] - r[1]);

    if (mode == Scene) {
        // The scene camera's picture of the part of the target drawn into,
        // around the local origin (as 3-D icons are placed).
        kvon::BrivoCamera& scene = *m_sceneCamera;
        m_drawContext->view = brivoMatrix(scene.viewMatrix(kvon::Vec3d(m_localOrigin.x, m_localOrigin.y, m_localOrigin.z)));
        m_drawContext->projection = brivoMatrix(scene.projectionMatrix(targetWidth, targetHeight, int(r[0]), int(r[1]),
                                                                       int(r[2] - r[0]), int(r[3] - r[1])));
    } else {
        CameraParameters adjusted = camera;
        if (mode == Overlay2D) {
            // One unit becomes one pixel with (0, 0) at the viewport's lower left. A 200 x 100
            // viewport puts the eye at (100, 50, 0.1), so x runs from 0 to 200 and y from 0 to
            // 100, and points at z = 0 lie within the depth range of -1 to 1.
            adjusted.projection = 1;
            adjusted.orthoWidth = viewport.Max().x - viewport.Min().x;
            adjusted.orthoHeight = viewport.Max().y - viewport.Min().y;
            adjusted.eye = Vector3(adjusted.orthoWidth / 2.0, adjusted.orthoHeight / 2.0, 0.1);
            adjusted.target = Vector3(adjusted.orthoWidth / 2.0, adjusted.orthoHeight / 2.0, 0.0);
            adjusted.up = Vector3(0.0, 1.0, 0.0);
        } else {
            adjusted.projection = 0;
            // Depth left by what was drawn before would otherwise hide parts of this picture.
            gl->ClearDepth();
        }
        SetMatrices(adjusted, place.clip, place.width, place.height);
    }
    // The facing tests use the eye the caller passed in every mode, even where the matrices come
    // from the scene camera or the adjusted one.
    m_eye = camera.eye;
    std::copy(r, r + 4, m_savedDrawRect);
    // OpenGL counts rows from the bottom.
    gl->SetViewport(int(r[0]), targetHeight - int(r[3]), int(r[2] - r[0]), int(r[3] - r[1]));
    return true;
}

bool BrivoRenderer::EndRender()
{
    if (!m_rendering || !m_device)
        return false;
    m_drawContext.reset();
    // The state can only be put back into the context it came from. If another context is current,
    // the frame is still closed, so the next BeginRender is not blocked.
    if (m_gl && m_gl->IsCurrent())
        m_gl->RestoreState();
    currentRasterizerState = currentDepthState = currentBlendState = nullptr;
    m_rendering = false;
    return true;
}

QMatrix4x4 BrivoRenderer::ProjectionMatrix(const CameraParameters& camera, const ClipBox& clip, int width, int height)
{
    QMatrix4x4 projection;
    if (camera.projection == 1) {
        projection.ortho(float(-camera.orthoWidth / 2.0), float(camera.orthoWidth / 2.0),
                         float(-camera.orthoHeight / 2.0), float(camera.orthoHeight / 2.0), -1.0f, 1.0f);
        return projection;
    }
    // The frustum is symmetric, so the larger half angle of each pair decides and the smaller one
    // has no effect.
    const double a = std::max(camera.topAngle, camera.bottomAngle);
    const double b = std::max(camera.leftAngle, camera.rightAngle);
    const double d = (camera.target - camera.eye).Length();
    // The half angles' tangents give the half extents of the image plane,
    // as the overlay pick spans them: a quotient of the angles themselves
    // would draw off where the pick aims when they differ.
    const double tanA = std::tan(a * kBrivoRadiansPerDegree);
    const double tanB = std::tan(b * kBrivoRadiansPerDegree);
    // Half angles of 45 sideways and 30 upwards give 1 / 0.577 = 1.73. A tangent that is not
    // positive, as from an angle of 0, falls back to a square picture.
    const double aspect = tanA > 0.0 && tanB > 0.0 ? tanB / tanA : 1.0;
    // The call wants the full vertical angle, hence twice the half angle. The depth range follows
    // the distance to the target: at a distance of 10 it runs from 0.01 to 15, and anything
    // farther is cut off.
    projection.perspective(float(2.0 * a), float(aspect), float(0.001 * d), float(1.5 * d));
    if (clip.IsValid() && width > 0 && height > 0) {
        // The visible part of the picture fills the whole drawn rectangle.
        // The narrowing works on the row-vector layout with w = +z, so the
        // view's z is flipped around it.
        QMatrix4x4 flipZ;
        flipZ(2, 2) = -1.0f;
        const QMatrix4x4 rows = (projection * flipZ).transposed();
        float m[4][4];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m[r][c] = rows(r, c);
        NarrowProjection(m, clip.minX, clip.minY, clip.maxX, clip.maxY, width, height);
        // The constructor reads the array row by row, so the transpose returns to column vectors.
        // flipZ is its own inverse, and applying it again takes back the flip made above.
        projection = QMatrix4x4(&m[0][0]).transposed() * flipZ;
    }
    return projection;
}

bool BrivoRenderer::SetMatrices(const CameraParameters& camera, const ClipBox& clip, int width, int height)
{
    if (!m_drawContext)
        return false;
    const Vector3 view = camera.target - camera.eye;
    Vector3 up = camera.up;
    // A zero up vector cannot orient the view. The substitute is perpendicular to the view
    // direction, as y * z - z * y = 0.
    if (up.x == 0.0 && up.y == 0.0 && up.z == 0.0)
        up = Vector3(0.0, view.z, -view.y);
    QMatrix4x4 viewMatrix;
    viewMatrix.lookAt(QVector3D(float(camera.eye.x), float(camera.eye.y), float(camera.eye.z)),
                      QVector3D(float(camera.target.x), float(camera.target.y), float(camera.target.z)),
                      QVector3D(float(up.x), float(up.y), float(up.z)));
    m_drawContext->view = viewMatrix;
    if (camera.projection == 1 && clip.IsValid())
        KVON_LOG(kvon::Log::Warning, "Clipping is not implemented for orthographic case.");
    m_drawContext->projection = ProjectionMatrix(camera, clip, width, height);
    return true;
}

bool BrivoRenderer::GetEffectFromMaterial(const MaterialParams* material, NavigationTexture* texture,
                                          Effect& effect) const
{
    if (!m_device || !material)
        return false;
    // A texture passed in wins over the one the material names. If the one passed in is empty, the
    // draw goes untextured and does not fall back to the material's.
    if (!texture)
        texture = LookupResourceTexture(material->texture);
    if (texture && texture->IsNull())
        texture = nullptr;
    effect = Effect();
    effect.texture = texture;
    float scale = 1.0f;
    // Premultiplied textures need the tint scaled by opacity as well: red 0.8 at opacity 0.5
    // becomes 0.4, while alpha stays 0.5. Untextured colours stay unscaled. SetRenderStates picks
    // the blend by the same two conditions, so the two must change together.
    if (texture && m_premultipliedAlpha)
        scale = material->opacity;
    effect.colour[0] = material->red * scale;
    effect.colour[1] = material->green * scale;
    effect.colour[2] = material->blue * scale;
    effect.colour[3] = material->opacity;
    // A texture may have transparent texels of its own, so a textured draw blends even at full
    // opacity.
    effect.blends = texture || material->opacity < 1.0f;
    return true;
}

bool BrivoRenderer::SetRenderStates(DrawMode mode, const Effect* effect)
{
    if (!m_device)
        return false;
    const bool blends = effect && m_drawContext && effect->blends;
    const bool textured = effect && effect->texture;
    const char* blend = !blends ? kBlendOff : (textured && m_premultipliedAlpha) ? kBlendOver : kBlendMultOver;
    const char* rasterizer = nullptr;
    const char* depth = nullptr;
    // A mode not listed leaves both names null, and the culling and depth states then stay as they
    // are.
    switch (mode) {
    case Solid: rasterizer = kFillCullCCW, depth = kZLessEqual; break;
    case Wireframe: rasterizer = kWireCullCCW, depth = kZLessEqual; break;
    case SolidOnTop: rasterizer = kFillCullCCW, depth = kZAlways; break;
    case WireframeOnTop: rasterizer = kWireCullCCW, depth = kZAlways; break;
    case SolidNoDepthWrite: rasterizer = kFillCullCCW, depth = kZLessEqualNoW; break;
    case SolidNoDepthTest: rasterizer = kFillCullCCW, depth = kZOff; break;
    case Flat: rasterizer = kFillNoCull, depth = kZAlways; break;
    }
    // Without a live context the names are still recorded and just the OpenGL calls are skipped.
    const bool live = m_gl && m_gl->IsCurrent() && m_rendering;
    bool changed = false;
    if (rasterizer && rasterizer != currentRasterizerState) {
        // Wireframe arrives as line lists, which no face culling touches.
        if (live)
            m_gl->SetCulling(rasterizer != kFillNoCull);
        currentRasterizerState = rasterizer;
        changed = true;
    }
    if (depth && depth != currentDepthState) {
        if (live)
            m_gl->SetDepth(depth == kZLessEqual     ? NavigationGL::DepthLessEqual
                           : depth == kZAlways      ? NavigationGL::DepthAlways
                           : depth == kZLessEqualNoW ? NavigationGL::DepthLessEqualNoWrite
                                                     : NavigationGL::DepthOff);
        currentDepthState = depth;
        changed = true;
    }
    if (blend != currentBlendState) {
        if (live)
            m_gl->SetBlend(blend == kBlendOver     ? NavigationGL::BlendOver
                           : blend == kBlendMultOver ? NavigationGL::BlendMultOver
                                                     : NavigationGL::BlendOff);
        currentBlendState = blend;
        changed = true;
    }
    // Tells whether a state changed, not whether the call succeeded; setting the same states twice
    // returns false the second time.
    return changed;
}

bool BrivoRenderer::RenderGeometry(unsigned count, const float* positions, const float* texCoords,
                                   const MaterialParams* material)
{
    return RenderGeometry(count, positions, texCoords, material, nullptr);
}

bool BrivoRenderer::RenderGeometry(unsigned count, const float* positions, const float* texCoords,
                                   const MaterialParams* material, NavigationTexture* texture)
{
    if (!m_device || !m_drawContext || !m_rendering || count == 0 || !positions || !material)
        return false;
    // Two vertices are one line; any other count must be whole quads of four.
    if (count != 2 && count % 4 != 0)
        return false;
    Effect effect;
    if (!GetEffectFromMaterial(material, texture, effect))
        return false;
    SetRenderStates(material->drawMode, &effect);

    if (texCoords) {
        int lod = 15;
        // A flat quad is given in pixels, so its length divided by its texture span is the texture
        // size that would match it texel for pixel. A 32 pixel icon showing the whole texture
        // gives 32 along the edge and the diagonal, and SizeToLOD gets 63. An m outside 1 to
        // 32767, such as an infinite one, keeps 15.
        if (count == 4 && material->drawMode == Flat) {
            const auto span = [&](int i, const float* v, int stride) {
                return std::hypot(double(v[0] - v[stride * i]), double(v[1] - v[stride * i + 1]));
            };
            const double m1 = std::ceil(span(1, positions, 3) / span(1, texCoords, 2));
            const double m2 = std::ceil(span(2, positions, 3) / span(2, texCoords, 2));
            const double m = std::min(m1, m2);
            if (m >= 1.0 && m <= 32767.0)
                lod = NavigationTexture::SizeToLOD(int(2.0 * m - 1.0));
        }
        m_drawContext->textureLOD = lod;
    }

    std::vector<uint32_t> indices;
    NavigationGL::Primitive primitive = NavigationGL::Triangles;
    if (count == 2) {
        indices = {0, 1};
        primitive = NavigationGL::Lines;
    } else if (material->drawMode == Wireframe || material->drawMode == WireframeOnTop) {
        primitive = NavigationGL::Lines;
        for (uint32_t k = 0; k < count / 4; ++k) {
            // Lines escape the device's face culling, so quads turned away are dropped here,
            // judged by their first three corners. Each quad takes 12 floats, four corners of
            // three.
            if (!IsFrontFacingTriangle(positions + 12 * size_t(k)))
                continue;
            const uint32_t b = 4 * k;
            // The four edges as separate segments, without the diagonal: the second quad gives
            // 4-5, 5-6, 6-7 and 7-4.
            indices.insert(indices.end(), {b, b + 1, b + 1, b + 2, b + 2, b + 3, b + 3, b});
        }
    } else {
        for (uint32_t k = 0; k < count / 4; ++k) {
            const uint32_t b = 4 * k;
            // Both triangles share the diagonal from corner 1 to corner 3 and wind the same way,
            // so culling keeps or drops a flat quad as a whole.
            indices.insert(indices.end(), {b, b + 1, b + 3, b + 3, b + 1, b + 2});
        }
    }
    if (!indices.empty() && m_gl && m_gl->IsCurrent()) {
        const QMatrix4x4 mvp = m_drawContext->projection * m_drawContext->view * m_drawContext->world;
        const int level = effect.texture ? effect.texture->LevelFor(m_drawContext->textureLOD) : 0;
        m_gl->Draw(primitive, positions, count, texCoords, indices.data(), unsigned(indices.size()), mvp,
                   effect.colour, effect.texture, level);
    }
    // True means the input was accepted. Nothing may have been drawn, if all quads faced away or
    // no context was current.
    return true;
}

bool BrivoRenderer::Render(ResourceIcon3D* icon)
{
    if (!icon || !m_drawContext || (icon->mesh != 0 && icon->mesh != 1) || !m_meshesBuilt)
        return false;
    const QMatrix4x4 savedWorld = m_drawContext->world;
    QMatrix4x4 placed;
    // The subtraction is done in double before narrowing. At x = 5000000.25 a float moves in steps
    // of 0.5 and would lose the fraction; with a local origin of 5000000 it gets 0.25 exactly.
    placed.translate(float(icon->position.x - m_localOrigin.x), float(icon->position.y - m_localOrigin.y),
                     float(icon->position.z - m_localOrigin.z));
    placed.scale(float(icon->scale));
    // The earlier world transform acts on the mesh first, then the scale, then the move, so the
    // position itself is not scaled.
    m_drawContext->world = placed * savedWorld;
    Effect effect;
    if (!GetEffectFromMaterial(&icon->material, nullptr, effect)) {
        m_drawContext->world = savedWorld;
        return false;
    }
    // The meshes carry no texture coordinates: they draw in their colour.
    effect.texture = nullptr;
    // Worked out again because the effect counted a texture as a reason to blend, and here only
    // the opacity counts.
    effect.blends = icon->material.opacity < 1.0f;
    SetRenderStates(icon->material.drawMode, &effect);
    if (m_gl && m_gl->IsCurrent())
        m_gl->DrawMesh(icon->mesh, m_drawContext->projection * m_drawContext->view * m_drawContext->world,
                       effect.colour);
    m_drawContext->world = savedWorld;
    return true;
}

bool BrivoRenderer::RenderIcon2D(Icon2D* icon, NavigationTexture* texture, bool flip)
{
    if (!icon || !texture)
        return false;
    MaterialParams material;
    material.texture = NoTexture;
    material.drawMode = Flat;
    Box2 box = icon->Box();
    // The lower-left corner on whole pixels, so texels meet pixels.
    box.centre.x = std::floor(box.centre.x - box.halfSize.x) + std::floor(2.0 * box.halfSize.x) / 2.0;
    // With centre 50.3 and half size 16.5 the lower edge is 33.8, floored to 33; adding 33 / 2
    // gives a centre of 49.5, and the box runs from 33 to 66.
    box.centre.y = std::floor(box.centre.y - box.halfSize.y) + std::floor(2.0 * box.halfSize.y) / 2.0;
    const float x0 = float(box.Min().x), y0 = float(box.Min().y), x1 = float(box.Max().x), y1 = float(box.Max().y);
    const float positions[12] = {x0, y0, 0, x0, y1, 0, x1, y1, 0, x1, y0, 0};
    // Corners run lower left, upper left, upper right, lower right. The second coordinate is 0 at
    // the upper edge, so the image's first row is on top; the flipped set turns it over.
    const float straight[8] = {0, 1, 0, 0, 1, 0, 1, 1};
    const float flipped[8] = {0, 0, 0, 1, 1, 1, 1, 0};
    const double value = icon->AnimatedValue();
    // A value above 1 is drawn as several layers: 2.4 takes three passes with opacities 1, 1 and
    // 0.4, which makes translucent pixels denser. A value of 0 takes none and the result is false.
    const int passes = int(std::ceil(value));
    bool drawn = false;
    for (int i = 0; i < passes; ++i) {
        material.opacity = float(std::min(value - i, 1.0));
        drawn = RenderGeometry(4, positions, flip ? flipped : straight, &material, texture);
    }
    return drawn;
}

bool BrivoRenderer::Render(DynamicIcon2D* icon)
{
    if (!icon)
        return false;
    return RenderIcon2D(icon, DynamicTexture(icon->GetId()), icon->flipVertically);
}

bool BrivoRenderer::Render(ResourceIcon2D* icon)
{
    if (!icon)
        return false;
    // The texture must have been loaded before; an icon whose texture is missing is refused, not
    // loaded on demand.
    return RenderIcon2D(icon, LookupResourceTexture(icon->texture), false);
}

bool BrivoRenderer::IsFrontFacingTriangle(const Vector3& a, const Vector3& b, const Vector3& c) const
{
    // Front means clockwise as seen from m_eye. With the eye at (0, 0, 5) and corners (0, 0, 0),
    // (0, 1, 0), (1, 0, 0), the cross product is (0, 0, 1) and the result -5, so it faces front. A
    // triangle seen edge-on gives 0 and does not.
    return (a - m_eye).Dot((c - b).Cross(b - a)) < 0.0;
}

bool BrivoRenderer::IsFrontFacingTriangle(const float* nineFloats) const
{
    return IsFrontFacingTriangle(brivoPoint(nineFloats), brivoPoint(nineFloats + 3), brivoPoint(nineFloats + 6));
}

bool BrivoRenderer::IsFrontFacingTriangle(const float* a, const float* b, const float* c) const
{
    return IsFrontFacingTriangle(brivoPoint(a), brivoPoint(b), brivoPoint(c));
}

unsigned BrivoRenderer::CalculateLineQuads(const DrawContext* context, unsigned count, const float* positions,
                                           const float* texCoords, float width, float* outPositions,
                                           float* outTexCoords) const
{
    // Each edge of a front-facing quad becomes a thin quad turned to the camera. The caller's
    // buffers must have room for four times count vertices: 8 in need space for 32 out, or 96
    // position floats and 64 texture floats. The return value is the number really written.
    if (!context || !positions || !outPositions || count % 4 != 0)
        return 0;
    const QMatrix4x4 inverse = context->view.inverted();
    // Camera right and up in world space.
    const QVector3D right = inverse.column(0).toVector3D(), up = inverse.column(1).toVector3D();
    // Edge directions turn into view space by the view without its translation.
    QMatrix4x4 turn = context->view;
    // An edge is a direction, and the camera's position must not shift it.
    turn.setColumn(3, QVector4D(0.0f, 0.0f, 0.0f, 1.0f));
    const QtDeviceMatrix toView(turn);
    // This is the offset to each side of the edge, in world units: a viewport 1000 wide and a
    // width of 2 give 0.018, so the strip is 0.036 across.
    const float m = float(context->viewportWidth) * 9e-6f * width;
    unsigned written = 0;
    for (unsigned k = 0; k < count / 4; ++k) {
        const float* quad = positions + 12 * size_t(k);
        if (count >= 3 && !IsFrontFacingTriangle(quad))
            continue;
        for (int e = 0; e < 4; ++e) {
            const int ia = e, ib = (e + 1) % 4;
            const QVector3D a(quad[3 * ia], quad[3 * ia + 1], quad[3 * ia + 2]);
            const QVector3D b(quad[3 * ib], quad[3 * ib + 1], quad[3 * ib + 2]);
            const QVector3D d = b - a;
            Vector3f edge;
            const Vector3f v = TransformPoint(toView, SetVector3f(edge, d.x(), d.y(), d.z()));
            // The angles lie half a turn apart, so the corners go round the strip without
            // crossing. For an edge pointing straight up in the view, beta is 0 and alpha half a
            // turn, which gives a left, a right, b right, b left.
            const float alpha = std::atan2(-v.x, -v.y), beta = std::atan2(v.x, v.y);
            const QVector3D out[4] = {
                a + right * (std::cos(alpha) * m) - up * (std::sin(alpha) * m),
                a - right * (std::cos(alpha) * m) + up * (std::sin(alpha) * m),
                b + right * (std::cos(beta) * m) - up * (std::sin(beta) * m),
                b - right * (std::cos(beta) * m) + up * (std::sin(beta) * m),
            };
            for (int i = 0; i < 4; ++i) {
                float* p = outPositions + 3 * size_t(written + unsigned(i));
                p[0] = out[i].x(), p[1] = out[i].y(), p[2] = out[i].z();
                if (texCoords && outTexCoords) {
                    // The first two corners take the texture coordinates of the edge's start and
                    // the last two those of its end. Each input quad has 8 such floats.
                    const float* t = texCoords + 8 * size_t(k) + 2 * (i < 2 ? ia : ib);
                    float* o = outTexCoords + 2 * size_t(written + unsigned(i));
                    o[0] = t[0], o[1] = t[1];
                }
            }
            written += 4;
        }
    }
    return written;
}

bool BrivoRenderer::ProjectToScreen(const Vector3& world, Vector2& pixel)
{
    // Works outside a frame too, as it measures against the whole device and not the viewport. On
    // false, pixel is left untouched.
    if (!m_device || !m_sceneCamera || m_device->width() <= 0 || m_device->height() <= 0)
        return false;
    const kvon::Vec3d screen =
        m_sceneCamera->world2Screen(kvon::Vec3d(world.x, world.y, world.z), m_device->width(), m_device->height());
    // Written as a negation so that a depth that is not a number is refused as well.
    if (!(screen.z > 0.0))
        return false;
    // Turns y over: in a device 600 high, 100 becomes 500.
    pixel = Vector2(screen.x, m_device->height() - screen.y);
    return true;
}

void BrivoRenderer::SetSceneCamera(kvon::BrivoCamera* camera)
{
    // With null, Scene frames and ProjectToScreen are refused; the other modes do not need it.
    m_sceneCamera = camera;
}

void BrivoRenderer::setLocalOrigin(double x, double y, double z)
{
    // Set this before a Scene frame begins. BeginRender builds the view around it and Render
    // subtracts it from each icon's position, so a change between the two would shift the icons.
    m_localOrigin = Vector3(x, y, z);
}

bool BrivoRenderer::BeginScene()
{
    // Scenes need Create first and do not nest. Their flag is separate from the one for frames,
    // and BeginRender does not ask for it.
    if (!m_device || !m_created || m_inScene)
        return false;
    m_inScene = true;
    return true;
}

bool BrivoRenderer::EndScene()
{
    if (!m_inScene)
        return false;
    m_inScene = false;
    return true;
}

void BrivoRenderer::postUpdate() {}
void BrivoRenderer::suspendAnimation(bool) {}
void BrivoRenderer::worldExtent(kvon::BBox<3, float>&) {}
void BrivoRenderer::selectionExtent(kvon::BBox<3, float>&) {}
void BrivoRenderer::ApplyCamera(const CameraParameters&) {}
// The camera passed in comes back unchanged, as do the boxes given to the two extent calls above.
void BrivoRenderer::QueryCamera(CameraParameters&) {}

} // namespace Gyrant
