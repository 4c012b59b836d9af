#include "DataSourceExplorerFixture.h"
#include "ModalScript.h"
#include "MuteServer.h"

#include "../../common/HangWatchdog.h"

#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_CoreAPI/FdoFileDataProvider.h>
#include <Oriv_CoreAPI/DataProviderRegistry.h>
#include <Oriv_CoreAPI/RasterDataImportConfig.h>
#include <Oriv_FeatureStore/ServerConnection.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Studio/DataSources/BingConnectionWidget.h>
#include <Studio/DataSources/ConnectDataSourceDlg.h>
#include <Studio/DataSources/FileConnectionWidget.h>
#include <Studio/DataSources/GenericConnectionWidget.h>
#include <Studio/DataSources/ServerConnectionWidget.h>
#include <Studio/DataSources/WSConnectionWidget.h>

#include <QCheckBox>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <vector>

namespace {

using kvon::ConnectDataSourceDlg;
using kvon::ConnectionWidget;
using kvon::api::DataImportConfig;

// A server that answers a login with the given data stores.
class ListingServerPage : public kvon::ServerConnectionWidget {
public:
    ListingServerPage(const QString& name, QStringList stores)
        : ServerConnectionWidget(name, nullptr, nullptr, nullptr)
        , m_stores(std::move(stores))
    {
    }

protected:
    bool fetchDataStores() override
    {
        dataStores() = m_stores;
        return true;
    }

private:
    QStringList m_stores;
};

class ConnectDataSourceDlgTest : public datasourcetest::DataSourceExplorerFixture {
protected:
    void SetUp() override
    {
        DataSourceExplorerFixture::SetUp();
        ConnectDataSourceDlg::s_lastConnectionType = -1;
    }

