/*
 * Turns the row changes gathered by the base class into statistics, one class at a time. Each
 * changed row raises the class's added, modified or removed count, then a handler picked by class
 * type measures it and writes to the result maps. A handler lives for one row only and reaches the
 * maps through pointers, so all results end up in the StatComputer object.
 */
#include "StatComputer.h"

#include "StatHandlers.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Git/DbVersions.h>

#include <QString>

namespace kvon {

StatComputer::StatComputer(DbVersions* store, UTMSelector* selector) : ProposalCallback(store, selector) {}

// Nothing here clears the result maps, so a second call on the same object adds to the earlier
// totals. The style lookup has to be set before this runs, because road handlers read it through a
// pointer to m_dimensions.
bool StatComputer::EndDiff()
{
    const Database* db = m_store ? m_store->database() : nullptr;
    for (const ClassChanges& c : changes()) {
        const std::string name = QString::fromStdWString(c.className).toStdString();
        // Without a database the type is -1, so rows are counted but not measured.
        const ClassType type = db ? db->GetClassType(c.className) : ClassType(-1);
        // The handler of one change (null: the class type has none).
        auto handler = [&](const fdo::Row* before, const fdo::Row* after) -> std::shared_ptr<IStatHandler> {
            switch (type) {
            case ClassType_Water: case ClassType_Coverage: case ClassType_LandArea: case ClassType_Watershed:
            case ClassType_LandUse: case ClassType_Soil: case ClassType_ProjectSite: case ClassType_ParkingArea:
            case ClassType_RightOfWay: case ClassType_Parcel: case ClassType_Easement:
                return std::make_shared<AreaBasedStatHandler>(&classTotals, m_selector, before, after, &areaChanges);
            // These types yield a record per feature and no quantities.
            case ClassType_Tree: case ClassType_CityFurniture: case ClassType_Barrier: case ClassType_PipeConnector:
            case ClassType_Stream: case ClassType_DrainageEndStructure: case ClassType_ParkingRow:
                return std::make_shared<BaseStatHandler>(&classTotals, m_selector, before, after, &baseChanges);
            case ClassType_Road: case ClassType_Railway:
                return std::make_shared<RoadAndRailwayStatHandler>(&classTotals, m_selector, before, after,
                                                                   &transportationChanges, &styleDimensions,
                                                                   &m_dimensions);
            case ClassType_Building:
                return std::make_shared<BuildingStatHandler>(&classTotals, m_selector, before, after, &buildingChanges);
            case ClassType_Pipeline:
                return std::make_shared<PipelineStatHandler>(&classTotals, m_selector, before, after, &pipeChanges);
            case ClassType_Culvert:
                return std::make_shared<CulvertStatHandler>(&classTotals, m_selector, before, after, &pipeChanges);
            case ClassType_Bridge:
                return std::make_shared<BridgeStatHandler>(&classTotals, m_selector, before, after,
                                                           &transportationChanges);
            case ClassType_Tunnel:
                return std::make_shared<TunnelStatHandler>(&classTotals, m_selector, before, after,
                                                           &transportationChanges);
            default:
                return nullptr;
            }
        };
        // Creates the entry even when the class has no rows in any list. The reference stays valid
        // while handlers use the same map, since std::map insertions do not move elements.
        ClassChangeTotals& totals = classTotals[name];
        for (const auto& pair : c.modified) {
            // Counted before the handler is chosen, so a class type without one still gets its
            // numbers.
            ++totals.modified;
            if (auto h = handler(&pair.first, &pair.second))
                h->FeatureModified();
        }
        for (const fdo::Row& row : c.added) {
            ++classTotals[name].added;
            if (auto h = handler(nullptr, &row))
                h->FeatureAdded();
        }
        for (const fdo::Row& row : c.removed) {
            ++classTotals[name].removed;
            if (auto h = handler(&row, nullptr))
                h->FeatureRemoved();
        }
    }
    return true;
}

} // namespace kvon
