/*
 * Checks the store of recently used services and users, and the in-memory password cache, which
 * connection pages use under their page name. The first test writes through one page object, reads
 * the raw QSettings groups and arrays behind it, then builds a second page with the same name to
 * check loading and reordering. The second test works through the static password functions and
 * searches the stored settings to show that the password has not reached them. A small page class
 * supplies the overrides and opens the recent store to the tests.
 */
#include "DataSourceExplorerFixture.h"

#include <Studio/DataSources/ConnectionWidget.h>

#include <QSettings>

namespace {

using kvon::ConnectionWidget;

class RecentPage : public ConnectionWidget {
public:
    explicit RecentPage(const QString& name)
        : ConnectionWidget(name, nullptr, nullptr)
    {
    }
    bool connectToSource(const Sink&) override { return false; }
    QString sourceName() const override { return QString(); }
    using ConnectionWidget::recent;
};

class ConnectionWidgetTest : public datasourcetest::DataSourceExplorerFixture {
protected:
    // Dereferences the pointer directly, so UserSettings() must not be null when this is called.
    QSettings& settings() { return *app->UserSettings(); }
};

TEST_F(ConnectionWidgetTest, RecentServicesKeepFiveEachWithFiveUsersMostRecentFirst)
{
    ASSERT_NE(app->UserSettings(), nullptr);
    {
        // The page is destroyed at the end of this block, before the settings are read, so the
        // checks below do not depend on whether it writes at once or on destruction.
        RecentPage page(QStringLiteral("PostgreSqlConnectionWidget"));
        EXPECT_TRUE(page.recent().services().isEmpty()) << "nothing stored yet";
        // Counting down makes the lowest number the latest entry: db6 goes in first and db0 last.
        // With the newest in front and five kept, db0 to db4 stay and db5 and db6 drop out; the
        // users of each service behave the same way.
        for (int s = 6; s >= 0; --s)
            for (int u = 6; u >= 0; --u)
                page.recent().addServiceUser(QStringLiteral("db%1").arg(s), QStringLiteral("user%1").arg(u));
        page.recent().setGroupValue(QStringLiteral("g"), QString(), QVariant());
        // An empty group name puts the value directly under GroupMruData, where it is looked up
        // below.
        page.recent().setGroupValue(QString(), QStringLiteral("MruProvider"), QStringLiteral("OGR: GPKG"));
    }
    QSettings& stored = settings();
    stored.beginGroup(QStringLiteral("DataImportMru/PostgreSqlConnectionWidget"));
    const int services = stored.beginReadArray(QStringLiteral("ServiceNames"));
    EXPECT_EQ(services, 5);
    for (int i = 0; i < services; ++i) {
        stored.setArrayIndex(i);
        EXPECT_EQ(stored.value(QStringLiteral("ServiceName")).toString(), QStringLiteral("db%1").arg(i));
        EXPECT_EQ(stored.beginReadArray(QStringLiteral("UserNames")), 5);
        // Index 4 is the last of the five users; finding user4 there shows that user5 and user6
        // were the ones dropped.
        stored.setArrayIndex(4);
        EXPECT_EQ(stored.value(QStringLiteral("UserName")).toString(), QStringLiteral("user4"));
        // The inner array must be closed before the next round, or setArrayIndex would move within
        // UserNames instead of ServiceNames.
        stored.endArray();
    }
    stored.endArray();
    EXPECT_EQ(stored.value(QStringLiteral("GroupMruData/MruProvider")).toString(), QStringLiteral("OGR: GPKG"));
    EXPECT_FALSE(stored.childGroups().isEmpty());
    stored.beginGroup(QStringLiteral("GroupMruData"));
    EXPECT_FALSE(stored.childGroups().contains(QStringLiteral("g"))) << "an empty group stores nothing";
    stored.endGroup();
    stored.endGroup();

    // Read back; a service used again moves to the front with its user first.
    RecentPage again(QStringLiteral("PostgreSqlConnectionWidget"));
    ASSERT_EQ(again.recent().services().size(), 5);
    // db2 moves from index 2 to 0, which pushes db0 from 0 to 1. Its users change from 0, 1, 2, 3,
    // 4 to 3, 0, 1, 2, 4: one moves, the rest keep their order.
    again.recent().addServiceUser(QStringLiteral("db2"), QStringLiteral("user3"));
    EXPECT_EQ(again.recent().serviceIndex(QStringLiteral("db2")), 0);
    EXPECT_EQ(again.recent().serviceIndex(QStringLiteral("db0")), 1);
    EXPECT_EQ(again.recent().userNames(QStringLiteral("db2")),
              (QStringList{QStringLiteral("user3"), QStringLiteral("user0"), QStringLiteral("user1"),
                           QStringLiteral("user2"), QStringLiteral("user4")}));
    again.recent().addServiceUser(QStringLiteral("db4"), QString());
    EXPECT_EQ(again.recent().serviceIndex(QStringLiteral("db4")), 0);
    EXPECT_EQ(again.recent().userNames(QStringLiteral("db4")).size(), 5) << "an empty user changes no users";
    QVariant provider;
    EXPECT_TRUE(again.recent().groupValue(QString(), QStringLiteral("MruProvider"), provider));
    EXPECT_EQ(provider.toString(), QStringLiteral("OGR: GPKG"));
    EXPECT_FALSE(again.recent().groupValue(QStringLiteral("none"), QStringLiteral("MruProvider"), provider));
}

TEST_F(ConnectionWidgetTest, RememberedPasswordsStayInMemoryPerPageServiceAndUser)
{
    const QString pg = QStringLiteral("PostgreSqlConnectionWidget");
    const QString wfs = QStringLiteral("WfsConnectionWidget");
    ConnectionWidget::rememberPassword(pg, QStringLiteral("db"), QStringLiteral("u"), QStringLiteral("pw"));
    ConnectionWidget::rememberPassword(pg, QStringLiteral("db"), QStringLiteral("u"), QString());
    EXPECT_EQ(ConnectionWidget::rememberedPassword(pg, QStringLiteral("db"), QStringLiteral("u")), QStringLiteral("pw"))
        << "an empty password stores nothing";
    // The page name is part of the key, so the same service and user under another page find
    // nothing.
    EXPECT_TRUE(ConnectionWidget::rememberedPassword(wfs, QStringLiteral("db"), QStringLiteral("u")).isNull());
    EXPECT_TRUE(ConnectionWidget::rememberedPassword(pg, QStringLiteral("db"), QString()).isNull());
    {
        // Stores the same service and user through a page, so the search below runs over settings
        // that hold an entry for this login.
        RecentPage page(pg);
        page.recent().addServiceUser(QStringLiteral("db"), QStringLiteral("u"));
    }
    const QStringList keys = settings().allKeys();
    for (const QString& key : keys)
        EXPECT_NE(settings().value(key).toString(), QStringLiteral("pw")) << key.toStdString() << " holds the password";
    // The cache belongs to no page object, so the entry is removed here to keep it from reaching
    // later tests in the same process.
    ConnectionWidget::forgetRememberedPassword(pg, QStringLiteral("db"), QStringLiteral("u"));
    EXPECT_TRUE(ConnectionWidget::rememberedPassword(pg, QStringLiteral("db"), QStringLiteral("u")).isNull());
}

} // namespace
