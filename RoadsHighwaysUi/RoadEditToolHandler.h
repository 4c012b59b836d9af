#pragma once

// The edit tool's handler of design roads: a selected road is edited in
// place through the road edit gizmo (toggle CDG 0) or its centreline gizmo,
// and not at all while the interaction context edits another property of
// the road's class (its zones). A road without a design geometry keeps the
// plain handler's gizmo.

#include <Framework/Tools/DrawTools/EditToolHandler.h>

namespace kvon {

class RoadEditToolHandler : public EditToolHandler {
public:
    using EditToolHandler::EditToolHandler;
    ~RoadEditToolHandler() override;

protected:
    EditGizmoBase* createEditGizmo(CityObject& row, const LocalCSTransforms* localCS, const ObjectInfo& object) override;

private:
    // The road row a picked definition shapes; any other pick as it is.
    ObjectInfo editedRoad(const ObjectInfo& object) const;
};

} // namespace kvon
