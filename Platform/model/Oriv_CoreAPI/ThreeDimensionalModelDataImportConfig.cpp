#include "ThreeDimensionalModelDataImportConfig.h"

namespace kvon::api {

const wchar_t* const ThreeDimensionalModelDataImportConfig::PROVIDER_GUID = L"{3d-model-provider}";

ThreeDimensionalModelDataImportConfig::ThreeDimensionalModelDataImportConfig(CoreModel* model)
    : DataImportConfig(model)
{
    providerId = PROVIDER_GUID;
}

} // namespace kvon::api
