/*
 * Keeps the bookkeeping that renderers share, while derived classes do the device work. Acquiring
 * and releasing mostly change counts; UpdateResources later compares those counts with what is
 * loaded and frees or loads accordingly. Picking turns a pointer position into a ray in BeginPick,
 * tests quads against it in PickGeometry and keeps the nearest part until the next BeginPick.
 * Cursor requests go straight to the view or wait for the end of a hold. The scene queries at the
 * end are defaults for renderers that cannot answer them.
 */
#include "Renderer.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Gyrant {

namespace {

constexpr double kRendererRadiansPerDegree = 0.017453292519943295;

Vector3 rendererCorner(const float* p)
{
    return Vector3(double(p[0]), double(p[1]), double(p[2]));
}

} // namespace

Icon2D::~Icon2D() = default;
DynamicIcon2D::~DynamicIcon2D() = default;

Renderer::~Renderer() = default;

// Works from the counts as they stand now, so a texture or icon released and referenced again
// between two calls is kept without a reload.
void Renderer::UpdateResources()
{
    for (auto& [id, loaded] : textureLoaded) {
        if (loaded && textureRefCounts[id] == 0) {
            loaded = false;
            ReleaseTexture(TextureID(id));
        }
    }
    for (auto& [id, count] : iconRefCounts) {
        if (count != 0)
            continue;
        // Count entries stay at zero after their icon is destroyed, so later passes come here and
        // find nothing to do.
        const auto it = icons.find(id);
        if (it == icons.end())
            continue;
        DynamicIcon2D* icon = it->second;
        DestroyIcon(icon);
        icons.erase(it);
    }
    for (auto& [id, count] : textureRefCounts) {
        bool& loaded = textureLoaded[id];
        if (count > 0 && !loaded)
            loaded = LoadTexture(TextureID(id));
    }
}

// Nothing is loaded here. An id seen before keeps its loaded flag, so a texture still on the
// device is not loaded twice.
void Renderer::AddTextureReference(TextureID texture)
{
    if (texture == NoTexture)
        return;
    const auto it = textureRefCounts.find(texture);
    if (it == textureRefCounts.end()) {
        textureRefCounts[texture] = 1;
        textureLoaded[texture] = false;
    } else {
        ++it->second;
    }
}

void Renderer::ReleaseTextureReference(TextureID texture)
{
    if (texture == NoTexture)
        return;
    const auto it = textureRefCounts.find(texture);
    // The count is unsigned; a surplus release must stop at zero, or it would wrap and keep the
    // texture referenced for good.
    if (it != textureRefCounts.end() && it->second > 0)
        --it->second;
}

// Each successful call needs one ReleaseIcon. An icon whose count fell to zero but which
// UpdateResources has not yet destroyed is taken up again.
DynamicIcon2D* Renderer::AcquireIcon(int stringId)
{
    if (stringId == NoStringId)
        return nullptr;
    const auto found = icons.find(stringId);
    if (found != icons.end()) {
        ++iconRefCounts[stringId];
        return found->second;
    }
    // The id range picks the kind of label, and the order of the tests matters: 41 fails the first
    // two and becomes a pivot label, while 45 matches none. Negative ids turn into large unsigned
    // values and match none either.
    const unsigned id = unsigned(stringId);
    DynamicIcon2D* icon = nullptr;
    if (id <= 28)
        icon = CreateTooltip(stringId);
    else if (id <= 39 || id == 106 || id == 107)
        icon = CreateMessageHUD(stringId);
    else if (id <= 43)
        icon = CreatePivotLabel(stringId);
    else if (id >= 48 && id <= 58)
        icon = CreateTooltipHUD(stringId);
    else if (id >= 59 && id <= 67)
        icon = CreateMiniWheelLabel(stringId);
    // A failure is not stored, so the next request tries to make the icon again.
    if (!icon)
        return nullptr;
    icons[stringId] = icon;
    iconRefCounts[stringId] = 1;
    return icon;
}

void Renderer::ReleaseIcon(int stringId)
{
    if (stringId == NoStringId)
        return;
    const auto it = iconRefCounts.find(stringId);
    if (it != iconRefCounts.end() && it->second > 0)
        --it->second;
}

// The temporary string lives until the call returns, so the text pointer is valid only during the
// call. The same holds for the four overloads below.
DynamicIcon2D* Renderer::CreateTooltip(int stringId)
{
    return CreateTooltip(LoadStringResource(stringId).c_str());
}

DynamicIcon2D* Renderer::CreateTooltipHUD(int stringId)
{
    return CreateTooltipHUD(LoadStringResource(stringId).c_str());
}

DynamicIcon2D* Renderer::CreateMessageHUD(int stringId)
{
    return CreateMessageHUD(LoadStringResource(stringId).c_str());
}

DynamicIcon2D* Renderer::CreatePivotLabel(int stringId)
{
    return CreatePivotLabel(LoadStringResource(stringId).c_str());
}

DynamicIcon2D* Renderer::CreateMiniWheelLabel(int stringId)
{
    return CreateMiniWheelLabel(LoadStringResource(stringId).c_str());
}