    template <class T>
    static T* child(QWidget& parent, const char* name)
    {
        T* found = parent.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Every configuration the sink was handed.
    static ConnectionWidget::Sink collect(std::vector<std::shared_ptr<DataImportConfig>>& into)
    {
        return [&into](const std::shared_ptr<DataImportConfig>& config) {
            into.push_back(config);
            return true;
        };
    }

    QString settingsText()
    {
        app->UserSettings()->sync();
        QFile file(app->UserSettings()->fileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

TEST_F(ConnectDataSourceDlgTest, OkFollowsTheShownPageAndTheLastTypeIsKeptForTheNextDialog)
{
    {
        ConnectDataSourceDlg dialog(model, window);
        auto* types = child<QComboBox>(dialog, "comboConnectionType");
        auto* pages = child<QStackedWidget>(dialog, "swConn");
        auto* ok = child<QPushButton>(dialog, "pbOk");
        ASSERT_TRUE(types && pages && ok);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Connect to Data Source"));
        ASSERT_EQ(types->count(), 7);
        EXPECT_EQ(types->itemText(4), QStringLiteral("WFS"));
        EXPECT_EQ(types->itemText(6), QStringLiteral("Generic"));
        EXPECT_EQ(types->itemText(0), QStringLiteral("Oracle"));
        EXPECT_EQ(types->currentText(), QStringLiteral("MySQL"))
            << "the first dialog opens on the first server kind that connects here";
        auto* server = qobject_cast<kvon::ServerConnectionWidget*>(pages->currentWidget());
        ASSERT_NE(server, nullptr) << "a server page, not the error page";
        EXPECT_TRUE(server->available());
        EXPECT_EQ(server->findChild<QLabel*>(QStringLiteral("lblNotAvailable")), nullptr);
        EXPECT_FALSE(ok->isEnabled());

        // The WFS page is ready once a URL is typed; the imagery page is ready with its name.
        types->setCurrentIndex(4);
        auto* url = child<QComboBox>(*pages->currentWidget(), "serverCombo");
        ASSERT_NE(url, nullptr);
        url->setEditText(QStringLiteral("   "));
        EXPECT_FALSE(ok->isEnabled()) << "an all-blank URL";
        url->setEditText(QStringLiteral(" http://wfs.local/ows "));
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_EQ(dialog.sourceName(), QStringLiteral("http://wfs.local/ows"));
        types->setCurrentIndex(5);
        EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("BingConnectionWidget"));
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_EQ(dialog.sourceName(), QStringLiteral("Bing Raster"));

        // A readiness change of a hidden page leaves OK with the shown one.
        types->setCurrentIndex(6);
        EXPECT_FALSE(ok->isEnabled()) << "no connection string yet";
        url->setEditText(QStringLiteral("http://other.local/ows"));
        EXPECT_FALSE(ok->isEnabled());
        std::vector<std::shared_ptr<DataImportConfig>> configs;
        dialog.connectToSource(collect(configs));
        EXPECT_TRUE(configs.empty()) << "a page that is not ready is never asked";

        datasourcetest::ModalAnswer<ConnectDataSourceDlg> cancel([](ConnectDataSourceDlg& shown) {
            shown.findChild<QPushButton*>(QStringLiteral("pbCancel"))->click();
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    }
    ConnectDataSourceDlg later(model, window);
    EXPECT_EQ(later.findChild<QComboBox*>(QStringLiteral("comboConnectionType"))->currentIndex(), 6)
        << "a cancelled dialog still sets the next one's type";
}

TEST_F(ConnectDataSourceDlgTest, TheGenericPageConnectsARealFeatureFileThroughItsProvider)
{
    const QString path = files.filePath(QStringLiteral("Streets.sqlite"));
    streets(QStringLiteral("Streets"), 3);
    ConnectDataSourceDlg dialog(model, window);
    auto* types = child<QComboBox>(dialog, "comboConnectionType");
    types->setCurrentIndex(6);
    auto* provider = child<QComboBox>(dialog, "comboProvider");
    auto* connection = child<QLineEdit>(dialog, "leConnectionString");
    ASSERT_TRUE(provider && connection);
    const int sqlite = provider->findData(QString::fromWCharArray(kvon::api::FdoFileDataProvider::SQLiteProviderName()));
    ASSERT_GE(sqlite, 0);
    provider->setCurrentIndex(sqlite);
    connection->setText(QStringLiteral("  ") + path + QStringLiteral(" "));
    ASSERT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("pbOk"))->isEnabled());

    datasourcetest::ModalAnswer<ConnectDataSourceDlg> accept([](ConnectDataSourceDlg& shown) {
        shown.findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    std::vector<std::shared_ptr<DataImportConfig>> configs;
    dialog.connectToSource(collect(configs));
    ASSERT_EQ(configs.size(), 1u) << "one table, one data source";
    EXPECT_NE(configs.front()->connectionString.find(L"DataStore=Streets"), std::wstring::npos);
    EXPECT_EQ(dialog.sourceName(), path);

    // A missing file gives the provider's reason and nothing else.
    connection->setText(QStringLiteral("File=") + files.filePath(QStringLiteral("none.sqlite")));
    configs.clear();
    dialog.connectToSource(collect(configs));
    EXPECT_TRUE(configs.empty());
    auto* page = dialog.findChild<kvon::GenericConnectionWidget*>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->lastErrors().isEmpty());

    // A configuration string the provider cannot take is refused, not dropped.
    connection->setText(path);
    auto* configuration = child<QLineEdit>(dialog, "leConfigurationString");
    ASSERT_NE(configuration, nullptr);
    configuration->setText(QStringLiteral("<Config/>"));
    configs.clear();
    dialog.connectToSource(collect(configs));
    EXPECT_TRUE(configs.empty());
    ASSERT_EQ(page->lastErrors().size(), 1);
    EXPECT_TRUE(page->lastErrors().front().contains(QStringLiteral("configuration string")));
    configuration->clear();

    // The shown name never carries a password.
    connection->setText(QStringLiteral("Server=db;Password=abc;User=u"));
    EXPECT_EQ(dialog.sourceName(), QStringLiteral("Server=db;Password=***;User=u"));
}

TEST_F(ConnectDataSourceDlgTest, GenericConnectionStringsAndTheConfigurationRow)
{
    using kvon::GenericConnectionWidget;
    const struct {
        const char* provider;
        const char* typed;
        const char* sent;
    } strings[] = {{"OSGeo.SQLite", " File=/d/a.sqlite;Extra=1 ", "File=/d/a.sqlite;Extra=1"},
                   {"GPKG", "DefaultFileLocation=/d", "DefaultFileLocation=/d"},
                   {"OSGeo.SQLite", "/d/a.sqlite", "File=/d/a.sqlite"},
                   {"OSGeo.SQLite", "Server=x;Database=y", "File=Server=x;Database=y"},
                   {"OSGeo.PostgreSQL", " Service=h:5432;DataStore=gis ", "Service=h:5432;DataStore=gis"},
                   {"OSGeo.SQLite", "=file;x", "File==file;x"}};
    for (const auto& c : strings)
        EXPECT_EQ(GenericConnectionWidget::connectionString(QLatin1String(c.typed), QLatin1String(c.provider)),
                  QLatin1String(c.sent))
            << c.typed;
    // Every provider of the feature store is offered: files, then servers.
    ConnectDataSourceDlg dialog(model, window);
    auto* providers = child<QComboBox>(dialog, "comboProvider");
    ASSERT_NE(providers, nullptr);
    for (const char* name : {"OSGeo.SQLite", "GPKG", "ESRI Shapefile", "OSGeo.PostgreSQL", "OSGeo.MySQL", "OSGeo.WFS"})
        EXPECT_GE(providers->findData(QLatin1String(name)), 0) << name;
    EXPECT_FALSE(GenericConnectionWidget::takesConfiguration(QStringLiteral("OGR: GPKG")));
    EXPECT_FALSE(GenericConnectionWidget::takesConfiguration(QStringLiteral("SQLite:x")));
    EXPECT_TRUE(GenericConnectionWidget::takesConfiguration(QStringLiteral("OGR:GPKG")));
    EXPECT_TRUE(GenericConnectionWidget::takesConfiguration(QStringLiteral("sqlite:x")));
}

TEST_F(ConnectDataSourceDlgTest, TheFilePageIsReadyOnlyForAnExistingFileAndConnectsIt)
{
    streets(QStringLiteral("Lanes"), 2);
    std::shared_ptr<kvon::api::IDataProvider> sqlite;
    for (const auto& provider : kvon::api::DataProviderRegistry::Instance().Providers())
        if (provider->getName() == kvon::api::FdoFileDataProvider::SQLiteProviderName())
            sqlite = provider;
    ASSERT_NE(sqlite, nullptr);
    kvon::FileConnectionWidget page(model, sqlite, window);
    auto* path = child<QLineEdit>(page, "leFilePath");
    ASSERT_NE(path, nullptr);
    int changes = 0;
    QObject::connect(&page, &ConnectionWidget::readyForConnectChanged, [&changes] { ++changes; });
    for (const QString& notAFile : {files.path(), files.filePath(QStringLiteral("missing.sqlite")), QString()}) {
        path->setText(notAFile);
        EXPECT_FALSE(page.isReadyForConnect()) << notAFile.toStdString();
    }
    path->setText(QStringLiteral(" ") + files.filePath(QStringLiteral("Lanes.sqlite")));
    EXPECT_TRUE(page.isReadyForConnect());
    EXPECT_GE(changes, 3);
    EXPECT_EQ(page.sourceName(), QStringLiteral("Lanes.sqlite"));
    std::vector<std::shared_ptr<DataImportConfig>> configs;
    EXPECT_TRUE(page.connectToSource(collect(configs)));
    EXPECT_EQ(configs.size(), 1u);
}

TEST_F(ConnectDataSourceDlgTest, TheFormsDrawTheirFieldsInTheDialogFontAtEightPoints)
{
    std::shared_ptr<kvon::api::IDataProvider> sqlite;
    for (const auto& provider : kvon::api::DataProviderRegistry::Instance().Providers())
        if (provider->getName() == kvon::api::FdoFileDataProvider::SQLiteProviderName())
            sqlite = provider;
    kvon::FileConnectionWidget file(model, sqlite, window);
    kvon::ServerConnectionWidget server(QStringLiteral("PostgreSqlConnectionWidget"), model, nullptr, window);
    kvon::WSConnectionWidget wfs(QStringLiteral("WfsConnectionWidget"), model, nullptr, window);
    EXPECT_EQ(file.windowTitle(), QStringLiteral("FileConnectionWidget"));
    const std::vector<std::pair<QWidget*, const char*>> fields = {
        {child<QLabel>(file, "label_2"), "label_2"},
        {child<QPushButton>(file, "btnBrowse"), "btnBrowse"},
        {child<QLineEdit>(server, "passwordLineEdit"), "server passwordLineEdit"},
        {child<QComboBox>(wfs, "serverCombo"), "wfs serverCombo"},
        {child<QLineEdit>(wfs, "passwordLineEdit"), "wfs passwordLineEdit"},
    };
    for (const auto& field : fields) {
        ASSERT_NE(field.first, nullptr) << field.second;
        EXPECT_EQ(field.first->font().family(), QStringLiteral("MS Shell Dlg 2")) << field.second;
        EXPECT_EQ(field.first->font().pointSize(), 8) << field.second;
        EXPECT_FALSE(field.first->font().bold()) << field.second;
    }
}

TEST_F(ConnectDataSourceDlgTest, AServerLoginThatCannotReachAServerSaysSoAndStaysLoggedOut)
{
    kvon::ServerConnectionWidget page(QStringLiteral("PostgreSqlConnectionWidget"), model, nullptr, window);
    page.show();
    EXPECT_NE(page.findChild<QLabel*>(QStringLiteral("lblNotAvailable")), nullptr);
    auto* service = child<QComboBox>(page, "serviceCombo");
    auto* user = child<QComboBox>(page, "userNameComboBox");
    auto* password = child<QLineEdit>(page, "passwordLineEdit");
    auto* login = child<QPushButton>(page, "loginButton");
    ASSERT_TRUE(service && user && password && login);
    service->setEditText(QStringLiteral(" db "));
    EXPECT_FALSE(login->isEnabled()) << "no user name yet";
    user->setEditText(QStringLiteral(" u "));
    password->setText(QStringLiteral(" pw "));
    EXPECT_TRUE(login->isEnabled());
    EXPECT_EQ(page.connectionString(), QStringLiteral("Username=u; Password= pw ; Service=db;"));

    QString said;
    datasourcetest::ModalAnswer<QMessageBox> answer([&said](QMessageBox& box) {
        said = box.windowTitle() + QLatin1Char('|') + box.text() + QLatin1Char('|') + box.informativeText();
        box.accept();
    });
    login->click();
    EXPECT_EQ(said, QStringLiteral("Logging Failed|Login to the server failed.|"
                                   "Connections to this kind of database server are not available."));
    EXPECT_FALSE(page.isLoggedIn());
    EXPECT_FALSE(page.isReadyForConnect());
    EXPECT_EQ(user->currentText(), QStringLiteral(" u ")) << "typed fields stay";
    EXPECT_EQ(password->text(), QStringLiteral(" pw "));
}

// A server that accepts and never answers (the MySQL client waits for its
// greeting): the login waits on a worker, the window answers, Cancel ends
// the wait at once, and without it the connect timeout ends the login.
TEST_F(ConnectDataSourceDlgTest, ALoginToAServerThatNeverAnswersCanBeCancelledAndEndsByItsTimeout)
{
    datasourcetest::MuteServer mute;
    ASSERT_TRUE(mute.listening);
    const std::vector<std::unique_ptr<QTcpSocket>>& held = mute.held;
    const QString server = mute.address();
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "timed out");
        oriv::test::HangWatchdog watchdog(cancel ? "a cancelled login" : "a login waiting for its timeout");
        ConnectDataSourceDlg dialog(model, window);
        auto* types = child<QComboBox>(dialog, "comboConnectionType");
        types->setCurrentIndex(types->findText(QStringLiteral("MySQL")));
        auto* page = qobject_cast<kvon::ServerConnectionWidget*>(child<QStackedWidget>(dialog, "swConn")->currentWidget());
        ASSERT_NE(page, nullptr);
        child<QComboBox>(*page, "serviceCombo")->setEditText(server);
        child<QComboBox>(*page, "userNameComboBox")->setEditText(QStringLiteral("planner"));
        child<QLineEdit>(*page, "passwordLineEdit")->setText(QStringLiteral("pw"));
        const size_t before = held.size();
        bool waited = false;
        QStringList boxes;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxes << box->text() + QLatin1Char('|') + box->informativeText();
                box->accept();
            } else if (auto* progress = qobject_cast<QProgressDialog*>(modal)) {
                waited = true;
                // Once the client has reached the server and waits on it.
                if (cancel && held.size() > before)
                    progress->findChild<QPushButton*>()->click();
            }
        });
        poll.start();
        child<QPushButton>(*page, "loginButton")->click();
        EXPECT_TRUE(waited) << "the login waits with a window that answers";
        EXPECT_GT(held.size(), before) << "the client reached the server";
        EXPECT_FALSE(page->isLoggedIn());
        if (cancel) {
            EXPECT_TRUE(boxes.isEmpty()) << "a cancel is no failure: " << boxes.join(QLatin1Char('\n')).toStdString();
        } else {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Login to the server failed.|"))) << boxes[0].toStdString();
            EXPECT_TRUE(boxes[0].contains(server)) << boxes[0].toStdString();
        }
    }
}

