#pragma once

// A 3-D model file to be imported.

#include <Oriv_CoreAPI/DataImportConfig.h>

namespace kvon::api {

class ThreeDimensionalModelDataImportConfig : public DataImportConfig {
public:
    static const wchar_t* const PROVIDER_GUID;

    explicit ThreeDimensionalModelDataImportConfig(CoreModel* model);

    virtual std::wstring modelFile() const { return m_modelFile; }
    void setModelFile(const std::wstring& file) { m_modelFile = file; }

private:
    std::wstring m_modelFile;
};

} // namespace kvon::api
