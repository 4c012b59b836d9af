#pragma once

// Where a planned drainage structure goes along a road, with the directions
// it is set out by. Model coordinates, metres.

#include <Oriv_Platform/Math/Vec.h>

namespace kvon::WaterModelAPI::DrainageDesignUtils {

// Which way the water runs past a key station.
enum FlowDirection { Forward = 0, Backward = 1, Both = 2 };

struct LocAndDirInfo {
    double station = 0.0;
    double offset = 0.0; // signed: negative on the negative-offset side
    Vec3d point;
    Vec2d crossDir;      // towards positive offsets, turned by the curb angle
    Vec2d gradeDir;      // (run, rise) along the road
    Vec2d crossSlopeDir{1.0, 0.0};
    bool inVerticalCurve = false;
    bool positiveSide = false;
    double curbHeight = 0.0;
    FlowDirection flowDirection = Forward;

    LocAndDirInfo() = default;
    LocAndDirInfo(double station, double offset, const Vec3d& point, const Vec2d& crossDir, const Vec2d& gradeDir,
                  const Vec2d& crossSlopeDir, bool inVerticalCurve, bool positiveSide, double curbHeight,
                  FlowDirection flowDirection)
        : station(station), offset(offset), point(point), crossDir(crossDir), gradeDir(gradeDir),
          crossSlopeDir(crossSlopeDir), inVerticalCurve(inVerticalCurve), positiveSide(positiveSide),
          curbHeight(curbHeight), flowDirection(flowDirection)
    {
    }

    // The same place set out the same way; the way the water runs past it
    // is no part of that.
    bool operator==(const LocAndDirInfo& o) const
    {
        return station == o.station && offset == o.offset && point == o.point && crossDir == o.crossDir
               && gradeDir == o.gradeDir && crossSlopeDir == o.crossSlopeDir && inVerticalCurve == o.inVerticalCurve
               && positiveSide == o.positiveSide && curbHeight == o.curbHeight;
    }
};

} // namespace kvon::WaterModelAPI::DrainageDesignUtils
