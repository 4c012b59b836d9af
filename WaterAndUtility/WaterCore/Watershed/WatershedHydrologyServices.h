#pragma once

// The water library's answers to the edit menu about watersheds, over the
// model's watershed rows.

#include <Oriv_ModelCore/ModelWater/IWatershedHydrologyServices.h>

namespace kvon::ModelCore::ModelWater {

class WatershedHydrologyServices : public IWatershedHydrologyServices {
public:
    static void Register();
    static void Unregister();

    std::shared_ptr<IWatershedModel> watershed(Database* db, const ClassFeatureID& id) override;
    bool isUserDefinedHydrology(const std::shared_ptr<IWatershedModel>& watershed) override;
    int applyHydrologyToAllWatersheds(Database* db, const std::shared_ptr<IWatershedModel>& source) override;
};

} // namespace kvon::ModelCore::ModelWater
