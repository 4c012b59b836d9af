/*
 * Lists a road's design-speed keys as editable values and writes an edited speed back to its key.
 * The number in the name ties the two together: collect takes it from the key's position, and
 * applyEdit looks up that position in the manager it is given, so both must hold the keys in the
 * same order.
 */
#include "DesignSpeedRoadPropertyProvider.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_ModelCore/IRoadModel.h>

#include <cmath>

namespace kvon::DesignGeometry {

DesignSpeedRoadPropertyProvider::DesignSpeedRoadPropertyProvider(std::shared_ptr<const ModelCore::IRoadModel> road)
    : RoadPropertyProviderBase(std::move(road))
{
    // Called here because collect is virtual and cannot be reached from the base constructor.
    refresh();
}

std::vector<RoadPropertyProviderBase::Value>
DesignSpeedRoadPropertyProvider::collect(const ModelCore::IRoadModel& road) const
{
    std::vector<Value> out;
    const auto manager = road.constraintManager();
    if (!manager)
        return out;
    const auto& keys = manager->designSpeeds().keys();
    // A key off the road is skipped but still uses up its number, so the names may run 0, 2.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Vec3d at;
        if (pointAt(keys[i].station, at))
            out.push_back({"DesignSpeed_" + std::to_string(i), L"Design Speed", UT_Speed, keys[i].speed, at, false});
    }
    return out;
}

bool DesignSpeedRoadPropertyProvider::applyEdit(const std::string& name, double value, ConstraintManager& manager) const
{
    const int index = indexOf(name, "DesignSpeed_");
    const auto& keys = manager.designSpeeds().keys();
    // The design-speed editor's range.
    if (index < 0 || std::size_t(index) >= keys.size() || !std::isfinite(value) || value < 1.0 || value > 300.0)
        return false;
    return manager.designSpeeds().setSpeed(keys[std::size_t(index)].station, value) != 0;
}

QString DesignSpeedRoadPropertyProvider::undoText() const
{
    return QStringLiteral("Edit design speed");
}

} // namespace kvon::DesignGeometry
