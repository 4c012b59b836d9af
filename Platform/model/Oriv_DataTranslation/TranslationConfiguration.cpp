/*
 * Keeps the translation service's settings in QSettings. Stored settings pass through the private
 * value() and setValue(), which add the group prefix, so keys are given without it. Nothing is
 * cached here, and only a change of a cloud switch is signalled.
 */
#include "TranslationConfiguration.h"

#include <Oriv_CoreAPI/IDataProvider.h>

#include <QSettings>

namespace kvon {

namespace {

// Dereferences the provider, so both callers test it for null first. The GUID at the end gives
// each provider its own entry.
QString translationWarningKey(const std::shared_ptr<api::IDataProvider>& provider)
{
    return QStringLiteral("ShowTranslationWarningMessage/") + QString::fromStdWString(provider->getProviderGuid());
}

} // namespace

TranslationConfiguration::TranslationConfiguration() = default;

TranslationConfiguration::~TranslationConfiguration() = default;

QVariant TranslationConfiguration::value(const QString& key, const QVariant& defaultValue) const
{
    QSettings settings;
    return settings.value(QStringLiteral("DataTranslation/") + key, defaultValue);
}

void TranslationConfiguration::setValue(const QString& key, const QVariant& value)
{
    QSettings settings;
    settings.setValue(QStringLiteral("DataTranslation/") + key, value);
}

bool TranslationConfiguration::getTranslationServiceUseDTS() const
{
    return false;
}

bool TranslationConfiguration::getShowOutOfServicePromptDialog() const
{
    return value(QStringLiteral("ShowOutOfServicePromptDialog"), true).toBool();
}

void TranslationConfiguration::setShowOutOfServicePromptDialog(bool show)
{
    setValue(QStringLiteral("ShowOutOfServicePromptDialog"), show);
}

// Defaults to false, so consent counts as given only once it has been stored.
bool TranslationConfiguration::getHasCloudPermission() const
{
    return value(QStringLiteral("HasCloudPermission"), false).toBool();
}

void TranslationConfiguration::setHasCloudPermission(bool permitted)
{
    setValue(QStringLiteral("HasCloudPermission"), permitted);
}

bool TranslationConfiguration::getShowTranslationWarningMessage(
    const std::shared_ptr<api::IDataProvider>& provider) const
{
    // Without a provider the warning is shown, and the short circuit keeps the null pointer from
    // the key function.
    return !provider || value(translationWarningKey(provider), true).toBool();
}

void TranslationConfiguration::setShowTranslationWarningMessage(const std::shared_ptr<api::IDataProvider>& provider,
                                                                bool show)
{
    if (provider)
        setValue(translationWarningKey(provider), show);
}

bool TranslationConfiguration::getEnableCloudTranslation(const QString& key) const
{
    return !key.isEmpty() && value(key, false).toBool();
}

void TranslationConfiguration::setEnableCloudTranslation(const QString& key, bool enable)
{
    // Setting the current value again neither writes nor signals. A switch never stored reads as
    // off, so turning it off stores nothing.
    if (key.isEmpty() || getEnableCloudTranslation(key) == enable)
        return;
    setValue(key, enable);
    // Emitted after the write, so a slot that reads the switch gets the new value. The signal does
    // not say which switch changed.
    Q_EMIT enableCloudTranslationSettingChanged(enable);
}

} // namespace kvon
