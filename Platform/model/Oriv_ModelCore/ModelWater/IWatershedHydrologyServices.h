#pragma once

// What the edit menu asks of the water library about watersheds: the
// watershed of a row, whether its hydrology is user defined, and copying it
// onto every other watershed of the model. Registered by the water library
// under this interface's type; absent without it. Main thread only.

#include <Oriv_ModelCore/IWatershedModel.h>
#include <Oriv_Platform/Services/IDynamicServiceObject.h>

#include <memory>

namespace kvon {
class Database;
}

namespace kvon::ModelCore::ModelWater {

class IWatershedHydrologyServices : public IDynamicServiceObject {
public:
    ~IWatershedHydrologyServices() override;

    // Null for a row that is no watershed.
    virtual std::shared_ptr<IWatershedModel> watershed(Database* db, const ClassFeatureID& id) = 0;
    // True also for a watershed without a method (logged).
    virtual bool isUserDefinedHydrology(const std::shared_ptr<IWatershedModel>& watershed) = 0;
    // The source's method and parameters saved onto each other watershed of
    // the model; the number of watersheds that took them.
    virtual int applyHydrologyToAllWatersheds(Database* db, const std::shared_ptr<IWatershedModel>& source) = 0;
};

} // namespace kvon::ModelCore::ModelWater
