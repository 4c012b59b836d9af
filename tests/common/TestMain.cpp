#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

namespace oriv::test {
QString g_homeDir;
}

// Every test process gets a private home, so no test touches the user's
// settings or files, and runs widgets offscreen unless told otherwise.
int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    setenv("QT_QUICK_BACKEND", "software", 0);

    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/oriv-test-home-XXXXXX"));
    if (!home.isValid())
        return 2;
    oriv::test::g_homeDir = home.path();
    const QByteArray root = home.path().toLocal8Bit();
    setenv("HOME", root.constData(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/runtime").constData(), 1);
    QDir().mkpath(home.path() + "/runtime");
    QFile::setPermissions(home.path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Temporary files too: a death test's child ends without its destructors,
    // and what it made goes with this home. A key file of shared memory made
    // here may reuse the inode that a crashed run's segment answers to:
    // SharedSegment recovers those.
    QDir().mkpath(home.path() + "/tmp");
    setenv("TMPDIR", (root + "/tmp").constData(), 1);
    QStandardPaths::setTestModeEnabled(true);

    testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int result = RUN_ALL_TESTS();
    oriv::test::destroyApp();
    return result;
}
