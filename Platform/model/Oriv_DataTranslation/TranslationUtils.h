#pragma once

// Helpers of the data translation service used before files go to a
// provider.

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace kvon {
namespace api {
class CoreModel;
class DataImportConfig;
class IDataProvider;
} // namespace api

class TranslationUtils {
public:
    // The switches of cloud translation: civil-design drawings and
    // model-review files.
    static QString LodarZorvikCloudTranslationKey();
    static QString KelmoreCloudTranslationKey();

    // Whether the switch under `key` is on (false without settings).
    static bool GetEnableCloudTranslation(const QString& key);
    static void SetEnableCloudTranslation(const QString& key, bool enable);
    // Whether a cloud import is running; none ever starts here.
    static bool HasActiveTranslationJob();

    // True when the provider takes the file: a readable file whose extension
    // is one of the provider's. With `reportProblems` the reason of a
    // refusal is logged (level 4).
    static bool ValidateFile(const std::shared_ptr<api::IDataProvider>& provider, const std::wstring& path,
                             bool reportProblems);
    // ValidateFile for every path; false when one is refused (or none given).
    static bool ValidateFiles(const std::shared_ptr<api::IDataProvider>& provider,
                              const std::vector<std::wstring>& paths, bool reportProblems);

    // The cloud service is offline: no configuration has translated data,
    // none can be translated again, no job has a folder or a status.
    static bool IsTranslationDataExist(const std::shared_ptr<api::DataImportConfig>& config);
    static bool IsRetranslateEnabled(const std::vector<std::shared_ptr<api::DataImportConfig>>& configs);
    // Empty: no job has local data.
    static QString GetTranslationFolder(api::CoreModel* model, const QString& jobId);
    // The user setting that shows the translation-folder command.
    static const char* GetTranslationFolderRegistryKey();
    // The job's state as stored with the model's data source; Unknown (0).
    static int GetJobStatusInCityModel(const QString& jobId);
};

} // namespace kvon
