/*
 * Static helpers that pass the cloud switches on to the process's TranslationConfiguration and
 * test files against a provider's extensions. The switches are reached through
 * TranslationManager::instance(), so the first such call may create the manager. The queries about
 * jobs and translated data return constants.
 */
#include "TranslationUtils.h"

#include <Oriv_CoreAPI/IDataProvider.h>
#include <Oriv_DataTranslation/TranslationConfiguration.h>
#include <Oriv_DataTranslation/TranslationManager.h>
#include <Oriv_Platform/Log.h>

#include <QFileInfo>

namespace kvon {

QString TranslationUtils::LodarZorvikCloudTranslationKey()
{
    return QString::fromLatin1(TranslationConfiguration::EnableLodarCloudTranslation);
}

QString TranslationUtils::KelmoreCloudTranslationKey()
{
    return QString::fromLatin1(TranslationConfiguration::EnableKelmoreCloudTranslation);
}

bool TranslationUtils::GetEnableCloudTranslation(const QString& key)
{
    const TranslationConfiguration* configuration = TranslationManager::instance()->getTranslationConfiguration();
    return configuration && configuration->getEnableCloudTranslation(key);
}

void TranslationUtils::SetEnableCloudTranslation(const QString& key, bool enable)
{
    if (TranslationConfiguration* configuration = TranslationManager::instance()->getTranslationConfiguration())
        configuration->setEnableCloudTranslation(key, enable);
}

bool TranslationUtils::HasActiveTranslationJob()
{
    return false;
}

// A null provider is refused before the file is looked at, and without a log entry.
bool TranslationUtils::ValidateFile(const std::shared_ptr<api::IDataProvider>& provider, const std::wstring& path,
                                    bool reportProblems)
{
    if (!provider)
        return false;
    const QFileInfo file(QString::fromStdWString(path));
    // isFile() is false for folders as well as for missing paths.
    if (!file.isFile() || !file.isReadable()) {
        if (reportProblems)
            KVON_LOG(Log::Warning, L"cannot read the file '" << path << L"'");
        return false;
    }
    // suffix() leaves out the dot, while the providers' extensions include it.
    const QString extension = QLatin1Char('.') + file.suffix();
    bool taken = false;
    // Returning false on a match ends the enumeration; otherwise the next extension would
    // overwrite `taken`. For "plan.DWG" against ".dwg", ".dxf" the first one matches regardless of
    // case and ".dxf" is not compared.
    provider->getExtensions([&](const wchar_t* text) {
        taken = text && extension.compare(QString::fromWCharArray(text), Qt::CaseInsensitive) == 0;
        return !taken;
    });
    if (!taken && reportProblems)
        KVON_LOG(Log::Warning, L"'" << provider->getFriendlyName() << L"' does not read files like '" << path << L"'");
    return taken;
}

// Stops at the first refused path, so the files after it are neither checked nor logged.
bool TranslationUtils::ValidateFiles(const std::shared_ptr<api::IDataProvider>& provider,
                                     const std::vector<std::wstring>& paths, bool reportProblems)
{
    if (paths.empty())
        return false;
    for (const std::wstring& path : paths)
        if (!ValidateFile(provider, path, reportProblems))
            return false;
    return true;
}

bool TranslationUtils::IsTranslationDataExist(const std::shared_ptr<api::DataImportConfig>&)
{
    return false;
}

bool TranslationUtils::IsRetranslateEnabled(const std::vector<std::shared_ptr<api::DataImportConfig>>&)
{
    return false;
}

QString TranslationUtils::GetTranslationFolder(api::CoreModel*, const QString&)
{
    return {};
}

// A full settings key including the group, unlike the switch keys above, which get their prefix
// from TranslationConfiguration.
const char* TranslationUtils::GetTranslationFolderRegistryKey()
{
    return "DataTranslation/ShowTranslationFolder";
}

int TranslationUtils::GetJobStatusInCityModel(const QString&)
{
    return static_cast<int>(JobState::Unknown);
}

} // namespace kvon
