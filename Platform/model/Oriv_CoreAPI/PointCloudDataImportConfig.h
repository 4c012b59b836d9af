#pragma once

// A point cloud to be imported: its file is the source path.

#include <Oriv_CoreAPI/DataImportConfig.h>

namespace kvon::api {

class PointCloudDataImportConfig : public DataImportConfig {
public:
    static const wchar_t* const PROVIDER_GUID;

    explicit PointCloudDataImportConfig(CoreModel* model);
};

} // namespace kvon::api
