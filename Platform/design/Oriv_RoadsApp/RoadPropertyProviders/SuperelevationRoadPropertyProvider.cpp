/*
 * Shows the rate of each superelevated curve as a read-only percentage, placed halfway along the
 * stretch between its two run-offs. applyEdit refuses each edit, so values only flow from the road
 * to the view.
 */
#include "SuperelevationRoadPropertyProvider.h"

#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/Superelevation.h>

namespace kvon::DesignGeometry {

SuperelevationRoadPropertyProvider::SuperelevationRoadPropertyProvider(
    std::shared_ptr<const ModelCore::IRoadModel> road)
    : RoadPropertyProviderBase(std::move(road))
{
    refresh();
}

std::vector<RoadPropertyProviderBase::Value>
SuperelevationRoadPropertyProvider::collect(const ModelCore::IRoadModel& road) const
{
    std::vector<Value> out;
    const auto superelevation = road.supportsSuperelevation() ? road.superelevation() : nullptr;
    if (!superelevation)
        return out;
    const auto curves = superelevation->getAllCurvesSuperElevData();
    for (std::size_t i = 0; i < curves.size(); ++i) {
        // The full superelevation lies between the two run-offs.
        const auto& in = curves[i].ranges[size_t(ModelCore::Superelevation::RunoffIn)];
        const auto& out2 = curves[i].ranges[size_t(ModelCore::Superelevation::RunoffOut)];
        // The stretch has no known ends unless both run-offs are present. A skipped curve still
        // uses up its number, so a name's index is the curve's position in the list.
        if (!in.present || !out2.present)
            continue;
        Vec3d at;
        // A run-off in that ends at 120 and a run-off out that starts at 180 put the value at 150.
        // A rate of 0.06 is shown as 6.
        if (pointAt((in.end + out2.start) / 2.0, at))
            out.push_back({"SuperelevationRate_" + std::to_string(i), L"Superelevation", UT_Dimensionless,
                           curves[i].rate * 100.0, at, true});
    }
    return out;
}

bool SuperelevationRoadPropertyProvider::applyEdit(const std::string&, double, ConstraintManager&) const
{
    return false;
}

QString SuperelevationRoadPropertyProvider::undoText() const
{
    return QStringLiteral("Edit superelevation");
}

} // namespace kvon::DesignGeometry