// A stored source on a server that accepts and never answers: the password
// prompt's check and the read before the Configure dialog wait with Cancel,
// and a cancel leaves the source as it was.
TEST_F(ConnectDataSourceDlgTest, TheExplorersWaitsOnAServerThatNeverAnswersAreCancelledAndChangeNothing)
{
    datasourcetest::MuteServer mute;
    ASSERT_TRUE(mute.listening);
    const fdo::ServerConnection table{L"OSGeo.MySQL", mute.address().toStdWString(), L"planner", {}, L"gis",
                                      L"parcels"};
    auto config = std::make_shared<kvon::api::FdoDataImportConfig>(model);
    config->name = L"Parcels";
    config->connectionString = table.ToSource();
    config->providerName = L"OSGeo.MySQL";
    config->targetClassName = L"Road";
    ASSERT_TRUE(config->save(false));
    delete explorer.data();
    explorer = new kvon::DataSourceExplorer(window);
    auto* refresh = explorer->findChild<QAction*>(QStringLiteral("REFRESH"));
    ASSERT_TRUE(refresh);
    const auto selected = [this, &config]() -> std::shared_ptr<kvon::api::FdoDataImportConfig> {
        explorer->selectDataSources({config->id()});
        const std::vector<std::shared_ptr<DataImportConfig>> configs = explorer->selectedConfigs();
        return configs.size() == 1 ? std::dynamic_pointer_cast<kvon::api::FdoDataImportConfig>(configs.front())
                                   : nullptr;
    };
    {
        oriv::test::HangWatchdog watchdog("a cancelled login from the password prompt");
        ASSERT_TRUE(selected());
        datasourcetest::ModalScript script({QStringLiteral("pw")});
        const size_t before = mute.held.size();
        script.cancelWhen = [&mute, before] { return mute.held.size() > before; };
        refresh->trigger();
        EXPECT_EQ(script.prompts.size(), 1) << script.prompts.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(script.waits, 1) << "the check waits with a window that answers";
        EXPECT_GT(mute.held.size(), before) << "the client reached the server";
        EXPECT_TRUE(script.boxes.isEmpty()) << "a cancel is no failure: " << script.boxes.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(explorer->selectedConfigs().empty()) << "the cancelled source is declined";
        fdo::ServerConnection known = table;
        EXPECT_FALSE(fdo::ServerCredentials::Lookup(known)) << "the password is not taken";
        const std::shared_ptr<kvon::api::FdoDataImportConfig> stored = selected();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->connectionString, config->connectionString);
        std::wstring user;
        EXPECT_TRUE(stored->needsConnectionCredentials(user));
        EXPECT_EQ(user, L"planner");
    }
    {
        oriv::test::HangWatchdog watchdog("a cancelled read before the Configure dialog");
        fdo::ServerConnection login = table;
        login.password = L"pw";
        fdo::ServerCredentials::Remember(login);
        const std::shared_ptr<kvon::api::FdoDataImportConfig> source = selected();
        ASSERT_TRUE(source);
        datasourcetest::ModalScript script({});
        const size_t before = mute.held.size();
        script.cancelWhen = [&mute, before] { return mute.held.size() > before; };
        explorer->onConfigureDataSourcesAction();
        EXPECT_EQ(script.waits, 1) << "the read waits with a window that answers";
        EXPECT_GT(mute.held.size(), before) << "the client reached the server";
        EXPECT_TRUE(script.prompts.isEmpty());
        EXPECT_TRUE(script.boxes.isEmpty()) << script.boxes.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(script.others, QStringList{QStringLiteral("kvon::DataSourceConfigurationDlg")})
            << "the dialog opens after the cancel";
        EXPECT_EQ(source->srcTable(), nullptr) << "the source is left without its table's definition";
        fdo::ServerCredentials::Forget(login);
    }
}

