/*
 * Builds a site feature from its database row. Make reads the outline, works out the area once and
 * hands both to the constructor, so the getters answer from memory without going back to the row.
 * RegisterFactory ties Make to the project-site class type in the cache manager, and
 * UnregisterFactory undoes it under the same type.
 */
#include "SiteFeature.h"

#include <WaterAndUtility/WaterCore/Utils/DrainageUtils.h>

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_Platform/Geo/LocalCS.h>

namespace kvon::storage::core {

SiteFeature::SiteFeature(const ClassFeatureID& id, std::wstring guid, const BBox2d& extent, int64_t context,
                         const GeometryBuffer& geometry, double area)
    : IFeature(id, ClassType_ProjectSite, std::move(guid), extent, context)
    , m_geometry(geometry)
    , m_area(area)
{
}

std::shared_ptr<ModelCore::IFeature> SiteFeature::Make(const Database* db, int64_t ctx, const ClassFeatureID& id,
                                                       int, const std::wstring& guid, const BBox2d& extent)
{
    DatabaseTable row(db, id.classID);
    GeometryBuffer geometry;
    // A row without a readable geometry gives no feature, since both outline and area depend on
    // it.
    if (!row.isValid() || !row.queryID(id.featureID) || !row.getGeometryBuffer(geometry))
        return nullptr;
    LocalCS cs;
    const double area = getClipperPolygonArea(ModelCore::ModelWater::DrainageUtils::GetLocalPolygon(db, geometry, cs));
    return std::make_shared<SiteFeature>(id, guid, extent, ctx, geometry, area);
}

void SiteFeature::RegisterFactory()
{
    ModelCore::CacheManager::Instance()->registerFeatureFactory(ClassType_ProjectSite, &SiteFeature::Make);
}

void SiteFeature::UnregisterFactory()
{
    ModelCore::CacheManager::Instance()->unregisterFeatureFactory(ClassType_ProjectSite);
}

std::shared_ptr<GeometryBuffer> SiteFeature::getGeometry() const
{
    // The caller gets its own copy, so changing it leaves this feature as it was.
    return std::make_shared<GeometryBuffer>(m_geometry);
}

bool SiteFeature::geometryBuffer(GeometryBuffer& geometry) const
{
    // Copied even when empty; the return value tells whether there are points to use.
    geometry = m_geometry;
    return m_geometry.point_count() > 0;
}

} // namespace kvon::storage::core
