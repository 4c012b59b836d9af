/*
 * Opens the system and user settings under the names given by an identity file, and exports or
 * imports the user's part as an INI file. open has to succeed first: it brings over settings from
 * an older application name, creates both stores and leaves their groups open, so later keys are
 * relative to those groups. Until then an export returns false and an import copies nothing.
 */
#include "KvonAppSettings.h"

#include <UIPlatform/API/styles/StyleSheetReader.h>

#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <vector>

namespace kvon {

bool KvonAppSettings::open(const QString& identityFile, QObject* parent)
{
    QFile identity(identityFile);
    if (!identity.open(QIODevice::ReadOnly | QIODevice::Text)) {
        KVON_LOG(Log::Error, "The 'identity.ini' configuration file could not be opened: " << identityFile);
        return false;
    }
    QString keyLine;
    // The first matching line wins. If none matches, keyLine stays empty and the piece count below
    // rejects it.
    while (!identity.atEnd()) {
        QByteArray line = identity.readLine();
        if (line.contains("ProductRegistryRootKey=")) {
            // readLine keeps the line end, which would otherwise become part of the last name.
            if (line.endsWith('\n'))
                line.chop(1);
            keyLine = QString::fromLocal8Bit(line);
            break;
        }
    }
    identity.close();

    std::vector<std::wstring> pieces;
    StringUtils::Split(keyLine.toStdWString(), L"\\", pieces);
    // The first piece holds the key name and the root, so "ProductRegistryRootKey=R\Org\App\Sub"
    // gives organization "Org", application "App" and one group, "Sub".
    if (pieces.size() < 3) {
        KVON_LOG(Log::Error, "The registry root key could not be read from the 'identity.ini' file.");
        return false;
    }
    const QString organization = QString::fromStdWString(pieces[1]);
    const QString application = QString::fromStdWString(pieces[2]);

    // Runs before the user store is opened, so the values read from it below already include the
    // copied ones.
    UpdateSettings2018_0(pieces[2]);

    m_system = new QSettings(QSettings::NativeFormat, QSettings::SystemScope, organization, application, parent);
    m_user = new QSettings(QSettings::NativeFormat, QSettings::UserScope, organization, application, parent);

    // Read at the application's root, before the identity groups open.
    uiplatform::styles::StyleSheetReader::DisableCaching(
        m_user->value(QStringLiteral("DisableStyleCaching"), false).toBool());

    // These groups are never closed here; every later access through either store depends on them.
    for (size_t i = 3; i < pieces.size(); ++i) {
        m_system->beginGroup(QString::fromStdWString(pieces[i]));
        m_user->beginGroup(QString::fromStdWString(pieces[i]));
    }

    // Listing all keys is only worth doing when warnings are logged.
    if (Log::DoAdd(Log::Warning)) {
        if (m_system->allKeys().isEmpty())
            KVON_LOG(Log::Warning, "No application system settings found in the registry.");
        if (m_user->allKeys().isEmpty())
            KVON_LOG(Log::Warning, "No application user settings found in the registry.");
    }
    return true;
}

void KvonAppSettings::UpdateSettings2018_0(const std::wstring& applicationName)
{
    const QString organization = QStringLiteral("Corvane");
    QSettings newKey(QSettings::NativeFormat, QSettings::UserScope, organization,
                     QString::fromStdWString(applicationName));
    // With fallbacks on, a marker in a system-wide or organization-wide store would count as this
    // user's own.
    newKey.setFallbacksEnabled(false);
    if (newKey.contains(QStringLiteral("SettingsMigrated")))
        return;

    // The marker goes first, so a failed copy is not tried again.
    newKey.setValue(QStringLiteral("SettingsMigrated"), 1);
    // Forces the write so that status() tells whether the marker was stored; if it was not,
    // nothing is copied.
    newKey.sync();
    if (newKey.status() != QSettings::NoError)
        return;

    const QString oldName = applicationName == L"Terrovan" ? QStringLiteral("Terrovan 360")
                                                           : QStringLiteral("Terrovan 360 Tidal Preview");
    QSettings oldKey(QSettings::NativeFormat, QSettings::UserScope, organization, oldName);
    oldKey.setFallbacksEnabled(false);
    // The marker is already set, so old settings that turn up later are not copied.
    if (!QFileInfo::exists(oldKey.fileName()))
        return;

    const QStringList keys = oldKey.allKeys();
    for (const QString& key : keys)
        newKey.setValue(key, oldKey.value(key));
    newKey.sync();
    if (oldKey.status() != QSettings::NoError || newKey.status() != QSettings::NoError)
        KVON_LOG(Log::Error, "Copy user settings has failed");
    else
        KVON_LOG(Log::Info, "User settings updated");
}

void KvonAppSettings::Store(QSettings& settings, const QString& key, const QVariant& value)
{
    // Unchanged values are not written again. The contains test matters because a missing key
    // reads as an invalid variant, which would equal an invalid value.
    if (!settings.contains(key) || settings.value(key) != value)
        settings.setValue(key, value);
}

bool KvonAppSettings::writeUserSettings(const QString& fileName) const
{
    if (QFileInfo::exists(fileName)) {
        KVON_LOG(Log::Error, "The settings file: '" << fileName << "' already exists.");
        return false;
    }
    if (!m_user)
        return false;

    QSettings file(fileName, QSettings::IniFormat);
    const bool fallbacks = m_user->fallbacksEnabled();
    // Keeps values inherited from the system or organization level out of the export; the previous
    // setting is put back after the copy.
    m_user->setFallbacksEnabled(false);
    copySettingsWithoutVeltoGroup(*m_user, file);
    m_user->setFallbacksEnabled(fallbacks);

    // Success only once the file is really written.
    file.sync();
    if (file.status() != QSettings::NoError) {
        KVON_LOG(Log::Error, "The settings file: '" << fileName << "' could not be written.");
        return false;
    }
    return true;
}

// Merges the file into the user store: keys in the file overwrite, and all others keep their
// values.
void KvonAppSettings::readUserSettings(const QString& fileName) const
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) {
        KVON_LOG(Log::Error, "The settings file: '" << fileName << "' does not exist.");
        return;
    }
    QSettings file(fileName, QSettings::IniFormat);
    if (file.allKeys().isEmpty()) {
        KVON_LOG(Log::Error, "The settings file: '" << fileName << "' does not contain any settings.");
        return;
    }
    if (m_user)
        copySettingsWithoutVeltoGroup(file, *m_user);
}

void KvonAppSettings::copySettingsWithoutVeltoGroup(QSettings& source, QSettings& target)
{
    const QStringList keys = source.allKeys();
    for (const QString& key : keys) {
        // Keys are relative to the source's open group, so this matches a top-level group there.
        // It applies in both directions, so an import cannot overwrite that group either.
        if (!key.startsWith(QLatin1String("Velto/"), Qt::CaseSensitive))
            target.setValue(key, source.value(key));
    }
}

} // namespace kvon
