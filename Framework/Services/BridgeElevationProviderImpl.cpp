/*
 * Answers questions about the ground below one bridge from a source picked once in the
 * constructor: the terrain API when the database is in Tessaly mode, otherwise a generator given
 * the plan box of the host road along the bridge. fitElevation hides that choice and midElevation
 * builds on it, so both work with either source. sampleElevations and terrainForExtents need the
 * terrain API and give up without it. midElevation and terrainForExtents look up the bridge and
 * the database afresh through the stored context.
 */
#include "BridgeElevationProviderImpl.h"

#include <Oriv_Data/Database.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Tessaly/TerrainService.h>
#include <Oriv_TransportationModel/AssetInfoGenerator.h>

#include <cmath>

namespace kvon::ModelCore::BridgeModel::Private {

namespace {

// What the road model should give of its geometry between two stations.
constexpr int kElevationRoadGeometryOption = 32;

} // namespace

BridgeElevationProviderImpl::BridgeElevationProviderImpl(int64_t context, const ClassFeatureID& bridgeID)
    : m_context(context), m_bridge(bridgeID)
{
    // Stays default-constructed when the bridge, its host road or both geometry attempts yield
    // nothing. Construction goes on regardless, and only the generator below uses the box.
    BBox2d box;
    if (const auto bridge = CacheManager::Instance()->getFeatureAs<IBridgeModel>(context, bridgeID))
        if (const std::shared_ptr<IRoadModel> road = bridge->hostRoadModel()) {
            // The road's outline under the bridge holds the ground its piers
            // stand on; a road without widths gives its centreline.
            std::shared_ptr<GeometryBuffer> geometry =
                road->getStationRangeOutline(bridge->startStation(), bridge->endStation());
            if (!geometry)
                geometry = road->getStationRangeGeometry(bridge->startStation(), bridge->endStation(),
                                                         kElevationRoadGeometryOption);
            // The road answers in model coordinates, as the terrain is asked.
            if (geometry)
                box = geometry->GetBBox2d();
        }

    const auto core = DynamicServiceManager::getService<IModelCoreServices>();
    const std::wstring resources = core ? core->resourceDataPath() : std::wstring();
    const std::wstring cache = core ? core->resourceCacheFolder() : std::wstring();

    Database* db = CacheManager::DatabaseFromContext(context);
    // The terrain of the bridge's own model, whichever the terrain library
    // was last pointed at.
    if (db && db->IsTessalyMode())
        m_terrain = std::make_shared<TerrainAPI>(db);
    // A fallback only, so at most one of the two sources is set, and fitElevation can decide by
    // testing m_terrain first.
    if (!m_terrain)
        m_generator = std::make_shared<AssetInfoGenerator>(db, resources, cache, box);
}

BridgeElevationProviderImpl::~BridgeElevationProviderImpl() = default;

// The point is changed in place: midElevation reads its z afterwards. Without the terrain API, a
// generator that has no model gives false.
bool BridgeElevationProviderImpl::fitElevation(Vec3d& point) const
{
    if (m_terrain)
        return m_terrain->fitElevation(point, TerrainType_Graded);
    const auto model = m_generator ? m_generator->GetAssetModel() : nullptr;
    return model && model->getElevation(point);
}

// Averages the ground under evenly spaced alignment points, starting at a and stopping one step
// short of b. With a = 10, b = 30 and count = 4 the step is 5 and the stations are 10, 15, 20 and
// 25. If the ground answers at three of them with 100, 102 and 104, the result is 306 / 3 = 102.
// The result is 0.0 when nothing could be sampled.
double BridgeElevationProviderImpl::midElevation(double a, double b, unsigned count) const
{
    if (count == 0)
        return 0.0;
    const auto bridge = CacheManager::Instance()->getFeatureAs<IBridgeModel>(m_context, m_bridge);
    if (!bridge)
        return 0.0;
    const double step = std::abs(a - b) / count;
    double sum = 0.0;
    unsigned counted = 0;
    for (unsigned i = 0; i < count; ++i) {
        Vec3d point;
        // A station off the alignment ends the walk, while a point without ground is merely
        // skipped; neither enters the divisor.
        if (!bridge->alignmentPoint(a + i * step, point))
            break;
        // The alignment is in model coordinates already: no frame to leave
        // and come back to.
        if (!fitElevation(point))
            continue;
        sum += point.z;
        ++counted;
    }
    return counted ? sum / counted : 0.0;
}

// Without the terrain API `result` is left untouched, whereas a failed query leaves it empty. On
// success its size and order are those of the answer's samples.
bool BridgeElevationProviderImpl::sampleElevations(const std::vector<Vec3d>& points, std::vector<Vec3d>& result) const
{
    if (!m_terrain)
        return false;
    // `points` must be a different vector from `result`, since clearing here would empty the input
    // before it is read.
    result.clear();
    SamplePointData samples;
    for (const Vec3d& p : points) {
        SamplePointData::Sample s;
        s.point = p;
        s.station = 0.0;
        s.offset = 0.0;
        s.weight = 1.0;
        s.isSet = true;
        samples.samples.push_back(s);
    }
    SamplePointData answer;
    if (!m_terrain->sampleElevations(samples, answer, TerrainType_Graded))
        return false;
    for (const SamplePointData::Sample& s : answer.samples)
        result.push_back(s.point);
    return true;
}

TerrainTileData BridgeElevationProviderImpl::terrainForExtents(const BBox2d& box) const
{
    Database* db = CacheManager::DatabaseFromContext(m_context);
    if (!m_terrain || !db)
        return TerrainTileData();
    const std::shared_ptr<SRSCoordSys> system = db->GetCoordinateSystem();
    const std::shared_ptr<SRSCoordSys> longLat = SRSCoordSys::LL84();
    std::shared_ptr<SRSTransform> toLongLat, back;
    if (system && longLat) {
        toLongLat = SRSTransform::Create(system.get(), longLat.get());
        back = SRSTransform::Create(longLat.get(), system.get());
    }
    // A copy, as Transform works on the area in place. With both transforms the service gets
    // longitude-latitude extents and the way back to model coordinates; if either is missing it
    // gets the box as it came and a null transform.
    BBox2d area = box;
    if (toLongLat && back && !toLongLat->Transform(area))
        return TerrainTileData();
    return TerrainService::instance().terrainForExtents(area, TerrainType_Graded, toLongLat ? back : nullptr, db);
}

} // namespace kvon::ModelCore::BridgeModel::Private
