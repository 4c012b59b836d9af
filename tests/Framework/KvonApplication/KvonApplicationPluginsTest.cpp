// Plug-in discovery in the application folder and the three calls of each
// plug-in's entry point.

#include "TestKvonApp.h"

#include <Oriv_Platform/Files/DynamicLib.h>

#include <QFile>
#include <QSignalSpy>

#include <vector>

using namespace kapptest;

// Puts plug-in libraries into the application folder, takes the application through InitPlugins,
// LoadPlugins and UnloadPlugins, and checks the entry point calls, the log lines and the
// PluginsLoaded signal. The good plug-in records the number passed to its entry point, and the
// tests read that record through a symbol it exports: 2 comes from InitPlugins, then 0 and 1 from
// the two later steps. Files have to be in place before InitPlugins, since that is the step that
// discovers them.
class KvonAppPluginsTest : public KvonAppTest {
protected:
    // A copy of the recording plug-in; each copy is a library of its own.
    QString addGoodPlugin(const QString& name)
    {
        const QString path = folder->path() + QLatin1Char('/') + name;
        EXPECT_TRUE(QFile::copy(QStringLiteral(KAPP_GOOD_PLUGIN), path));
        return path;
    }

    // The plug-in's library, as the application loaded it (the same path
    // gives the same library).
    static kvon::DynamicLib::Handle library(const QString& path)
    {
        return kvon::DynamicLib::Load(path.toStdWString());
    }

    // Gives the recorded numbers in call order. A library without the symbol yields {-1}, which no
    // test expects, so the comparison fails without calling a null pointer.
    static std::vector<int> calls(const QString& path)
    {
        using CallsFn = int (*)(int*, int);
        auto fn = reinterpret_cast<CallsFn>(kvon::DynamicLib::GetSymbol(library(path), "KappTestPlugin_Calls"));
        if (!fn)
            return {-1};
        int recorded[16] = {};
        const int count = fn(recorded, 16);
        // The buffer has room for 16 entries; min keeps the copy inside it should the returned
        // count be larger.
        return std::vector<int>(recorded, recorded + std::min(count, 16));
    }

    // Has to run before InitPlugins, because the first of the two results is already used there.
    // The setting reaches the application since both sides load the library by the same path.
    static void setResults(const QString& path, int registerResult, int loadResult)
    {
        using SetFn = void (*)(int, int);
        auto fn = reinterpret_cast<SetFn>(kvon::DynamicLib::GetSymbol(library(path), "KappTestPlugin_SetResults"));
        ASSERT_NE(fn, nullptr);
        fn(registerResult, loadResult);
    }
};

TEST_F(KvonAppPluginsTest, GoodPluginsSeeTwoZeroOneAndBadFilesAreSkipped)
{
    // The leading letters fix the order that the expected log lists rely on: a before b, and c
    // before d.
    const QString first = addGoodPlugin(QStringLiteral("a_roads.orivplugin.so"));
    const QString second = addGoodPlugin(QStringLiteral("b_water.orivplugin.so"));
    const QString noEntry = folder->path() + QStringLiteral("/c_noentry.orivplugin.so");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KAPP_NOENTRY_PLUGIN), noEntry));
    const QString junk = folder->path() + QStringLiteral("/d_junk.orivplugin.so");
    folder->writeFile(QStringLiteral("d_junk.orivplugin.so"), "not a library\n");
    folder->writeFile(QStringLiteral("e_other.so"), "ignored: not a plug-in name\n");

    TestKvonApp& a = makeApp();
    QSignalSpy loaded(&a, &kvon::KvonApplication::PluginsLoaded);
    LogCapture log;

    // Both bad files are reported at discovery, with different messages: c is a library without an
    // entry point, d is no library at all.
    a.InitPlugins();
    EXPECT_EQ(log.texts(kvon::Log::Error),
              (QStringList{QStringLiteral("Failed to find entry point for plugin: ") + noEntry,
                           QStringLiteral("Failed to load plugin library: ") + junk}));
    EXPECT_EQ(calls(first), std::vector<int>{2});

    a.LoadPlugins();
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(log.texts(kvon::Log::Info).filter(QStringLiteral("Loaded plugin: ")),
              (QStringList{QStringLiteral("Loaded plugin: ") + first, QStringLiteral("Loaded plugin: ") + second}));

    a.UnloadPlugins();
    // A second unload must not call the plug-ins again, or the records below would end in 1, 1.
    a.UnloadPlugins(); // the list is empty now
    EXPECT_EQ(calls(first), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(calls(second), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(loaded.count(), 1);
}

TEST_F(KvonAppPluginsTest, FailingPluginsAreStillLoadedAndUnloaded)
{
    const QString plugin = addGoodPlugin(QStringLiteral("failing.orivplugin.so"));
    // Any result but zero is a failure here: 1 at registration, 7 at loading. Each is logged, yet
    // the plug-in stays in the list and still gets all three calls.
    setResults(plugin, 1, 7);

    TestKvonApp& a = makeApp();
    LogCapture log;
    a.InitPlugins();
    a.LoadPlugins();
    a.UnloadPlugins();

    EXPECT_EQ(log.texts(kvon::Log::Error),
              (QStringList{QStringLiteral("Failed to register plugin session module: ") + plugin,
                           QStringLiteral("Failed to initialize plugin: ") + plugin}));
    EXPECT_EQ(calls(plugin), (std::vector<int>{2, 0, 1}));
}

TEST_F(KvonAppPluginsTest, WithoutPluginsOnlyPluginsLoadedIsEmitted)
{
    TestKvonApp& a = makeApp();
    QSignalSpy loaded(&a, &kvon::KvonApplication::PluginsLoaded);
    LogCapture log;

    a.LoadPlugins(); // before discovery
    a.InitPlugins();
    a.LoadPlugins();
    a.UnloadPlugins();

    // Both LoadPlugins calls emit the signal, the one before discovery and the one after a
    // discovery that found nothing.
    EXPECT_EQ(loaded.count(), 2);
    EXPECT_TRUE(log.texts(kvon::Log::Error).isEmpty());
    EXPECT_TRUE(log.texts(kvon::Log::Info).filter(QStringLiteral("plugin")).isEmpty());
}
