/*
 * Lists the stations where one horizontal element passes into the next, and the road's end, as
 * read-only values. They follow from the geometry, so applyEdit refuses each edit.
 */
#include "HorizontalStationRoadPropertyProvider.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_ModelCore/IRoadModel.h>

namespace kvon::DesignGeometry {

HorizontalStationRoadPropertyProvider::HorizontalStationRoadPropertyProvider(
    std::shared_ptr<const ModelCore::IRoadModel> road)
    : RoadPropertyProviderBase(std::move(road))
{
    refresh();
}

std::vector<RoadPropertyProviderBase::Value>
HorizontalStationRoadPropertyProvider::collect(const ModelCore::IRoadModel& road) const
{
    std::vector<Value> out;
    const auto manager = road.constraintManager();
    if (!manager)
        return out;
    const auto& elements = manager->horizontal().elements();
    std::vector<double> stations;
    // The first element's start is left out: three elements give two joints, and the end makes
    // three values.
    for (std::size_t i = 1; i < elements.size(); ++i)
        stations.push_back(elements[i].getStartStation());
    if (!elements.empty())
        stations.push_back(manager->horizontal().endStation());
    for (const double station : stations) {
        Value v;
        // Numbers count the values kept, so they have no gaps; a station without a point hands its
        // number to the next one.
        v.name = "HStation_" + std::to_string(out.size());
        v.displayName = L"Station";
        v.unitType = UT_Stationing;
        v.value = station;
        if (pointAt(station, v.at))
            out.push_back(std::move(v));
    }
    return out;
}

bool HorizontalStationRoadPropertyProvider::applyEdit(const std::string&, double, ConstraintManager&) const
{
    return false;
}

QString HorizontalStationRoadPropertyProvider::undoText() const
{
    return QStringLiteral("Edit horizontal geometry");
}

} // namespace kvon::DesignGeometry
