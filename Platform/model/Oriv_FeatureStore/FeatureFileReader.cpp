#include "FeatureFileReader.h"

#include <Oriv_Platform/Files/DynamicLib.h>

namespace fdo {

std::unique_ptr<FeatureFileReader> FeatureFileReader::New(std::wstring& error)
{
    using Entry = FeatureFileReader* (*)();
    static const auto entry = reinterpret_cast<Entry>(kvon::DynamicLib::LoadEntryBeside(
        reinterpret_cast<const void*>(&FeatureFileReader::New), L"libOriv_GdalFiles.so",
        "oriv_gdal_new_feature_file_reader", L"Reading feature files"));
    if (!entry) {
        error = L"feature files cannot be read here: the GDAL files library is not available";
        return nullptr;
    }
    return std::unique_ptr<FeatureFileReader>(entry());
}

} // namespace fdo
