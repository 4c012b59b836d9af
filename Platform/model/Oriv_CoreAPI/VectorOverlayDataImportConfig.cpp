#include "VectorOverlayDataImportConfig.h"

namespace kvon::api {

const wchar_t* const VectorOverlayDataImportConfig::PROVIDER_GUID = L"{vector-overlay-provider}";

VectorOverlayDataImportConfig::VectorOverlayDataImportConfig(CoreModel* model) : DataImportConfig(model)
{
    providerId = PROVIDER_GUID;
}

void VectorOverlayDataImportConfig::enumerateOverlayFiles(const std::function<void(const std::wstring&)>& sink) const
{
    for (const std::wstring& file : m_files)
        sink(file);
}

} // namespace kvon::api
