// A real MariaDB server (the MySQL page), started once for this suite in a
// temporary folder on a free port with a user who logs in with a password:
// the user logs in through the MySQL page of Connect to Data Source, lists
// the server's databases and imports a table of buildings into a new model.

#include "ServerPageFixture.h"

#include <QStandardPaths>
#include <QThread>

namespace {

using servertest::DataImportConfig;
using servertest::FdoDataImportConfig;

const char* const kMariaDbServer = "/usr/sbin/mariadbd";
const char* const kMariaDbUser = "planner";
// A comma and a double quote: both mean something in the driver's text.
const char* const kMariaDbPassword = "Mx7\",pw;host=x";

// GDAL reads a MySQL table's coordinate system from these two tables, as
// its own writer makes them.
const char* const kUtm33Wkt =
    "PROJCS[\"WGS 84 / UTM zone 33N\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,"
    "298.257223563,AUTHORITY[\"EPSG\",\"7030\"]],AUTHORITY[\"EPSG\",\"6326\"]],PRIMEM[\"Greenwich\",0,"
    "AUTHORITY[\"EPSG\",\"8901\"]],UNIT[\"degree\",0.0174532925199433,AUTHORITY[\"EPSG\",\"9122\"]],"
    "AUTHORITY[\"EPSG\",\"4326\"]],PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"latitude_of_origin\",0],"
    "PARAMETER[\"central_meridian\",15],PARAMETER[\"scale_factor\",0.9996],PARAMETER[\"false_easting\",500000],"
    "PARAMETER[\"false_northing\",0],UNIT[\"metre\",1,AUTHORITY[\"EPSG\",\"9001\"]],AXIS[\"Easting\",EAST],"
    "AXIS[\"Northing\",NORTH],AUTHORITY[\"EPSG\",\"32633\"]]";

class MariaDbServer {
public:
    // False, saying what is missing, when the packages are not installed.
    static bool installed(QString& missing)
    {
        if (!QFileInfo::exists(QString::fromLatin1(kMariaDbServer))
            || QStandardPaths::findExecutable(QStringLiteral("mariadb-install-db")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("mariadb")).isEmpty())
            missing = QStringLiteral("MariaDB is not installed (scripts/setup installs mariadb-server)");
        return missing.isEmpty();
    }

