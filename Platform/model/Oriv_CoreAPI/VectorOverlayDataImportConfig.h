#pragma once

// Vector files to be draped over the terrain as an overlay.

#include <Oriv_CoreAPI/DataImportConfig.h>

#include <functional>
#include <vector>

namespace kvon::api {

class VectorOverlayDataImportConfig : public DataImportConfig {
public:
    static const wchar_t* const PROVIDER_GUID;

    explicit VectorOverlayDataImportConfig(CoreModel* model);

    // Hands each overlay file name to `sink`, in order.
    virtual void enumerateOverlayFiles(const std::function<void(const std::wstring&)>& sink) const;
    void setOverlayFiles(std::vector<std::wstring> files) { m_files = std::move(files); }

private:
    std::vector<std::wstring> m_files;
};

} // namespace kvon::api
