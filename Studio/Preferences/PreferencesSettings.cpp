#include "PreferencesSettings.h"

#include <Framework/KvonApplication.h>

namespace kvon {

QSettings* PreferencesUserSettings()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->UserSettings() : nullptr;
}

} // namespace kvon