    bool start(QString& why)
    {
        if (!m_dir.prepare(why))
            return false;
        port = servertest::ServerFolder::freePort();
        if (!port) {
            why = QStringLiteral("no free port");
            return false;
        }
        const QString data = m_dir.path(QStringLiteral("data"));
        if (!m_dir.run(QStringLiteral("mariadb-install-db"),
                       {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                        QStringLiteral("--tmpdir=") + m_dir.path(), QStringLiteral("--auth-root-authentication-method=normal"),
                        QStringLiteral("--skip-test-db")},
                       why))
            return false;
        m_socket = m_dir.path(QStringLiteral("sock"));
        m_dir.start(m_process, QString::fromLatin1(kMariaDbServer),
                    {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                     QStringLiteral("--tmpdir=") + m_dir.path(), QStringLiteral("--socket=") + m_socket, QStringLiteral("--port=%1").arg(port),
                     QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--pid-file=") + m_dir.path(QStringLiteral("pid")),
                     QStringLiteral("--log-error=") + m_dir.path(QStringLiteral("error.log")), QStringLiteral("--skip-log-bin"),
                     QStringLiteral("--innodb-buffer-pool-size=16M"), QStringLiteral("--performance-schema=OFF"),
                     QStringLiteral("--innodb-flush-log-at-trx-commit=0")});
        if (!m_process.waitForStarted(30000)) {
            why = QStringLiteral("mariadbd did not start");
            return false;
        }
        for (int i = 0; i < 300 && !QFileInfo::exists(m_socket); ++i) {
            if (m_process.state() == QProcess::NotRunning)
                break;
            QThread::msleep(100);
        }
        if (!QFileInfo::exists(m_socket)) {
            QFile log(m_dir.path(QStringLiteral("error.log")));
            log.open(QIODevice::ReadOnly);
            why = QStringLiteral("mariadbd is not ready: ") + QString::fromLocal8Bit(log.readAll().right(2000));
            return false;
        }
        const QString password = QString::fromLatin1(kMariaDbPassword).replace(QLatin1Char('\''), QStringLiteral("''"));
        return sql(QStringLiteral(R"(
CREATE DATABASE gis;
CREATE USER '%1'@'%' IDENTIFIED BY '%2';
CREATE USER '%1'@'localhost' IDENTIFIED BY '%2';
GRANT ALL ON gis.* TO '%1'@'%';
GRANT ALL ON gis.* TO '%1'@'localhost';
USE gis;
CREATE TABLE buildings(id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(40), height_m DOUBLE,
                       geom POLYGON REF_SYSTEM_ID=32633 NOT NULL);
INSERT INTO buildings(name, height_m, geom) VALUES
  ('Depot', 7.5, ST_GeomFromText('POLYGON((500000 5500000, 500020 5500000, 500020 5500010, 500000 5500010, 500000 5500000))', 32633)),
  ('Office', 21.0, ST_GeomFromText('POLYGON((500100 5500000, 500130 5500000, 500130 5500030, 500100 5500030, 500100 5500000))', 32633)),
  ('Shed', 3.2, ST_GeomFromText('POLYGON((500200 5500000, 500205 5500000, 500205 5500004, 500200 5500004, 500200 5500000))', 32633));
CREATE TABLE geometry_columns(F_TABLE_CATALOG VARCHAR(256), F_TABLE_SCHEMA VARCHAR(256), F_TABLE_NAME VARCHAR(256) NOT NULL,
                              F_GEOMETRY_COLUMN VARCHAR(256) NOT NULL, COORD_DIMENSION INT, SRID INT, TYPE VARCHAR(256) NOT NULL);
INSERT INTO geometry_columns VALUES (NULL, NULL, 'buildings', 'geom', 2, 32633, 'POLYGON');
CREATE TABLE far(id INT AUTO_INCREMENT PRIMARY KEY, geom POINT REF_SYSTEM_ID=32633 NOT NULL);
INSERT INTO far(geom) VALUES (ST_GeomFromText('POINT(500000 5500000)', 32633)),
                             (ST_GeomFromText('POINT(1e308 -1e308)', 32633));
INSERT INTO geometry_columns VALUES (NULL, NULL, 'far', 'geom', 2, 32633, 'POINT');
CREATE TABLE spatial_ref_sys(SRID INT NOT NULL, AUTH_NAME VARCHAR(256), AUTH_SRID INT, SRTEXT VARCHAR(2048));
INSERT INTO spatial_ref_sys VALUES (32633, 'EPSG', 32633, '%3');
)")
                       .arg(QLatin1String(kMariaDbUser), password, QLatin1String(kUtm33Wkt)),
                   why);
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        QProcess admin;
        admin.start(QStringLiteral("mariadb-admin"), {QStringLiteral("--no-defaults"), QStringLiteral("-S"), m_socket,
                                                      QStringLiteral("-u"), QStringLiteral("root"), QStringLiteral("shutdown")});
        admin.waitForFinished(30000);
        if (!m_process.waitForFinished(30000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    ~MariaDbServer() { stop(); }

    // A session of its own that ran `statements` and stays open (holding
    // its locks) until `session` is closed.
    bool hold(QProcess& session, const QString& statements, QString& why)
    {
        session.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("--unbuffered"),
                                                  QStringLiteral("-S"), m_socket, QStringLiteral("-u"),
                                                  QStringLiteral("root"), QStringLiteral("gis")});
        return servertest::ServerFolder::hold(session, statements, why);
    }

    // The answer of one statement, as text.
    QString answer(const QString& statement)
    {
        QProcess client;
        client.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("-N"), QStringLiteral("-B"),
                                                 QStringLiteral("-S"), m_socket, QStringLiteral("-u"), QStringLiteral("root"),
                                                 QStringLiteral("-e"), statement});
        client.waitForFinished(60000);
        return QString::fromUtf8(client.readAllStandardOutput()).trimmed();
    }

    quint16 port = 0;

private:
    bool sql(const QString& statements, QString& why)
    {
        QProcess client;
        client.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("-S"), m_socket,
                                                 QStringLiteral("-u"), QStringLiteral("root"), QStringLiteral("-e"), statements});
        if (!client.waitForFinished(60000) || client.exitCode() != 0) {
            why = QStringLiteral("mariadb failed: ") + QString::fromLocal8Bit(client.readAllStandardError());
            return false;
        }
        return true;
    }

    servertest::ServerFolder m_dir;
    QProcess m_process;
    QString m_socket;
};

class MariaDbServerConnectionTest : public servertest::ServerPageFixture {
protected:
    static void SetUpTestSuite()
    {
        s_server = std::make_unique<MariaDbServer>();
        if (!s_server->installed(s_missing))
            return;
        if (!s_server->start(s_why))
            s_server->stop();
    }
    static void TearDownTestSuite() { s_server.reset(); }

    QString skipWhy() const override { return s_missing; }
    QString failWhy() const override
    {
        return s_why.isEmpty() ? QString() : QStringLiteral("The MariaDB server did not start: ") + s_why;
    }

    static std::unique_ptr<MariaDbServer> s_server;
    static QString s_missing;
    static QString s_why;
};

std::unique_ptr<MariaDbServer> MariaDbServerConnectionTest::s_server;
QString MariaDbServerConnectionTest::s_missing;
QString MariaDbServerConnectionTest::s_why;

