#include "UtilHelper.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ModelWater/IDrainageConnectorModelInfo.h>
#include <Oriv_ModelCore/ModelWater/IDrainageEndStructureModelInfo.h>
#include <Oriv_ModelCore/ModelWater/IDrainagePipelineModelInfo.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <algorithm>

namespace kvon {

using ModelCore::CacheManager;
using ModelCore::IFeature;
using ModelCore::ModelWater::IDrainageConnectorModelInfo;
using ModelCore::ModelWater::IDrainageEndStructureModelInfo;
using ModelCore::ModelWater::IDrainagePipelineModelInfo;

namespace {

bool uhWithin(const IFeature& feature, const GeometryBuffer& ring)
{
    const auto near = [&ring](const Vec3d& p) { return UtilHelper::WithinReachOfRing(ring, p.x, p.y, UtilHelper::Reach); };
    if (const auto* c = dynamic_cast<const IDrainageConnectorModelInfo*>(&feature))
        return c->getGeometry().point_count() > 0 && near(c->getGeometry().GetPoint(0));
    if (const auto* e = dynamic_cast<const IDrainageEndStructureModelInfo*>(&feature))
        return near(e->getInsertionPoint());
    if (const auto* p = dynamic_cast<const IDrainagePipelineModelInfo*>(&feature)) {
        const GeometryBuffer& line = p->getGeometry();
        for (size_t i = 0; i < line.point_count(); ++i)
            if (near(line.GetPoint(i)))
                return true;
    }
    return false;
}

} // namespace

bool UtilHelper::WithinReachOfRing(const GeometryBuffer& ring, double x, double y, double reach)
{
    if (ring.cntr_count() < 1)
        return false;
    if (ring.PointInPolygon(x, y))
        return true;
    const size_t start = ring.cntr_start(0);
    const size_t count = ring.cntr_size(0);
    for (size_t i = 0; i < count; ++i) {
        const Vec3d a = ring.GetPoint(start + i);
        const Vec3d b = ring.GetPoint(start + (i + 1) % count);
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        double t = length2 > 0.0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = a.x + t * dx - x, ey = a.y + t * dy - y;
        if (ex * ex + ey * ey <= reach * reach)
            return true;
    }
    return false;
}

UtilHelper::FoundIds UtilHelper::GetFeatureCFIDsWithinGeometryBuffer(const Database* db, const GeometryBuffer& boundary,
                                                                     const Filters& filters)
{
    FoundIds found;
    if (!db || boundary.cntr_count() < 1)
        return found;
    const int64_t ctx = CacheManager::GenerateContext(db);
    BBox2d box = boundary.GetBBox2d();
    box.min -= Vec2d(Reach, Reach);
    box.max += Vec2d(Reach, Reach);
    const fdo::Expression extent = fdo::Expression::CreateExtentFilter(DatabaseTable::_Geometry(), box, 7);
    for (const Filter& filter : filters) {
        std::vector<std::shared_ptr<IFeature>> features;
        if (!CacheManager::Instance()->getFeatures(ctx, filter.type, &extent, features))
            continue;
        for (const auto& f : features) {
            if (!f || (filter.accept && !filter.accept(*f)) || !uhWithin(*f, boundary))
                continue;
            auto& ids = found[f->id().classID];
            if (std::find(ids.begin(), ids.end(), f->id().featureID) == ids.end())
                ids.push_back(f->id().featureID);
        }
    }
    return found;
}

UtilHelper::Filters UtilHelper::CreatePipelineFilters(int utilityType)
{
    return {{ModelCore::FeatureType_DrainagePipeline, [utilityType](const IFeature& f) {
                 const auto* p = dynamic_cast<const IDrainagePipelineModelInfo*>(&f);
                 return p && (p->getForDrainage() == 1) == (utilityType == 1);
             }}};
}

UtilHelper::Filters UtilHelper::CreatePipeConnectorFilters(int utilityType, int partType)
{
    return {{ModelCore::FeatureType_DrainageConnector, [utilityType, partType](const IFeature& f) {
                 const auto* c = dynamic_cast<const IDrainageConnectorModelInfo*>(&f);
                 return c && c->getUtilityType() == utilityType && c->getConnectorKind() == partType;
             }}};
}

UtilHelper::Filters UtilHelper::CreateEndStructureFilters(int usageType)
{
    return {{ModelCore::FeatureType_DrainageEndStructure,
             [usageType](const IFeature& f) {
                 return usageType == 1 && dynamic_cast<const IDrainageEndStructureModelInfo*>(&f) != nullptr;
             }}};
}

UtilHelper::Filters UtilHelper::CreateGenericPipelineFilters() { return CreatePipelineFilters(0); }

UtilHelper::Filters UtilHelper::CreateGenericPipeConnectorFilters()
{
    return {{ModelCore::FeatureType_DrainageConnector, [](const IFeature& f) {
                 const auto* c = dynamic_cast<const IDrainageConnectorModelInfo*>(&f);
                 return c && c->getUtilityType() != 1;
             }}};
}

} // namespace kvon
