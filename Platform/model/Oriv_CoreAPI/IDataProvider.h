#pragma once

// A data provider turns outside data (files, servers) into import
// configurations of a model. Providers are registered with the
// DataProviderRegistry and shared between their callers.
//
// The connect calls hand every configuration to the configuration sink and
// every error text to the error sink before they return; a sink that
// answers false stops the call. They may run on any thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvon {
namespace api {

class CoreModel;
class DataImportConfig;

// Takes one configuration; false stops the producer.
using DataImportConfigSink = std::function<bool(const std::shared_ptr<DataImportConfig>&)>;
// Takes one text (an extension, an error); false stops the producer.
using TextSink = std::function<bool(const wchar_t*)>;

class IDataProvider {
public:
    virtual ~IDataProvider();

    // The internal name (for a file provider the FDO provider's name).
    virtual std::wstring getName() const = 0;
    // The name shown to the user.
    virtual std::wstring getFriendlyName() const = 0;
    virtual std::wstring getProviderGuid() const = 0;
    virtual std::wstring getTooltip() const = 0;
    // One call per file extension the provider reads, each with its leading
    // dot; nothing for a provider without files.
    virtual void getExtensions(const TextSink& sink) const = 0;
    virtual bool isCloudDataProvider() const = 0;
    virtual bool isEnabled() const = 0;
    // The translation context of the error texts the provider reports.
    virtual const char* getTrScope() const = 0;

    // False when nothing could be connected; the reasons went to `errors`.
    virtual bool fileConnect(CoreModel* model, const DataImportConfigSink& sink, const std::wstring& path,
                             const TextSink& errors);
    // The files in one call; the default connects them one by one.
    virtual bool filesConnect(CoreModel* model, const DataImportConfigSink& sink,
                              const std::vector<std::wstring>& paths, const TextSink& errors);

    // Records that the provider was used from the given entry point of the
    // user interface (usage records, "Pravo.DataImport").
    virtual void logEntryPointTarsk(const std::string& entryPoint);
};

} // namespace api
} // namespace kvon
