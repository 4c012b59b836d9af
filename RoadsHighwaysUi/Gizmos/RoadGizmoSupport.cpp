#include "RoadGizmoSupport.h"

#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ActiveRoadModelFeaturizer.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>

namespace kvon::roadgizmo {

bool facetOn(AppLayer::InteractionContext::eFacet facet)
{
    const AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext();
    return context && context->isFacetOn(facet);
}

std::shared_ptr<ActiveRoadModelFeaturizer> activateEditedRoad(DrawToolBase* tool, const ClassFeatureID& feature)
{
    KvonView* view = tool ? tool->View() : nullptr;
    Database* db = view ? view->Db() : nullptr;
    if (!db)
        return nullptr;
    auto featurizer = std::make_shared<ActiveRoadModelFeaturizer>();
    return featurizer->initializeDesignGeometry(db, feature) ? featurizer : nullptr;
}

} // namespace kvon::roadgizmo
