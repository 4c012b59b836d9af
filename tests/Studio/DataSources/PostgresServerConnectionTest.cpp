// A real PostgreSQL server with PostGIS, started once for this suite in a
// temporary folder on a free port: a user logs in through the PostgreSQL page
// of Connect to Data Source, lists the server's databases and tables, and
// imports a table of buildings into a new model.

#include "../StudioDocumentFixture.h"
#include "DataSourceExplorerFixture.h"

#include <Framework/KvonApplication.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_CoreAPI/NewModelConfig.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_FeatureStore/ServerConnection.h>
#include <Studio/DataSources/ConnectDataSourceDlg.h>
#include <Studio/DataSources/ServerConnectionWidget.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTemporaryDir>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using kvon::api::DataImportConfig;
using kvon::api::FdoDataImportConfig;

const char* const kPgBin = "/usr/lib/postgresql/15/bin";
const char* const kPgUser = "surveyor";
const char* const kPgPassword = "Qx7'pw;tables";

// A cluster of our own; initdb refuses to run as root, so as root the
// server runs as the unprivileged user "nobody".
class PostgresServer {
public:
    bool start(QString& why)
    {
        if (!QFileInfo::exists(QString::fromLatin1(kPgBin) + QStringLiteral("/initdb"))) {
            why = QStringLiteral("PostgreSQL 15 is not installed (scripts/setup installs postgresql-15)");
            return false;
        }
        if (!QFileInfo::exists(QStringLiteral("/usr/share/postgresql/15/extension/postgis.control"))) {
            why = QStringLiteral("PostGIS is not installed (scripts/setup installs postgresql-15-postgis-3)");
            return false;
        }
        if (!m_dir.isValid()) {
            why = QStringLiteral("no temporary folder");
            return false;
        }
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody || ::chown(m_dir.path().toLocal8Bit().constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
                why = QStringLiteral("running as root, and the folder cannot be given to the user 'nobody'");
                return false;
            }
            m_runAs = QStringLiteral("nobody");
        }
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) {
            why = QStringLiteral("no free port");
            return false;
        }
        port = probe.serverPort();
        probe.close();
        const QString passwordFile = m_dir.filePath(QStringLiteral("pw"));
        {
            QFile file(passwordFile);
            if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(kPgPassword) + '\n') < 0) {
                why = QStringLiteral("cannot write the password file");
                return false;
            }
        }
        if (!m_runAs.isEmpty()) {
            const passwd* nobody = ::getpwnam("nobody");
            if (::chown(passwordFile.toLocal8Bit().constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
                why = QStringLiteral("cannot give the password file to 'nobody'");
                return false;
            }
        }
        const QString data = m_dir.filePath(QStringLiteral("data"));
        if (!run(QStringLiteral("initdb"), {QStringLiteral("-D"), data, QStringLiteral("-U"), QLatin1String(kPgUser),
                                            QStringLiteral("--auth=scram-sha-256"), QStringLiteral("--pwfile=") + passwordFile,
                                            QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-sync")},
                 why))
            return false;
        if (!run(QStringLiteral("pg_ctl"),
                 {QStringLiteral("-D"), data, QStringLiteral("-l"), m_dir.filePath(QStringLiteral("server.log")),
                  QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start"), QStringLiteral("-o"),
                  QStringLiteral("-p %1 -k %2 -c listen_addresses=localhost -c fsync=off").arg(port).arg(m_dir.path())},
                 why))
            return false;
        m_started = data;
        return sql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE gis"), why)
               && sql(QStringLiteral("gis"), QStringLiteral(R"(
CREATE EXTENSION postgis;
CREATE TABLE buildings(id serial PRIMARY KEY, name text, height_m double precision, floors integer,
                       geom geometry(Polygon, 32633));
INSERT INTO buildings(name, height_m, floors, geom) VALUES
  ('Depot', 7.5, 2, ST_GeomFromText('POLYGON((500000 5500000, 500020 5500000, 500020 5500010, 500000 5500010, 500000 5500000))', 32633)),
  ('Office', 21.0, 6, ST_GeomFromText('POLYGON((500100 5500000, 500130 5500000, 500130 5500030, 500100 5500030, 500100 5500000))', 32633)),
  ('Shed', 3.2, 1, ST_GeomFromText('POLYGON((500200 5500000, 500205 5500000, 500205 5500004, 500200 5500004, 500200 5500000))', 32633));
CREATE TABLE survey_points(id serial PRIMARY KEY, label text, geom geometry(Point, 4326));
INSERT INTO survey_points(label, geom) VALUES ('A', ST_SetSRID(ST_MakePoint(15.0, 49.6), 4326));
CREATE TABLE broken(id serial PRIMARY KEY, geom geometry(Point, 32633));
INSERT INTO broken(geom) VALUES (ST_SetSRID(ST_MakePoint(500000, 5500000), 32633)),
                                (ST_SetSRID(ST_MakePoint('NaN'::float8, 5500000), 32633));
CREATE TABLE owners(id serial PRIMARY KEY, owner text);
)"),
                          why);
    }

    void stop()
    {
        if (m_started.isEmpty())
            return;
        QString ignored;
        run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_started, QStringLiteral("-m"), QStringLiteral("immediate"),
                                       QStringLiteral("-w"), QStringLiteral("stop")},
            ignored);
        m_started.clear();
    }

    ~PostgresServer() { stop(); }

    quint16 port = 0;

