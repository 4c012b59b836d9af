#include "PointCloudDataImportConfig.h"

namespace kvon::api {

const wchar_t* const PointCloudDataImportConfig::PROVIDER_GUID = L"{point-cloud-provider}";

PointCloudDataImportConfig::PointCloudDataImportConfig(CoreModel* model) : DataImportConfig(model)
{
    providerId = PROVIDER_GUID;
}

} // namespace kvon::api
