#pragma once

// Adding a design speed to a road from its right-click menus: the speed
// typed in the design-speed editor within the speeds of the model's design
// standards, then a station picked on the road. Main thread.

#include <memory>
#include <optional>
#include <string>

namespace kvon {

struct ClassFeatureID;
class IDesignGeometryDef;
class KvonModel;
class RoadDesignStandards;

namespace DesignSpeedAdding {

// The design standards the model names, read from the resource folder;
// null when it names none or they cannot be read. `name` gets the name.
std::shared_ptr<RoadDesignStandards> ModelDesignStandards(const KvonModel* model, std::wstring& name);

// The speed the user gives, in the base unit of speeds; nothing when
// cancelled.
std::optional<double> AskSpeed(const KvonModel* model);
// A station picked on the road and the speed set there in the geometry of
// the edit gizmo then up on `feature`, or in `unedited` when no gizmo edits
// it; false when the pick was cancelled or there is no geometry.
bool AddAtPickedStation(const ClassFeatureID& road, const ClassFeatureID& feature, double speed,
                        IDesignGeometryDef* unedited);

} // namespace DesignSpeedAdding
} // namespace kvon