private:
    bool run(const QString& program, QStringList arguments, QString& why)
    {
        QProcess process;
        QString path = QString::fromLatin1(kPgBin) + QLatin1Char('/') + program;
        if (!m_runAs.isEmpty()) {
            arguments.prepend(path);
            arguments = QStringList{QStringLiteral("-u"), m_runAs, QStringLiteral("--")} + arguments;
            path = QStringLiteral("runuser");
        }
        process.setWorkingDirectory(m_dir.path());
        process.start(path, arguments);
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            why = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
            return false;
        }
        return true;
    }

    bool sql(const QString& database, const QString& statements, QString& why)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PGPASSWORD"), QLatin1String(kPgPassword));
        process.setProcessEnvironment(environment);
        process.start(QString::fromLatin1(kPgBin) + QStringLiteral("/psql"),
                      {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                       QStringLiteral("-h"), QStringLiteral("localhost"), QStringLiteral("-p"), QString::number(port),
                       QStringLiteral("-U"), QLatin1String(kPgUser), QStringLiteral("-d"), database, QStringLiteral("-c"),
                       statements});
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            why = QStringLiteral("psql failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
            return false;
        }
        return true;
    }

    QTemporaryDir m_dir{QStringLiteral("/tmp/oriv-pg-XXXXXX")};
    QString m_runAs;
    QString m_started;
};

class PostgresServerConnectionTest : public studiodoctest::StudioDocumentFixture {
protected:
    static void SetUpTestSuite()
    {
        s_server = std::make_unique<PostgresServer>();
        if (!s_server->start(s_why))
            s_server->stop();
    }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override
    {
        if (!s_why.isEmpty())
            GTEST_SKIP() << "No PostgreSQL server: " << s_why.toStdString();
        StudioDocumentFixture::SetUp();
        window->show();
        ASSERT_TRUE(files.isValid());
        modelPath = files.filePath(QStringLiteral("Fresh.sqlite"));
        kvon::api::NewModelConfig config;
        config.name = L"Fresh";
        config.databaseCS = L"EPSG:32633";
        ASSERT_TRUE(app->NewCityModel(config, modelPath));
        ASSERT_NE(app->OpenDocument(modelPath, false, false, false, nullptr), nullptr);
        model = app->GetActiveModel();
        ASSERT_NE(model, nullptr);
        kvon::ConnectDataSourceDlg::s_lastConnectionType = -1;
    }

    void TearDown() override
    {
        if (app && app->ActiveDocument())
            app->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (s_why.isEmpty())
            StudioDocumentFixture::TearDown();
    }

    QString service() const { return QStringLiteral("localhost:%1").arg(s_server->port); }

