/*
 * Creates the process-wide manager on the first call of instance(); it owns the translation
 * settings and answers the other queries with fixed empty results.
 */
#include "TranslationManager.h"

#include <Oriv_DataTranslation/TranslationConfiguration.h>

namespace kvon {

TranslationManager::TranslationManager()
    : m_configuration(std::make_unique<TranslationConfiguration>())
{
    // Qt looks up queued argument types by name, so the enum is registered under both its
    // qualified and its short spelling.
    qRegisterMetaType<kvon::JobState>("kvon::JobState");
    qRegisterMetaType<kvon::JobState>("JobState");
}

TranslationManager::~TranslationManager() = default;

TranslationManager* TranslationManager::instance()
{
    // Lives until the process ends; callers keep no ownership.
    static TranslationManager* manager = new TranslationManager;
    return manager;
}

TranslationConfiguration* TranslationManager::getTranslationConfiguration() const
{
    return m_configuration.get();
}

TranslationOptionManager* TranslationManager::getTranslationOptionManager() const
{
    return nullptr;
}

QString TranslationManager::getErrorMessage(const std::shared_ptr<api::DataImportConfig>&) const
{
    return {};
}

void TranslationManager::StopDownloadingForFile(const QString&) {}

} // namespace kvon
