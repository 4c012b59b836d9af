#pragma once

// Free camera operations the whole core shares.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

namespace Gyrant {

constexpr double DegreesToRadians = 0.017453292519943295;
constexpr double Pi = 3.141592653589793;

// Equal up to LengthTolerance (vectors by squared distance); projectionBlend
// compared exactly, autoOrthographic not at all. False when either is null.
bool CamerasEqual(const CameraParameters* a, const CameraParameters* b);

// The world ray through pixel (x, y), origin at the bottom left. The
// direction is not normalised; orthographic cameras shift the origin.
void ComputePickRay(int x, int y, int width, int height, const CameraParameters& camera,
                    Vector3& origin, Vector3& direction);

// A copy normalised by the zero-vector rule.
inline Vector3 Unit(Vector3 v)
{
    v.Normalize();
    return v;
}

inline double Lerp(double a, double b, double w)
{
    return a * (1.0 - w) + b * w;
}

inline Vector3 Lerp(const Vector3& a, const Vector3& b, double w)
{
    return a * (1.0 - w) + b * w;
}

// The four frustum angles, the orthographic size and aux1 to aux3 blended
// from a to b.
void LerpLens(CameraParameters& camera, const CameraParameters& a, const CameraParameters& b, double w);

} // namespace Gyrant
