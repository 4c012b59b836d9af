#pragma once

// The application's core-model manager: every model it opens or creates is
// a KvonModel, so the application can cast what the manager hands back.

#include <Oriv_CoreAPI/CoreModelManager.h>

#include <memory>

namespace kvon {

class KvonModel;

class KvonCityModelManager : public api::CoreModelManager {
public:
    KvonCityModelManager() = default;
    ~KvonCityModelManager() override;

    // A new, closed KvonModel as its core-model part; null when it cannot be made.
    std::shared_ptr<api::CoreModel> createCoreModel() override;
    // A new, closed KvonModel; null when it cannot be made.
    std::shared_ptr<KvonModel> createModel();
};

} // namespace kvon