TEST_F(ConnectDataSourceDlgTest, AServerLoginListsDataStoresAndRemembersThePasswordInMemoryOnly)
{
    const QString name = QStringLiteral("MySqlConnectionWidget");
    ConnectionWidget::forgetRememberedPassword(name, QStringLiteral("db"), QStringLiteral("u"));
    {
        ListingServerPage page(name, {QStringLiteral(" Parcels "), QStringLiteral("Roads")});
        page.show();
        auto* service = child<QComboBox>(page, "serviceCombo");
        auto* user = child<QComboBox>(page, "userNameComboBox");
        auto* password = child<QLineEdit>(page, "passwordLineEdit");
        auto* remember = child<QCheckBox>(page, "rememberCheckBox");
        auto* stores = child<QComboBox>(page, "dataStoreCombo");
        service->setEditText(QStringLiteral("db"));
        user->setEditText(QStringLiteral("u"));
        password->setText(QStringLiteral("Zq9-secret"));
        remember->setChecked(true);
        page.findChild<QPushButton*>(QStringLiteral("loginButton"))->click();
        ASSERT_TRUE(page.isLoggedIn());
        EXPECT_TRUE(page.isReadyForConnect());
        EXPECT_FALSE(service->isEnabled());
        EXPECT_EQ(stores->count(), 2);
        EXPECT_EQ(page.sourceName(), QStringLiteral("Parcels"));
        EXPECT_EQ(page.dataStoreConnectionString(),
                  QStringLiteral("Username=u; Password=Zq9-secret; Service=db; DataStore=Parcels"));
        EXPECT_EQ(password->text(), QStringLiteral("Zq9-secret"));
        EXPECT_EQ(ConnectionWidget::rememberedPassword(name, QStringLiteral("db"), QStringLiteral("u")),
                  QStringLiteral("Zq9-secret"));

        // Leaving the page logs out; coming back shows the recent service and user.
        page.hide();
        EXPECT_FALSE(page.isLoggedIn());
        EXPECT_EQ(stores->count(), 0);
        user->setEditText(QStringLiteral("other"));
        EXPECT_TRUE(password->text().isEmpty());
        EXPECT_FALSE(remember->isChecked());
        page.show();
        EXPECT_EQ(service->currentText(), QStringLiteral("db"));
        EXPECT_EQ(user->currentText(), QStringLiteral("u"));
        EXPECT_EQ(password->text(), QStringLiteral("Zq9-secret"));
        EXPECT_TRUE(remember->isChecked());

        // A login without the box forgets the password.
        remember->setChecked(false);
        page.findChild<QPushButton*>(QStringLiteral("loginButton"))->click();
        EXPECT_TRUE(ConnectionWidget::rememberedPassword(name, QStringLiteral("db"), QStringLiteral("u")).isNull());
        std::vector<std::shared_ptr<DataImportConfig>> configs;
        EXPECT_FALSE(page.connectToSource(collect(configs))) << "no server provider: nothing is faked";
        EXPECT_TRUE(configs.empty());
    }
    const QString stored = settingsText();
    EXPECT_TRUE(stored.contains(QStringLiteral("MySqlConnectionWidget"))) << "the recent entries were saved";
    EXPECT_FALSE(stored.contains(QStringLiteral("Zq9-secret")));
}

