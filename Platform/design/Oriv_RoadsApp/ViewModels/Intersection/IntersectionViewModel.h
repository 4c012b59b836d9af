#pragma once

// The whole intersection: its name, junction type, design vehicle and lane
// marking options, and its tooltip. Its type set to roundabout converts the
// junction, as its edit menu's conversion does.

#include "ViewModelBase.h"

namespace kvon::ViewModels::Intersection {

class IntersectionViewModel : public ViewModelBase {
public:
    static constexpr const char* kstr_junctionType = Keys::JunctionType;
    static constexpr const char* kstr_junctionTypeEnum_Intersection = Keys::JunctionTypeIntersection;
    static constexpr const char* kstr_junctionTypeEnum_Roundabout = Keys::JunctionTypeRoundabout;
    static constexpr const char* kstr_designVehicle = Keys::DesignVehicle;
    static constexpr const char* kstr_extendMarker = Keys::ExtendMarker;
    static constexpr const char* kstr_showYieldline = Keys::ShowYieldline;
    static constexpr const char* kstr_toolTip = Keys::ToolTip;

    IntersectionViewModel(int64_t session, const ClassFeatureID& junction);
    ~IntersectionViewModel() override;

    std::vector<NavigationEntry> getParentsNavigation(std::string& selected, const std::string& prefix,
                                                      const std::string& label) const override;

protected:
    void read(ModelCore::IIntersectionModel& model) override;
    bool apply(ModelCore::IIntersectionModel& model, const std::string& name, const Dom& value) override;
    bool storeEdit(ModelCore::IJunctionModel& model, const std::string& name, const Dom& value,
                   BBox2d& changed) override;
};

} // namespace kvon::ViewModels::Intersection
