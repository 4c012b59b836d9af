#include "TransformUtils.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cmath>

namespace kvon::WaterModelAPI::DrainageDesignUtils {

std::shared_ptr<LocalCSTransforms> TransformUtils::CreateLocalCS(const Database* db, const Vec3d& worldPoint)
{
    if (!db || !std::isfinite(worldPoint.x) || !std::isfinite(worldPoint.y) || !std::isfinite(worldPoint.z))
        return nullptr;
    // The model's own coordinates are the scene's: no earth-centred axes.
    auto cs = std::make_shared<LocalCSTransforms>(db->GetCoordinateSystem(), false);
    cs->initialize(worldPoint);
    return cs;
}

std::shared_ptr<LocalCSTransforms> TransformUtils::CreateLocalCS(const wchar_t* modelCode, const wchar_t* lonLatCode,
                                                                 const Vec3d& point)
{
    if (!modelCode || !lonLatCode || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return nullptr;
    const std::shared_ptr<SRSCoordSys> model = SRSCoordSys::Create(modelCode);
    const std::shared_ptr<SRSCoordSys> lonLat = SRSCoordSys::Create(lonLatCode);
    if (!model || !lonLat || !lonLat->IsGeographic())
        return nullptr;
    auto cs = std::make_shared<LocalCSTransforms>(model, false);
    cs->initialize(point);
    return cs;
}

void TransformUtils::world2Local(const LocalCSTransforms& cs, GeometryBuffer& geometry)
{
    for (size_t i = 0; i < geometry.point_count(); ++i)
        geometry.SetPoint(i, cs.world2LocalPoint(geometry.GetPoint(i)));
}

void TransformUtils::local2World(const LocalCSTransforms& cs, GeometryBuffer& geometry)
{
    for (size_t i = 0; i < geometry.point_count(); ++i)
        geometry.SetPoint(i, cs.local2WorldPoint(geometry.GetPoint(i)));
}

} // namespace kvon::WaterModelAPI::DrainageDesignUtils
