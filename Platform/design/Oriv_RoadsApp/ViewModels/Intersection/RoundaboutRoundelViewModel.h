#pragma once

// The roundel of a roundabout: the inscribed circle's and the central
// island's diameters, the apron's width, the centre's offset from the
// junction point and its elevation, the count and total width of the
// circulating lanes, and the tilted plane's slope (percent) and bearing (degrees
// clockwise from north). Lengths are in metres.

#include "RoundaboutPartViewModel.h"

namespace kvon::ViewModels::Intersection {

class RoundaboutRoundelViewModel : public RoundaboutPartViewModel {
public:
    static constexpr const char* kstr_icdDiameter = Keys::IcdDiameter;
    static constexpr const char* kstr_apronWidth = Keys::ApronWidth;
    static constexpr const char* kstr_islandDiameter = Keys::IslandDiameter;
    static constexpr const char* kstr_ixOffset = Keys::IxOffset;
    static constexpr const char* kstr_centralElevation = Keys::CentralElevation;
    static constexpr const char* kstr_laneWidth = Keys::RoundelLaneWidth;
    static constexpr const char* kstr_circulatingLanes = Keys::CirculatingLanes;
    // The values the model takes (read only): the inscribed circle's
    // diameter in metres and the count of circulating lanes.
    static constexpr const char* kstr_minIcdDiameter = Keys::MinIcdDiameter;
    static constexpr const char* kstr_maxIcdDiameter = Keys::MaxIcdDiameter;
    static constexpr const char* kstr_minCirculatingLanes = Keys::MinCirculatingLanes;
    static constexpr const char* kstr_maxCirculatingLanes = Keys::MaxCirculatingLanes;
    static constexpr const char* kstr_planeSlope = Keys::PlaneSlope;
    static constexpr const char* kstr_planeBearing = Keys::PlaneBearing;

    RoundaboutRoundelViewModel(int64_t session, const ClassFeatureID& junction);
    ~RoundaboutRoundelViewModel() override;

protected:
    int part() const override { return 1; }
    void readRoundabout(ModelCore::IRoundaboutModel& model) override;
    bool changeRoundabout(ModelCore::IRoundaboutModel& model, const std::string& name, const Dom& value) override;
};

} // namespace kvon::ViewModels::Intersection
