/*
 * Helpers for directions, runoff coefficients and their export, none of which keeps state between
 * calls. The composite coefficient comes in two forms: one loads an inlet-analysis rule from the
 * model core's resource path and hands over to the other, which does the weighting with the rule
 * it is given. The export then takes plain maps of areas and coefficients, such as the material
 * coefficients that the weighting fills in.
 */
#include "DrainageGeometryUtils.h"

#include <WaterAndUtility/WaterCore/Rules/InletAnalysisRule.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QString>

#include <cmath>

namespace kvon::WaterModelAPI::DrainageDesignUtils {

namespace MathUtils {

double GM_GetAzm(const Vec2d& direction)
{
    constexpr double tolerance = 1e-10;
    const double x = direction.x, y = direction.y;
    const bool noX = std::abs(x) < tolerance, noY = std::abs(y) < tolerance;
    if (noX && noY)
        return 0.0;
    if (noX)
        return y >= 0.0 ? 0.0 : M_PI;
    if (noY)
        return x > 0.0 ? M_PI / 2.0 : 3.0 * M_PI / 2.0;
    // Each quadrant takes an acute angle from the axis where it begins and adds that axis'
    // azimuth. (1,1) gives pi/4, (1,-1) gives pi/4 + pi/2 = 3 pi/4, and (-1,1) gives pi/4 + 3 pi/2
    // = 7 pi/4.
    if (x > 0.0 && y > 0.0)
        return std::atan2(x, y);
    if (x > 0.0)
        return std::atan2(std::abs(y), x) + M_PI / 2.0;
    if (y < 0.0)
        return std::atan2(std::abs(x), std::abs(y)) + M_PI;
    return std::atan2(std::abs(y), std::abs(x)) + 3.0 * M_PI / 2.0;
}

Vec3d calculatePointOffset(double distance, const Vec2d& direction, const Vec3d& point)
{
    const double length = std::hypot(direction.x, direction.y);
    if (!(length > 0.0))
        return point;
    const double ux = direction.x / length, uy = direction.y / length;
    // (uy, -ux) is the unit direction turned clockwise: heading (0,2), a distance of 3 moves
    // (10,10) to (13,10).
    return Vec3d(point.x + distance * uy, point.y - distance * ux, point.z);
}

} // namespace MathUtils

bool calculateCompositeRunoffCoefficient(const std::map<std::wstring, double>& areas, double totalArea,
                                         CompositeRunoffCoeff& result)
{
    if (areas.empty())
        return false;
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    InletAnalysisRule rule;
    if (!rule.initialize(modelCore ? modelCore->resourceDataPath() : std::wstring()))
        return false;
    return calculateCompositeRunoffCoefficient(rule, areas, totalArea, result);
}

bool calculateCompositeRunoffCoefficient(InletAnalysisRule& rule, const std::map<std::wstring, double>& areas,
                                         double totalArea, CompositeRunoffCoeff& result)
{
    if (areas.empty())
        return false;
    // The negated comparison also turns away an area that is not a number.
    for (const auto& entry : areas)
        if (!(entry.second >= 0.0))
            return false;
    const double defaultCoefficient = rule.runoffCoefficient(std::wstring());
    // Worked on as a copy, so that the failure below leaves the caller's result unchanged; entries
    // already there for other names are kept.
    std::map<std::wstring, double> coefficients = result.materialCoefficients;
    double weighted = 0.0, covered = 0.0;
    for (const auto& [name, area] : areas) {
        const double c = rule.runoffCoefficient(name);
        coefficients.emplace(name, c);
        weighted += area * c;
        covered += area;
    }
    double composite = 0.0;
    // Named areas that reach or exceed the total are weighed by their own sum. With 300 at 0.9 and
    // 100 at 0.3, a total of 350 gives 300/400 = 0.75; a total of 500 with a default of 0.5 gives
    // (300 + 50)/500 = 0.7.
    if (totalArea <= covered) {
        // Nothing covered and nothing beyond: there is no area to weigh by.
        if (!(covered > 0.0))
            return false;
        composite = weighted / covered;
    } else {
        composite = (weighted + (totalArea - covered) * defaultCoefficient) / totalArea;
    }
    result.materialCoefficients = std::move(coefficients);
    result.compositeCoefficient = composite;
    return true;
}

bool exportLandCoverageMappingToJson(const std::wstring& path, const std::map<std::wstring, double>& areas,
                                     const std::map<std::wstring, double>& coefficients)
{
    if (path.empty())
        return false;
    Dom list = Dom::Array();
    for (const auto& [name, area] : areas) {
        Dom entry = Dom::Object();
        entry["Material"] = QString::fromStdWString(name).toStdString();
        entry["Area"] = area;
        const auto found = coefficients.find(name);
        entry["RunoffCoefficient"] = found == coefficients.end() ? 0.0 : found->second;
        list.append(entry);
    }
    Dom document = Dom::Object();
    document["LandCoverage"] = list;
    return DomWriterJson::ToFilename(path, document);
}

} // namespace kvon::WaterModelAPI::DrainageDesignUtils
