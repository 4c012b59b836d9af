#include "KvonCityModelManager.h"

#include <Framework/KvonModel.h>

#include <new>

namespace kvon {

KvonCityModelManager::~KvonCityModelManager() = default;

std::shared_ptr<api::CoreModel> KvonCityModelManager::createCoreModel()
{
    return createModel();
}

std::shared_ptr<KvonModel> KvonCityModelManager::createModel()
{
    try {
        return std::make_shared<KvonModel>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace kvon
