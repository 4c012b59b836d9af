#include "PickerRoadWidths.h"

#include <Framework/Services/ModelCoreServicesImpl.h>
#include <Framework/Services/RoadWidthStyleUtilities.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IRoadStyleProvider.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Oriv_TransportationModel/RoadSideGradings.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>

namespace kvon {

std::shared_ptr<RoadWidthSolver> MakeRoadWidthSolver(const std::shared_ptr<const ModelCore::IRoadModel>& road)
{
    if (!road)
        return nullptr;
    const auto style = road->getStyleProvider();
    const double width = style ? RoadWidthStyleUtilities::getWidthForTransportationStyle(
                                     ModelCoreServicesImpl::ActiveStyleManager(), style->getStyleName())
                               : 0.0;
    const Database* db = width > 0.0 ? nullptr : ModelCore::CacheManager::DatabaseFromContext(road->context());
    const auto* design = db ? dynamic_cast<const DesignRoadModel*>(road.get()) : nullptr;
    const ClassFeatureID row = design ? design->roadRowID() : ClassFeatureID();
    if (row.isValid()) {
        // A component road's style is an assembly, not a street: its width is
        // what its drawn section reaches, found on the road row of the design.
        double left = 0.0, right = 0.0;
        RoadSideGradings::SideWidthsOf(*db, row, left, right);
        if (left + right > 0.0)
            return std::make_shared<RoadWidthSolver>(road, left + right);
    }
    return std::make_shared<RoadWidthSolver>(road, width);
}

bool PickerGizmoWidths(const std::shared_ptr<const ModelCore::IRoadModel>& road, int editMode, double& left,
                       double& right)
{
    const auto solver = MakeRoadWidthSolver(road);
    return solver && PickerGizmoWidths(road, *solver, editMode, left, right);
}

bool PickerGizmoWidths(const std::shared_ptr<const ModelCore::IRoadModel>& road, const RoadWidthSolver& solver,
                       int editMode, double& left, double& right)
{
    const auto info = road ? road->horizontalGeometry() : nullptr;
    double leftWidth = 0.0, rightWidth = 0.0;
    if (!info || !solver.getRoadWidths(info->getStartStation(), info->getEndStation(), leftWidth, rightWidth))
        return false;
    left = -leftWidth;
    right = rightWidth;
    if (editMode == 3)
        left = 0.0;
    else if (editMode == 4)
        right = 0.0;
    return true;
}

} // namespace kvon
