#include "RoundaboutRoundelViewModel.h"

#include <Oriv_ModelCore/IRoundaboutModel.h>
#include <Oriv_ModelCore/IRoundaboutRoundelManip.h>

#include <cmath>

namespace kvon::ViewModels::Intersection {

RoundaboutRoundelViewModel::RoundaboutRoundelViewModel(int64_t session, const ClassFeatureID& junction)
    : RoundaboutPartViewModel(session, junction)
{
    addEditable(kstr_icdDiameter);
    addEditable(kstr_apronWidth);
    addEditable(kstr_islandDiameter);
    addReadOnly(kstr_ixOffset);
    addEditable(kstr_centralElevation);
    addReadOnly(kstr_laneWidth);
    addEditable(kstr_circulatingLanes);
    for (const char* name :
         {kstr_minIcdDiameter, kstr_maxIcdDiameter, kstr_minCirculatingLanes, kstr_maxCirculatingLanes})
        addReadOnly(name);
    addEditable(kstr_planeSlope);
    addEditable(kstr_planeBearing);
    start();
}

RoundaboutRoundelViewModel::~RoundaboutRoundelViewModel() = default;

void RoundaboutRoundelViewModel::readRoundabout(ModelCore::IRoundaboutModel& model)
{
    showRoundelSizes(model);
    ModelCore::IRoundaboutModel::Roundel* roundel = model.roundel();
    if (!roundel)
        return;
    show(kstr_centralElevation, Dom(roundel->centre().z));
    show(kstr_laneWidth, Dom(roundel->icdRadius() - roundel->apronRadius()));
    const ModelCore::IRoundaboutModel::Range icd = roundel->icdRadiusRange();
    show(kstr_minIcdDiameter, Dom(2.0 * icd.first));
    show(kstr_maxIcdDiameter, Dom(2.0 * icd.second));
    const std::pair<int, int> lanes = roundel->circulatingLanesRange();
    show(kstr_circulatingLanes, Dom(int64_t(roundel->circulatingLanes())));
    show(kstr_minCirculatingLanes, Dom(int64_t(lanes.first)));
    show(kstr_maxCirculatingLanes, Dom(int64_t(lanes.second)));
    show(kstr_planeSlope, Dom(roundel->planeSlope() * 100.0));
    show(kstr_planeBearing, Dom(roundel->planeBearing()));
}

bool RoundaboutRoundelViewModel::changeRoundabout(ModelCore::IRoundaboutModel& model, const std::string& name,
                                                  const Dom& value)
{
    ModelCore::IRoundaboutModel::Roundel* roundel = model.roundel();
    ModelCore::IRoundaboutRoundelManip* manip = model.roundelManip();
    double number = 0.0;
    if (!roundel || !manip || !numberOf(value, number))
        return false;
    if (name == kstr_icdDiameter)
        return number > 0.0 && manip->setIcdRadius(number / 2.0);
    if (name == kstr_apronWidth)
        return number > 0.0 && manip->setApronRadius(roundel->islandRadius() + number);
    if (name == kstr_circulatingLanes)
        return number == std::floor(number) && std::abs(number) < 1e6 && manip->setCirculatingLanes(int(number));
    if (name == kstr_islandDiameter)
        return number > 0.0 && manip->setIslandRadius(number / 2.0);
    if (name == kstr_centralElevation) {
        Vec3d centre = manip->centre();
        centre.z = number;
        return manip->setCentre(centre);
    }
    if (name == kstr_planeSlope)
        return manip->setPlaneSlope(number / 100.0);
    if (name == kstr_planeBearing)
        return number >= 0.0 && number <= 360.0 && manip->setPlaneBearing(number);
    return false;
}

} // namespace kvon::ViewModels::Intersection