TEST_F(ConnectDataSourceDlgTest, WebFeatureServiceConnectionStrings)
{
    const QString name = QStringLiteral("WfsConnectionWidget");
    kvon::WSConnectionWidget page(name, model, nullptr, window);
    auto* version = child<QComboBox>(page, "VersionComboBox");
    auto* url = child<QComboBox>(page, "serverCombo");
    auto* user = child<QComboBox>(page, "userNameComboBox");
    auto* password = child<QLineEdit>(page, "passwordLineEdit");
    auto* remember = child<QCheckBox>(page, "rememberCheckBox");
    ASSERT_TRUE(version && url && user && password && remember);
    EXPECT_EQ(version->currentText(), QStringLiteral("Default version"));
    const struct {
        const char* url;
        int version;
        const char* user;
        const char* password;
        const char* sent;
    } cases[] = {
        {" http://h/wfs ", 0, "", "", "FeatureServer=http://h/wfs?version=1.1.0;"},
        {"http://h/wfs?map=a", 2, "", "", "FeatureServer=http://h/wfs?map=a&version=1.0.0;"},
        {"http://h/wfs", 1, " u ", "", "FeatureServer=http://h/wfs?version=1.1.0;Username=u;"},
        {"http://h/wfs", 0, "", "pw", "FeatureServer=http://h/wfs?version=1.1.0;"},
        {"http://h/wfs", 0, "u", " p w ", "FeatureServer=http://h/wfs?version=1.1.0;Username=u;Password= p w ;"},
    };
    for (const auto& c : cases) {
        url->setEditText(QLatin1String(c.url));
        version->setCurrentIndex(c.version);
        user->setEditText(QLatin1String(c.user));
        password->setText(QLatin1String(c.password));
        EXPECT_EQ(page.connectionString(), QLatin1String(c.sent)) << c.url;
    }
    EXPECT_TRUE(page.isReadyForConnect());

    // Connecting produces nothing here, but the URL and user become recent.
    std::vector<std::shared_ptr<DataImportConfig>> configs;
    EXPECT_FALSE(page.connectToSource(collect(configs)));
    EXPECT_TRUE(configs.empty());
    ConnectionWidget::rememberPassword(name, QStringLiteral("http://h/wfs"), QStringLiteral("u"), QStringLiteral("k"));
    user->setEditText(QString());
    url->setEditText(QStringLiteral("http://elsewhere"));
    url->setEditText(QStringLiteral("http://h/wfs"));
    EXPECT_EQ(user->currentText(), QStringLiteral("u")) << "the server's recent user";
    EXPECT_EQ(password->text(), QStringLiteral("k"));
    EXPECT_TRUE(remember->isChecked());
    user->setEditText(QStringLiteral("nobody"));
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_FALSE(remember->isChecked());
    ConnectionWidget::forgetRememberedPassword(name, QStringLiteral("http://h/wfs"), QStringLiteral("u"));
}

