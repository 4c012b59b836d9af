#include "DesignRoadSideWidths.h"

#include <Oriv_TransportationModel/DesignRoadModel.h>

namespace kvon {

TileMeshGenerator::RoadSideWidthProvider DesignRoadSideWidths::Provider()
{
    return [](const Database* db, const ClassFeatureID& road, std::vector<TileMeshGenerator::RoadSideWidth>& widths) {
        std::vector<Vec3d> profile;
        if (!db || !DesignRoadModel::SideWidthProfile(*db, road, profile))
            return false;
        for (const Vec3d& p : profile)
            widths.push_back({p.x, p.y, p.z});
        return true;
    };
}

} // namespace kvon
