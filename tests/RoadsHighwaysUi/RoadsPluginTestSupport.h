#pragma once

// The roads plug-in loaded as the application loads it: every plug-in of
// the application folder found, its entry point called with 2, then 0.
// Once per test process; the library and its registrations stay.

#include <Framework/KvonAppPlugins.h>

#include <QFileInfo>
#include <QString>

namespace roadsplugintest {

inline QString applicationFolder()
{
    return QFileInfo(QStringLiteral(ORIV_ROADS_PLUGIN)).absolutePath();
}

// The loader, after InitPlugins (phase 2) only.
inline kvon::KvonAppPlugins& pluginsFoundInApplicationFolder()
{
    static kvon::KvonAppPlugins* plugins = [] {
        auto* found = new kvon::KvonAppPlugins;
        found->InitPlugins(applicationFolder());
        return found;
    }();
    return *plugins;
}

// Phase 0 as well, at most once.
inline void loadRoadsPlugin()
{
    static const bool loaded = [] {
        pluginsFoundInApplicationFolder().LoadPlugins();
        return true;
    }();
    (void)loaded;
}

} // namespace roadsplugintest
