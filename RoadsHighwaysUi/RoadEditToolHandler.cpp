#include "RoadEditToolHandler.h"

#include "Gizmos/RoadCenterlineEditGizmo.h"
#include "Gizmos/RoadEditGizmo.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Services/FeatureToggles.h>

#include <memory>

namespace kvon {

RoadEditToolHandler::~RoadEditToolHandler() = default;

ObjectInfo RoadEditToolHandler::editedRoad(const ObjectInfo& object) const
{
    const KvonView* view = tool() ? tool()->View() : nullptr;
    const Database* db = view ? view->Db() : nullptr;
    if (!db || object.classID() != ConstrainedDefinition::DbClassID(db))
        return object;
    const ClassFeatureID asset =
        DesignGeometryFeaturizerBase::GetDefaultAssetForConstrainedDefinition(db, object.classFeatureID());
    return asset == object.classFeatureID() ? object : ObjectInfo(asset);
}

EditGizmoBase* RoadEditToolHandler::createEditGizmo(CityObject& row, const LocalCSTransforms* localCS,
                                                    const ObjectInfo& object)
{
    using Context = AppLayer::InteractionContext;
    if (Context* context = Context::GetInteractionContext())
        if (context->reinitEditModeFromClass(object.classID()) != Context::eEditGeometry)
            return nullptr;
    // A click on a design road selects its definition: the gizmo edits the
    // road row the definition shapes, as it does right after drawing.
    const ObjectInfo road = editedRoad(object);
    if (FeatureToggles::isEnabled<FeatureToggles::CDG>(0)) {
        auto roadGizmo = std::make_unique<RoadEditGizmo>(tool(), localCS, road);
        roadGizmo->initialize();
        // Without the core's manager it could edit nothing: the centreline gizmo does.
        if (roadGizmo->uiManager())
            return roadGizmo.release();
    }
    auto gizmo = std::make_unique<RoadCenterlineEditGizmo>(tool(), localCS, road);
    gizmo->initialize();
    if (gizmo->featurizer())
        return gizmo.release();
    return EditToolHandler::createEditGizmo(row, localCS, object);
}

} // namespace kvon
