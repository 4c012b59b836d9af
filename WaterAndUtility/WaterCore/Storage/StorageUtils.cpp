#include "StorageUtils.h"

#include "EgSurfaceGenerator.h"

#include <WaterAndUtility/WaterCore/Rainfall/RainfallIDFContent.h>
#include <WaterAndUtility/WaterCore/Rainfall/RainfallManager.h>
#include <WaterAndUtility/WaterCore/Utils/DrainageUtils.h>
#include <WaterAndUtility/WaterCore/Utils/UnitUtils.h>

#include <Oriv_HydrologyEngine/HydrologyFormulas.h>
#include <Oriv_HydrologyEngine/ModifiedRationalMethodCalculator.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Platform/Geo/ITransform.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Math/PolygonClip.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_Tin/DrainageBasinGenerator.h>
#include <Oriv_Tin/TinSurface.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace kvon::storage::core {

namespace {

// The storm the required storage is computed for: the chosen rainfall, or
// the built-in IDF curve.
class StorageRainfallSource {
public:
    StorageRainfallSource(bool useChosenRainfall, const std::wstring& rainfallId, bool warn = true)
        : m_useChosen(useChosenRainfall)
    {
        if (m_useChosen && !rainfallId.empty()) {
            m_rainfall = RainfallManager::Instance().getRainfall(rainfallId);
            return;
        }
        if (m_useChosen && warn)
            KVON_LOG(Log::Warning, "No rainfall is chosen for the required storage: the built-in IDF curve is used.");
        m_idf = std::make_shared<RainfallIDFContent>(RainfallIDFContent::IDFDataType_ReturnPeriodYearBDE);
    }

    // In/h for (return period in years, duration in minutes); 0 without a storm.
    double intensity(double returnPeriodYears, double durationMin) const
    {
        if (m_useChosen && m_rainfall)
            return ModelCore::ModelWater::DrainageUtils::calculateInMinute(m_rainfall, returnPeriodYears, durationMin,
                                                                           solvane::RainfallUnit_InchPerHour);
        return m_idf ? m_idf->calculateIntensity(returnPeriodYears, durationMin) : 0.0;
    }

private:
    bool m_useChosen;
    std::shared_ptr<solvane::Rainfall> m_rainfall;
    std::shared_ptr<RainfallIDFContent> m_idf;
};

double planCross(const Vec2d& a, const Vec2d& b)
{
    return a.x * b.y - a.y * b.x;
}

} // namespace

double StorageUtils::DesignIntensityInPerHour(const std::wstring& rainfallId, double returnPeriodYears,
                                              double durationMin)
{
    return StorageRainfallSource(true, rainfallId, false).intensity(returnPeriodYears, durationMin);
}

std::string StorageUtils::DesignRainfallName(const std::wstring& rainfallId)
{
    if (rainfallId.empty() || rainfallId == ModelSettings::DefaultRainfallID)
        return "Built-in IDF curve";
    return QString::fromStdWString(RainfallManager::RainfallName(rainfallId)).toStdString();
}

bool StorageUtils::CalculateRequiredStorage(double& preDevelopmentFlow, double& postDevelopmentFlow,
                                            double& requiredStorage, double preDevelopmentRunoffCoeff,
                                            int preDevelopmentToC, double postDevelopmentRunoffCoeff,
                                            int postDevelopmentToC, double siteArea, double aep,
                                            const std::wstring& rainfallId, bool useChosenRainfall)
{
    using WaterCore::FlowUnit;
    using WaterCore::UnitUtils;
    const double acres = UnitConverter::UnitToUnit(UOM_SquareMeter, UOM_Acre, siteArea);
    const StorageRainfallSource source(useChosenRainfall, rainfallId);
    const double intensity = source.intensity(aep, preDevelopmentToC);
    double preCfs = ModelCore::ModelWater::rationalPeakFlowCfs(preDevelopmentRunoffCoeff, intensity, acres);
    double postCfs = 0.0;
    double storageCft = 0.0;
    bool ok = intensity > 0.0;
    if (ok) {
        try {
            ModelCore::ModelWater::ModifiedRationalMethodCalculator calculator(
                aep, acres, postDevelopmentRunoffCoeff, preCfs, postDevelopmentToC, 0.0,
                [&source](double years, double minutes) { return source.intensity(years, minutes); });
            ok = calculator.calculate(storageCft);
            if (ok) {
                postCfs = calculator.postDevelopmentPeakFlowCfs();
                KVON_LOG(Log::Debug, "Find the appropriate SDF is " << calculator.criticalDurationMin());
            }
        } catch (const std::exception&) {
            ok = false;
        }
    }
    if (!ok) {
        // The pre-development flow stands on its own: only what the
        // calculation gives is lost.
        KVON_LOG(Log::Error, "Failed to calculate the required storage volume.");
        postCfs = storageCft = 0.0;
    }
    preDevelopmentFlow = UnitUtils::UnitToUnit(FlowUnit::Cfs, FlowUnit::Cms, preCfs);
    postDevelopmentFlow = UnitUtils::UnitToUnit(FlowUnit::Cfs, FlowUnit::Cms, postCfs);
    requiredStorage = UnitConverter::UnitToUnit(UOM_CubicFoot, UOM_CubicMeter, storageCft);
    return ok;
}

