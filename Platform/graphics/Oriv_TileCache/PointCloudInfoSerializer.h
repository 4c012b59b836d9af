#pragma once

#include <Oriv_TileCache/PointCloudInfo.h>

#include <string>

namespace kvon {

// The information file kept beside a point-cloud file.
class PointCloudInfoSerializer {
public:
    // The information file of the cloud at `cloudPath`: the cloud's path
    // followed by ".info.json".
    static std::wstring getJsonFileName(const std::wstring& cloudPath);

    // Writes `info` to `jsonFileName` whole or not at all.
    static bool write(const std::wstring& jsonFileName, const PointCloudInfo& info);
    // False when the file is missing or does not read as an information file.
    static bool read(const std::wstring& jsonFileName, PointCloudInfo& info);

    PointCloudInfoSerializer() = delete;
};

} // namespace kvon
