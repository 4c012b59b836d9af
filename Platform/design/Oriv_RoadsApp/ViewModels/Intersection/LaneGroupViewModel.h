#pragma once

// The lanes of one approach of an intersection and the turns each may take.
// The turn-arrow value is an array: [solid line first, allowed directions,
// one direction set per lane...].

#include "ViewModelBase.h"

namespace kvon::ViewModels::Intersection {

class LaneGroupViewModel : public ViewModelBase {
public:
    static constexpr const char* kstr_turnArrows = Keys::TurnArrows;

    LaneGroupViewModel(int64_t session, const ClassFeatureID& junction, int region, bool incoming);
    ~LaneGroupViewModel() override;

    std::vector<NavigationEntry> getSiblingsNavigation(std::string& selected, const std::string& prefix,
                                                       const std::string& label) const override;

protected:
    void read(ModelCore::IIntersectionModel& model) override;
    bool apply(ModelCore::IIntersectionModel& model, const std::string& name, const Dom& value) override;

private:
    int m_region;
    bool m_incoming;
};

} // namespace kvon::ViewModels::Intersection