bool StorageUtils::GetBasinVolume(const GeometryBuffer& outline, double bermElevation, double insideSlopeRun,
                                  const Vec3d& lowPoint, const Vec3d& flowPoint, double planeElevation,
                                  double& volume)
{
    const auto inner =
        DrainageBasinGenerator::CreateBasinInnerSurface(outline, bermElevation, insideSlopeRun, lowPoint, flowPoint);
    if (!inner)
        return false;
    // The plane reaches past the outline, so the whole basin lies under it.
    GeometryBuffer reach;
    const GeometryBuffer& area = GeometryBuffer::BufferGeometry(reach, outline, 10.0) ? reach : outline;
    const auto plane = TinSurface::CreateFromFlatPlane(planeElevation, area, false, nullptr);
    double above = 0.0, water = 0.0, net = 0.0;
    if (!plane || !plane->Volume(*inner, above, water, net))
        return false;
    volume = water;
    return true;
}

namespace {

// Distance from p to the nearest edge of the ring, negative outside it.
double storageSignedEdgeDistance(const std::vector<Vec2d>& ring, const Vec2d& p)
{
    double nearest = std::numeric_limits<double>::max();
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Vec2d& a = ring[j];
        const Vec2d& b = ring[i];
        if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
            inside = !inside;
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        const double t = length2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
        nearest = std::min(nearest, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
    }
    return inside ? nearest : -nearest;
}

} // namespace

double StorageUtils::GetInscribedRadius(const PlanPolygon& polygon)
{
    const std::vector<Vec2d>& ring = polygon.ring;
    if (ring.size() < 3)
        return 0.0;
    const auto depthAt = [&](const Vec2d& p) {
        double d = storageSignedEdgeDistance(ring, p);
        for (const auto& hole : polygon.holes)
            if (hole.size() >= 3)
                d = std::min(d, -storageSignedEdgeDistance(hole, p));
        return d;
    };
    double x0 = ring[0].x, x1 = x0, y0 = ring[0].y, y1 = y0;
    for (const Vec2d& p : ring) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // A grid over the box, then finer grids round the best point so far.
    constexpr int cells = 32;
    Vec2d best((x0 + x1) / 2, (y0 + y1) / 2);
    double bestDepth = depthAt(best);
    double w = x1 - x0, h = y1 - y0;
    Vec2d centre = best;
    for (int level = 0; level < 8; ++level) {
        for (int i = 0; i <= cells; ++i)
            for (int j = 0; j <= cells; ++j) {
                const Vec2d p(centre.x - w / 2 + w * i / cells, centre.y - h / 2 + h * j / cells);
                const double d = depthAt(p);
                if (d > bestDepth) {
                    bestDepth = d;
                    best = p;
                }
            }
        centre = best;
        w *= 4.0 / cells;
        h *= 4.0 / cells;
    }
    return std::max(0.0, bestDepth);
}

