#pragma once

// Camera navigation of a 3-D view: the arithmetic behind mouse drags, the
// wheel, keys held down and the 3-D mouse. A tool owns one and tells it which
// input means what; the camera it moves is that of its navigation support.
//
// Every operation starts from the camera's current view point, so whoever
// else moved the camera meanwhile is respected. Screen positions are pixel
// indices (x right, y down); a position is taken at its pixel's centre.
// Up is the ellipsoid normal in an earth-centred scene and +z in a scene in a
// model's own coordinates. The view point written back keeps the camera's
// true up vector, so looking straight down stays well defined.
//
// Main thread only. Plain maths over ICamera: no GL.

#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Math/Vec.h>

#include <memory>

namespace kvon {

class INavigationSupport;
struct ViewPoint;

class Navigation {
public:
    // Movements held down; several may be held at once.
    enum NavState : int {
        NavMoveLeft = 0x1,
        NavMoveRight = 0x2,
        NavLookUp = 0x4,
        NavLookDown = 0x8,
        NavZoomIn = 0x10, // towards the point under the view's centre
        NavZoomOut = 0x20,
        NavMoveDown = 0x40,
        NavMoveUp = 0x80,
        NavMoveForward = 0x100, // level, along the viewing direction
        NavMoveBackward = 0x200,
        NavTurnLeft = 0x400,
        NavTurnRight = 0x800,
        NavOrbitLeft = 0x1000, // about the point under the view's centre
        NavOrbitRight = 0x2000,
        NavOrbitUp = 0x4000, // the eye rises over that point
        NavOrbitDown = 0x8000,
        NavMouseDrag = static_cast<int>(0x80000000u) // a drag is under way
    };

    // What a mouse drag does; the pivot is the point under the cursor where
    // the drag started (picked once per drag).
    enum DragMode : int {
        DragNone = 0,
        DragPan = 1,   // the pivot follows the cursor
        DragOrbit = 2, // the camera turns about the pivot, which stays on its pixel
        DragZoom = 3,  // towards the pivot (dragging up) or away from it
        DragLook = 4   // the camera turns where it stands
    };

    Navigation();
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Not owned; null: nothing moves.
    void setNavigationSupport(INavigationSupport* support);
    INavigationSupport* navigationSupport() const;

    // Starts afresh from the camera's current view point: nothing held
    // before still applies and the local frame is anchored at the target.
    void initializeViewParams(bool force);
    // Anchors the local frame at the camera's current target; the movements
    // held and a drag's pivot go on (a redraw must not let go of a key).
    void followCamera();

    void addNavState(int state);
    void removeNavState(int state);
    int navStates() const;
    void resetNavStates();

    // Keeps the eye at least a metre above the ground drawn under it.
    void setLockAboveGround(bool lock);
    bool lockAboveGround() const;

    // The next drag picks its pivot anew.
    void invalidateFocus();
    // Where the cursor is; drags move it by their deltas.
    void setCursorPosition(double x, double y);

    // A drag by (dx, dy) pixels in one of the modes above.
    void onMouseDrag(int mode, double dx, double dy);
    // Towards the point under the pixel (x, y) for a positive delta (120 a
    // notch), away from it for a negative one; that point stays on its pixel.
    void onMouseWheel(double x, double y, int delta);

    // 3-D mouse: pan by pixels, elevate by millimetres, pitch and turn by
    // thousandths of a degree.
    void pan(double dx, double dy);
    void elevate(double millimetres);
    void pitch(double milliDegrees);
    void turn(double milliDegrees);

    // Looks at the point along the direction (a zero direction keeps the
    // current one) from the distance the eye has to it now.
    void flyTo(const Vec3d& target, const Vec3d& direction);

    // Applies the movements held for the elapsed seconds (at most a
    // quarter of a second at a time, so a stalled frame does not jump).
    void animate(double elapsed);

    // The camera's eye and target; zero without a camera.
    Vec3d pos() const;
    Vec3d target() const;
    // Angle of the viewing direction from straight down, radians: 0 looking
    // down, pi/2 level, pi straight up.
    double phi() const;

    // A frame at the target of the last initializeViewParams: east, north
    // and up in an earth-centred scene, the world's axes otherwise.
    const LocalCS& getLocalCS() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kvon