    // Logs in on the dialog's PostgreSQL page as a user would; the login's
    // message, when one shows, goes to `said`.
    kvon::ServerConnectionWidget* logIn(kvon::ConnectDataSourceDlg& dialog, const QString& server,
                                        const QString& password, QString* said = nullptr)
    {
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("comboConnectionType"));
        const int row = types->findText(QStringLiteral("PostgreSQL"));
        EXPECT_GE(row, 0);
        types->setCurrentIndex(row);
        auto* page = qobject_cast<kvon::ServerConnectionWidget*>(
            dialog.findChild<QStackedWidget*>(QStringLiteral("swConn"))->currentWidget());
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        page->findChild<QComboBox*>(QStringLiteral("serviceCombo"))->setEditText(server);
        page->findChild<QComboBox*>(QStringLiteral("userNameComboBox"))->setEditText(QLatin1String(kPgUser));
        page->findChild<QLineEdit*>(QStringLiteral("passwordLineEdit"))->setText(password);
        QString text;
        datasourcetest::ModalAnswer<QMessageBox> answer([&text](QMessageBox& box) {
            text = box.text() + QLatin1Char('|') + box.informativeText();
            box.accept();
        });
        page->findChild<QPushButton*>(QStringLiteral("loginButton"))->click();
        if (said)
            *said = text;
        return page;
    }

    std::vector<std::shared_ptr<DataImportConfig>> connect(kvon::ConnectDataSourceDlg& dialog, QString* said = nullptr)
    {
        std::vector<std::shared_ptr<DataImportConfig>> configs;
        QString text;
        datasourcetest::ModalAnswer<QMessageBox> answer([&text](QMessageBox& box) {
            text = box.text() + QLatin1Char('|') + box.informativeText();
            box.accept();
        });
        dialog.connectToSource([&configs](const std::shared_ptr<DataImportConfig>& config) {
            configs.push_back(config);
            return true;
        });
        if (said)
            *said = text;
        return configs;
    }

    static std::shared_ptr<FdoDataImportConfig> table(const std::vector<std::shared_ptr<DataImportConfig>>& configs,
                                                      const std::wstring& name)
    {
        for (const auto& config : configs)
            if (config->name == name)
                return std::dynamic_pointer_cast<FdoDataImportConfig>(config);
        return nullptr;
    }

    int64_t buildings() const
    {
        kvon::CityObject building(model->Db(), L"Building");
        return building.queryCount(fdo::Expression());
    }

    // Every file of the model's folder and of the application's (settings,
    // log), as bytes.
    QByteArray storedBytes() const
    {
        QByteArray all;
        for (const QString& root : {files.path(), folder.path()}) {
            QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                if (file.open(QIODevice::ReadOnly))
                    all += file.readAll();
            }
        }
        app->UserSettings()->sync();
        QFile settings(app->UserSettings()->fileName());
        if (settings.open(QIODevice::ReadOnly))
            all += settings.readAll();
        return all;
    }

    static std::unique_ptr<PostgresServer> s_server;
    static QString s_why;
    QTemporaryDir files;
    QString modelPath;
    kvon::KvonModel* model = nullptr;
};

std::unique_ptr<PostgresServer> PostgresServerConnectionTest::s_server;
QString PostgresServerConnectionTest::s_why;

