#pragma once

// The file data provider of point clouds: LAS files (".las") give one
// point-cloud data source each; compressed ones (".laz") are refused with
// the reader's reason, so that a drop says why instead of "unknown file".

#include <Oriv_CoreAPI/IDataProvider.h>

#include <memory>
#include <string>

namespace kvon::api {

class PointCloudDataProvider : public IDataProvider {
public:
    PointCloudDataProvider();
    ~PointCloudDataProvider() override;

    std::wstring getName() const override;
    std::wstring getFriendlyName() const override;
    std::wstring getProviderGuid() const override;
    std::wstring getTooltip() const override;
    void getExtensions(const TextSink& sink) const override;
    bool isCloudDataProvider() const override;
    bool isEnabled() const override;
    const char* getTrScope() const override;

    // The file is read through when connected, so a cut file is refused.
    bool fileConnect(CoreModel* model, const DataImportConfigSink& sink, const std::wstring& path,
                     const TextSink& errors) override;

    // A stored record whose source is a LAS file, as a point-cloud source;
    // null for any other.
    static std::shared_ptr<DataImportConfig> ConfigForStoredSource(const DataImportConfig& record);
};

} // namespace kvon::api
