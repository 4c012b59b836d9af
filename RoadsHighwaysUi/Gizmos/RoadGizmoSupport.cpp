/*
 * Supplies free functions that activate an edited road, build the view model of its cross sections
 * and keep the grips in step with the cross-section view. The interaction context is the shared
 * state: the view model is built from its active road, and the grips move on its signals.
 * followCrossSectionView() connects those signals and uses moveActiveGrip() to place the grip at a
 * section taken from the view model.
 */
#include "RoadGizmoSupport.h"

#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ActiveRoadModelFeaturizer.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/KvonDocument.h>
#include <Framework/Services/ModelCoreServicesImpl.h>

#include <RoadsHighwaysUi/CrossSectionView/ActiveCrossSectionGrip.h>
#include <RoadsHighwaysUi/CrossSectionView/CrossSectionViewModelFactory.h>

#include "SuperelevationGrips.h"

#include <Oriv_ModelCore/IRoadGeometry.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_RoadsApp/CrossSectionViewModel.h>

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
    // The featurizer is returned only if it could initialise for this road. On failure the local
    // pointer is dropped, and the caller gets null rather than a half-made object.
    auto featurizer = std::make_shared<ActiveRoadModelFeaturizer>();
    return featurizer->initializeDesignGeometry(db, feature) ? featurizer : nullptr;
}

std::shared_ptr<RoadViewModels::CrossSectionViewModel> makeEditCrossSectionViewModel(DrawToolBase* tool)
{
    KvonView* view = tool ? tool->View() : nullptr;
    const AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext();
    // The context holds the road weakly; lock() keeps it alive while the model is built, or gives
    // null if it is gone.
    const auto road = view && view->Document() && context ? context->activeRoadModel().lock() : nullptr;
    if (!road || !road->isComponentRoad())
        return nullptr;
    const StyleManager* styles = ModelCoreServicesImpl::ActiveStyleManager();
    // A road styled by no assembly still has its own stored components.
    auto model = styles ? makeCrossSectionViewModel(*road, *styles, view->Db()) : nullptr;
    if (!model) {
        // Without an assembly the sections are empty, the critical stations still the road's.
        const auto geometry = road->getRoadGeometry();
        // The fallback spans the whole road with an empty section source: a road 850 long gives
        // 0.0 to 850.0, and one without geometry 0.0 to 0.0.
        model = std::make_shared<RoadViewModels::CrossSectionViewModel>(
            0.0, geometry ? geometry->getLength() : 0.0, RoadViewModels::CrossSectionViewModel::SectionSource());
        model->setSuperelevation(road->superelevation());
    }
    // Both ways of making the model meet here. The road is set before the properties are verified,
    // so the check sees the finished model.
    model->setRoadModel(road);
    model->verifyProperties();
    return model;
}

void moveActiveGrip(ActiveCrossSectionGrip& grip, const RoadViewModels::CrossSectionViewModel& viewModel,
                    double station)
{
    const RoadViewModels::RoadCrossSection section = viewModel.getSectionData(station);
    std::vector<double> incremental;
    // A failed call may leave entries behind, so the list is emptied before it is used.
    if (!viewModel.getIncrementalStations(incremental))
        incremental.clear();
    bool back = true, ahead = true;
    // Without incremental stations the station is at neither end.
    ActiveCrossSectionGrip::arrowsAt(section.station, incremental, back, ahead);
    // The grip takes the section's own station and position. An invalid section still shows the
    // grip, but inactive.
    grip.setSliceLocalCS(section, back, ahead);
    grip.setSliceActive(section.valid);
    grip.Show();
}

// The followers are copied into the handlers and asked again at each signal, so grips that are
// rebuilt or removed are never held by a stale pointer. Whatever the functions refer to must
// outlive the connections.
void followCrossSectionView(signals::connections& connections, CrossSectionFollowers followers)
{
    AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext();
    if (!context)
        return;
    // A superelevation set whose visibility is Never counts as absent, so it can't claim a station
    // and hide the active grip.
    const auto shown = [get = followers.superelevation]() -> SuperelevationGrips* {
        SuperelevationGrips* set = get ? get() : nullptr;
        return set && set->getViewVisibility() != DesignGeometryGrips::Never ? set : nullptr;
    };
    const auto move = [followers](double station) {
        ActiveCrossSectionGrip* grip = followers.activeGrip ? followers.activeGrip() : nullptr;
        const RoadViewModels::CrossSectionViewModel* model = followers.viewModel ? followers.viewModel() : nullptr;
        if (grip && model)
            moveActiveGrip(*grip, *model, station);
    };
    connections += context->CurrentRoadCrossSectionChanged.connect([shown, move, followers](bool visible,
                                                                                             double station) {
        bool matched = false;
        // The slice is highlighted before the active grip is looked up, so it follows the view
        // even when there is no such grip.
        if (SuperelevationGrips* set = shown())
            matched = set->highlightSliceAtStation(visible, station);
        ActiveCrossSectionGrip* grip = followers.activeGrip ? followers.activeGrip() : nullptr;
        if (!grip)
            return;
        if (matched || !visible)
            grip->Hide();
        else
            move(station);
    });
    connections += context->RoadCrossSectionGizmoMoving.connect([shown, move](double station) {
        // Highlights go first, since the moving station no longer belongs to the slice marked
        // before.
        if (SuperelevationGrips* set = shown())
            set->clearSliceHighlights();
        move(station);
    });
    connections += context->RoadCrossSectionVisiblityChanged.connect([followers](bool visible) {
        if (visible)
            return;
        // Asks for the set directly and not through shown(), so highlights are also cleared on a
        // set that is currently not displayed.
        if (SuperelevationGrips* set = followers.superelevation ? followers.superelevation() : nullptr)
            set->clearSliceHighlights();
        if (ActiveCrossSectionGrip* grip = followers.activeGrip ? followers.activeGrip() : nullptr)
            grip->Hide();
    });
}

} // namespace kvon::roadgizmo