TEST_F(PostgresServerConnectionTest, AUserLogsInPicksTheDatabaseAndImportsItsBuildingsIntoANewModel)
{
    {
        kvon::ConnectDataSourceDlg dialog(model, window);
        kvon::ServerConnectionWidget* page = logIn(dialog, service(), QLatin1String(kPgPassword));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->isLoggedIn());
        auto* stores = page->findChild<QComboBox*>(QStringLiteral("dataStoreCombo"));
        const int gis = stores->findText(QStringLiteral("gis"));
        ASSERT_GE(gis, 0) << "the server's databases are listed";
        EXPECT_GE(stores->findText(QStringLiteral("postgres")), 0);
        stores->setCurrentIndex(gis);
        ASSERT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("pbOk"))->isEnabled());
        EXPECT_EQ(dialog.sourceName(), QStringLiteral("gis"));

        const std::vector<std::shared_ptr<DataImportConfig>> configs = connect(dialog);
        ASSERT_TRUE(table(configs, L"buildings")) << "one data source per table";
        EXPECT_TRUE(table(configs, L"survey_points"));
        EXPECT_FALSE(table(configs, L"owners")) << "a table without geometry is not listed unless asked";

        std::shared_ptr<FdoDataImportConfig> source = table(configs, L"buildings");
        EXPECT_EQ(source->connectionString.find(QString::fromLatin1(kPgPassword).toStdWString()), std::wstring::npos);
        source->targetClassName = L"Building";
        source->attributeMappings[L"Name"] = {L"name", kvon::UOM_None};
        source->attributeMappings[L"Height"] = {L"height_m", kvon::UOM_None};
        ASSERT_TRUE(source->save(false));
        kvon::BBox2d extent;
        uint64_t added = 0, updated = 0, removed = 0;
        ASSERT_TRUE(source->import(extent, added, updated, removed, false, true))
            << QString::fromStdWString(source->failedReason()).toStdString();
        EXPECT_EQ(added, 3u);
        EXPECT_EQ(buildings(), 3);
        kvon::CityObject office(model->Db(), L"Building");
        std::map<std::string, double> heights;
        ASSERT_TRUE(office.querySequential());
        while (office.readNext())
            heights[office.get(L"Name").AsString() == L"Office" ? "Office" : "other"] = office.get(L"Height").AsReal();
        EXPECT_DOUBLE_EQ(heights["Office"], 21.0);
        EXPECT_NEAR(extent.min.x, 500000.0, 1e-6) << "in the model's own coordinate system, unchanged";

        // A table in geographic coordinates is reprojected into the model's.
        std::shared_ptr<FdoDataImportConfig> points = table(configs, L"survey_points");
        points->targetClassName = L"PointOfInterest";
        ASSERT_TRUE(points->save(false));
        kvon::BBox2d pointExtent;
        ASSERT_TRUE(points->import(pointExtent, added, updated, removed, false, true));
        EXPECT_NEAR(pointExtent.min.x, 500000.0, 1.0);
        EXPECT_NEAR(pointExtent.min.y, 5495000.0, 5000.0);

        // Non-finite coordinates: refused by name, nothing of the table lands.
        std::shared_ptr<FdoDataImportConfig> broken = table(configs, L"broken");
        ASSERT_TRUE(broken);
        broken->targetClassName = L"PointOfInterest";
        ASSERT_TRUE(broken->save(false));
        const int64_t before = kvon::CityObject(model->Db(), L"PointOfInterest").queryCount(fdo::Expression());
        EXPECT_FALSE(broken->import(extent, added, updated, removed, false, true));
        const QString why = QString::fromStdWString(broken->failedReason());
        EXPECT_TRUE(why.contains(QStringLiteral("not a finite number"))) << why.toStdString();
        EXPECT_TRUE(why.contains(QStringLiteral("table 'broken'")) && why.contains(service())) << why.toStdString();
        EXPECT_EQ(kvon::CityObject(model->Db(), L"PointOfInterest").queryCount(fdo::Expression()), before);

        // Asked for, the tables without geometry come too.
        page->findChild<QCheckBox*>(QStringLiteral("showGeomCheckBox"))->setChecked(true);
        EXPECT_TRUE(table(connect(dialog), L"owners"));
    }

    // The stored data source reads back as a server source; the password is
    // nowhere in the model's files or the settings.
    app->CloseDocument();
    ASSERT_NE(app->OpenDocument(modelPath, false, false, false, nullptr), nullptr);
    model = app->GetActiveModel();
    std::shared_ptr<FdoDataImportConfig> stored;
    model->getDataImportConfigs([&stored](std::shared_ptr<DataImportConfig> config) {
        if (config->name == L"buildings")
            stored = std::dynamic_pointer_cast<FdoDataImportConfig>(config);
        return true;
    });
    ASSERT_TRUE(stored) << "read back as a feature source";
    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    ASSERT_TRUE(stored->import(extent, added, updated, removed, false, true))
        << "a refresh in the same session reads the server again: "
        << QString::fromStdWString(stored->failedReason()).toStdString();
    EXPECT_EQ(buildings(), 3) << "replaced, not doubled";
    app->CloseDocument();
    const QByteArray bytes = storedBytes();
    EXPECT_TRUE(bytes.contains(QByteArray("surveyor"))) << "the user is kept";
    EXPECT_FALSE(bytes.contains(QByteArray(kPgPassword))) << "the password is not";
    EXPECT_FALSE(bytes.contains(QByteArray("Qx7"))) << "not even in part";
}

TEST_F(PostgresServerConnectionTest, ARefusedLoginNamesTheServerAndLeavesTheModelUnchanged)
{
    const struct {
        const char* what;
        QString server;
        QString password;
        const char* reason;
    } cases[] = {
        {"wrong password", service(), QStringLiteral("wrong"), "password authentication failed"},
        {"nothing listens", QStringLiteral("localhost:1"), QLatin1String(kPgPassword), "localhost:1"},
        {"port not a number", QStringLiteral("localhost:54x"), QLatin1String(kPgPassword), "not a port number"},
        {"a value that would add a key", service(), QStringLiteral("x tables=evil"), "cannot be made"},
    };
    kvon::ConnectDataSourceDlg dialog(model, window);
    for (const auto& c : cases) {
        QString said;
        kvon::ServerConnectionWidget* page = logIn(dialog, c.server, c.password, &said);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->isLoggedIn()) << c.what;
        EXPECT_TRUE(said.startsWith(QStringLiteral("Login to the server failed.|"))) << c.what;
        EXPECT_TRUE(said.contains(QLatin1String(c.reason))) << c.what << ": " << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("server '") + c.server)) << c.what << ": " << said.toStdString();
        EXPECT_FALSE(said.contains(c.password) && c.password != QStringLiteral("wrong")) << c.what;
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("pbOk"))->isEnabled());
    }
    EXPECT_EQ(buildings(), 0);
}

} // namespace