std::shared_ptr<TinSurface> StorageUtils::GetExistingGround(const Database* db, const BBox2d& box,
                                                            std::shared_ptr<SRSCoordSys>& system)
{
    if (!db || !db->GetCoordinateSystem())
        return nullptr;
    // Our ground generator samples in the model's own plan coordinates, so
    // that system is the analysis frame (a UTM zone would need every vertex
    // moved into it and the surface back).
    system = db->GetCoordinateSystem();
    return EgSurfaceGenerator::GenerateExistingGround(const_cast<Database*>(db), box, system);
}

int StorageUtils::GetSpecificElevationAlongPolyline(const Database* db, const GeometryBuffer& outline,
                                                    double& elevation,
                                                    const std::function<bool(double, double)>& better)
{
    if (!db || !better || outline.cntr_count() < 1)
        return -1;
    std::shared_ptr<SRSCoordSys> system;
    const auto ground = GetExistingGround(db, outline.GetBBox2d(), system);
    if (!ground)
        return -1;
    const std::shared_ptr<SRSCoordSys> own = db->GetCoordinateSystem();
    const std::shared_ptr<SRSTransform> transform = SRSTransform::Create(own.get(), system.get());
    const size_t start = outline.cntr_start(0);
    int best = -1;
    double bestZ = 0.0;
    for (size_t i = 0; i < outline.cntr_size(0); ++i) {
        Vec3d p = outline.GetPoint(start + i);
        if (transform)
            transform->Transform(p);
        double z = 0.0;
        if (!ground->GetPointElevation(p.x, p.y, z))
            continue;
        if (best < 0 || better(z, bestZ)) {
            best = static_cast<int>(i);
            bestZ = z;
        }
    }
    if (best >= 0)
        elevation = bestZ;
    return best;
}

int StorageUtils::GetMaxElevationAlongPolyline(const Database* db, const GeometryBuffer& outline, double& elevation)
{
    return GetSpecificElevationAlongPolyline(db, outline, elevation, std::greater<double>());
}

int StorageUtils::GetMinElevationAlongPolyline(const Database* db, const GeometryBuffer& outline, double& elevation)
{
    return GetSpecificElevationAlongPolyline(db, outline, elevation, std::less<double>());
}

bool StorageUtils::FindLowestPointAndBottomFlowDir(const Database* db, const GeometryBuffer& outline, Vec2d& lowest,
                                                   Vec2d& second, double& lowestElevation,
                                                   const ITransform* transform, int* vertexIndex)
{
    if (!db)
        return false;
    double low = 0.0, high = 0.0;
    const int lowIndex = GetMinElevationAlongPolyline(db, outline, low);
    const int highIndex = GetMaxElevationAlongPolyline(db, outline, high);
    if (lowIndex < 0 || highIndex < 0)
        return false;
    const size_t start = outline.cntr_start(0);
    Vec3d a = outline.GetPoint(start + lowIndex);
    Vec3d b = outline.GetPoint(start + highIndex);
    // A flat outline has no highest vertex apart from its lowest.
    if (highIndex == lowIndex) {
        const Vec2d centre = outline.Centroid(3);
        b = Vec3d(centre.x, centre.y, 0.0);
    }
    if (transform) {
        transform->Transform(a);
        transform->Transform(b);
    }
    lowest = Vec2d(a.x, a.y);
    second = Vec2d(b.x, b.y);
    lowestElevation = low;
    if (vertexIndex)
        *vertexIndex = lowIndex;
    return true;
}

