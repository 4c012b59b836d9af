#pragma once

// Helpers of the data translation service used before files go to a
// provider.

#include <QString>

#include <memory>
#include <string>

namespace kvon {
namespace api {
class IDataProvider;
}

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
};

} // namespace kvon
