#pragma once

// One arm of a roundabout: how far its centreline passes beside the
// roundel's centre (deflection), its length from the inscribed circle to
// its blend point, and its lanes at the yield line, in and out (from its
// half width, 3.6 m a lane). All read-only; lengths in metres. The model's
// arms have no vertical transitions, so no radius of one is offered.

#include "RoundaboutPartViewModel.h"

namespace kvon::ViewModels::Intersection {

class RoundaboutArmViewModel : public RoundaboutPartViewModel {
public:
    static constexpr const char* kstr_deflection = Keys::Deflection;
    static constexpr const char* kstr_length = Keys::ArmLength;
    static constexpr const char* kstr_verticalTransitionRadius = Keys::VerticalTransitionRadius;
    static constexpr const char* kstr_entryLanesAtYieldLine = Keys::EntryLanesAtYieldLine;
    static constexpr const char* kstr_exitLanesAtYieldLine = Keys::ExitLanesAtYieldLine;

    RoundaboutArmViewModel(int64_t session, const ClassFeatureID& junction, int armIndex);
    ~RoundaboutArmViewModel() override;

protected:
    int part() const override { return 2; }
    int armIndex() const override { return m_arm; }
    void readRoundabout(ModelCore::IRoundaboutModel& model) override;
    bool changeRoundabout(ModelCore::IRoundaboutModel&, const std::string&, const Dom&) override { return false; }

private:
    int m_arm;
};

} // namespace kvon::ViewModels::Intersection
