#include "PickerRoadWidths.h"

#include <Framework/Services/ModelCoreServicesImpl.h>
#include <Framework/Services/RoadWidthStyleUtilities.h>

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IRoadStyleProvider.h>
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
