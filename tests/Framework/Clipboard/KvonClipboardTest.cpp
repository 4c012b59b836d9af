/*
 * Exercises the clipboard module as a child of a Qt owner, as a source of change signals and as a
 * module that an application session makes and destroys. Every test calls oriv::test::app() before
 * it constructs a module.
 */
#include <Framework/Clipboard/KvonClipboard.h>

#include <common/TestSupport.h>

#include <Oriv_Application/IApplication.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>

#include <memory>

using kvon::KvonClipboard;

TEST(KvonClipboard, IsAnApplicationSessionModuleThroughQtsInterfaceCast)
{
    oriv::test::app();
    QObject owner;
    // No delete is needed: the owner is the Qt parent and destroys the module at the end of the
    // test.
    auto* clipboard = new KvonClipboard(&owner);
    EXPECT_EQ(clipboard->parent(), &owner);
    EXPECT_EQ(qobject_cast<kvon::IAppSessionModule*>(clipboard), static_cast<kvon::IAppSessionModule*>(clipboard));
    EXPECT_NE(clipboard->qt_metacast("IAppSessionModule"), nullptr);
}

TEST(KvonClipboard, ReportsChangesOfTheSystemClipboard)
{
    oriv::test::app();
    KvonClipboard clipboard(nullptr);
    QSignalSpy changed(&clipboard, &KvonClipboard::dataChanged);
    QGuiApplication::clipboard()->setText(QStringLiteral("features"));
    // At least one signal is enough, so a platform that announces one change several times still
    // passes.
    EXPECT_TRUE(oriv::test::waitFor([&] { return changed.count() >= 1; }));
}

TEST(KvonClipboard, MadeByTheApplicationSessionWithTheApplicationAsParent)
{
    oriv::test::app();
    QObject application;
    KvonClipboard* made = nullptr;
    const char* name = kvon::IApplication::RegisterModuleFactory(
        [&]() -> kvon::ISessionModule* {
            made = new KvonClipboard(&application);
            return made;
        },
        nullptr, {});
    ASSERT_NE(name, nullptr);
    {
        kvon::IApplication session;
        ASSERT_TRUE(session.beginAppSession());
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->isLoaded());
        EXPECT_EQ(application.children().size(), 1);
        session.endAppSession();
    }
    // The session deleted the module, which left its Qt parent.
    EXPECT_TRUE(application.children().isEmpty());
    // The factory captures two locals by reference, so it must be unregistered before they go out
    // of scope.
    EXPECT_TRUE(kvon::IApplication::UnregisterModuleFactory(name));
}
