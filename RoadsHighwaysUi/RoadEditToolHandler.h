#pragma once

// The edit tool's handler of component roads. Until the road edit gizmos
// exist it shows what the plain handler shows.

#include <Framework/Tools/DrawTools/EditToolHandler.h>

namespace kvon {

class RoadEditToolHandler : public EditToolHandler {
public:
    using EditToolHandler::EditToolHandler;
    ~RoadEditToolHandler() override;

protected:
    EditGizmoBase* createEditGizmo(CityObject& row, const LocalCSTransforms* localCS, const ObjectInfo& object) override;
};

} // namespace kvon
