#pragma once

// Converts single 3-D points between the coordinate frames of an open model:
//   database  the coordinate system stored with the model's database
//   world     the coordinates of the view's scene: earth-centred (GlobeMath)
//             when its canvas is geocentric, else the database's own
//   LL        longitude, latitude (degrees) and height (metres) on LL84
//   local     a LocalCS edit frame anchored at a world point
//   user      the system the user chose for display and input
// The systems are taken from the model when the helper is made; make a new
// helper when they change. Without a user system the user side is
// longitude and latitude (a scene in a local engineering system keeps its
// own coordinates there). Without a view the world is earth-centred. A step
// between two systems that have no transformation (no database system, a
// local engineering system) fails: the call answers false. Every transform copies `in` to `out` first and then
// works on `out`, so both may be the same point; after a failure `out` holds
// what the steps before left in it.

#include <Oriv_Platform/Math/Vec.h>

#include <memory>

namespace kvon {

class KvonView;
class LocalCS;
class SRSCoordSys;

class CRSHelper {
public:
    // For the application's active document view.
    CRSHelper();
    // For the model that `view` shows. Without a view or model there are no
    // database and user systems: the database steps fail.
    explicit CRSHelper(KvonView* view);
    ~CRSHelper();
    CRSHelper(const CRSHelper&) = delete;
    CRSHelper& operator=(const CRSHelper&) = delete;

    const SRSCoordSys* DatabaseCRS() const;
    // Null when the model has no user system.
    const SRSCoordSys* UserCRS() const;

    bool TransformDB2LL(const Vec3d& in, Vec3d& out) const;
    bool TransformLL2DB(const Vec3d& in, Vec3d& out) const;
    bool TransformDB2World(const Vec3d& in, Vec3d& out) const;
    bool TransformWorld2DB(const Vec3d& in, Vec3d& out) const;
    // Always true.
    bool TransformLL2World(const Vec3d& in, Vec3d& out) const;
    bool TransformWorld2LL(const Vec3d& in, Vec3d& out) const;

    // With `elevationInMeters` the user-side z is in metres, else in the
    // user system's unit. Without a transformation between LL and the user
    // system (none chosen, or a local engineering one) the user side is
    // longitude, latitude and height in metres, whatever the flag says.
    bool TransformUser2World(const Vec3d& in, Vec3d& out, bool elevationInMeters) const;
    bool TransformWorld2User(const Vec3d& in, Vec3d& out, bool elevationInMeters) const;
    // Whether the user side's x and y are degrees of longitude and latitude.
    bool UserIsGeographic() const;

    // False for a null frame. An uninitialised frame is anchored at the
    // world point of `in` first.
    bool TransformDB2Local(LocalCS* localCS, const Vec3d& in, Vec3d& out);
    // A null frame: `in` is a world point.
    bool TransformLocal2DB(const LocalCS* localCS, const Vec3d& in, Vec3d& out);
    bool TransformLocal2User(const LocalCS* localCS, const Vec3d& in, Vec3d& out, bool elevationInMeters);
    // A null frame: `out` is the world point.
    bool TransformUser2Local(const LocalCS* localCS, const Vec3d& in, Vec3d& out, bool elevationInMeters);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kvon
