#include "RoadGizmoSupport.h"

#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ActiveRoadModelFeaturizer.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/KvonDocument.h>
#include <Framework/Services/ModelCoreServicesImpl.h>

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
    auto featurizer = std::make_shared<ActiveRoadModelFeaturizer>();
    return featurizer->initializeDesignGeometry(db, feature) ? featurizer : nullptr;
}

std::shared_ptr<RoadViewModels::CrossSectionViewModel> makeEditCrossSectionViewModel(DrawToolBase* tool)
{
    KvonView* view = tool ? tool->View() : nullptr;
    const AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext();
    const auto road = view && view->Document() && context ? context->activeRoadModel().lock() : nullptr;
    if (!road || !road->isComponentRoad())
        return nullptr;
    const StyleManager* styles = ModelCoreServicesImpl::ActiveStyleManager();
    auto model = styles ? makeCrossSectionViewModel(*road, *styles) : nullptr;
    if (!model) {
        // Without an assembly the sections are empty, the critical stations still the road's.
        const auto geometry = road->getRoadGeometry();
        model = std::make_shared<RoadViewModels::CrossSectionViewModel>(
            0.0, geometry ? geometry->getLength() : 0.0, RoadViewModels::CrossSectionViewModel::SectionSource());
        model->setSuperelevation(road->superelevation());
    }
    model->setRoadModel(road);
    model->verifyProperties();
    return model;
}

void followCrossSectionView(signals::connections& connections, std::function<SuperelevationGrips*()> grips)
{
    AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext();
    if (!context)
        return;
    const auto shown = [grips]() -> SuperelevationGrips* {
        SuperelevationGrips* set = grips();
        return set && set->getViewVisibility() != DesignGeometryGrips::Never ? set : nullptr;
    };
    connections += context->CurrentRoadCrossSectionChanged.connect([shown](bool visible, double station) {
        if (SuperelevationGrips* set = shown())
            set->highlightSliceAtStation(visible, station);
    });
    connections += context->RoadCrossSectionGizmoMoving.connect([shown](double) {
        if (SuperelevationGrips* set = shown())
            set->clearSliceHighlights();
    });
    connections += context->RoadCrossSectionVisiblityChanged.connect([grips](bool visible) {
        if (SuperelevationGrips* set = visible ? nullptr : grips())
            set->clearSliceHighlights();
    });
}

} // namespace kvon::roadgizmo
