#include "RoadTopologyRefresh.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/ITopologyUpdater.h>
#include <Oriv_Platform/ThreadCheck.h>

namespace kvon {

std::set<ClassFeatureID> RoadTopologyRefresh::Run(Database* db, const std::vector<ClassFeatureID>& roads,
                                                  const BBox2d& extent, std::set<short>& classes,
                                                  std::map<short, std::vector<BBox2d>>& regions)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (!db || roads.empty())
        return {};
    const std::shared_ptr<ITopologyUpdater> topology = ITopologyUpdater::Create(db, extent);
    if (!topology)
        return {};
    for (const ClassFeatureID& road : roads)
        topology->addFeature(road);
    const std::set<ClassFeatureID> touched = topology->update();
    Collect(db, touched, extent, classes, regions);
    return touched;
}

void RoadTopologyRefresh::Collect(const Database* db, const std::set<ClassFeatureID>& touched, const BBox2d& extent,
                                  std::set<short>& classes, std::map<short, std::vector<BBox2d>>& regions)
{
    if (!db)
        return;
    for (const ClassFeatureID& feature : touched) {
        classes.insert(short(feature.classID));
        // A road is drawn by the tile holding its middle, which may lie
        // outside the changed extent.
        DatabaseTable table(db, feature.classID);
        if (table.getTableDef() && table.queryID(feature.featureID))
            if (const BBox2d own = table.getExtent(); own.isValid())
                regions[short(feature.classID)].push_back(own);
        if (extent.isValid())
            regions[short(feature.classID)].push_back(extent);
    }
}

} // namespace kvon
