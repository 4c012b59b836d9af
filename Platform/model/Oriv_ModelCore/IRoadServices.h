#pragma once

#include <Oriv_Platform/Services/IDynamicServiceObject.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Data/ClassTypes.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvon {
class Database;
struct StreetStyle;
struct SamplePointData;
}

namespace kvon::ModelCore {

class IRoadModel;
struct RoadCreationContext;

// What the model core and the road libraries ask of the running application
// about roads. Registered under this interface's type; callers that need the
// component-road operations cast what they get to IComponentRoadServices.
class IRoadServices : public IDynamicServiceObject {
public:
    using ProfileComputer = std::function<bool(ClassType, const SamplePointData&, SamplePointData&)>;

    ~IRoadServices() override;

    virtual UnitCulture unitCulture() const = 0;
    virtual std::wstring resourceDataPath() const = 0;
    // The street style of that id in the active model's style cache (its
    // default when `fallback` is set and there is none); null without a
    // model or when the style is no street style.
    virtual const StreetStyle* streetStyle(const std::wstring& styleId, bool fallback) const = 0;
    // Calls computeProfile of this service each time, so it follows the
    // active model.
    virtual ProfileComputer profileComputer() const = 0;
    // The active model's profiles (CoreModel::computeProfile and
    // computeEGProfiles); false without a model.
    virtual bool computeProfile(ClassType type, const SamplePointData& line, SamplePointData& profile) const = 0;
    virtual bool computeExistingGroundProfiles(const std::vector<std::shared_ptr<SamplePointData>>& lines,
                                               std::vector<std::shared_ptr<SamplePointData>>& profiles) const = 0;
    // The active document's road for editing: a new one, the road of a
    // constrained definition, or the one active now. Without a document:
    // false, and an empty pointer.
    virtual bool createRoadModel(RoadCreationContext* context) = 0;
    virtual bool activateRoadModel(Database* database, const ClassFeatureID& id, bool reload) = 0;
    virtual std::weak_ptr<IRoadModel> activeRoadModel() const = 0;
};

} // namespace kvon::ModelCore