bool StorageUtils::FindFarthestPointAlongDirection(const GeometryBuffer& outline, const Vec2d& direction,
                                                   Vec3d& vertex)
{
    if (outline.cntr_count() < 1 || outline.cntr_size(0) < 3)
        return false;
    std::vector<Vec3d> points;
    const size_t start = outline.cntr_start(0);
    for (size_t i = 0; i < outline.cntr_size(0); ++i)
        points.push_back(outline.GetPoint(start + i));
    if (points.size() <= 2)
        return false;
    if (points.back().x != points.front().x || points.back().y != points.front().y ||
        points.back().z != points.front().z)
        points.push_back(points.front());

    double twiceArea = 0.0;
    const Vec3d& origin = points.front();
    for (size_t i = 1; i + 1 < points.size(); ++i)
        twiceArea += planCross(Vec2d(points[i].x - origin.x, points[i].y - origin.y),
                               Vec2d(points[i + 1].x - origin.x, points[i + 1].y - origin.y));
    if (!(twiceArea > 0.0))
        std::reverse(points.begin(), points.end());

    const size_t count = points.size();
    auto edge = [&](size_t j) {
        const Vec3d& a = points[j];
        const Vec3d& b = points[(j + 1) % count];
        return Vec2d(b.x - a.x, b.y - a.y);
    };
    auto dot = [&](const Vec2d& v) { return v.x * direction.x + v.y * direction.y; };
    const double length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    double best = -std::numeric_limits<double>::max();
    bool found = false;
    for (size_t j = 1; j < count; ++j) {
        const double before = dot(edge(j - 1));
        const double after = dot(edge(j));
        if (!((before > 0.0 && after < 0.0) || before == 0.0 || after == 0.0))
            continue;
        const double projection =
            dot(Vec2d(points[j].x - points.front().x, points[j].y - points.front().y)) / length;
        if (!found || projection > best) {
            best = projection;
            vertex = points[j];
            found = true;
        }
    }
    return found;
}

bool StorageUtils::GetAdjustedPointBasedOnGrading(const GeometryBuffer& outline, int vertexIndex, double slope,
                                                  double startElevation, double targetElevation, Vec2d& point,
                                                  const ITransform* transform)
{
    if (outline.cntr_count() < 1 || vertexIndex < 0 || static_cast<size_t>(vertexIndex) >= outline.cntr_size(0))
        return false;
    const size_t first = outline.cntr_start(0);
    if (slope > 50.0) {
        Vec3d vertex = outline.GetPoint(first + vertexIndex);
        if (transform)
            transform->Transform(vertex);
        point = Vec2d(vertex.x, vertex.y);
        return true;
    }
    GeometryBuffer copy = outline;
    if (transform)
        transform->Transform(copy);
    const size_t size = copy.cntr_size(0);
    const Vec3d head = copy.GetPoint(first);
    const Vec3d tail = copy.GetPoint(first + size - 1);
    const bool closed = size > 1 && head.x == tail.x && head.y == tail.y;
    size_t next = (static_cast<size_t>(vertexIndex) + 1) % size;
    if (next == 0 && closed)
        next = 1;
    Vec3d startPoint = copy.GetPoint(first + vertexIndex);
    startPoint.z = startElevation;
    const Vec3d nextPoint = copy.GetPoint(first + next);
    const Vec2d direction(nextPoint.x - startPoint.x, nextPoint.y - startPoint.y);
    Vec3d meet;
    if (!IntersectionOfLineAndHorizontalPlane(startPoint, direction, copy.PolygonSignedArea(0) > 0.0, slope,
                                              targetElevation, meet))
        return false;
    point = Vec2d(meet.x, meet.y);
    return true;
}

bool StorageUtils::IntersectionOfLineAndHorizontalPlane(const Vec3d& start, const Vec2d& direction, bool turnLeft,
                                                        double slope, double elevation, Vec3d& point)
{
    const Vec2d offset = turnLeft ? Vec2d(-direction.y, direction.x) : Vec2d(direction.y, -direction.x);
    const double lengthSquared = offset.x * offset.x + offset.y * offset.y;
    if (!(lengthSquared > 1e-8))
        return false;
    const double d = std::sqrt(lengthSquared);
    const Vec3d end(start.x + offset.x, start.y + offset.y, start.z - d * slope);
    const double rise = end.z - start.z;
    if (rise == 0.0)
        return false; // horizontal, or the two points are one
    const double t = (elevation - start.z) / rise;
    point = Vec3d(start.x + t * offset.x, start.y + t * offset.y, start.z + t * rise);
    return true;
}

bool DrainageBasinValidator::IsElevationsValid(double a, double b, double c)
{
    return a - b > c;
}

bool DrainageBasinValidator::IsMaximiumDepthValid(double value)
{
    return !std::isnan(value) && value > 0.0;
}

bool DrainageBasinValidator::IsBermWithValid(double value)
{
    return IsMaximiumDepthValid(value);
}

} // namespace kvon::storage::core
