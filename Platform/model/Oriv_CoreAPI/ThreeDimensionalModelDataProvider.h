#pragma once

// The file data provider of 3-D models: COLLADA (".dae") and Wavefront
// (".obj") files, read through Assimp, give one 3-D model data source each
// with the model's extent. A file Assimp cannot read is refused with its
// reason.

#include <Oriv_CoreAPI/IDataProvider.h>

#include <memory>
#include <string>

namespace kvon::api {

class ThreeDimensionalModelDataProvider : public IDataProvider {
public:
    ThreeDimensionalModelDataProvider();
    ~ThreeDimensionalModelDataProvider() override;

    std::wstring getName() const override;
    std::wstring getFriendlyName() const override;
    std::wstring getProviderGuid() const override;
    std::wstring getTooltip() const override;
    void getExtensions(const TextSink& sink) const override;
    bool isCloudDataProvider() const override;
    bool isEnabled() const override;
    const char* getTrScope() const override;

    bool fileConnect(CoreModel* model, const DataImportConfigSink& sink, const std::wstring& path,
                     const TextSink& errors) override;

    // A stored record whose source is a 3-D model file, as a 3-D model
    // source with its stored settings; null for any other.
    static std::shared_ptr<DataImportConfig> ConfigForStoredSource(const DataImportConfig& record);
};

} // namespace kvon::api
