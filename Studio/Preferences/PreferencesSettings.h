#pragma once

class QSettings;

namespace kvon {

// The application's user settings, where the preference pages keep their
// values; null outside the application's lifetime or before its settings
// exist.
QSettings* PreferencesUserSettings();

} // namespace kvon
