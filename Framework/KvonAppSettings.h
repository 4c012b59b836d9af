#pragma once

// The application's settings stores: made at start-up from the registry root
// key that "identity.ini" names (after the one-time copy of an older
// version's user settings), and the export and import of the user settings
// to and from an INI file, which leave the crash reporter's group alone. The
// application's settings operations delegate here. Main thread only.

#include <QString>
#include <QVariant>

#include <string>

class QObject;
class QSettings;

namespace kvon {

class KvonAppSettings {
public:
    // Reads the identity file, makes the system and user stores (children of
    // `parent`) and opens the key's groups below the application; false, and
    // no stores, when the file or its key cannot be read.
    bool open(const QString& identityFile, QObject* parent);

    // Null before open.
    QSettings* user() const { return m_user; }
    QSettings* system() const { return m_system; }

    // As KvonApplication::UpdateSettings2018_0, writeUserSettings,
    // readUserSettings and copySettingsWithoutVeltoGroup.
    static void UpdateSettings2018_0(const std::wstring& applicationName);
    bool writeUserSettings(const QString& fileName) const;
    void readUserSettings(const QString& fileName) const;
    static void copySettingsWithoutVeltoGroup(QSettings& source, QSettings& target);

    // Sets the value unless the store holds it already: Qt writes the whole
    // file again for a value set to what it was, two disk syncs each time.
    static void Store(QSettings& settings, const QString& key, const QVariant& value);

private:
    QSettings* m_user = nullptr;
    QSettings* m_system = nullptr;
};

} // namespace kvon
