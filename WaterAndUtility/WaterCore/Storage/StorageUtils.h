#pragma once

// Design helpers of storage features: the detention volume a site needs
// after development (modified rational method, Oriv_HydrologyEngine), the
// extreme vertex of an outline in a direction and the foot of an inside
// slope. Plan coordinates; elevations and slopes in the outline's units.

#include <Oriv_Platform/Math/Vec.h>

#include <functional>
#include <string>

namespace kvon {
class GeometryBuffer;
class ITransform;
} // namespace kvon

namespace kvon::storage::core {

class StorageUtils {
public:
    // Flows out in m³/s, storage in m³, always written (0 on failure). The
    // site area in m², times of concentration in minutes, the AEP in years.
    // With `useChosenRainfall` and an id, that rainfall (asked in in/h);
    // otherwise the built-in IDF curve. False, logged, when the storm gives
    // no intensity or the calculation fails.
    static bool CalculateRequiredStorage(double& preDevelopmentFlow, double& postDevelopmentFlow,
                                         double& requiredStorage, double preDevelopmentRunoffCoeff,
                                         int preDevelopmentToC, double postDevelopmentRunoffCoeff,
                                         int postDevelopmentToC, double siteArea, double aep,
                                         const std::wstring& rainfallId, bool useChosenRainfall);

    // The water (m³) a horizontal plane at `planeElevation` holds over the
    // basin's inner surface: the outline at the berm, inside slopes of
    // `insideSlopeRun` per rise, the bottom through its low and flow points.
    // False when the surface cannot be made or the two share no area.
    static bool GetBasinVolume(const GeometryBuffer& outline, double bermElevation, double insideSlopeRun,
                               const Vec3d& lowPoint, const Vec3d& flowPoint, double planeElevation,
                               double& volume);

    // The vertex of the first contour farthest along `direction` where the
    // outline turns back; either ring order gives the same vertex.
    static bool FindFarthestPointAlongDirection(const GeometryBuffer& outline, const Vec2d& direction, Vec3d& vertex);

    // The lowest existing ground along the first contour: its vertices and
    // points at most `step` apart on its edges, each given its elevation by
    // `ground` (false where there is none). False when no point has ground.
    static bool GetLowestGroundPoint(const GeometryBuffer& outline, const std::function<bool(Vec3d&)>& ground,
                                     double step, Vec3d& lowest);

    // Where a slope (rise per run) from the vertex at `startElevation`,
    // running into the outline square to the edge leaving the vertex, meets
    // `targetElevation`. A slope above 50 is taken as vertical: the vertex.
    static bool GetAdjustedPointBasedOnGrading(const GeometryBuffer& outline, int vertexIndex, double slope,
                                               double startElevation, double targetElevation, Vec2d& point,
                                               const ITransform* transform = nullptr);

    // The line from `start` offset a quarter turn from `direction` (left when
    // `turnLeft`) and falling by `slope` per unit of plan distance, met with
    // the horizontal plane at `elevation`.
    static bool IntersectionOfLineAndHorizontalPlane(const Vec3d& start, const Vec2d& direction, bool turnLeft,
                                                     double slope, double elevation, Vec3d& point);
};

// Checks of a basin's values.
class DrainageBasinValidator {
public:
    // a − b > c (equality is not enough).
    static bool IsElevationsValid(double a, double b, double c);
    // A number above 0.
    static bool IsMaximiumDepthValid(double value);
    static bool IsBermWithValid(double value);
};

} // namespace kvon::storage::core
