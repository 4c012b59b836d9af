#pragma once

// Moves a point being placed onto nearby geometry: a line's end or start, a
// vertex, an edge, a direction at a multiple of 45 degrees to the drawn
// neighbours, or a grid along the first drawn segment. Built on the stack for
// each call; the database is queried afresh every time.
//
// Points are in the tool's local edit frame. The frame's world is taken as
// the database's coordinates (the scene is drawn in model coordinates); a
// null or uninitialised frame means the two are the same.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>

#include <set>

namespace kvon {

class Database;
class GeometryBuffer;
class LocalCS;

class Snapper {
public:
    // Snap kinds: bits of a rule's type and the kind of a result.
    enum SnapType : int {
        SnapNone = 0,
        SnapAngle = 1,
        SnapEdge = 2,
        SnapVertex = 4,
        SnapGrid = 8,
        SnapEnd = 16,
        SnapStart = 32,
    };

    struct SnapPoint {
        Vec3d point;
        int vertexIndex = -1; // of an edge: its first vertex
        int kind = SnapNone;
        double distance2 = 0.0; // squared, in plan
        // Vertices and line ends count 0.36 of their squared distance, so
        // they win over an edge unless it is more than 0.6 times closer.
        double comparisonDistance() const;
    };

    Snapper(const Database* db, const LocalCS* localCS);

    // Snaps `point` to the features of tables whose class goes with
    // `targetClass`, within `distance`, else (bit 1) by angle to the drawn
    // geometry's neighbours of `vertexIndex`, else (bit 8) to the grid of
    // the drawn geometry. `feature` receives the feature snapped to.
    bool SnapGeom(Vec3d& point, ClassFeatureID& feature, const GeometryBuffer& drawn, ClassType targetClass,
                  int snapTypes, double distance, int vertexIndex, const Vec3d* previous = nullptr,
                  const std::set<ClassFeatureID>* exclude = nullptr) const;
    bool SnapGeom(Vec3d& point, ClassFeatureID& feature, const GeometryBuffer* drawn, ClassType targetClass,
                  int snapTypes, double distance, int vertexIndex, const Vec3d* previous = nullptr) const;
    bool SnapGeom(Vec3d& point, const GeometryBuffer& drawn, ClassType targetClass, int snapTypes,
                  double distance, int vertexIndex, const Vec3d* previous = nullptr) const;
    bool SnapGeom(Vec3d& point, const GeometryBuffer* drawn, ClassType targetClass, int snapTypes,
                  double distance, int vertexIndex, const Vec3d* previous = nullptr) const;

    // Improves `best` from one geometry; false when it does not.
    static bool SnapPolyline(SnapPoint& best, const Vec3d& point, const GeometryBuffer& geometry, int snapTypes,
                             const Vec3d* previous = nullptr);
    // The angle and grid snaps of a point against the drawn geometry.
    static bool SnapToAngle(SnapPoint& best, const Vec3d& point, const GeometryBuffer& drawn, int vertexIndex);
    static bool SnapToGrid(SnapPoint& best, const Vec3d& point, const GeometryBuffer& drawn, double distance);

    // A table of class `tableClass` is searched for `targetClass`: the same
    // class, and roads and bridges for each other (railways for bridges too).
    static bool CompatibleClassesForSnapping(ClassType tableClass, ClassType targetClass);

private:
    const Database* m_db;
    const LocalCS* m_localCS;
};

} // namespace kvon
