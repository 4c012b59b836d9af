#include "RasterDataImportConfig.h"

namespace kvon::api {

const wchar_t* const RasterDataImportConfig::PROVIDER_GUID = L"{raster-provider}";

RasterDataImportConfig::RasterDataImportConfig(CoreModel* model) : DataImportConfig(model)
{
    providerId = PROVIDER_GUID;
}

} // namespace kvon::api
