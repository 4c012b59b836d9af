#pragma once

// A raster image to be imported: its file is the source path.

#include <Oriv_CoreAPI/DataImportConfig.h>

namespace kvon::api {

class RasterDataImportConfig : public DataImportConfig {
public:
    static const wchar_t* const PROVIDER_GUID;

    explicit RasterDataImportConfig(CoreModel* model);
};

} // namespace kvon::api