TEST_F(MariaDbServerConnectionTest, AUserLogsInWithAPasswordAndImportsTheBuildingsIntoANewModel)
{
    // "localhost" with a port: the server on that port, not the machine's default socket.
    const QString service = QStringLiteral("localhost:%1").arg(s_server->port);
    kvon::ConnectDataSourceDlg dialog(model, window);
    QString said;
    // The driver echoes its connection text with the password masked only
    // up to a blank: no part of it may show, and the server's reason must.
    kvon::ServerConnectionWidget* page = logIn(dialog, QStringLiteral("MySQL"), service, QLatin1String(kMariaDbUser),
                                               QStringLiteral("wr secret,part"), &said);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isLoggedIn()) << "the login is checked by the server";
    EXPECT_TRUE(said.startsWith(QStringLiteral("Login to the server failed.|"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("denied for user 'planner'"))) << said.toStdString();
    EXPECT_TRUE(said.contains(service)) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("secret"))) << said.toStdString();

    page = logIn(dialog, QStringLiteral("MySQL"), service, QLatin1String(kMariaDbUser),
                 QLatin1String(kMariaDbPassword), &said);
    ASSERT_TRUE(page->isLoggedIn()) << said.toStdString();
    auto* stores = page->findChild<QComboBox*>(QStringLiteral("dataStoreCombo"));
    const int gis = stores->findText(QStringLiteral("gis"));
    ASSERT_GE(gis, 0) << "the server's databases are listed";
    stores->setCurrentIndex(gis);

    const std::vector<std::shared_ptr<DataImportConfig>> configs = connect(dialog, &said);
    std::shared_ptr<FdoDataImportConfig> source = table(configs, L"buildings");
    ASSERT_TRUE(source) << said.toStdString();
    EXPECT_FALSE(table(configs, L"spatial_ref_sys")) << "the driver's own tables hold no features";
    ASSERT_TRUE(source->srcCS) << "the table's coordinate system is read";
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
    EXPECT_DOUBLE_EQ(heightOf(L"Office"), 21.0);
    EXPECT_NEAR(extent.min.x, 500000.0, 1e-6) << "in the model's own coordinate system, unchanged";
    EXPECT_NEAR(extent.max.y, 5500030.0, 1e-6);

    // A point no model can hold is refused by table, feature and column.
    std::shared_ptr<FdoDataImportConfig> far = table(configs, L"far");
    ASSERT_TRUE(far) << said.toStdString();
    far->targetClassName = L"Building";
    ASSERT_TRUE(far->save(false));
    EXPECT_FALSE(far->import(extent, added, updated, removed, false, true));
    const QString why = QString::fromStdWString(far->failedReason());
    EXPECT_TRUE(why.contains(QStringLiteral("feature 2 in 'geom' has a coordinate that is not finite or lies beyond")))
        << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("table 'far'"))) << why.toStdString();
    EXPECT_EQ(buildings(), 3);

    app->CloseDocument();
    const QByteArray bytes = storedBytes();
    EXPECT_TRUE(bytes.contains(QByteArray(kMariaDbUser))) << "the user is kept";
    EXPECT_FALSE(bytes.contains(QByteArray(kMariaDbPassword))) << "the password is not";
}

// A table another session holds locked: Cancel reaches the import's
// statement that waits for it (KILL QUERY from a session of our own), and
// without Cancel the lock wait timeout ends it.
TEST_F(MariaDbServerConnectionTest, AnImportOfALockedTableIsCancelledOrEndsByTheLockTimeout)
{
    const QString service = QStringLiteral("localhost:%1").arg(s_server->port);
    kvon::ConnectDataSourceDlg dialog(model, window);
    QString said;
    kvon::ServerConnectionWidget* page = logIn(dialog, QStringLiteral("MySQL"), service, QLatin1String(kMariaDbUser),
                                               QLatin1String(kMariaDbPassword), &said);
    ASSERT_TRUE(page->isLoggedIn()) << said.toStdString();
    auto* stores = page->findChild<QComboBox*>(QStringLiteral("dataStoreCombo"));
    stores->setCurrentIndex(stores->findText(QStringLiteral("gis")));
    std::shared_ptr<FdoDataImportConfig> source = table(connect(dialog, &said), L"buildings");
    ASSERT_TRUE(source) << said.toStdString();
    source->targetClassName = L"Building";
    ASSERT_TRUE(source->save(false));

    QProcess locker;
    QString why;
    ASSERT_TRUE(s_server->hold(locker, QStringLiteral("LOCK TABLES buildings WRITE;"), why)) << why.toStdString();
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "lock timeout");
        const QString reason = importLocked(source, cancel, [] {
            return s_server->answer(QStringLiteral("SELECT count(*) FROM information_schema.processlist "
                                                   "WHERE state LIKE '%lock%' AND user = 'planner'"))
                   != QStringLiteral("0");
        });
        EXPECT_TRUE(reason.contains(cancel ? QStringLiteral("The import was cancelled.") : QStringLiteral("Lock wait timeout")))
            << reason.toStdString();
        EXPECT_EQ(buildings(), 0);
    }
    locker.closeWriteChannel();
    locker.waitForFinished(30000);
}

} // namespace
