#include "RoadEditToolHandler.h"

#include "Gizmos/RoadCenterlineEditGizmo.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>

#include <memory>

namespace kvon {

RoadEditToolHandler::~RoadEditToolHandler() = default;

EditGizmoBase* RoadEditToolHandler::createEditGizmo(CityObject& row, const LocalCSTransforms* localCS,
                                                    const ObjectInfo& object)
{
    using Context = AppLayer::InteractionContext;
    if (Context* context = Context::GetInteractionContext())
        if (context->reinitEditModeFromClass(object.classID()) != Context::eEditGeometry)
            return nullptr;
    // The design-geometry road gizmo (toggle CDG 0) is not part of this
    // build: every road gets the centreline gizmo.
    auto gizmo = std::make_unique<RoadCenterlineEditGizmo>(tool(), localCS, object);
    gizmo->initialize();
    if (gizmo->featurizer())
        return gizmo.release();
    return EditToolHandler::createEditGizmo(row, localCS, object);
}

} // namespace kvon
