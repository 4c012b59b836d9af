#include "RoadEditToolHandler.h"

#include "Gizmos/RoadCenterlineEditGizmo.h"
#include "Gizmos/RoadEditGizmo.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Services/FeatureToggles.h>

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
    if (FeatureToggles::isEnabled<FeatureToggles::CDG>(0)) {
        auto roadGizmo = std::make_unique<RoadEditGizmo>(tool(), localCS, object);
        roadGizmo->initialize();
        // Without the core's manager it could edit nothing: the centreline gizmo does.
        if (roadGizmo->uiManager())
            return roadGizmo.release();
    }
    auto gizmo = std::make_unique<RoadCenterlineEditGizmo>(tool(), localCS, object);
    gizmo->initialize();
    if (gizmo->featurizer())
        return gizmo.release();
    return EditToolHandler::createEditGizmo(row, localCS, object);
}

} // namespace kvon
