#include "RoadEditToolHandler.h"

namespace kvon {

RoadEditToolHandler::~RoadEditToolHandler() = default;

EditGizmoBase* RoadEditToolHandler::createEditGizmo(CityObject& row, const LocalCSTransforms* localCS,
                                                    const ObjectInfo& object)
{
    return EditToolHandler::createEditGizmo(row, localCS, object);
}

} // namespace kvon
