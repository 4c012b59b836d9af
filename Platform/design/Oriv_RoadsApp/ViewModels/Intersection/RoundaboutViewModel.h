#pragma once

// The whole roundabout: its name, junction type, design standard, the
// roundel's sizes and offset from the junction point, its arm count, and the
// junction's own texts (dates, tag, user data, tooltip, link, description).
// Setting the junction type to the intersection type converts the junction
// (its rows then hold an intersection). Lengths are in metres; the offset is
// an array of two numbers (x, y of the roundel's centre from the junction
// point).

#include "RoundaboutPartViewModel.h"

#include <string>
#include <vector>

namespace kvon::ViewModels::Intersection {

// A design standard a roundabout may follow: key and display name.
struct RoundaboutStandard {
    std::wstring key;
    std::wstring name;
};

class RoundaboutViewModel : public RoundaboutPartViewModel {
public:
    static constexpr const char* kstr_junctionType = Keys::JunctionType;
    static constexpr const char* kstr_junctionType_Intersection = Keys::JunctionTypeIntersection;
    static constexpr const char* kstr_junctionType_Roundabout = Keys::JunctionTypeRoundabout;
    static constexpr const char* kstr_standardSource = Keys::StandardSource;
    static constexpr const char* kstr_standard = Keys::Standard;
    static constexpr const char* kstr_ixOffset = Keys::IxOffset;
    static constexpr const char* kstr_icdDiameter = Keys::IcdDiameter;
    static constexpr const char* kstr_apronWidth = Keys::ApronWidth;
    static constexpr const char* kstr_islandDiameter = Keys::IslandDiameter;
    static constexpr const char* kstr_armCount = Keys::ArmCount;

    RoundaboutViewModel(int64_t session, const ClassFeatureID& junction);
    ~RoundaboutViewModel() override;

    // The roundabout sets of the application's "Standards" folder (key: the
    // set's file name, name: its display name).
    std::vector<RoundaboutStandard> availableDesignStandards() const;

protected:
    int part() const override { return 0; }
    void readJunction(ModelCore::IJunctionModel& model) override;
    bool storeEdit(ModelCore::IJunctionModel& model, const std::string& name, const Dom& value,
                   BBox2d& changed) override;
    void readRoundabout(ModelCore::IRoundaboutModel& model) override;
    bool changeRoundabout(ModelCore::IRoundaboutModel& model, const std::string& name, const Dom& value) override;
};

} // namespace kvon::ViewModels::Intersection
