#include "StructureAtStation.h"

#include <Framework/KvonToolCapabilities.h>

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/RoadStructure.h>

#include <algorithm>
#include <cmath>

namespace kvon {

bool StructureAtStation::Find(Database* db, const ObjectInfo& road, const Vec<3, double>& hit,
                              ModelCore::FeatureType type, ObjectInfo& out)
{
    if (!db)
        return false;
    const int64_t context = ModelCore::CacheManager::GenerateContext(db);
    if (context == 0)
        return false;
    const std::shared_ptr<ModelCore::IRoadModel> model =
        ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(context, road.classFeatureID());
    if (!model)
        return false;
    // A design road under the edit tool: the click belongs to its editing.
    if (model->getDesignGeometry() && KvonToolCapabilities::EditToolCurrent().value_or(false))
        return false;
    // The horizontal geometry takes model coordinates itself (it works
    // relative to the road's reference point), so the hit needs no frame of
    // its own. A hit beyond either end has no station.
    const std::shared_ptr<const ModelCore::IHorizGeomInfo> horizontal = model->horizontalGeometry();
    double station = 0.0;
    if (!horizontal || !horizontal->getStationAtPoint(Vec3d(hit.x, hit.y, 0.0), station, true)
        || !std::isfinite(station))
        return false;
    ModelCore::RoadStructureList structures;
    if (!model->getStructures(structures, type == ModelCore::FeatureType_Bridge))
        return false;
    for (const ModelCore::RoadStructure& structure : structures) {
        const double low = std::min(structure.startStation, structure.endStation);
        const double high = std::max(structure.startStation, structure.endStation);
        if (structure.type == type && structure.id.isValid() && low < station && station < high) {
            out = ObjectInfo(structure.id);
            return true;
        }
    }
    return false;
}

} // namespace kvon
