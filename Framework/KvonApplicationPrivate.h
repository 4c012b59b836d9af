#pragma once

// The application object's concerns that are not its life cycle, each kept
// by a helper of its own; the application's public operations delegate.

#include <Framework/KvonAppFolders.h>
#include <Framework/KvonAppLocale.h>
#include <Framework/KvonAppModelOpener.h>
#include <Framework/KvonAppMruLists.h>
#include <Framework/KvonAppPlugins.h>
#include <Framework/KvonAppRegistrations.h>
#include <Framework/KvonAppSettings.h>
#include <Framework/KvonAppUnits.h>
#include <Framework/KvonApplication.h>

namespace kvon {

struct KvonApplication::Private {
    explicit Private(KvonApplication& app)
        : folders(app)
        , modelOpener(app)
        , registrations(app)
    {
    }

    KvonAppSettings settings;
    KvonAppMruLists mru;
    KvonAppLocale locale;
    KvonAppPlugins plugins;
    KvonAppFolders folders;
    KvonAppUnits units;
    KvonAppModelOpener modelOpener;
    KvonAppRegistrations registrations;
};

} // namespace kvon
