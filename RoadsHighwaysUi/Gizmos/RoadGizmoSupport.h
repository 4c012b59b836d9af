#pragma once

// What the road edit gizmos share: the facet query and making the edited
// road the interaction context's active road (its facets apply only then).

#include <Framework/InteractionContext/InteractionContext.h>

#include <Oriv_Platform/ClassFeatureID.h>

#include <signals.h>

#include <functional>
#include <memory>

namespace kvon {

class ActiveCrossSectionGrip;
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
// What follows the cross-section view's station: the superelevation set
// (null while there is none), the active cross-section grip and the view
// model its sections come from (either may be null).
struct CrossSectionFollowers {
    std::function<SuperelevationGrips*()> superelevation;
    std::function<ActiveCrossSectionGrip*()> activeGrip;
    std::function<const RoadViewModels::CrossSectionViewModel*()> viewModel;
};
// A shown superelevation slice within 1e-3 of the view's station is
// highlighted and the active grip hidden; otherwise the active grip stands
// at the station. A dragged slice moves the active grip and clears the
// highlights; a closed view hides the grip and clears them.
void followCrossSectionView(signals::connections& connections, CrossSectionFollowers followers);
// The active grip at the view model's section of the station, shown.
void moveActiveGrip(ActiveCrossSectionGrip& grip, const RoadViewModels::CrossSectionViewModel& viewModel,
                    double station);

} // namespace roadgizmo
} // namespace kvon
