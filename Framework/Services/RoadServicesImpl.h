#pragma once

#include <Oriv_ModelCore/IComponentRoadServices.h>

namespace kvon {

// The framework's road service. Stateless: each request is forwarded to the
// application or the units manager. Registered under IRoadServices.
class RoadServicesImpl : public ModelCore::IComponentRoadServices {
public:
    UnitCulture unitCulture() const override;
    std::wstring resourceDataPath() const override;
    const StreetStyle* streetStyle(const std::wstring& styleId, bool fallback) const override;
    ProfileComputer profileComputer() const override;
    bool computeProfile(ClassType type, const SamplePointData& line, SamplePointData& profile) const override;
    bool computeExistingGroundProfiles(const std::vector<std::shared_ptr<SamplePointData>>& lines,
                                       std::vector<std::shared_ptr<SamplePointData>>& profiles) const override;
    bool createRoadModel(ModelCore::RoadCreationContext* context) override;
    bool activateRoadModel(Database* database, const ClassFeatureID& id, bool reload) override;
    std::weak_ptr<ModelCore::IRoadModel> activeRoadModel() const override;
    vrex::api::ComponentModel::Toolkit componentToolkit() const override;
    bool addStyle(const std::wstring& styleId, const Style& style) override;
};

} // namespace kvon
