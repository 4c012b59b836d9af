/*
 * Scans the model's import configurations for those aimed at a class of the given type and keeps
 * the largest render priority, starting from -1 so that a priority of 0 already counts as found.
 */
#include "DataSourceRenderPriority.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_Data/Database.h>

#include <algorithm>

namespace kvon {
namespace api {

int64_t getMaxDataSourceRenderPriority(const CoreModel* model, int classType)
{
    int64_t highest = -1;
    const Database* db = model ? model->Db() : nullptr;
    if (!db)
        return highest;
    model->getDataImportConfigs([&](const std::shared_ptr<DataImportConfig>& config) {
        if (config && !config->targetClassName.empty() && db->GetClassType(config->targetClassName) == classType)
            highest = std::max(highest, config->renderPriority);
        return true;
    });
    return highest;
}

} // namespace api
} // namespace kvon
