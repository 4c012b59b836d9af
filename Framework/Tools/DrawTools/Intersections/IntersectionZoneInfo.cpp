#include "IntersectionZoneInfo.h"

#include <Framework/Tools/DrawTools/Intersections/IntersectionEditGizmo.h>

#include <Oriv_ModelCore/IIntersectionModel.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

namespace kvon {

std::map<int, IntersectionZoneInfo::Rgba> IntersectionZoneInfo::DefaultColors()
{
    return {{1, {0.4f, 0.1f, 0.9f, 0.1f}},
            {2, {0.4f, 0.1f, 0.9f, 0.2f}},
            {17, {1.0f, 0.0f, 0.0f, 0.1f}},
            {18, {1.0f, 0.0f, 0.0f, 0.2f}}};
}

std::shared_ptr<GeometryBuffer> IntersectionZoneInfo::outline() const
{
    const auto model = intersectionModel();
    ModelCore::IIntersectionModel::GeometryQueries* queries = model ? model->geometryQueries() : nullptr;
    if (!queries)
        return nullptr;
    return owner->toLocal(queries->zoneOutline(zoneType, regionIndex));
}

bool IntersectionZoneInfo::colorFor(int key, Rgba& colour) const
{
    const auto found = zoneColors.find(key);
    if (found == zoneColors.end())
        return false;
    colour = found->second;
    return true;
}

bool IntersectionZoneInfo::defaultColorFor(int key, Rgba& colour)
{
    return IntersectionZoneInfo().colorFor(key, colour);
}

std::shared_ptr<ModelCore::IIntersectionModel> IntersectionZoneInfo::intersectionModel() const
{
    return owner ? owner->intersectionModel() : nullptr;
}

} // namespace kvon
