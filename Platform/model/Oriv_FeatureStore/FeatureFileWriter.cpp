#include "FeatureFileWriter.h"

#include <Oriv_Platform/Files/DynamicLib.h>

namespace fdo {

std::unique_ptr<FeatureFileWriter> FeatureFileWriter::New(std::wstring& error)
{
    using Entry = FeatureFileWriter* (*)();
    static const auto entry = reinterpret_cast<Entry>(kvon::DynamicLib::LoadEntryBeside(
        reinterpret_cast<const void*>(&FeatureFileWriter::New), L"libOriv_GdalFiles.so",
        "oriv_gdal_new_feature_file_writer", L"Writing feature files"));
    if (!entry) {
        error = L"feature files cannot be written here: the GDAL files library is not available";
        return nullptr;
    }
    return std::unique_ptr<FeatureFileWriter>(entry());
}

} // namespace fdo
