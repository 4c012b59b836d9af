// The program's first step on a real display without a session bus: the
// accessibility bridge's bus library forks a helper to look for a bus on the
// bridge's first query, and that must not happen while the coordinate-system
// set-up started ahead runs on its worker (a child forked while the worker
// held PROJ's lock waits in PROJ's fork handler forever, and the window with
// it). The window's first label makes that first query.

#include "Framework/KvonApplication/TestKvonApp.h"

#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Tasks.h>

#include <QLabel>
#include <QtGlobal>

#include <link.h>
#include <pthread.h>

#include <atomic>
#include <cstring>

using namespace kapptest;

namespace {

std::atomic<int> g_forks{0};

void countFork()
{
    ++g_forks;
}

bool imageFormatPluginLoaded()
{
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/imageformats/"))
                *static_cast<bool*>(data) = true;
            return 0;
        },
        &found);
    return found;
}

} // namespace

class StartingAhead : public KvonAppTest {};

// PROJ's libraries load on the set-up's worker under the loader's lock, which
// loading a library and starting a thread take too: what start-up next needs
// of the loader (the image format plug-ins that the window's icon loads, the
// threads of the next start-up tasks) is there before the set-up starts.
TEST_F(StartingAhead, WhatTheWindowNeedsOfTheLoaderIsThereBeforeTheSetUpLoadsProj)
{
    TestKvonApp& application = makeApp();
    ASSERT_FALSE(imageFormatPluginLoaded()) << "this test comes first in its process";
    application.InitCoordinateSystemsAhead();
    EXPECT_TRUE(imageFormatPluginLoaded());
    EXPECT_GE(kvon::Tasks::GetTaskPool().ThreadCount(), 3u);
    EXPECT_TRUE(kvon::SRSCoordSys::Init());
}

TEST_F(StartingAhead, NothingForksOnceTheCoordinateSystemSetUpIsStarted)
{
    if (qgetenv("QT_QPA_PLATFORM") != "xcb")
        GTEST_SKIP() << "the accessibility bridge is the X11 platform's";
    // As under a virtual X server, or a remote session: no bus named.
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_EQ(pthread_atfork(&countFork, nullptr, nullptr), 0);

    TestKvonApp& application = makeApp();
    application.InitCoordinateSystemsAhead();
    const int forksBefore = g_forks;
    {
        QLabel label;
        label.setText(QStringLiteral("The window's first label"));
    }
    EXPECT_TRUE(kvon::SRSCoordSys::Init());
    EXPECT_EQ(g_forks, forksBefore) << "a process was forked while the set-up could hold PROJ's lock";
    if (!bus.isNull())
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
}

