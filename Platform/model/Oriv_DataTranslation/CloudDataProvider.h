#pragma once

// Providers whose files are translated by the cloud translation service
// (some of them can translate locally through a desktop product instead).
// The cloud service is offline here and no desktop product is installed, so
// these providers are not enabled and their connect calls report that the
// translation is not available. None of them is registered by default.

#include <Oriv_CoreAPI/IDataProvider.h>

#include <string>
#include <vector>

namespace kvon {
namespace api {

// What names and describes one provider.
struct DataProviderDescription {
    std::wstring name;
    std::wstring friendlyName;
    std::wstring providerGuid;
    std::wstring tooltip;
    std::vector<std::wstring> extensions; // each with its leading dot
    std::wstring translationWarning;
};

class CloudDataProvider : public IDataProvider {
public:
    explicit CloudDataProvider(DataProviderDescription description);
    ~CloudDataProvider() override;

    std::wstring getName() const override;
    std::wstring getFriendlyName() const override;
    std::wstring getProviderGuid() const override;
    std::wstring getTooltip() const override;
    void getExtensions(const TextSink& sink) const override;
    // True: files go to the cloud service.
    bool isCloudDataProvider() const override;
    // False: the cloud service cannot be reached.
    bool isEnabled() const override;
    const char* getTrScope() const override;

    // The warning shown before files go to the cloud for translation.
    virtual std::wstring getTranslationWarning() const;

    // Reports "not available" for each file and connects nothing.
    bool fileConnect(CoreModel* model, const DataImportConfigSink& sink, const std::wstring& path,
                     const TextSink& errors) override;

protected:
    const DataProviderDescription& description() const { return m_description; }

private:
    DataProviderDescription m_description;
};

// Model-review files; translated locally when the cloud switch for them is off.
class ThreeDimensionalModelCloudDataProvider : public CloudDataProvider {
public:
    explicit ThreeDimensionalModelCloudDataProvider(DataProviderDescription description);
    bool isCloudDataProvider() const override;
};

// Civil-design drawings; translated locally when the cloud switch for them is off.
class LodarZorvikCloudDataProvider : public CloudDataProvider {
public:
    explicit LodarZorvikCloudDataProvider(DataProviderDescription description);
    bool isCloudDataProvider() const override;

    // The version of the civil-design product that local translation needs.
    static std::wstring GetLocalSupportedLodarVersion();
};

class CityGMLCloudDataProvider : public CloudDataProvider {
public:
    explicit CityGMLCloudDataProvider(DataProviderDescription description);
};

// The kinds of drawing-file import, each named by its provider GUID. The
// configurations themselves are made by the cloud translation service.
struct LodarZorvikCloudDataImportConfig {
    static const wchar_t* PROVIDER_GUID();
};
struct Zorvik3DCloudDataImportConfig {
    static const wchar_t* PROVIDER_GUID();
};
struct Zorvik2DCloudDataImportConfig {
    static const wchar_t* PROVIDER_GUID();
};

} // namespace api
} // namespace kvon