TEST_F(ConnectDataSourceDlgTest, TheImageryPageNamesItsSourceUniquelyAndMakesAWebMercatorRasterThatSaysItIsOffline)
{
    auto taken = std::make_shared<DataImportConfig>(model);
    taken->name = L"Imagery";
    ASSERT_TRUE(taken->save(false));
    kvon::BingConnectionWidget page(QStringLiteral("BingConnectionWidget"), model, window);
    auto* name = child<QLineEdit>(page, "lineEditName");
    auto* levels = child<QComboBox>(page, "boxTileLevel");
    ASSERT_TRUE(name && levels);
    EXPECT_EQ(name->text(), QStringLiteral("imagery (2)")) << "no source's name, whatever its case";
    EXPECT_TRUE(page.isReadyForConnect());
    ASSERT_EQ(levels->count(), 19);
    EXPECT_FALSE(levels->isEditable());
    EXPECT_EQ(levels->currentText(), QStringLiteral("17 @ ground resolution of 1.1943 m/pxl"));
    EXPECT_EQ(levels->itemText(0), QStringLiteral("1 @ ground resolution of 78,271.5170 m/pxl"));
    EXPECT_EQ(levels->itemText(7), QStringLiteral("8 @ ground resolution of 611.4962 m/pxl"));
    EXPECT_EQ(levels->itemText(18), QStringLiteral("19 @ ground resolution of 0.2986 m/pxl"));
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(levels->itemData(i).toInt(), i + 1);

    int changes = 0;
    QObject::connect(&page, &ConnectionWidget::readyForConnectChanged, [&changes] { ++changes; });
    for (const auto& [text, ready] : std::vector<std::pair<QString, bool>>{
             {QString(), false}, {QStringLiteral("   "), false}, {QStringLiteral(" Aerial "), true}}) {
        name->setText(text);
        EXPECT_EQ(page.isReadyForConnect(), ready) << text.toStdString();
    }
    EXPECT_EQ(changes, 3);

    levels->setCurrentIndex(9);
    std::vector<std::shared_ptr<DataImportConfig>> configs;
    ASSERT_TRUE(page.connectToSource(collect(configs)));
    ASSERT_TRUE(page.connectToSource(collect(configs)));
    ASSERT_EQ(configs.size(), 2u);
    EXPECT_NE(configs[0], configs[1]);
    for (const auto& config : configs) {
        auto raster = std::dynamic_pointer_cast<kvon::api::RasterDataImportConfig>(config);
        ASSERT_TRUE(raster);
        EXPECT_EQ(raster->name, L"Aerial");
        EXPECT_EQ(raster->targetClassName, L"DataSource") << "the model's terrain-texture class";
        ASSERT_TRUE(raster->srcCS);
        EXPECT_EQ(raster->srcCS->GetCode(true), L"EPSG:3857");
        EXPECT_EQ(raster->connectionString, L"Dynamic=BingWMS");
        EXPECT_EQ(raster->colorChannels, 3);
        EXPECT_EQ(raster->tileLevel, 10);
    }
    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    EXPECT_FALSE(configs[0]->import(extent, added, updated, removed, false, false));
    EXPECT_EQ(configs[0]->failedReason(), L"Bing Maps imagery needs the network: online imagery is not available here.");
    EXPECT_EQ(added, 0u);
}

} // namespace
