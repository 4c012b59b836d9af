#pragma once

// Small plan-geometry and runoff helpers the drainage design shares: the
// azimuth of a direction, a point set off sideways from a direction, the
// area-weighted composite runoff coefficient of land coverages (rational
// method, C = sum(Ai Ci) / A) and the land-coverage mapping file.

#include <Oriv_Platform/Math/Vec.h>

#include <map>
#include <string>

namespace kvon {
class InletAnalysisRule;
}

namespace kvon::WaterModelAPI::DrainageDesignUtils {

namespace MathUtils {
// Clockwise from north (+y), radians in [0, 2 pi); 0 for a direction
// shorter than 1e-10 in both components.
double GM_GetAzm(const Vec2d& direction);
// `point` moved `distance` at right angles to `direction`: to its right for
// a positive distance, to its left for a negative one; z unchanged. A zero
// direction moves nothing.
Vec3d calculatePointOffset(double distance, const Vec2d& direction, const Vec3d& point);
} // namespace MathUtils

struct CompositeRunoffCoeff {
    double compositeCoefficient = 0.0;
    std::map<std::wstring, double> materialCoefficients;
};

// The coefficients of the inlet-analysis rule by land-coverage name, area
// weighted over `totalArea` (square metres); the area `totalArea` exceeds
// the named areas by counts with the rule's default coefficient. False, and
// `result` untouched, for no areas, a negative area, no covered area to
// divide by, or a rule that does not load.
bool calculateCompositeRunoffCoefficient(const std::map<std::wstring, double>& areas, double totalArea,
                                         CompositeRunoffCoeff& result);
// The same with a rule already loaded (a model's own, or one a caller asks
// for many catchments).
bool calculateCompositeRunoffCoefficient(InletAnalysisRule& rule, const std::map<std::wstring, double>& areas,
                                         double totalArea, CompositeRunoffCoeff& result);

// {"LandCoverage": [{"Material", "Area", "RunoffCoefficient"}]} in the
// areas' order, a missing coefficient written as 0. False for an empty path
// or a file that cannot be written.
bool exportLandCoverageMappingToJson(const std::wstring& path, const std::map<std::wstring, double>& areas,
                                     const std::map<std::wstring, double>& coefficients);

} // namespace kvon::WaterModelAPI::DrainageDesignUtils
