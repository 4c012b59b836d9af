#include "StatComputer.h"

#include "StatHandlers.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Git/DbVersions.h>

#include <QString>

namespace kvon {

StatComputer::StatComputer(DbVersions* store, UTMSelector* selector) : ProposalCallback(store, selector) {}

bool StatComputer::EndDiff()
{
    const Database* db = m_store ? m_store->database() : nullptr;
    for (const ClassChanges& c : changes()) {
        const std::string name = QString::fromStdWString(c.className).toStdString();
        const ClassType type = db ? db->GetClassType(c.className) : ClassType(-1);
        // The handler of one change (null: the class type has none).
        auto handler = [&](const fdo::Row* before, const fdo::Row* after) -> std::shared_ptr<IStatHandler> {
            switch (type) {
            case 201: case 202: case 216: case 220: case 223: case 224: case 234: case 236: case 239: case 240:
            case 241:
                return std::make_shared<AreaBasedStatHandler>(&classTotals, m_selector, before, after, &areaChanges);
            case 203: case 204: case 207: case 210: case 222: case 232: case 235:
                return std::make_shared<BaseStatHandler>(&classTotals, m_selector, before, after, &baseChanges);
            case 205: case 206:
                return std::make_shared<RoadAndRailwayStatHandler>(&classTotals, m_selector, before, after,
                                                                   &transportationChanges, &styleDimensions,
                                                                   &m_dimensions);
            case 208:
                return std::make_shared<BuildingStatHandler>(&classTotals, m_selector, before, after, &buildingChanges);
            case 209:
                return std::make_shared<PipelineStatHandler>(&classTotals, m_selector, before, after, &pipeChanges);
            case 225:
                return std::make_shared<CulvertStatHandler>(&classTotals, m_selector, before, after, &pipeChanges);
            case 230:
                return std::make_shared<BridgeStatHandler>(&classTotals, m_selector, before, after,
                                                           &transportationChanges);
            case 243:
                return std::make_shared<TunnelStatHandler>(&classTotals, m_selector, before, after,
                                                           &transportationChanges);
            default:
                return nullptr;
            }
        };
        ClassChangeTotals& totals = classTotals[name];
        for (const auto& pair : c.modified) {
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