// Clears the last result first, so even a mode that cannot be picked leaves no old component
// behind.
bool Renderer::BeginPick(const Vector2& point, const Box2& viewport, const CameraParameters& camera,
                         RenderMode mode)
{
    pickDistance = std::numeric_limits<double>::max();
    pickedComponent = -1;
    if (mode == Overlay2D) {
        // The ray starts one unit below the z = 0 plane and runs towards +z, so a flat widget at z
        // = 0 is hit at distance 1.
        pickRayOrigin = Vector3(point.x, point.y, -1.0);
        pickRayDirection = Vector3(0.0, 0.0, 1.0);
        return true;
    }
    if (mode != Overlay3D)
        return false;
    const Vector3 view = camera.target - camera.eye;
    const double d = view.Length();
    Vector3 right = view.Cross(camera.up);
    Vector3 up = right.Cross(view);
    // Half the width of the view at the target's distance, taken from the wider side. With both
    // angles at 45 degrees and the target 10 away it is 10, so a pointer on the right edge (nx =
    // 1) gives a ray 45 degrees to the right.
    const double w = std::max(std::tan(camera.rightAngle * kRendererRadiansPerDegree) * d,
                              std::tan(camera.leftAngle * kRendererRadiansPerDegree) * d);
    const double h = std::max(std::tan(camera.bottomAngle * kRendererRadiansPerDegree) * d,
                              std::tan(camera.topAngle * kRendererRadiansPerDegree) * d);
    right.Normalize();
    up.Normalize();
    const double nx = (point.x - viewport.centre.x) / viewport.halfSize.x;
    const double ny = (point.y - viewport.centre.y) / viewport.halfSize.y;
    Vector3 direction = view + right * (w * nx) + up * (h * ny);
    // A unit direction makes the hit parameter a true distance, comparable between parts.
    direction.Normalize();
    pickRayOrigin = camera.eye;
    pickRayDirection = direction;
    return true;
}

bool Renderer::EndPick()
{
    return true;
}

bool Renderer::PickGeometry(unsigned count, const float* positions, int component)
{
    if (!positions)
        return true;
    // Each quad takes 12 floats. Leftover vertices are dropped, so a two-vertex line is never
    // picked.
    for (unsigned q = 0; q < count / 4; ++q) {
        const float* p = positions + 12 * size_t(q);
        double distance = 0.0;
        if (IntersectRayQuad(rendererCorner(p), rendererCorner(p + 3), rendererCorner(p + 6), rendererCorner(p + 9),
                             distance) &&
            !(distance >= pickDistance)) {
            // At equal distance the part submitted first keeps the pick.
            pickDistance = distance;
            pickedComponent = component;
        }
    }
    return true;
}

int Renderer::GetPickedComponent()
{
    return pickedComponent;
}

// Corners go round the outline, with a to c as the shared diagonal. The distance is left untouched
// on a miss.
bool Renderer::IntersectRayQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                double& distance) const
{
    double first = std::numeric_limits<double>::max();
    double second = std::numeric_limits<double>::max();
    bool hit = IntersectRayTriangle(a, b, c, first);
    if (!hit)
        hit = IntersectRayTriangle(c, d, a, second);
    else
        second = std::numeric_limits<double>::max();
    if (hit)
        distance = std::min(first, second);
    return hit;
}

// Solves for the ray parameter t and the weights u of b and v of c. For (0,0,0), (10,0,0),
// (10,10,0) and a ray from (8,2,-1) along +z, det is -100, t = 1, u = 0.6 and v = 0.2: a hit, as u
// + v is at most 1. Edges count as inside, and dividing by the signed det accepts both faces.
bool Renderer::IntersectRayTriangle(const Vector3& a, const Vector3& b, const Vector3& c, double& distance) const
{
    const Vector3 e1 = b - a;
    const Vector3 e2 = c - a;
    const Vector3 s = pickRayOrigin - a;
    const Vector3 p = pickRayDirection.Cross(e2);
    const Vector3 q = s.Cross(e1);
    const double det = p.Dot(e1);
    if (std::fabs(det) < LengthTolerance)
        return false;
    const double t = q.Dot(e2) / det;
    distance = t;
    if (t <= 0.0)
        return false;
    const double u = s.Dot(p) / det;
    if (u < 0.0)
        return false;
    const double v = q.Dot(pickRayDirection) / det;
    return v >= 0.0 && u + v <= 1.0;
}

// False can also mean that the request was only recorded.
bool Renderer::SetCursor(CursorID cursor)
{
    if (cursorHeld) {
        pendingCursor = cursor;
        return false;
    }
    currentCursor = cursor;
    return SetCursorIcon(cursor);
}

void Renderer::HoldCursor(bool hold)
{
    if (hold) {
        // Only the first hold clears the record; repeating it keeps a request already made.
        if (!cursorHeld)
            pendingCursor = CursorNone;
        cursorHeld = true;
        return;
    }
    // Calls SetCursorIcon directly because SetCursor would still only record. A hold without
    // requests applies CursorNone unless that is already current.
    if (cursorHeld && pendingCursor != currentCursor) {
        currentCursor = pendingCursor;
        SetCursorIcon(pendingCursor);
        pendingCursor = CursorNone;
    }
    cursorHeld = false;
}

bool Renderer::QueryMouseRaySceneIntersection(int, int, const Vector3& origin, const Vector3& direction, Vector3& hit)
{
    return QueryRaySceneIntersection(origin, direction, hit);
}

// Like the defaults below, leaves its output untouched, so callers must check the result before
// reading it.
bool Renderer::QueryRectSceneIntersection(int, int, int, int, Vector3&)
{
    return false;
}

bool Renderer::BeginMouseoverComponent(bool)
{
    return false;
}

bool Renderer::GetMouseoverComponent(const Vector2&, Vector3&, Vector3&)
{
    return false;
}

bool Renderer::EndMouseoverComponent()
{
    return false;
}

bool Renderer::ProjectToScreen(const Vector3&, Vector2&)
{
    return false;
}

} // namespace Gyrant
