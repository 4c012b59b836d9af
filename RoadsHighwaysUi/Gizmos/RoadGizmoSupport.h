#pragma once

// What the road edit gizmos share: the facet query and making the edited
// road the interaction context's active road (its facets apply only then).

#include <Framework/InteractionContext/InteractionContext.h>

#include <Oriv_Platform/ClassFeatureID.h>

#include <memory>

namespace kvon {

class ActiveRoadModelFeaturizer;
class DrawToolBase;

namespace roadgizmo {

// False without an interaction context (or an active road, or in another edit mode).
bool facetOn(AppLayer::InteractionContext::eFacet facet);
// The featurizer holding the road active; null without a model or when the
// road cannot be activated.
std::shared_ptr<ActiveRoadModelFeaturizer> activateEditedRoad(DrawToolBase* tool, const ClassFeatureID& feature);

} // namespace roadgizmo
} // namespace kvon
