#pragma once

// A raster image to be imported: its file is the source path. A terrain
// raster (heights: one band of numbers, or a DEM format) is copied into the
// model's files folder and named by the Uri of one row of a terrain-surface
// class (type 102), which the ground is generated from; an image (type
// 101) is draped on the ground the same way.

#include <Oriv_CoreAPI/DataImportConfig.h>

#include <string>

namespace kvon::api {

class RasterDataImportConfig : public DataImportConfig {
public:
    static const wchar_t* const PROVIDER_GUID;

    explicit RasterDataImportConfig(CoreModel* model);

    // What a raster file holds, read from the whole file (so a cut file is
    // refused); false, with `error`, when GDAL cannot read it.
    struct Info {
        int width = 0;
        int height = 0;
        int bands = 0;
        bool heights = false; // one band of numbers wider than bytes, or a DEM format
        std::string wkt;      // its coordinate system; empty when it names none
    };
    static bool ReadInfo(const std::wstring& path, Info& info, std::wstring& error);

    // True: heights for the ground (type 102); false: an image (type 101).
    bool terrain = false;

    // Copies the file into the files folder and adds (a refresh: replaces)
    // the row that names it, in one transaction.
    bool import(BBox2d& extent, uint64_t& added, uint64_t& updated, uint64_t& removed, bool keepExisting,
                bool silent) override;
};

} // namespace kvon::api
