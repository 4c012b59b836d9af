#pragma once

// One widening of an intersection: at the curb of a turning zone's side, or
// a centre turn lane of the side's arm. Its transition type and radii, and
// the number of lanes it adds. The transition of a centre turn lane is
// always linear.

#include "ViewModelBase.h"

namespace kvon::ViewModels::Intersection {

class WideningZoneViewModel : public ViewModelBase {
public:
    enum WideningSide { CurbSide = 0, Center = 1 };

    static constexpr const char* kstr_transitionType = Keys::TransitionType;
    static constexpr const char* kstr_transitionTypeEnum_linear = Keys::TransitionTypeLinear;
    static constexpr const char* kstr_transitionTypeEnum_CTC = Keys::TransitionTypeCTC;
    static constexpr const char* kstr_transitionTypeEnum_CCRevC = Keys::TransitionTypeCCRevC;
    static constexpr const char* kstr_transitionTypeEnum_CRevC = Keys::TransitionTypeCRevC;
    static constexpr const char* kstr_wideningSide = Keys::WideningSide;
    static constexpr const char* kstr_wideningSideEnum_curbSide = Keys::WideningSideCurbSide;
    static constexpr const char* kstr_wideningSideEnum_center = Keys::WideningSideCenter;
    static constexpr const char* kstr_curve1Radius = Keys::Curve1Radius;
    static constexpr const char* kstr_curve2Radius = Keys::Curve2Radius;
    static constexpr const char* kstr_reverseCurveRadius = Keys::ReverseCurveRadius;
    static constexpr const char* kstr_laneCount = Keys::LaneCount;

    WideningZoneViewModel(int64_t session, const ClassFeatureID& junction, int region, bool incoming,
                          WideningSide side);
    ~WideningZoneViewModel() override;

    std::vector<NavigationEntry> getSiblingsNavigation(std::string& selected, const std::string& prefix,
                                                       const std::string& label) const override;

protected:
    void read(ModelCore::IIntersectionModel& model) override;
    bool apply(ModelCore::IIntersectionModel& model, const std::string& name, const Dom& value) override;

private:
    int m_region;
    bool m_incoming;
    WideningSide m_side;
};

} // namespace kvon::ViewModels::Intersection
