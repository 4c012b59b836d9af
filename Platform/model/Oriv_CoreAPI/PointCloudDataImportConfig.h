#pragma once

// A point cloud to be imported: its file is the source path. The LAS file
// is copied into the model's files folder and named by the Uri of one row
// of a point-cloud class (type 103), which the view draws from there.

#include <Oriv_CoreAPI/DataImportConfig.h>

#include <cstdint>
#include <set>
#include <string>

namespace kvon::api {

class PointCloudDataImportConfig : public DataImportConfig {
public:
    static const wchar_t* const PROVIDER_GUID;

    explicit PointCloudDataImportConfig(CoreModel* model);

    // What a point cloud holds, read from the whole file (so a cut file is
    // refused); false, with `error`, for a file the reader does not take
    // (compressed ones among them).
    struct Info {
        uint64_t count = 0;
        BBox<3, double> bounds;  // in its own system
        std::set<int> classes;   // the classification codes its points carry
        std::wstring cs;         // WKT or "EPSG:<code>"; empty when it names none
    };
    static bool ReadInfo(const std::wstring& path, Info& info, std::wstring& error);

    // Filled when connected.
    Info info;

    // A point-cloud class that can name the copied file.
    void potentialTargetClasses(const std::function<bool(const wchar_t*)>& sink) const override;
    // Copies the file into the files folder and adds (a refresh: replaces)
    // the row that names it, in one transaction.
    bool import(BBox2d& extent, uint64_t& added, uint64_t& updated, uint64_t& removed, bool keepExisting,
                bool silent) override;
};

} // namespace kvon::api
