#pragma once

// What the road edit gizmos share: the facet query and making the edited
// road the interaction context's active road (its facets apply only then).

#include <Framework/InteractionContext/InteractionContext.h>

#include <Oriv_Platform/ClassFeatureID.h>

#include <signals.h>

#include <functional>
#include <memory>

namespace kvon {

class ActiveRoadModelFeaturizer;
class DrawToolBase;
class SuperelevationGrips;

namespace RoadViewModels {
class CrossSectionViewModel;
}

namespace roadgizmo {

// False without an interaction context (or an active road, or in another edit mode).
bool facetOn(AppLayer::InteractionContext::eFacet facet);
// The featurizer holding the road active; null without a model or when the
// road cannot be activated.
std::shared_ptr<ActiveRoadModelFeaturizer> activateEditedRoad(DrawToolBase* tool, const ClassFeatureID& feature);
// The cross sections of the context's active road for the edit gizmos,
// with its superelevation; null without a view and document or for a road
// that is no component road.
std::shared_ptr<RoadViewModels::CrossSectionViewModel> makeEditCrossSectionViewModel(DrawToolBase* tool);
// The superelevation slices follow the cross-section view: highlighted at
// its station while it is shown, cleared while a slice is dragged and when
// the view closes. `grips` gives the set, null while there is none (or it
// is never shown).
void followCrossSectionView(signals::connections& connections, std::function<SuperelevationGrips*()> grips);

} // namespace roadgizmo
} // namespace kvon
