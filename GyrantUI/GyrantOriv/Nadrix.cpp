/*
 * Shows a clickable orientation cube, with optional compass, buttons and text label, in a corner
 * of a 3D view and turns pointer input on it into camera moves. The current camera is converted
 * into the cube's own axes and kept in m_view; the quad builders work from that and feed both
 * picking and drawing, so what is hit matches what is seen. UpdateHover stores the region and
 * button under the pointer, and the mouse handlers act on those stored indices without picking
 * again, so hover must be current before a press. A release then ends an orbit drag, starts a
 * camera shot or opens a menu. A renderer must be set before Create, and Destroy gives back what
 * Create and the label code took from it.
 */
#include "Nadrix.h"

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/Operation.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/RewindHistory.h>
#include <GyrantUI/GyrantOriv/NadrixObserver.h>
#include <GyrantUI/GyrantOriv/NadrixTransitionShotObserver.h>

#include <algorithm>
#include <cmath>

namespace Gyrant {

namespace {

constexpr double kNadrixPi = 3.14159265358979323846;
// Create and Destroy loop from 0 up to this count instead of naming textures, so the enum below
// must stay gapless and the count must grow with it.
constexpr int kNadrixTextureCount = 16;
constexpr int kNadrixOrbit = 1;
constexpr int kNadrixAllOperations = 12;
// Texture numbers of the cube.
enum : int32_t {
    NxFaceMap = 0, NxFaceText = 1, NxOutline = 2, NxShadow = 3, NxCompass = 4, NxCompassHot = 5, NxLetters = 6,
    NxHome = 7, NxHomeHot = 8, NxLock = 9, NxLockHot = 10, NxMenu = 11, NxMenuHot = 12, NxArrows = 13,
    NxArrowsFirst = 14, NxArrowsSecond = 15
};

// Works on a copy, so const vectors and temporaries can be passed in and the caller's vector keeps
// its length.
Vector3 nadrixUnit(Vector3 v)
{
    v.Normalize();
    return v;
}

// Sine ease from 0 at a to 1 at c.
double nadrixEase(double a, double v, double c)
{
    // These two tests also keep the division below from meeting c == a, because any v is then at
    // or beyond one end.
    if (v <= a)
        return 0.0;
    if (v >= c)
        return 1.0;
    // The sine runs from -90 to +90 degrees, which makes both ends flat. With a = 0 and c = 10, v
    // = 5 gives (sin 0 + 1) / 2 = 0.5 and v = 2.5 gives (-0.707 + 1) / 2 = 0.146.
    return (std::sin(((v - a) / (c - a) - 0.5) * kNadrixPi) + 1.0) / 2.0;
}

// Vertex k of a quad starts at p + 3 * k; the doubles are narrowed to float here, so geometry is
// computed first and stored last.
void nadrixSet(float* p, const Vector3& v)
{
    p[0] = float(v.x);
    p[1] = float(v.y);
    p[2] = float(v.z);
}

Vector3 nadrixVertex(const float* p)
{
    return Vector3(p[0], p[1], p[2]);
}

// Renderer quads face the viewer when they run clockwise on the screen:
// seen from `toward`, (b - a) x (c - a) then points away from the viewer.
void nadrixOrient(float* p, const Vector3& toward)
{
    // Three corners are enough to find the winding, since the quads are flat. For a = (0,0,0), b =
    // (1,0,0), c = (1,1,0) the cross product is (0,0,1), so with toward = +z the order is
    // reversed.
    const Vector3 a = nadrixVertex(p), b = nadrixVertex(p + 3), c = nadrixVertex(p + 6);
    if ((b - a).Cross(c - a).Dot(toward) > 0.0) {
        // Exchanging the second and fourth corner reverses the winding but keeps the first corner
        // and the four edges. Texture coordinates tied to the old corner order would no longer
        // fit, so orient before computing them.
        std::swap_ranges(p + 3, p + 6, p + 9);
    }
}

// Lets the box code loop over axes by number: 0 is x, 1 is y, and any other value means z.
double nadrixComponent(const Vector3& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

void nadrixSetComponent(Vector3& v, int axis, double value)
{
    (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = value;
}

// Entries 0 to 25 run parallel to kNadrixRegionDirections, so the two tables must be reordered
// together. GetHoveredName adds a button number to 26 to reach the rest, where an empty string
// means the button has no name.
const char* const kNadrixNames[32] = {
    "Back", "Front", "Bottom", "Top", "Right", "Left", "Back Bottom", "Back Top", "Front Bottom", "Front Top",
    "Right Bottom", "Left Bottom", "Right Top", "Left Top", "Back Right", "Front Right", "Back Left", "Front Left",
    "Back Right Bottom", "Back Left Bottom", "Back Right Top", "Back Left Top", "Front Right Bottom",
    "Front Left Bottom", "Front Right Top", "Front Left Top", "Rotate Counter-Clockwise", "Rotate Clockwise",
    "Home", "", "", ""};

// Order matters: 0 to 5 are faces with one non-zero component, 6 to 17 edges with two, 18 to 25
// corners with three, and other code tests index < 6 to recognise a face. "Right" is -z because a
// viewer facing the front looks along -x with +y up, and (-1,0,0) x (0,1,0) = (0,0,-1).
const int kNadrixRegionDirections[26][3] = {
    {-1, 0, 0},  {1, 0, 0},   {0, -1, 0},  {0, 1, 0},  {0, 0, -1},  {0, 0, 1},  {-1, -1, 0}, {-1, 1, 0},
    {1, -1, 0},  {1, 1, 0},   {0, -1, -1}, {0, -1, 1}, {0, 1, -1},  {0, 1, 1},  {-1, 0, -1}, {1, 0, -1},
    {-1, 0, 1},  {1, 0, 1},   {-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {-1, 1, 1}, {1, -1, -1}, {1, -1, 1},
    {1, 1, -1},  {1, 1, 1}};

} // namespace

Nadrix::Nadrix()
{
    // Edge and corner directions keep their whole-number form and are longer than 1. FindRegion
    // compares these exact values, and code that needs a unit vector normalizes at the point of
    // use.
    for (int i = 0; i < RegionCount; ++i)
        directions[i] = Vector3(kNadrixRegionDirections[i][0], kNadrixRegionDirections[i][1],
                                kNadrixRegionDirections[i][2]);
    // Compass letters, already of length 1 and in the plane y = 0, so compassEntryQuads can
    // multiply them by a radius directly.
    directions[26] = Vector3(1, 0, 0);
    directions[27] = Vector3(-1, 0, 0);
    directions[28] = Vector3(0, 0, 1);
    directions[29] = Vector3(0, 0, -1);
    // Seven ring segments a quadrant, |x| : |z| of 1/3 .. 3, once round.
    const double ratios[7] = {1.0 / 3.0, 0.5, 2.0 / 3.0, 1.0, 1.5, 2.0, 3.0};
    // The ratios are read upwards in one quadrant and downwards in the next, so the index keeps
    // moving the same way round. Entry 30 is (1/3, 0, -1) and entry 36 (3, 0, -1); entry 37 goes
    // on past +x with (3, 0, 1). The axis directions themselves are left free for the letters.
    for (int k = 0; k < 7; ++k) {
        const double rising = ratios[k], falling = ratios[6 - k];
        directions[30 + k] = nadrixUnit(Vector3(rising, 0, -1));
        directions[37 + k] = nadrixUnit(Vector3(falling, 0, 1));
        directions[44 + k] = nadrixUnit(Vector3(-rising, 0, 1));
        directions[51 + k] = nadrixUnit(Vector3(-falling, 0, -1));
    }
    for (int i = 0; i < 32; ++i)
        names[i] = kNadrixNames[i];
    // Owned by this object and deleted in the destructor; it is handed to the camera operations
    // each time a shot starts.
    shotObserver = new NadrixTransitionShotObserver(this);
    // No observer can be registered yet, so this call only sets up the corner values and notifies
    // nobody.
    updateLocation();
    updateBaseSize();
}

Nadrix::~Nadrix()
{
    delete shotObserver;
}

void Nadrix::SetCameraOperations(CameraOperations* operations)
{
    // Kept but not owned. It may be null: toCube then returns its input unchanged, and the drawing
    // and hover methods return early.
    cameraOperations = operations;
}

void Nadrix::SetRenderer(Renderer* r)
{
    // Not owned. The label icons are destroyed through whichever renderer is set at that time, so
    // call Destroy before switching to another one.
    renderer = r;
}

void Nadrix::SetRewindHistory(RewindHistory* history)
{
    rewindHistory = history;
}

bool Nadrix::Create()
{
    // Nothing is loaded without a renderer, so a false result leaves the object as it was.
    if (!renderer)
        return false;
    for (int t = 0; t < kNadrixTextureCount; ++t)
        renderer->AddTextureReference(TextureID(t));
    renderer->UpdateResources();
    tooltipHome = renderer->LoadStringResource(69);
    tooltipLock = renderer->LoadStringResource(70);
    tooltipRegion = renderer->LoadStringResource(71);
    tooltipCompass = renderer->LoadStringResource(72);
    tooltipMenu = renderer->LoadStringResource(73);
    // Must be loaded before SetLabelText, because rebuildLabel compares the label with this text
    // to decide whether a second line is needed.
    worldText = renderer->LoadStringResource(68);
    SetLabelText(worldText.c_str(), true);
    return true;
}

bool Nadrix::Destroy()
{
    // A running shot must not tell the observer once it is gone.
    if (cameraOperations)
        cameraOperations->ForgetShotObserver(shotObserver);
    // The shot observer has already been detached at this point, even when there is no renderer
    // and the method reports false.
    if (!renderer)
        return false;
    for (int t = 0; t < kNadrixTextureCount; ++t)
        renderer->ReleaseTextureReference(TextureID(t));
    if (labelIcon)
        renderer->DestroyIcon(labelIcon);
    if (labelIconHighlighted)
        renderer->DestroyIcon(labelIconHighlighted);
    // Cleared so that a later rebuildLabel or a second Destroy does not destroy the same icons
    // twice.
    labelIcon = labelIconHighlighted = nullptr;
    renderer->UpdateResources();
    return true;
}

bool Nadrix::AddObserver(NadrixObserver* observer)
{
    if (!observer)
        return false;
    // The observers form a set, so adding the same one twice has no effect and it is still
    // notified once per event.
    observers.insert(observer);
    return true;
}

void Nadrix::RemoveObserver(NadrixObserver* observer)
{
    // Removing an observer that was never added does nothing.
    observers.erase(observer);
}

// ---------------------------------------------------------------------------
// Frames

Vector3 Nadrix::toCube(const Vector3& world) const
{
    if (!cameraOperations)
        return world;
    const ApplicationParameters& ap = cameraOperations->GetApplicationParameters();
    // Y is rebuilt from Z and X, so the given up vector need not be perpendicular to front; it
    // must only not be parallel to it, or the cross product is zero. With front (1,0,0) and up
    // (0,1,0), Z is (0,0,1), Y is (0,1,0) and vectors pass through unchanged.
    const Vector3 X = nadrixUnit(ap.worldFront);
    const Vector3 Z = nadrixUnit(ap.worldFront.Cross(ap.worldUp));
    const Vector3 Y = nadrixUnit(Z.Cross(X));
    return Vector3(world.Dot(X), world.Dot(Y), world.Dot(Z));
}

Vector3 Nadrix::fromReference(const Vector3& reference) const
{
    // With sceneReference set, the reference frame and the cube frame count as the same and no
    // conversion takes place.
    if (!cameraOperations || cameraOperations->GetApplicationParameters().sceneReference)
        return reference;
    const ApplicationParameters& ap = cameraOperations->GetApplicationParameters();
    const Vector3 X = nadrixUnit(ap.cubeFront);
    const Vector3 Z = nadrixUnit(ap.cubeFront.Cross(ap.cubeUp));
    const Vector3 Y = nadrixUnit(Z.Cross(X));
    // Goes from reference axes to world axes, then from world axes to cube axes. If the cube's
    // front and up equal the world's, the two steps cancel and the input comes back.
    return toCube(X * reference.x + Y * reference.y + Z * reference.z);
}

bool Nadrix::queryCubeView(CubeView& view)
{
    // On failure the caller's view is left untouched, so m_view keeps its last value.
    if (!cameraOperations)
        return false;
    CameraParameters camera;
    cameraOperations->QueryCameraParameters(camera);
    // The direction points from the eye into the scene. Looking straight at the front face
    // therefore gives (-1,0,0), the opposite of that region's own direction, and comparisons with
    // regions must negate one side.
    view.direction = nadrixUnit(toCube(nadrixUnit(camera.target - camera.eye)));
    view.up = nadrixUnit(toCube(nadrixUnit(camera.up)));
    return true;
}

float Nadrix::outer() const
{
    // The face quads lie at faceHalfSize + bevelSize, so the outline, shadow and compass built on
    // this value stand clear of them by bevelGap. It also sets the scale of the face texture
    // coordinates.
    return parameters.faceHalfSize + parameters.bevelSize + parameters.bevelGap;
}

// ---------------------------------------------------------------------------
// Size and placement

void Nadrix::SetViewportSize(int32_t width, int32_t height)
{
    viewWidth = width;
    viewHeight = height;
    // Corner and size have to be refreshed before the label check, because the label's width is
    // derived from baseSize.
    updateLocation();
    updateBaseSize();
    if (parameters.drawUCSMenu) {
        // The label is rebuilt only when it is absent or when the cube size or compass setting it
        // was made for has changed, as both decide its width.
        if (!labelIcon || baseSize != m_labelBaseSize || parameters.drawCompass != m_labelCompass)
            rebuildLabel();
    } else if (labelIcon || labelIconHighlighted) {
        // With the label switched off, rebuildLabel destroys the icons and returns without making
        // new ones.
        rebuildLabel();
    }
    m_labelCompass = parameters.drawCompass;
}

void Nadrix::updateLocation()
{
    const float W = float(viewWidth), H = float(viewHeight);
    // y counts up from the bottom edge. The anchor is the chosen corner and the signs point from
    // it into the view: in an 800 by 600 view location 0 is the top right corner at (800, 600),
    // and moving inwards lowers both coordinates.
    switch (parameters.screenLocation) {
    case 0: anchorX = W, anchorY = H, signX = -1, signY = -1; break;
    case 1: anchorX = W, anchorY = 0, signX = -1, signY = 1; break;
    case 2: anchorX = 0, anchorY = H, signX = 1, signY = -1; break;
    default: anchorX = 0, anchorY = 0, signX = 1, signY = 1; break;
    }
    if (parameters.screenLocation != lastToldLocation) {
        // Stored before the calls, so an observer that causes another updateLocation does not
        // trigger the same notice again.
        lastToldLocation = parameters.screenLocation;
        // The loop runs over a copy, so an observer may add or remove observers from its callback
        // without upsetting the iteration. One removed during the round is still called in it, and
        // so has to stay alive until the round ends.
        const std::set<NadrixObserver*> told = observers;
        for (NadrixObserver* observer : told)
            observer->OnLocationChanged(parameters.screenLocation);
    }
}

void Nadrix::updateBaseSize()
{
    const NadrixParameters& p = parameters;
    switch (p.size) {
    case 0: {
        // Automatic size follows the shorter side: a 1000 by 600 view with a factor of 0.25 gives
        // 150, which is then held between tinySize and mediumSize. The upper limit is applied last
        // and wins if the two cross.
        int s = int(std::trunc(float(std::min(viewWidth, viewHeight)) * p.autoSizeFactor));
        s = std::max(s, p.tinySize);
        baseSize = std::min(s, p.mediumSize);
        break;
    }
    case 1: baseSize = p.tinySize; break;
    case 2: baseSize = p.smallSize; break;
    case 3: baseSize = p.mediumSize; break;
    case 4: baseSize = p.largeSize; break;
    // An unknown size setting keeps the previous baseSize.
    default: break;
    }
}

void Nadrix::ComputeSize(int& width, int& height)
{
    const NadrixParameters& p = parameters;
    const bool label = p.drawUCSMenu && labelIcon;
    // The factor 1.4 has to agree with the label width in rebuildLabel. A baseSize of 100 with
    // compass and no label gives 140 by 142, since 142.5 is cut off.
    width = p.drawCompass ? int(std::trunc(double(baseSize) * 1.4)) : baseSize;
    height = baseSize;
    if (p.drawCompass)
        height = label ? int(std::trunc(baseSize * p.labelOffsetCompass.y)) : int(std::trunc(baseSize * 1.425));
    else if (label)
        height = int(std::trunc(baseSize * p.labelOffset.y));
    if (label) {
        // Room for the label icon, with less of it for a cube below 48. The further 14 is for the
        // second text line and uses the same condition as rebuildLabel.
        height += baseSize < 48 ? 24 : 32;
        if (!p.orientToUCS && labelText != worldText)
            height += 14;
    }
}

void Nadrix::SetLabelText(const wchar_t* text, bool requestRedraw)
{
    // A null text counts as an empty one.
    const std::wstring value = text ? text : L"";
    const bool have = labelIcon || labelIconHighlighted;
    // Besides a changed text, this catches a label that exists while switched off or is missing
    // while switched on. Otherwise repeating the same text costs nothing and asks for no redraw.
    if (value != labelText || (have && !parameters.drawUCSMenu) || (!have && parameters.drawUCSMenu)) {
        labelText = value;
        rebuildLabel();
        if (requestRedraw && cameraOperations)
            cameraOperations->RequestApplicationUpdate();
    }
}

void Nadrix::rebuildLabel()
{
    if (!renderer)
        return;
    if (labelIcon)
        renderer->DestroyIcon(labelIcon);
    if (labelIconHighlighted)
        renderer->DestroyIcon(labelIconHighlighted);
    // Cleared before the early return below, so a disabled label leaves null pointers that the
    // other methods can test.
    labelIcon = labelIconHighlighted = nullptr;
    m_labelBaseSize = baseSize;
    if (!parameters.drawUCSMenu)
        return;
    // The second line names the world frame, and is left empty when the cube follows the UCS or
    // the label already shows that same text.
    const std::wstring second = (!parameters.orientToUCS && labelText != worldText) ? worldText : std::wstring();
    const int width = parameters.drawCompass ? int(std::trunc(baseSize * 1.4)) : baseSize;
    labelIcon = renderer->CreateUCSMenuLabel(labelText.c_str(), second.c_str(), false, width);
    labelIconHighlighted = renderer->CreateUCSMenuLabel(labelText.c_str(), second.c_str(), true, width);
}

void Nadrix::setupViewports(Box2& cubeViewport, CameraParameters& cubeCamera, Box2& overlayViewport,
                            CameraParameters& overlayCamera) const
{
    const NadrixParameters& p = parameters;
    const bool compass = p.drawCompass;
    // With a compass the viewport grows by compassViewScale to make room for the ring around the
    // cube.
    const double d = compass ? std::trunc(baseSize * p.compassViewScale) : double(baseSize);
    const auto start = [&](float s, float offset, int screen, float anchor) {
        // Gives the lower edge of the viewport on one axis. On a right or top corner (s = -1) an
        // anchor of 800, an offset of 10 and a size of 100 give 800 - 10 - 1 = 789, then 689 after
        // subtracting the size, so the square spans 689 to 789. On a left or bottom corner it
        // starts at 10.
        double v = std::trunc(s * offset + (s - 1.0f) / 2.0f + float(screen) + anchor);
        if (s < 0)
            v -= std::trunc(d);
        return v;
    };
    const double sx = start(signX, p.viewportOffset.x, p.screenOffsetX, anchorX);
    const double sy = start(signY, p.viewportOffset.y, p.screenOffsetY, anchorY);
    cubeViewport.centre = Vector2(sx + d / 2.0, sy + d / 2.0);
    cubeViewport.halfSize = Vector2(d / 2.0, d / 2.0);
    // The camera backs off by the same factor as the viewport grows while the field of view stays
    // fixed, so the cube keeps about the same size in pixels with or without the compass.
    const double distance = p.cameraDistance * (compass ? p.compassViewScale : 1.0f);
    cubeCamera = CameraParameters();
    // The cube stays fixed at the origin and the camera travels round it, so the geometry needs no
    // rotation of its own.
    cubeCamera.eye = m_view.direction * -distance;
    cubeCamera.target = Vector3();
    cubeCamera.up = m_view.up;
    cubeCamera.pivot = Vector3();
    cubeCamera.leftAngle = cubeCamera.rightAngle = cubeCamera.topAngle = cubeCamera.bottomAngle = p.fieldOfView;
    cubeCamera.projection = 0;
    // The overlay covers the whole view, which lets buttons and label be placed in view pixels.
    overlayViewport.centre = Vector2(viewWidth / 2.0, viewHeight / 2.0);
    overlayViewport.halfSize = Vector2(viewWidth / 2.0, viewHeight / 2.0);
    overlayCamera = cubeCamera;
    overlayCamera.eye = m_view.direction * -double(p.cameraDistance);
}

// ---------------------------------------------------------------------------
// Geometry

std::vector<Nadrix::Quad> Nadrix::regionQuads(int index, bool enlarge) const
{
    std::vector<Quad> quads;
    if (index < 0 || index >= RegionCount)
        return quads;
    const NadrixParameters& p = parameters;
    const double h = p.faceHalfSize, b = p.bevelSize, g = p.bevelGap;
    const Vector3& a = directions[index];
    Vector3 lo, hi;
    int nonZero = 0;
    for (int i = 0; i < 3; ++i) {
        const double ai = nadrixComponent(a, i);
        nonZero += ai != 0.0;
        // A zero component spans the middle of the cube and a non-zero one gives a thin slab at
        // the outside. With h = 0.5, b = 0.1 and g = 0.02, face (1,0,0) has x from 0.5 to 0.6 and
        // y and z from -0.48 to 0.48, while edge (1,1,0) has both x and y from 0.5 to 0.6.
        if (ai == 0.0) {
            nadrixSetComponent(lo, i, -(h - g));
            nadrixSetComponent(hi, i, h - g);
        } else if (ai > 0.0) {
            nadrixSetComponent(lo, i, h);
            nadrixSetComponent(hi, i, h + b);
        } else {
            nadrixSetComponent(lo, i, -(h + b));
            nadrixSetComponent(hi, i, -h);
        }
    }
    // Only picking asks for this; drawing passes false, so the visible shape does not change.
    // Faces are left out, having a single non-zero component.
    if (enlarge && nonZero > 1) {
        // Thin strips along the silhouette stay easy to hit.
        const Vector3& v = m_view.direction;
        for (int i = 0; i < 3; ++i) {
            const double av = nadrixComponent(a, i) * nadrixComponent(v, i);
            // The view direction points into the scene, so a positive product means this side is
            // turned away from the viewer.
            if (!(av > 0.0))
                continue;
            // The region lies on the silhouette only if another of its sides faces the viewer. A
            // region turned away on each of its sides is hidden and is not enlarged.
            bool facing = false;
            for (int j = 0; j < 3; ++j)
                facing = facing || (j != i && nadrixComponent(a, j) * nadrixComponent(v, j) < 0.0);
            if (!facing)
                continue;
            // The hidden side is pushed outwards, more so the further it is turned away. For view
            // (-0.8, 0.6, 0) and edge (1,1,0), y is turned away and x faces the viewer, so the top
            // grows by 3 * b * 0.6 = 1.8 * b.
            const double grow = 3.0 * b * std::fabs(av);
            if (nadrixComponent(a, i) > 0.0)
                nadrixSetComponent(hi, i, nadrixComponent(hi, i) + grow);
            else
                nadrixSetComponent(lo, i, nadrixComponent(lo, i) - grow);
        }
    }
    // Adds one outer quad for each non-zero axis: one for a face, two for an edge and three for a
    // corner. The inner sides of the box are not built.
    for (int i = 0; i < 3; ++i) {
        const double ai = nadrixComponent(a, i);
        if (ai == 0.0)
            continue;
        const int u = (i + 1) % 3, w = (i + 2) % 3;
        const double c = ai > 0.0 ? nadrixComponent(hi, i) : nadrixComponent(lo, i);
        // Together with ws this walks round the rectangle: high-high, high-low, low-low, low-high.
        // The walk alone may turn either way, hence the nadrixOrient call below.
        const double us[4] = {nadrixComponent(hi, u), nadrixComponent(hi, u), nadrixComponent(lo, u),
                              nadrixComponent(lo, u)};
        const double ws[4] = {nadrixComponent(hi, w), nadrixComponent(lo, w), nadrixComponent(lo, w),
                              nadrixComponent(hi, w)};
        Quad q;
        for (int k = 0; k < 4; ++k) {
            Vector3 vertex;
            nadrixSetComponent(vertex, i, c);
            nadrixSetComponent(vertex, u, us[k]);
            nadrixSetComponent(vertex, w, ws[k]);
            nadrixSet(q.p + 3 * k, vertex);
        }
        Vector3 normal;
        nadrixSetComponent(normal, i, ai);
        nadrixOrient(q.p, normal);
        quads.push_back(q);
    }
    return quads;
}

void Nadrix::regionTexCoords(const std::vector<Quad>& quads, std::vector<float>& uv) const
{
    // Maps a coordinate from -outer to +outer onto 0 to 1, so neighbouring face, edge and corner
    // quads share one continuous image per side.
    const double k = 1.0 / (2.0 * outer());
    uv.clear();
    for (const Quad& q : quads) {
        // The side's axis is the one all four vertices share.
        int axis = 0;
        // Exact comparison works because regionQuads writes the very same value into all four
        // vertices on that axis.
        for (int i = 0; i < 3; ++i)
            if (q.p[i] == q.p[3 + i] && q.p[i] == q.p[6 + i] && q.p[i] == q.p[9 + i])
                axis = i;
        const bool positive = q.p[axis] > 0.0f;
        int uAxis = 2, vAxis = 1;
        double uOffset = 0, vOffset = 0, uSign = 1;
        // Each case picks one of six tiles stacked in v. Where uSign is -1, u becomes 1 - tu,
        // which mirrors the image so that it reads correctly from outside. The middle of the front
        // face has tu = tv = 0.5 and gets u = 0.5 and v = (6 - 0.5) / 6 = 0.917.
        switch (axis * 2 + (positive ? 1 : 0)) {
        case 0: uOffset = 0, vOffset = 5, uSign = 1; break;  // back
        case 1: uOffset = 1, vOffset = 6, uSign = -1; break; // front
        case 2: uOffset = 1, vOffset = 2, uSign = -1, uAxis = 2, vAxis = 0; break; // bottom
        case 3: uOffset = 0, vOffset = 1, uSign = 1, uAxis = 2, vAxis = 0; break;  // top
        case 4: uOffset = 1, vOffset = 3, uSign = -1, uAxis = 0, vAxis = 1; break; // right
        default: uOffset = 0, vOffset = 4, uSign = 1, uAxis = 0, vAxis = 1; break; // left
        }
        for (int v = 0; v < 4; ++v) {
            const double tu = q.p[3 * v + uAxis] * k + 0.5;
            const double tv = q.p[3 * v + vAxis] * k + 0.5;
            // Eight floats are added per quad in the current vertex order, so the quads must
            // already be oriented.
            uv.push_back(float(uSign * tu + uOffset));
            uv.push_back(float((vOffset - tv) / 6.0));
        }
    }
}

bool Nadrix::faceArrow(int index, bool hit, Quad& quad)
{
    // Arrows exist only for the six faces, and only while the pointer is near the cube or a drag
    // is running.
    if (index < 0 || index >= 6 || !(near || dragging))
        return false;
    const Vector3& a = directions[index];
    const Vector3& v = m_view.direction;
    // The face towards the viewer and the one behind it are parallel to the view and get no arrow.
    // This test also guarantees that the cross product below is not zero.
    if (std::fabs(std::fabs(v.Dot(a)) - 1.0) <= LengthTolerance)
        return false;
    // Arrows appear only when the view is square to some face. For view (-1,0,0), entry 0 matches,
    // and the arrows lead to faces 2 to 5.
    bool viewOnFace = false;
    for (int f = 0; f < 6; ++f)
        viewOnFace = viewOnFace || 1.0 - v.Dot(directions[f]) <= LengthTolerance;
    if (!viewOnFace)
        return false;
    const Vector3 s = nadrixUnit(v.Cross(a));
    const double B = parameters.arrowSize, o = outer(), R = o + parameters.arrowGap;
    if (hit) {
        // The hit area is a rectangle 4 * B wide that reaches from the cube to 2.5 * B beyond the
        // gap, much larger than the drawn triangle, which is 2 * B wide and B deep.
        const Vector3 inner = a * o, outerPoint = a * (o + 2.5 * B + parameters.arrowGap);
        nadrixSet(quad.p, inner + s * (2 * B));
        nadrixSet(quad.p + 3, outerPoint + s * (2 * B));
        nadrixSet(quad.p + 6, outerPoint - s * (2 * B));
        nadrixSet(quad.p + 9, inner - s * (2 * B));
        // Records that an arrow was offered for this face. pickRegion clears the flags before each
        // pick, and observerCode reads them to tell an arrow from a plain face.
        faceArrowFlags[index] = true;
    } else {
        // A triangle with its tip towards the cube, stored as a quad whose first and last corner
        // coincide.
        nadrixSet(quad.p, a * R);
        nadrixSet(quad.p + 3, a * (R + B) + s * B);
        nadrixSet(quad.p + 6, a * (R + B) - s * B);
        nadrixSet(quad.p + 9, a * R);
    }
    nadrixOrient(quad.p, v.Negated());
    return true;
}

std::vector<Nadrix::Quad> Nadrix::compassEntryQuads(int entry) const
{
    std::vector<Quad> quads;
    // Entries outside the compass range give an empty list.
    if (entry < FirstLetter || entry >= EntryCount)
        return quads;
    const NadrixParameters& p = parameters;
    const double angle = (p.compassAngle + 90.0) * kNadrixPi / 180.0;
    // Right-handed turn about +Y.
    const auto rotate = [angle](const Vector3& v) {
        const double c = std::cos(angle), s = std::sin(angle);
        // With compassAngle 0 the angle is 90 degrees, so (1,0,0) becomes (0,0,-1). startViewAlign
        // adds the same 90 degrees to its yaw, and the two must stay in step.
        return Vector3(c * v.x + s * v.z, v.y, -s * v.x + c * v.z);
    };
    const bool letter = entry < FirstSegment;
    const double half = letter ? 0.05 : 0.0325;
    // Half the square's size is part of the radius, so a letter's inner edge, not its middle,
    // begins compassLetterGap beyond the cube.
    const double radius =
        letter ? outer() + p.compassLetterGap + 0.05 : p.compassRingScale * (outer() + p.compassLetterGap + 0.0325);
    const double y = -(outer() + p.shadowDrop);
    const Vector3 centre = rotate(directions[entry] * radius);
    // The half-edges are rotated along with the centre, so each square turns with the ring.
    const Vector3 ex = rotate(Vector3(half, 0, 0)), ez = rotate(Vector3(0, 0, half));
    for (int pass = 0; pass < 2; ++pass) {
        // The compass can be seen from above and from below, so each entry is built twice. The
        // second quad has its z edge negated, which reverses the winding, and lies 0.001 lower.
        const double cy = pass == 0 ? y : y - 0.001;
        const Vector3 c(centre.x, cy, centre.z);
        const Vector3 second = pass == 0 ? ez : ez.Negated();
        Quad q;
        nadrixSet(q.p, fromReference(c - ex - second));
        nadrixSet(q.p + 3, fromReference(c + ex - second));
        nadrixSet(q.p + 6, fromReference(c + ex + second));
        nadrixSet(q.p + 9, fromReference(c - ex + second));
        quads.push_back(q);
    }
    return quads;
}

std::vector<Nadrix::Quad> Nadrix::compassSquare(float reach, float drop) const
{
    std::vector<Quad> quads;
    const double y = -(outer() + drop);
    for (int pass = 0; pass < 2; ++pass) {
        // Negating z reverses the winding, so one quad shows from above and the other from below
        // at the same height.
        const double s = pass == 0 ? 1.0 : -1.0;
        Quad q;
        nadrixSet(q.p, fromReference(Vector3(-reach, y, -reach * s)));
        nadrixSet(q.p + 3, fromReference(Vector3(reach, y, -reach * s)));
        nadrixSet(q.p + 6, fromReference(Vector3(reach, y, reach * s)));
        nadrixSet(q.p + 9, fromReference(Vector3(-reach, y, reach * s)));
        quads.push_back(q);
    }
    return quads;
}

bool Nadrix::buttonsShown() const
{
    // Buttons show near the cube, while still fading, or permanently if so configured. Requiring
    // cameraOperations and renderer here lets callers use them without a further test.
    return cameraOperations && renderer && parameters.showButtons && !parameters.suspended &&
           (near || proximity >= 0.0001f || parameters.alwaysShowButtons);
}

bool Nadrix::buttonQuad(int button, Quad& quad, float uv[8]) const
{
    // This also guarantees that cameraOperations is not null where the lock state is read below.
    if (!buttonsShown())
        return false;
    const NadrixParameters& p = parameters;
    const double S = baseSize;
    const double cx = anchorX + p.screenOffsetX, cy = anchorY + p.screenOffsetY;
    const bool compass = p.drawCompass;
    const bool locked = cameraOperations->GetApplicationParameters().targetLocked;
    const auto square = [&](double x, double y, double half) {
        // Corners run lower left, upper left, upper right, lower right, which is clockwise on the
        // screen as the renderer expects.
        const double xs[4] = {x - half, x - half, x + half, x + half};
        const double ys[4] = {y - half, y + half, y + half, y - half};
        const float t[8] = {0, 1, 0, 0, 1, 0, 1, 1};
        for (int k = 0; k < 4; ++k) {
            nadrixSet(quad.p + 3 * k, Vector3(xs[k], ys[k], 0.0));
            uv[2 * k] = t[2 * k];
            uv[2 * k + 1] = t[2 * k + 1];
        }
        return true;
    };
    switch (button) {
    case RollCcwButton:
    case RollCwButton: {
        if (!rollArrowsShown)
            return false;
        const double L = S * p.rollArrowScale;
        const double sx = signX, sy = signY;
        // Each roll arrow is a triangle padded to a quad by repeating the corner point. The two
        // share the edge that leads diagonally from the corner to half of L in both directions.
        const Vector3 pts0[4] = {{cx, cy, 0}, {cx + sx * L / 2, cy + sy * L / 2, 0}, {cx + sx * L, cy, 0}, {cx, cy, 0}};
        const Vector3 pts1[4] = {{cx, cy, 0}, {cx, cy + sy * L, 0}, {cx + sx * L / 2, cy + sy * L / 2, 0}, {cx, cy, 0}};
        const float t0[8] = {1, 0, 0.5f, 0.5f, 0, 0, 1, 0};
        const float t1[8] = {1, 0, 1, 1, 0.5f, 0.5f, 1, 0};
        const Vector3* pts = button == RollCcwButton ? pts0 : pts1;
        const float* t = button == RollCcwButton ? t0 : t1;
        for (int k = 0; k < 4; ++k) {
            nadrixSet(quad.p + 3 * k, pts[k]);
            uv[2 * k] = t[2 * k];
            uv[2 * k + 1] = t[2 * k + 1];
        }
        return true;
    }
    case HomeButton: {
        if (!p.showHomeButton)
            return false;
        // While the target is locked the lock button takes the home button's usual place, so home
        // moves to an offset of its own.
        const NadrixOffset o = locked ? (compass ? p.homeOffsetLockedCompass : p.homeOffsetLocked)
                                      : (compass ? p.homeOffsetCompass : p.homeOffset);
        return square(cx + signX * o.x * S, cy + signY * o.y * S, S * p.homeButtonScale / 2.0);
    }
    case LockButton: {
        if (!locked)
            return false;
        const NadrixOffset o = compass ? p.homeOffsetCompass : p.homeOffset;
        return square(cx + signX * o.x * S, cy + signY * o.y * S, S * p.lockButtonScale / 2.0);
    }
    case MenuButton: {
        const NadrixOffset o = compass ? p.menuOffsetCompass : p.menuOffset;
        // Here the scale is not halved, so the hit square is twice menuButtonScale wide; Render
        // shrinks the drawn one to half of that.
        return square(cx + signX * o.x * S, cy + signY * o.y * S, S * p.menuButtonScale);
    }
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// Hit testing

int Nadrix::pickRegion(const Vector2& point)
{
    if (!renderer)
        return -1;
    const NadrixParameters& p = parameters;
    // Flags from an earlier pick would make observerCode report an arrow that is no longer there.
    for (bool& flag : faceArrowFlags)
        flag = false;
    Box2 viewport, overlayViewport;
    CameraParameters camera, overlayCamera;
    setupViewports(viewport, camera, overlayViewport, overlayCamera);
    bool lookingUp = false;
    // Positive when the camera looks along the cube's up direction, that is, from below.
    if (cameraOperations)
        lookingUp = m_view.direction.Dot(nadrixUnit(toCube(cameraOperations->GetApplicationParameters().cubeUp))) > 0.0;
    // hoveredButton still holds the result of the previous update here, because UpdateHover picks
    // the button after the region.
    const bool buttonBlocks = p.showButtons && hoveredButton >= 0;
    // One pick round over a range of entries. Each quad is offered under its entry number, so the
    // renderer's answer can be used as an index straight away.
    const auto pass = [&](int first, int last, bool arrows) {
        renderer->BeginPick(point, viewport, camera, Renderer::Overlay3D);
        for (int i = first; i <= last; ++i) {
            if (i < RegionCount) {
                const std::vector<Quad> quads = regionQuads(i, true);
                renderer->PickGeometry(unsigned(quads.size() * 4), quads.empty() ? nullptr : quads[0].p, i);
                Quad arrow;
                if (arrows && faceArrow(i, true, arrow))
                    renderer->PickGeometry(4, arrow.p, i);
            } else {
                const std::vector<Quad> quads = compassEntryQuads(i);
                // Entries passed here are within the compass range, for which compassEntryQuads
                // returns two quads, so quads[0] exists.
                renderer->PickGeometry(unsigned(quads.size() * 4), quads[0].p, i);
            }
        }
        renderer->EndPick();
        return renderer->GetPickedComponent();
    };
    // Faces and arrows go first on their own, so that a face offering an arrow wins over edges and
    // corners next to it.
    int hit = pass(0, 5, true);
    if (hit >= 0 && hit < 6 && faceArrowFlags[hit])
        return hit;
    // Seen from below, the compass plane lies in front of the cube, so the letters are tried
    // before the regions. Seen from above the order is the other way round.
    if (lookingUp && p.drawCompass && !buttonBlocks) {
        hit = pass(FirstLetter, FirstSegment - 1, false);
        if (hit >= 0)
            return hit;
    }
    hit = pass(0, RegionCount - 1, true);
    // Edges and corners still take part in the pick and are then dropped, so a hit on one counts
    // as no region, not as the face next to it.
    if (p.facesOnly && hit > 5)
        hit = -1;
    if (hit >= 0)
        return hit;
    if (!lookingUp) {
        if (!p.drawCompass)
            return -1;
        if (!buttonBlocks) {
            hit = pass(FirstLetter, FirstSegment - 1, false);
            if (hit >= 0)
                return hit;
        }
    }
    if (!p.drawCompass || buttonBlocks)
        return -1;
    // The ring is the last resort, tried when neither a region nor a letter was hit.
    return pass(FirstSegment, EntryCount - 1, false);
}

int Nadrix::pickButton(const Vector2& point)
{
    if (!renderer)
        return -1;
    Box2 viewport, overlayViewport;
    CameraParameters camera, overlayCamera;
    setupViewports(viewport, camera, overlayViewport, overlayCamera);
    renderer->BeginPick(point, overlayViewport, overlayCamera, Renderer::Overlay2D);
    // Relies on LabelButton having the highest button number; the label has no quad in buttonQuad
    // and is added separately below.
    for (int button = 0; button < LabelButton; ++button) {
        Quad q;
        float uv[8];
        if (buttonQuad(button, q, uv))
            renderer->PickGeometry(4, q.p, button);
    }
    if (labelIcon && parameters.drawUCSMenu && buttonsShown()) {
        // The box comes from the position Render last gave the icon, so the label can be hit where
        // it was last drawn.
        const Box2& box = labelIcon->Box();
        Quad q;
        const Vector2 lo = box.Min(), hi = box.Max();
        nadrixSet(q.p, Vector3(lo.x, lo.y, 0));
        nadrixSet(q.p + 3, Vector3(lo.x, hi.y, 0));
        nadrixSet(q.p + 6, Vector3(hi.x, hi.y, 0));
        nadrixSet(q.p + 9, Vector3(hi.x, lo.y, 0));
        renderer->PickGeometry(4, q.p, LabelButton);
    }
    renderer->EndPick();
    return renderer->GetPickedComponent();
}

bool Nadrix::HitTest(int32_t x, int32_t y)
{
    // Refreshes m_view, and the picks below rewrite the face arrow flags, but the stored hover
    // indices stay as they are.
    if (!queryCubeView(m_view))
        return false;
    const Vector2 point(x, y);
    const int region = pickRegion(point);
    const int button = pickButton(point);
    return region >= 0 || button >= 0;
}

// ---------------------------------------------------------------------------
// Hover

void Nadrix::SetPointer(int32_t x, int32_t y, bool requestRedraw)
{
    pointerX = x;
    pointerY = y;
    UpdateHover(requestRedraw);
}

void Nadrix::UpdateHover(bool requestRedraw)
{
    if (!cameraOperations)
        return;
    NadrixParameters& p = parameters;
    queryCubeView(m_view);
    bool changed = false;
    if (p.visible && !dragging) {
        // The pointer's y counts down from the top, while picking counts up from the bottom.
        const Vector2 point(pointerX, viewHeight - pointerY);
        const int oldActive = activeRegion, oldButton = hoveredButton;
        const bool shot = cameraOperations->IsShotActive();
        // Hover on regions is frozen while a press lasts, so the release acts on the entry where
        // the press began.
        if (!pressActive) {
            hoveredRegion = -1;
            if (!p.suspended && p.enableHover && !menuOpen)
                hoveredRegion = pickRegion(point);
            // During a shot the active region is left alone. startViewAlign set it to the shot's
            // goal, which thus stays highlighted until the camera arrives.
            if (!shot)
                activeRegion = hoveredRegion;
        }
        int pointed = -1;
        if (!menuOpen && !p.suspended) {
            pointed = pickButton(point);
            // While held, only the button that was pressed counts. Sliding off it clears the
            // hover, so releasing there does nothing, and sliding back restores it.
            if (pressActive && pointed != pressedButton)
                pointed = -1;
        }
        pointedButton = pointed;
        if (!shot)
            hoveredButton = pointed;
        changed = activeRegion != oldActive || hoveredButton != oldButton;
    }
    if (p.visible) {
        // Parameters may have changed since the last call, and the distances below depend on the
        // corner and size.
        updateLocation();
        updateBaseSize();
        const int oldViewRegion = viewRegion;
        const bool oldNear = near;
        int best = -1;
        // Lower than any dot product of unit vectors, so the first region is always accepted and
        // best never stays -1.
        double bestDot = -2.0;
        for (int i = 0; i < RegionCount; ++i) {
            // Finds the region that faces the viewer most directly. View (-1,0,0) scores 1 with
            // the front region (1,0,0) once it is negated, and on a tie the lower index wins.
            const double d = m_view.direction.Dot(nadrixUnit(directions[i].Negated()));
            if (d > bestDot) {
                bestDot = d;
                best = i;
            }
        }
        viewRegion = best;
        viewAlignment = float(bestDot);
        const double S = baseSize, W = viewWidth, H = viewHeight;
        // Measures from the chosen corner whatever its side: hx grows from 0 away from it, and gy
        // reaches the view height at it. In an 800 by 600 view at location 0 with no offsets,
        // pointer (790, 10) gives hx = 10 and gy = 590.
        const double hx = signX * pointerX + p.screenOffsetX + anchorX;
        const double gy = signY * pointerY + p.screenOffsetY + anchorY;
        float newOpacity;
        // Leaving the view counts only when no drag is running, so a drag carried past the border
        // keeps the cube fully lit.
        const bool inactive = p.suspended ||
                              (!dragging && (cameraOperations->GetApplicationParameters().pointerLeftView ||
                                             hx >= W || gy > H || hx < 0 || gy < 0));
        if (inactive) {
            newOpacity = p.minOpacity;
            near = false;
            proximity = 0.0f;
        } else {
            const double m = p.drawCompass ? 1.31 : 1.0, l = p.drawCompass ? 1.61 : 1.2;
            const bool locked = cameraOperations->GetApplicationParameters().targetLocked;
            near = hx < S * (locked ? m + 0.14 : m) && gy > H + p.screenOffsetY - S * l && hx > 0 && gy < H;
            if (dragging)
                proximity = 1.0f;
            else
                proximity = float(std::min(1.0 - nadrixEase(1.05 * S, hx, 1.8 * S),
                                           nadrixEase(H + p.screenOffsetY - 1.8 * S, gy, H + p.screenOffsetY - 1.05 * S)));
            newOpacity = p.minOpacity + (1.0f - p.minOpacity) * proximity;
        }
        // The new opacity is compared with the stored one, which moves only when a step is
        // accepted. Slow changes therefore add up until they pass the threshold and are not lost.
        const bool stepChanged =
            viewRegion != oldViewRegion || near != oldNear || std::fabs(newOpacity - opacity) > p.redrawThreshold;
        if (stepChanged)
            opacity = newOpacity;
        changed = changed || stepChanged;
    }
    // Render calls this method with requestRedraw false, so drawing a frame does not ask for the
    // next one.
    if (requestRedraw && changed && p.visible)
        cameraOperations->RequestApplicationUpdate();
}

// ---------------------------------------------------------------------------
// Mouse

bool Nadrix::IsOverCube()
{
    // The consumed flag is set here and stays set until OnRightButtonUp clears it, even if the
    // pointer leaves the cube in between.
    if (dragging || (hoveredRegion >= 0 && hoveredRegion < EntryCount) ||
        (parameters.showButtons && hoveredButton >= 0 && hoveredButton < ButtonCount))
        consumed = true;
    return consumed;
}

bool Nadrix::OnRightButtonUp()
{
    if (dragging || (hoveredRegion >= 0 && hoveredRegion < EntryCount) ||
        (parameters.showButtons && hoveredButton >= 0 && hoveredButton < ButtonCount)) {
        consumed = true;
        ShowContextMenu();
    }
    // Read after the menu step and then cleared, so the result is also true when the pointer was
    // over the cube earlier and has since moved off it.
    const bool result = consumed;
    consumed = false;
    return result;
}

bool Nadrix::OnLeftButtonDown(int32_t x, int32_t y)
{
    const NadrixParameters& p = parameters;
    if (!cameraOperations || !p.visible || p.suspended || cameraOperations->IsShotActive())
        return false;
    // Uses the hover stored by the last UpdateHover; the coordinates passed in only mark where the
    // drag starts.
    const bool entry = hoveredRegion >= 0 && hoveredRegion < EntryCount;
    const bool button = p.showButtons && hoveredButton >= 0 && hoveredButton < ButtonCount;
    if (!entry && !button)
        return false;
    // May be -1 when a region was pressed. UpdateHover then accepts no button until the release.
    pressedButton = hoveredButton;
    compassX = compassY = 0;
    dragging = false;
    pressed = true;
    pressX = lastX = x;
    pressY = lastY = y;
    if (hoveredRegion >= FirstLetter && hoveredRegion < EntryCount)
        prepareCompassFlips();
    pressActive = true;
    return true;
}

// Finds where the pressed compass entry appears on the screen and from that which mouse directions
// count as a positive turn, so the ring follows the pointer on its near and far side alike.
void Nadrix::prepareCompassFlips()
{
    const ApplicationParameters& ap = cameraOperations->GetApplicationParameters();
    CameraParameters camera;
    cameraOperations->QueryCameraParameters(camera);
    const Vector3 F0 = nadrixUnit(ap.cubeFront), U0 = nadrixUnit(ap.cubeUp);
    const Vector3 S0 = nadrixUnit(F0.Cross(U0));
    const Vector3 D = nadrixUnit(camera.target - camera.eye), Up = nadrixUnit(camera.up);
    const Vector3 R = nadrixUnit(D.Cross(Up));
    const double f = D.Dot(U0);
    double angle = 0.0;
    bool negative = false;
    // False when the view runs along the up axis, where the heading has to be read from the
    // camera's up vector instead.
    const bool general = 1.0 - std::fabs(f) >= LengthTolerance;
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN.
    const auto clampedAcos = [](double v) { return std::acos(std::max(-1.0, std::min(1.0, v))); };
    if (general) {
        // A camera rolled onto its side has its sideways vector along the up axis, which gives no
        // heading, so its up vector is used.
        const bool useUp = 1.0 - std::fabs(R.Dot(U0)) < LengthTolerance;
        const Vector3 V = useUp ? Up : R;
        const Vector3 X = S0, Z = nadrixUnit(S0.Cross(U0)), Y = nadrixUnit(S0.Cross(U0).Cross(S0));
        const double vx = V.Dot(X), vz = V.Dot(Z);
        (void)Y;
        if (!useUp) {
            angle = clampedAcos(vx);
            negative = vz < 0.0;
        } else {
            angle = clampedAcos(-vz);
            negative = vx < 0.0;
        }
    } else {
        angle = clampedAcos(Up.Dot(F0));
        negative = Up.Dot(S0) < 0.0;
    }
    const Vector3 pd = nadrixUnit(directions[hoveredRegion]);
    // Bearing of the pressed entry, measured from -z through +x: (1,0,0) gives 90 degrees and
    // (-1,0,0) gives 360 - 90 = 270.
    const double a = clampedAcos(-pd.z) * 180.0 / kNadrixPi;
    double psi = (pd.x >= 0.0 ? a : 360.0 - a) + parameters.compassAngle;
    if (psi > 360.0)
        psi -= 360.0;
    const double deg = angle * 180.0 / kNadrixPi;
    // Entry bearing minus camera heading, brought to 0 or above. A bearing of 90 and a heading of
    // 30 give 60, which sets both flips before the corrections below.
    double U = psi - (negative ? 360.0 - deg : deg);
    while (U < 0.0)
        U += 360.0;
    compassFlipX = U < 90.0 || U > 270.0;
    compassFlipY = U > 0.0 && U < 180.0;
    if (general) {
        // An upside-down camera reverses both screen directions, whereas looking up from below
        // reverses only the vertical one.
        if (Up.Dot(U0) < 0.0) {
            compassFlipX = !compassFlipX;
            compassFlipY = !compassFlipY;
        }
        if (f > 0.0)
            compassFlipY = !compassFlipY;
    }
}

int Nadrix::observerCode() const
{
    // Codes 0 to 25 are regions, 26 to 31 the arrows of the six faces, buttons start at 32, the
    // four letters take 37 to 40 and the ring is 41. An arrow shares its region's index, so it
    // must be tested first.
    if (hoveredRegion >= 0 && hoveredRegion < 6 && faceArrowFlags[hoveredRegion])
        return 26 + hoveredRegion;
    if (hoveredRegion >= 0 && hoveredRegion < RegionCount)
        return hoveredRegion;
    if (parameters.showButtons && hoveredButton >= 0 && hoveredButton <= MenuButton)
        return 32 + hoveredButton;
    if (hoveredRegion >= FirstLetter && hoveredRegion < FirstSegment)
        return 37 + hoveredRegion - FirstLetter;
    if (hoveredRegion >= FirstSegment && hoveredRegion < EntryCount)
        return 41;
    // Nothing that observers are told about, which includes the label button.
    return -1;
}

bool Nadrix::OnMouseMove(int32_t x, int32_t y)
{
    NadrixParameters& p = parameters;
    if (!cameraOperations || !p.visible || p.suspended)
        return false;
    ApplicationParameters& ap = cameraOperations->GetApplicationParameters();
    const int H = viewHeight;
    const bool compassEntry = hoveredRegion >= FirstLetter && hoveredRegion < EntryCount;
    if (dragging && compassEntry) {
        // Sums the movement of both axes, using the flips fixed at the press. Without flips, 10
        // pixels right and 4 up give (10 + 4) / 2 = 7.
        compassX += compassFlipX ? lastX - x : x - lastX;
        compassY += compassFlipY ? y - lastY : lastY - y;
        ap.useOrbitAxes = true;
        ap.orbitUpAxis = cameraOperations->GetUpAxis();
        ap.orbitFrontAxis = cameraOperations->GetFrontAxis();
        // Only x is driven and y stays at its pressed row, so dragging the compass turns the
        // camera round the up axis without tilting it. H - y - 1 converts a row counted from the
        // top, so 0 becomes 599 in a view 600 high.
        cameraOperations->MoveOperationPointer(pressX + (compassX + compassY) / 2, H - pressY - 1, kNadrixOrbit);
        lastX = x;
        lastY = y;
    } else {
        cameraOperations->MoveOperationPointer(x, H - y - 1, kNadrixOrbit);
    }
    // A drag starts once either axis has moved more than the threshold, and only from a region or
    // compass entry. Until then the press still counts as a click.
    if (pressed && !dragging &&
        (std::abs(x - pressX) > p.dragThreshold || std::abs(y - pressY) > p.dragThreshold) &&
        hoveredRegion >= 0 && hoveredRegion < EntryCount && p.enableDrag) {
        dragging = true;
        cameraOperations->BringPivotIntoView();
        const int code = observerCode();
        const std::set<NadrixObserver*> told = observers;
        for (NadrixObserver* observer : told)
            observer->OnDragStart(code);
        // The caller's orbit settings are saved before they are overwritten; OnLeftButtonUp puts
        // them back.
        savedOrbitSpeed = float(ap.orbitFactor);
        ap.orbitFactor = p.dragOrbitSpeed;
        savedKeepUpright = ap.keepUpright;
        savedLevelLook = ap.levelLook;
        if (compassEntry) {
            ap.keepUpright = true;
            ap.levelLook = false;
        } else {
            ap.keepUpright = ap.levelLook = p.preserveSceneUp;
        }
        // Running operations and shots are ended first, so that the orbit begun below is the one
        // moving the camera.
        cameraOperations->EndOperation(kNadrixAllOperations);
        cameraOperations->EndShot();
        if (compassEntry) {
            // Starts on the pressed row, the same one later moves use, so the first move brings no
            // vertical jump.
            cameraOperations->BeginOperation(kNadrixOrbit, x, H - pressY - 1);
        } else {
            ap.orbitSnapping = p.dragSnap;
            ap.useOrbitAxes = true;
            ap.orbitUpAxis = ap.worldUp;
            ap.orbitFrontAxis = ap.worldFront;
            cameraOperations->BeginOperation(kNadrixOrbit, x, H - y - 1);
        }
        // Notes the camera at the start of the drag; FinishRewind commits the final one at the
        // release.
        RecordRewind();
    }
    return dragging;
}

bool Nadrix::OnLeftButtonUp(int32_t, int32_t)
{
    const bool wasActive = pressActive;
    // Cleared before anything else, because ShowContextMenu refuses most calls during a press and
    // UpdateHover would keep the old hover.
    pressActive = false;
    NadrixParameters& p = parameters;
    // A click during a running shot is ignored, but a drag is still finished so that its settings
    // are restored.
    if (cameraOperations && p.visible && pressed && (!cameraOperations->IsShotActive() || dragging)) {
        ApplicationParameters& ap = cameraOperations->GetApplicationParameters();
        if (dragging) {
            const std::set<NadrixObserver*> told = observers;
            for (NadrixObserver* observer : told)
                observer->OnDragEnd();
            ap.orbitFactor = savedOrbitSpeed;
            ap.keepUpright = savedKeepUpright;
            ap.levelLook = savedLevelLook;
            ap.useOrbitAxes = false;
            ap.orbitSnapping = false;
            cameraOperations->EndOperation(kNadrixOrbit);
            cameraOperations->EndShot();
            FinishRewind();
        } else {
            // Observers hear of the click before the action runs, since opening a menu clears the
            // hover from which the code is derived.
            const int code = observerCode();
            if (code >= 0) {
                const std::set<NadrixObserver*> told = observers;
                for (NadrixObserver* observer : told)
                    observer->OnClick(code);
            }
            if (hoveredRegion >= 0 && hoveredRegion < FirstSegment) {
                startViewAlign(hoveredRegion);
            } else if (hoveredRegion >= FirstSegment && hoveredRegion < EntryCount) {
                // A ring segment only reports itself.
            } else if (p.showButtons) {
                switch (hoveredButton) {
                case RollCcwButton:
                // Turns button 0 or 1 into -1 or -2, values that cannot be mistaken for an entry
                // number.
                case RollCwButton: startViewAlign(-1 - hoveredButton); break;
                case HomeButton: GoHome(); break;
                // The lock state decides which buttons exist and where, so hover is worked out
                // again at once.
                case LockButton: toggleLock(); UpdateHover(true); break;
                case MenuButton: ShowContextMenu(); UpdateHover(true); break;
                case LabelButton:
                    if (p.drawUCSMenu) {
                        ShowUCSMenu();
                        UpdateHover(true);
                    }
                    break;
                default: break;
                }
            }
        }
    }
    // Reset even when the release was ignored, so an old press cannot turn into a drag later.
    pressed = false;
    dragging = false;
    // True when the press was taken by the cube, whether or not the release led to an action.
    return wasActive;
}

// entry 0-29: a region or compass letter; -1 / -2: roll button 0 / 1.
void Nadrix::startViewAlign(int entry)
{
    const NadrixParameters& p = parameters;
    ViewAlignShot::Parameters request;
    request.duration = p.transitionDuration;
    request.fit = p.zoomToFitScene || cameraOperations->GetApplicationParameters().targetLocked;
    // The override, when enabled, replaces the general setting for shots started here.
    request.keepFrame = p.preserveUpOverride ? p.preserveUpOverrideValue : p.preserveSceneUp;
    const auto flags = [&request](const Vector3& d) {
        // The limits of 0.5 turn components of -1, 0 or 1 into separate flags. Region 9, (1,1,0),
        // sets plusFront and plusUp and nothing else.
        request.plusFront = d.x > 0.5;
        request.minusFront = d.x < -0.5;
        request.plusUp = d.y > 0.5;
        request.minusUp = d.y < -0.5;
        request.plusRight = d.z > 0.5;
        request.minusRight = d.z < -0.5;
    };
    if (entry >= 0 && entry < RegionCount) {
        flags(directions[entry]);
    } else if (entry >= FirstLetter && entry < FirstSegment) {
        request.keepFrame = true;
        // Compass letters follow the reference frame, which need not line up with the cube's
        // regions, so the exact direction is passed in place of flags.
        request.customDirection = true;
        const Vector3 d = nadrixUnit(fromReference(directions[entry]));
        request.frontWeight = d.x;
        request.upWeight = d.y;
        request.rightWeight = d.z;
        request.customUp = cameraOperations->GetUpAxis();
        request.customFront = cameraOperations->GetFrontAxis();
        request.yaw = p.compassAngle + 90.0;
    } else {
        if (viewRegion < 0)
            return;
        // A roll keeps the region nearest to the current view and adds a quarter turn.
        flags(directions[viewRegion]);
        const bool first = entry == -1;
        const bool flip = p.screenLocation == 1 || p.screenLocation == 2;
        // Two of the corners swap the sense of the buttons: the first button gives +90 at location
        // 0 but -90 at location 1.
        request.roll = (first != flip) ? 90.0 : -90.0;
    }
    cameraOperations->StartViewAlignShot(request);
    cameraOperations->SetShotObserver(shotObserver);
    RecordRewind();
    // Keeps the goal highlighted while the shot runs, as UpdateHover leaves activeRegion alone
    // until it ends. A roll has no goal region and changes nothing.
    if (entry >= 0)
        activeRegion = entry;
}

void Nadrix::GoHome()
{
    if (!cameraOperations)
        return;
    TransitionShot::Parameters request;
    request.goal = cameraOperations->GetHomeCamera();
    request.easeFraction = 1.0;
    request.duration = parameters.transitionDuration;
    cameraOperations->StartTransitionShot(request);
    cameraOperations->SetShotObserver(shotObserver);
    RecordRewind();
}

void Nadrix::toggleLock()
{
    CameraOperations& ops = *cameraOperations;
    ApplicationParameters& ap = ops.GetApplicationParameters();
    const auto targetSelection = [&] {
        ops.RecalculateSelectionBounds();
        ops.SetTargetSphere(ap.selectionRadius, ap.selectionCentre);
        ops.SetTargetBox(ap.selectionBox, ap.selectionCentre);
    };
    if (!ap.targetLocked) {
        ops.RecalculateSelectionBounds();
        // With nothing selected there is nothing to lock on to, and the state stays unlocked.
        if (!ops.HasSelectionBounds())
            return;
        // Sphere and box are set before the flag, so the target is in place when the lock takes
        // effect.
        targetSelection();
        ap.targetLocked = true;
        return;
    }
    // A selection stays the target once unlocked; without one the target
    // goes back to what it was before the lock.
    ap.targetLocked = false;
    if (ops.HasSelectionBounds())
        targetSelection();
    else
        ops.UpdateTarget();
}

void Nadrix::RecordRewind()
{
    CameraParameters current;
    // Without a history or camera operations nothing is recorded, and the history is tested first
    // so the camera is not queried for nothing.
    if (rewindHistory && queryCamera(current))
        rewindHistory->Record(current);
}

void Nadrix::FinishRewind()
{
    CameraParameters current;
    if (rewindHistory && queryCamera(current))
        rewindHistory->CommitCamera(current);
}

bool Nadrix::queryCamera(CameraParameters& camera) const
{
    // The caller's camera is left unchanged when there is nothing to query.
    if (!cameraOperations)
        return false;
    cameraOperations->QueryCameraParameters(camera);
    return true;
}

void Nadrix::clearHover()
{
    hoveredRegion = activeRegion = -1;
    hoveredButton = -1;
}

bool Nadrix::ShowContextMenu()
{
    const NadrixParameters& p = parameters;
    if (!cameraOperations || cameraOperations->IsShotActive() || p.suspended)
        return false;
    const bool entry = hoveredRegion >= 0 && hoveredRegion < EntryCount;
    const bool button = p.showButtons && hoveredButton >= 0 && hoveredButton < ButtonCount;
    if (!entry && !button)
        return false;
    // While the left button is held, only the menu button may open the menu.
    if (pressActive && hoveredButton != MenuButton)
        return false;
    if (!renderer)
        return false;
    // Has to follow the checks above, which read the hover being cleared here.
    clearHover();
    // An UpdateHover that runs from inside OpenMenu sees this flag and picks nothing, so the cube
    // does not light up behind the menu.
    menuOpen = true;
    renderer->OpenMenu(CubeMenu);
    menuOpen = false;
    return true;
}

void Nadrix::ShowUCSMenu()
{
    if (!parameters.showButtons || hoveredButton != LabelButton || !cameraOperations ||
        cameraOperations->IsShotActive() || parameters.suspended || !renderer || !labelIcon)
        return;
    const Vector2 centre = labelIcon->Centre();
    clearHover();
    menuOpen = true;
    // The menu position counts y from the top, whereas icon positions count from the bottom.
    renderer->OpenUCSMenu(int(centre.x), int(viewHeight - centre.y));
    menuOpen = false;
}

const std::wstring& Nadrix::GetTooltip()
{
    const NadrixParameters& p = parameters;
    if (!p.visible || p.suspended)
        return tooltipNone;
    // Home and lock are tested before regions, while the menu button comes after them. The result
    // refers to a member string, so it is valid only as long as this object and that string are
    // unchanged.
    if (hoveredButton == HomeButton)
        return tooltipHome;
    if (hoveredButton == LockButton)
        return tooltipLock;
    // The limit is FirstSegment, so compass letters share the region tooltip and only the ring has
    // its own.
    if (hoveredRegion >= 0 && hoveredRegion < FirstSegment)
        return tooltipRegion;
    if (hoveredRegion >= FirstSegment && hoveredRegion < EntryCount)
        return tooltipCompass;
    if (p.showButtons && hoveredButton == MenuButton)
        return tooltipMenu;
    return tooltipNone;
}

// ---------------------------------------------------------------------------
// Queries

Vector3 Nadrix::GetHoveredDirection() const
{
    // Covers the letters as well as the regions; for ring segments or no hover the result is the
    // zero vector.
    return hoveredRegion >= 0 && hoveredRegion < FirstSegment ? directions[hoveredRegion] : Vector3();
}

std::string Nadrix::GetHoveredName() const
{
    if (parameters.showButtons && hoveredButton >= 0 && hoveredButton < ButtonCount)
        return names[26 + std::min(hoveredButton, 5)];
    // Uses activeRegion, so during a shot the name of the goal is returned even if the pointer has
    // moved elsewhere.
    if (activeRegion >= 0 && activeRegion < RegionCount)
        return names[activeRegion];
    return std::string();
}

Vector3 Nadrix::GetViewRegionDirection() const
{
    return viewRegion >= 0 && viewRegion < RegionCount ? directions[viewRegion] : Vector3();
}

Vector3 Nadrix::GetRegionDirection(int index) const
{
    return index >= 0 && index < RegionCount ? directions[index] : Vector3();
}

int Nadrix::FindRegion(const Vector3& direction) const
{
    // Compares exactly, so pass a direction as GetRegionDirection returns it: (1,1,0) is found,
    // its normalized form is not.
    for (int i = 0; i < RegionCount; ++i)
        if (directions[i].x == direction.x && directions[i].y == direction.y && directions[i].z == direction.z)
            return i;
    return -1;
}

bool Nadrix::IsAlignedWithRegion() const
{
    // viewAlignment is the dot product stored by UpdateHover, and the tolerance is one float step
    // at 1, so only a practically exact view counts. With facesOnly a view square to an edge or
    // corner is not aligned.
    return viewRegion >= 0 && viewRegion < (parameters.facesOnly ? 6 : RegionCount) &&
           std::fabs(viewAlignment - 1.0f) <= 1.1920929e-7f;
}

bool Nadrix::IsAlignedWithFace() const
{
    return viewRegion >= 0 && viewRegion < 6 && std::fabs(viewAlignment - 1.0f) <= 1.1920929e-7f;
}

// ---------------------------------------------------------------------------
// Drawing

void Nadrix::drawQuads(const std::vector<Quad>& quads, const float* uv, const NadrixColor& color, float alpha,
                       int32_t texture, int32_t drawMode)
{
    // Needed because quads[0] is read below, and lists such as the arrows are often empty.
    if (quads.empty())
        return;
    Renderer::MaterialParams material;
    material.red = color.r;
    material.green = color.g;
    material.blue = color.b;
    material.opacity = alpha;
    material.texture = TextureID(texture);
    material.drawMode = Renderer::DrawMode(drawMode);
    material.extra = float(baseSize) * 0.01f;
    // Vertices are read as one run of 12 floats per quad, so Quad must hold nothing but its
    // corners. A uv array, if given, needs 8 floats per quad; null goes with untextured drawing.
    renderer->RenderGeometry(unsigned(quads.size() * 4), quads[0].p, uv, &material);
}

void Nadrix::Render()
{
    NadrixParameters& p = parameters;
    if (!cameraOperations || !renderer || !p.visible)
        return;
    // Comes before setupViewports, which needs the fresh view, corner and size.
    UpdateHover(false);
    queryCubeView(m_view);
    rollArrowsShown = false;
    const float o = opacity, pr = proximity;
    Box2 viewport, overlayViewport;
    CameraParameters camera, overlayCamera;
    setupViewports(viewport, camera, overlayViewport, overlayCamera);
    const bool highlightActive = p.highlightActiveRegion && !dragging && !p.suspended && activeRegion >= 0 &&
                                 activeRegion < RegionCount;
    const bool tintView = p.highlightViewRegion && viewRegion >= 0 && viewRegion < RegionCount;
    const NadrixColor black{0, 0, 0};
    std::vector<float> uv;
    const auto regionWithArrow = [&](int i, std::vector<Quad>& quads) {
        quads = regionQuads(i, false);
        Quad arrow;
        if (faceArrow(i, false, arrow))
            quads.push_back(arrow);
        regionTexCoords(quads, uv);
        // A longer list than the plain region's is the sign that an arrow was added as the last
        // quad.
        if (quads.size() > regionQuads(i, false).size()) {
            // The arrow's texture coordinates replace the atlas ones.
            const float t[8] = {0.9f, 1.0f / 6.0f, 0.9f, 0.1f, 0.1f, 0.1f, 0.1f, 1.0f / 6.0f};
            std::copy(t, t + 8, uv.end() - 8);
        }
    };
    // Regions drawn in the normal colour. Their arrows are outlined together later, while the
    // active region's arrow gets its own outline colour.
    std::vector<int> plain;
    // EndRender is called only after a BeginRender that returned true.
    if (renderer->BeginRender(viewport, camera, Renderer::Overlay3D)) {
        std::vector<Quad> quads;
        for (int i = 0; i < RegionCount; ++i) {
            // These regions are drawn once, in their own colour, by the blocks below.
            if ((highlightActive && i == activeRegion) || (tintView && i == viewRegion))
                continue;
            plain.push_back(i);
            regionWithArrow(i, quads);
            drawQuads(quads, uv.data(), p.faceColor, o, NxFaceMap, Renderer::Solid);
        }
        if (highlightActive) {
            regionWithArrow(activeRegion, quads);
            drawQuads(quads, uv.data(), p.hoverColor, o, NxFaceMap, Renderer::Solid);
        }
        // When one region is both hovered and in view, the hover colour wins and the tint is left
        // out.
        if (tintView && !(highlightActive && activeRegion == viewRegion)) {
            // The tint is never weaker than half: at opacity 1 and proximity 0 it is 0.5, and at
            // proximity 0.8 it is 0.8.
            const float t = std::max(std::min(o * pr, 1.0f), 0.5f);
            const NadrixColor tint{p.faceColor.r * (1 - t) + p.viewTintColor.r * t,
                                   p.faceColor.g * (1 - t) + p.viewTintColor.g * t,
                                   p.faceColor.b * (1 - t) + p.viewTintColor.b * t};
            regionWithArrow(viewRegion, quads);
            drawQuads(quads, uv.data(), tint, o, NxFaceMap, Renderer::Solid);
        }
        const float full[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        // Shadow, facing up.
        {
            const double r = outer() + p.shadowMargin, y = -(outer() + p.shadowDrop);
            Quad q;
            nadrixSet(q.p, Vector3(-r, y, -r));
            nadrixSet(q.p + 3, Vector3(r, y, -r));
            nadrixSet(q.p + 6, Vector3(r, y, r));
            nadrixSet(q.p + 9, Vector3(-r, y, r));
            nadrixOrient(q.p, Vector3(0, 1, 0));
            drawQuads({q}, full, black, p.shadowOpacity * o, NxShadow, Renderer::SolidNoDepthWrite);
        }
        if (p.drawCompass) {
            const bool hot = hoveredRegion >= FirstSegment && hoveredRegion < EntryCount &&
                             !(p.showButtons && hoveredButton >= 0);
            // The extra 0.0005 puts the square between the two quads of each letter, the upper one
            // at shadowDrop and the lower one 0.001 below. Letters thus stay in front of the
            // square from both sides.
            const std::vector<Quad> square = compassSquare(outer() + p.compassMargin, p.shadowDrop + 0.0005f);
            const float twice[16] = {0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1};
            drawQuads(square, twice, hot ? p.hoverColor : p.faceColor, p.compassOpacity * o,
                      hot ? NxCompassHot : NxCompass, Renderer::Solid);
            for (int n = FirstLetter; n < FirstSegment; ++n) {
                const bool active = n == activeRegion && !p.suspended;
                const std::vector<Quad> letter = compassEntryQuads(n);
                // The letters are stacked in one texture in reverse order: entry 26 uses v from
                // 0.75 to 1 and entry 29 from 0 to 0.25.
                const float v0 = float(29 - n) / 4.0f, v1 = float(30 - n) / 4.0f;
                const float luv[16] = {0, v0, 1, v0, 1, v1, 0, v1, 0, v0, 1, v0, 1, v1, 0, v1};
                drawQuads(letter, luv, active ? p.compassLetterHoverColor : p.compassLetterColor, o, NxLetters,
                          Renderer::Solid);
            }
        }
        // Outline of the whole cube, then the arrows and the active outline.
        {
            std::vector<Quad> sides;
            const double r = outer();
            // Builds the six sides as plain squares at outer(), one for each axis and sign,
            // independent of the regions.
            for (int i = 0; i < 3; ++i)
                for (int s = -1; s <= 1; s += 2) {
                    const int u = (i + 1) % 3, w = (i + 2) % 3;
                    const double us[4] = {r, r, -r, -r}, ws[4] = {r, -r, -r, r};
                    Quad q;
                    for (int k = 0; k < 4; ++k) {
                        Vector3 v;
                        nadrixSetComponent(v, i, s * r);
                        nadrixSetComponent(v, u, us[k]);
                        nadrixSetComponent(v, w, ws[k]);
                        nadrixSet(q.p + 3 * k, v);
                    }
                    Vector3 normal;
                    nadrixSetComponent(normal, i, s);
                    nadrixOrient(q.p, normal);
                    sides.push_back(q);
                }
            std::vector<float> outlineUv;
            for (size_t k = 0; k < sides.size(); ++k)
                outlineUv.insert(outlineUv.end(), {0, 0, 1, 0, 0, 0, 1, 0});
            drawQuads(sides, outlineUv.data(), p.edgeColor, o, IsAlignedWithRegion() ? int32_t(NoTexture) : int32_t(NxOutline),
                      Renderer::WireframeOnTop);
            std::vector<Quad> arrows;
            for (int i : plain) {
                Quad arrow;
                if (faceArrow(i, false, arrow))
                    arrows.push_back(arrow);
            }
            drawQuads(arrows, nullptr, p.edgeColor, o, NoTexture, Renderer::WireframeOnTop);
        }
        if (highlightActive) {
            std::vector<Quad> quads2 = regionQuads(activeRegion, false);
            Quad arrow;
            if (faceArrow(activeRegion, false, arrow))
                quads2.push_back(arrow);
            // Drawn after the general outline, so the active region's edges end up on top.
            drawQuads(quads2, nullptr, p.activeOutlineColor, o, NoTexture, Renderer::WireframeOnTop);
        }
        // The same quads and coordinates are drawn once more with the text texture, so the words
        // line up with the face image. At the tiny size this pass is left out.
        if (p.drawFaceLabels && baseSize != p.tinySize) {
            for (int i = 0; i < RegionCount; ++i) {
                regionWithArrow(i, quads);
                drawQuads(quads, uv.data(), p.faceTextColor, p.faceTextOpacity * o, NxFaceText, Renderer::SolidOnTop);
            }
        }
        renderer->EndRender();
    }
    if (!buttonsShown())
        return;
    if (renderer->BeginRender(overlayViewport, overlayCamera, Renderer::Overlay2D)) {
        // A button that buttonQuad rejects is skipped, so the calls below need no conditions of
        // their own.
        const auto button = [&](int which, int32_t texture, int32_t hotTexture, bool hotFull) {
            Quad q;
            float buv[8];
            if (!buttonQuad(which, q, buv))
                return;
            const bool hot = hoveredButton == which;
            if (which == MenuButton) {
                // The drawn square is half the hit square.
                const double cx = (q.p[0] + q.p[6]) / 2.0, cy = (q.p[1] + q.p[4]) / 2.0;
                for (int k = 0; k < 4; ++k) {
                    q.p[3 * k] = float(cx + (q.p[3 * k] - cx) / 2.0);
                    q.p[3 * k + 1] = float(cy + (q.p[3 * k + 1] - cy) / 2.0);
                }
            }
            // Buttons fade with proximity as well as opacity; only one passing hotFull, the menu
            // button, is fully opaque while hovered.
            drawQuads({q}, buv, hot ? p.hoverColor : p.faceColor, hot && hotFull ? 1.0f : pr * o,
                      hot ? hotTexture : texture, Renderer::Flat);
        };
        button(HomeButton, NxHome, NxHomeHot, false);
        button(LockButton, NxLock, NxLockHot, false);
        button(MenuButton, NxMenu, NxMenuHot, true);
        button(RollCcwButton, NxArrows, NxArrowsFirst, false);
        button(RollCwButton, NxArrows, NxArrowsSecond, false);
        if (p.drawUCSMenu && labelIcon) {
            DynamicIcon2D* icon = hoveredButton == LabelButton && labelIconHighlighted ? labelIconHighlighted : labelIcon;
            const double S = baseSize;
            const NadrixOffset lo = p.drawCompass ? p.labelOffsetCompass : p.labelOffset;
            const double Y = (p.screenLocation == 0 || p.screenLocation == 2) ? lo.y : lo.y * 0.925;
            const double cx = anchorX + p.screenOffsetX, cy = anchorY + p.screenOffsetY;
            const double h = icon->Height();
            // Half the icon's height is added in the inward direction, so its edge and not its
            // middle sits at the offset.
            const Vector2 centre(cx + signX * lo.x * S, cy + signY * Y * S + signY * h / 2.0);
            // Both icons are moved although only one is drawn, because pickButton reads
            // labelIcon's box even while the highlighted one is showing.
            labelIcon->SetPosition(centre);
            if (labelIconHighlighted)
                labelIconHighlighted->SetPosition(centre);
            icon->SetOpacity(o);
            renderer->Render(icon);
        }
        renderer->EndRender();
    }
}

} // namespace Gyrant
