/*
 * Shows the station and elevation of each PVI of the profile and applies an edited elevation. The
 * profile stores elevations relative to the road's reference point, so collect adds that height
 * and applyEdit takes it off again; both must use the same base.
 */
#include "VerticalStationRoadPropertyProvider.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_ModelCore/IRoadModel.h>

#include <cmath>

namespace kvon::DesignGeometry {

namespace {

// A road without a reference point counts from zero.
double vsrReferenceZ(const ModelCore::IRoadModel& road)
{
    Vec3d reference;
    return road.getReferencePoint(reference) ? reference.z : 0.0;
}

} // namespace

VerticalStationRoadPropertyProvider::VerticalStationRoadPropertyProvider(
    std::shared_ptr<const ModelCore::IRoadModel> road)
    : RoadPropertyProviderBase(std::move(road))
{
    refresh();
}

std::vector<RoadPropertyProviderBase::Value>
VerticalStationRoadPropertyProvider::collect(const ModelCore::IRoadModel& road) const
{
    std::vector<Value> out;
    const auto manager = road.constraintManager();
    if (!manager || !manager->hasProfile())
        return out;
    const double base = vsrReferenceZ(road);
    const auto& pvis = manager->vertical().pvis();
    for (std::size_t i = 0; i < pvis.size(); ++i) {
        Vec3d at;
        // A PVI off the road drops both its values, while those after it keep their own numbers.
        if (!pointAt(pvis[i].station, at))
            continue;
        const std::string index = std::to_string(i);
        out.push_back({"PVIStation_" + index, L"PVI Station", UT_Stationing, pvis[i].station, at, true});
        // With a base of 50, a stored elevation of 3.5 is shown as 53.5.
        out.push_back({"PVIElevation_" + index, L"PVI Elevation", UT_Length, base + pvis[i].elevation, at, false});
    }
    return out;
}

bool VerticalStationRoadPropertyProvider::applyEdit(const std::string& name, double value,
                                                    ConstraintManager& manager) const
{
    // Station names do not carry this prefix, so they give -1 and are refused.
    const int index = indexOf(name, "PVIElevation_");
    if (index < 0 || !road() || !std::isfinite(value) || std::size_t(index) >= manager.vertical().getPVICount())
        return false;
    // The PVI is moved at its own station, so only its height changes. A typed 55 over a base of
    // 50 is stored as 5.
    const DesignGeom::PVI pvi = manager.vertical().pvi(std::size_t(index));
    const double local = value - vsrReferenceZ(*road());
    return manager.vertical().movePVI(std::size_t(index), pvi.station, local) == DesignGeom::StatusCode::Ok;
}

QString VerticalStationRoadPropertyProvider::undoText() const
{
    return QStringLiteral("Edit vertical geometry");
}

} // namespace kvon::DesignGeometry
