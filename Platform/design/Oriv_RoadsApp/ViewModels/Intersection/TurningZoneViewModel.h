#pragma once

// One turning zone (curb return) of an intersection: its curve type, radius
// with the limits the arms leave, offset with its limits, and taper. Lengths
// in metres.

#include "ViewModelBase.h"

namespace kvon::ViewModels::Intersection {

class TurningZoneViewModel : public ViewModelBase {
public:
    static constexpr const char* kstr_curveType = Keys::CurveType;
    static constexpr const char* kstr_curveTypeEnum_simpleCurve = Keys::CurveTypeSimpleCurve;
    static constexpr const char* kstr_curveTypeEnum_simpleCurveWithTaper = Keys::CurveTypeSimpleCurveWithTaper;
    static constexpr const char* kstr_radius = Keys::Radius;
    static constexpr const char* kstr_minRadius = Keys::MinRadius;
    static constexpr const char* kstr_maxRadius = Keys::MaxRadius;
    static constexpr const char* kstr_offset = Keys::Offset;
    static constexpr const char* kstr_minOffset = Keys::MinOffset;
    static constexpr const char* kstr_maxOffset = Keys::MaxOffset;
    static constexpr const char* kstr_taper = Keys::Taper;
    // The smallest curb-return radius offered.
    static constexpr double MinimumRadius = 1.0;

    TurningZoneViewModel(int64_t session, const ClassFeatureID& junction, int region);
    ~TurningZoneViewModel() override;

    int region() const { return m_region; }
    std::vector<NavigationEntry> getSiblingsNavigation(std::string& selected, const std::string& prefix,
                                                       const std::string& label) const override;

protected:
    void read(ModelCore::IIntersectionModel& model) override;
    bool apply(ModelCore::IIntersectionModel& model, const std::string& name, const Dom& value) override;

private:
    int m_region;
};

} // namespace kvon::ViewModels::Intersection
