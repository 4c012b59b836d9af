// A real PostgreSQL server with PostGIS, started once for this suite in a
// temporary folder on a free port: a user logs in through the PostgreSQL page
// of Connect to Data Source, lists the server's databases and tables, and
// imports a table of buildings into a new model; a later refresh asks for
// the password that was not to be remembered.

#include "ModalScript.h"
#include "ServerPageFixture.h"
#include <Studio/DataSources/GenericConnectionWidget.h>

#include <Oriv_FeatureStore/ServerConnection.h>
#include <Studio/DataSources/LoginDialog.h>

#include "../../common/FuzzLoop.h"

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <cctype>
#include <deque>
#include <map>
#include <optional>

namespace {

using servertest::DataImportConfig;
using servertest::FdoDataImportConfig;
using datasourcetest::ModalScript;

// Both the check in installed() and every tool started here go through this folder, while the
// PostGIS control file is looked up under a path of its own; moving to another major version means
// changing both paths and the two messages.
const char* const kPgBin = "/usr/lib/postgresql/15/bin";
// initdb makes this user the superuser of the cluster, which the later CREATE DATABASE and CREATE
// EXTENSION rely on. Tests also spell the name out as a literal in prompts, stored bytes and
// credentials, so a change here has to be made there too.
const char* const kPgUser = "surveyor";
// Holds a single quote and a semicolon, characters that mean something in connection strings and
// SQL, so quoting is exercised at each login. Several tests search for fragments of it rather than
// the whole, and those literals must follow a change.
const char* const kPgPassword = "Qx7'pw;tables";

// A cluster of our own on a free port.
class PostgresServer {
public:
    // False, saying what is missing, when the packages are not installed.
    static bool installed(QString& missing)
    {
        // The server is checked before its extension, so when both are absent only PostgreSQL is
        // reported.
        if (!QFileInfo::exists(QString::fromLatin1(kPgBin) + QStringLiteral("/initdb")))
            missing = QStringLiteral("PostgreSQL 15 is not installed (scripts/setup installs postgresql-15)");
        else if (!QFileInfo::exists(QStringLiteral("/usr/share/postgresql/15/extension/postgis.control")))
            missing = QStringLiteral("PostGIS is not installed (scripts/setup installs postgresql-15-postgis-3)");
        // The text doubles as the result: `missing` is written only when something is absent, so
        // the caller has to pass it in empty.
        return missing.isEmpty();
    }

    // Works in a fixed order: folder, port, password file, initdb, pg_ctl, then the SQL that fills
    // the cluster. The first step that fails ends it with false. A failure in the SQL comes when
    // the server already runs, so the caller has to call stop() after a false result.
    bool start(QString& why)
    {
        if (!m_dir.prepare(why))
            return false;
        port = servertest::ServerFolder::freePort();
        // Port 0 stands for "none found"; passing it on would give a server address no client
        // could use.
        if (!port) {
            why = QStringLiteral("no free port");
            return false;
        }
        const QString passwordFile = m_dir.path(QStringLiteral("pw"));
        // initdb reads the superuser's password from the first line of this file, hence the
        // newline after it. The file has to exist before initdb runs.
        if (!m_dir.write(QStringLiteral("pw"), QByteArray(kPgPassword) + '\n', why))
            return false;
        const QString data = m_dir.path(QStringLiteral("data"));
        // The scram-sha-256 setting makes each connection prove its password. Under initdb's
        // default of trusting local connections a wrong password would be let in, and the tests of
        // refused logins could not work. Skipping the sync to disk only saves time on data that is
        // thrown away.
        if (!run(QStringLiteral("initdb"), {QStringLiteral("-D"), data, QStringLiteral("-U"), QLatin1String(kPgUser),
                                            QStringLiteral("--auth=scram-sha-256"), QStringLiteral("--pwfile=") + passwordFile,
                                            QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-sync")},
                 why))
            return false;
        // With -w pg_ctl returns only once the server accepts connections, or fails after 60
        // seconds, so the psql calls below can connect at once. The socket goes into the temporary
        // folder because the default socket folder may not be writable for the user running the
        // tests; fsync=off trades crash durability for speed.
        if (!run(QStringLiteral("pg_ctl"),
                 {QStringLiteral("-D"), data, QStringLiteral("-l"), m_dir.path(QStringLiteral("server.log")),
                  QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start"), QStringLiteral("-o"),
                  QStringLiteral("-p %1 -k %2 -c listen_addresses=localhost -c fsync=off").arg(port).arg(m_dir.path())},
                 why))
            return false;
        // Set before the SQL runs: from here on there is a process to shut down, and stop() finds
        // it by this folder even if a statement below fails.
        m_started = data;
        // Two calls are needed, since 'gis' must exist before psql can connect to it, and CREATE
        // DATABASE cannot run inside a transaction. The second text goes out as one request, so
        // the server treats it as one transaction: an error in any statement leaves none of the
        // tables behind.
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
CREATE TABLE far(id serial PRIMARY KEY, geom geometry(Point, 32633));
INSERT INTO far(geom) VALUES (ST_SetSRID(ST_MakePoint(500000, 5500000), 32633)),
                             (ST_SetSRID(ST_MakePoint(1e308, -1e308), 32633));
CREATE TABLE heights(id serial PRIMARY KEY, name text, height_m double precision, geom geometry(Polygon, 32633));
INSERT INTO heights(name, height_m, geom) VALUES
  ('Fine', 5.0, ST_GeomFromText('POLYGON((500000 5500000, 500020 5500000, 500020 5500010, 500000 5500000))', 32633)),
  ('Endless', 'Infinity', ST_GeomFromText('POLYGON((500100 5500000, 500120 5500000, 500120 5500010, 500100 5500000))', 32633)),
  ('Unknown', 'NaN', ST_GeomFromText('POLYGON((500200 5500000, 500220 5500000, 500220 5500010, 500200 5500000))', 32633)),
  ('Tower', 2e9, ST_GeomFromText('POLYGON((500300 5500000, 500320 5500000, 500320 5500010, 500300 5500000))', 32633));
CREATE TABLE fuzzed(id serial PRIMARY KEY, name text, height_m double precision, geom geometry(Polygon, 32633));
)"),
                          why);
    }

    // Can be called at any time and more than once: after a failed start, and again from the
    // destructor.
    void stop()
    {
        // An empty folder name means the server never came up or is already stopped.
        if (m_started.isEmpty())
            return;
        QString ignored;
        // Immediate mode drops open sessions instead of waiting for them, so a psql left holding a
        // lock cannot delay the end of the suite. The wait makes sure the processes are gone
        // before their folder is given up. The error text is dropped, as a destructor has nobody
        // to report it to.
        run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_started, QStringLiteral("-m"), QStringLiteral("immediate"),
                                       QStringLiteral("-w"), QStringLiteral("stop")},
            ignored);
        m_started.clear();
    }

    // A destructor's body runs before the members are destroyed, so the server is down while m_dir
    // still exists.
    ~PostgresServer() { stop(); }

    // A session of its own that ran `statements` and stays open (holding
    // its locks) until `session` is closed.
    bool hold(QProcess& session, const QString& statements, QString& why)
    {
        // No -c is passed, so psql reads statements from its standard input and lives until that
        // channel is closed. A transaction begun there stays open just as long, and its locks with
        // it.
        session.setProcessEnvironment(environment());
        session.start(QString::fromLatin1(kPgBin) + QStringLiteral("/psql"), arguments(QStringLiteral("gis")));
        return servertest::ServerFolder::hold(session, statements, why);
    }

    // The answer of one query, as text.
    QString answer(const QString& query)
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        // -A and -t strip alignment, headers and row counts, so a count comes back as the bare
        // text "0" and callers can compare it directly. Error text goes to another channel and is
        // not part of the result.
        process.start(QString::fromLatin1(kPgBin) + QStringLiteral("/psql"),
                      arguments(QStringLiteral("gis")) << QStringLiteral("-At") << QStringLiteral("-c") << query);
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // Zero until start() has picked one. It is set before the server listens, so a nonzero value
    // does not prove that the server runs.
    quint16 port = 0;

private:
    QProcessEnvironment environment() const
    {
        // psql takes the password from PGPASSWORD, so it neither stops to prompt for it nor shows
        // it on its command line.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PGPASSWORD"), QLatin1String(kPgPassword));
        return environment;
    }

    QStringList arguments(const QString& database) const
    {
        // -X keeps a developer's own psqlrc from changing the output. The host has to be given:
        // without it psql would look for a socket in its default folder, while this server's
        // socket is in the temporary one.
        return {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), QStringLiteral("localhost"),
                QStringLiteral("-p"), QString::number(port), QStringLiteral("-U"), QLatin1String(kPgUser),
                QStringLiteral("-d"), database};
    }

    bool run(const QString& program, const QStringList& arguments, QString& why)
    {
        return m_dir.run(QString::fromLatin1(kPgBin) + QLatin1Char('/') + program, arguments, why);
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
        // Covers a psql that did not start, one still running after two minutes, and one that
        // ended with an error. ON_ERROR_STOP stops it at the first failing statement, so the text
        // passed on in `why` belongs to that statement.
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            why = QStringLiteral("psql failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
            return false;
        }
        return true;
    }

    // Holds the password file, the data folder, the server's log and its socket.
    servertest::ServerFolder m_dir;
    // The data folder of the running server, empty while there is nothing to stop.
    QString m_started;
};

// The tests of this suite share one server and its tables, so each must leave the tables as it
// found them; only the fuzz test writes, and only to `fuzzed`. PostgresAnswersFuzz inherits the
// set-up and is a suite of its own to GoogleTest, so it gets a new server.
class PostgresServerConnectionTest : public servertest::ServerPageFixture {
protected:
    static void SetUpTestSuite()
    {
        s_server = std::make_unique<PostgresServer>();
        // Absent packages and a failed start are kept in separate texts: the first is handed out
        // by skipWhy(), the second by failWhy(). With packages absent no start is tried, so s_why
        // stays empty.
        if (!s_server->installed(s_missing))
            return;
        if (!s_server->start(s_why))
            s_server->stop();
    }
    // Dropping the pointer runs the destructor, which stops the server.
    static void TearDownTestSuite() { s_server.reset(); }

    QString skipWhy() const override { return s_missing; }
    QString failWhy() const override
    {
        return s_why.isEmpty() ? QString() : QStringLiteral("The PostgreSQL server did not start: ") + s_why;
    }

    // Uses the name localhost, not an address, because tests expect to find this same text again
    // in the error messages about the server.
    QString service() const { return QStringLiteral("localhost:%1").arg(s_server->port); }

    kvon::ServerConnectionWidget* logIn(kvon::ConnectDataSourceDlg& dialog, const QString& server,
                                        const QString& password, QString* said = nullptr, bool remember = false)
    {
        return ServerPageFixture::logIn(dialog, QStringLiteral("PostgreSQL"), server, QLatin1String(kPgUser), password,
                                        said, remember);
    }

    // The data sources of the database 'gis', logged in and connected on
    // the dialog's page; the password is known while the dialog lives.
    std::vector<std::shared_ptr<DataImportConfig>> connectGis(kvon::ConnectDataSourceDlg& dialog)
    {
        kvon::ServerConnectionWidget* page = logIn(dialog, service(), QLatin1String(kPgPassword));
        // ASSERT_TRUE returns without a value and so cannot be used in a function that returns
        // one; the expectation records the failure and the check below leaves. Callers then get an
        // empty list, find no table in it and stop at their own assertion.
        EXPECT_TRUE(page && page->isLoggedIn());
        if (!page || !page->isLoggedIn())
            return {};
        auto* stores = page->findChild<QComboBox*>(QStringLiteral("dataStoreCombo"));
        stores->setCurrentIndex(stores->findText(QStringLiteral("gis")));
        return connect(dialog);
    }

    static std::unique_ptr<PostgresServer> s_server;
    static QString s_missing;
    static QString s_why;
};

std::unique_ptr<PostgresServer> PostgresServerConnectionTest::s_server;
QString PostgresServerConnectionTest::s_missing;
QString PostgresServerConnectionTest::s_why;

TEST_F(PostgresServerConnectionTest, AUserLogsInPicksTheDatabaseAndImportsItsBuildingsIntoANewModel)
{
    {
        // The block around the dialog ends it before the document is closed further down, because
        // the dialog was given this model.
        kvon::ConnectDataSourceDlg dialog(model, window);
        // Remembered: the refresh below, after the dialog, still reads the server.
        kvon::ServerConnectionWidget* page = logIn(dialog, service(), QLatin1String(kPgPassword), nullptr, true);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->isLoggedIn());
        auto* stores = page->findChild<QComboBox*>(QStringLiteral("dataStoreCombo"));
        // findText() returns -1 for an absent entry, which is why the check below is for zero or
        // more.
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
        // Checked while the password is remembered and in use: it has to be kept apart from the
        // connection string, which is saved with the source.
        EXPECT_EQ(source->connectionString.find(QString::fromLatin1(kPgPassword).toStdWString()), std::wstring::npos);
        source->targetClassName = L"Building";
        // The key is the model's attribute, the value the server's column it is filled from. The
        // Height line below is what makes the 21.0 of 'Office' readable in the model.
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

        // A table in geographic coordinates is reprojected into the model's.
        std::shared_ptr<FdoDataImportConfig> points = table(configs, L"survey_points");
        points->targetClassName = L"PointOfInterest";
        ASSERT_TRUE(points->save(false));
        kvon::BBox2d pointExtent;
        ASSERT_TRUE(points->import(pointExtent, added, updated, removed, false, true));
        // Longitude 15 is the central meridian of UTM zone 33, where the easting is 500,000 by
        // definition, so one metre of tolerance is enough. Latitude 49.6 lies near a northing of
        // 5,494,000, inside the wide band of 5,490,000 to 5,500,000 checked next.
        EXPECT_NEAR(pointExtent.min.x, 500000.0, 1.0);
        EXPECT_NEAR(pointExtent.min.y, 5495000.0, 5000.0);

        // Non-finite coordinates: refused by name, nothing of the table lands.
        std::shared_ptr<FdoDataImportConfig> broken = table(configs, L"broken");
        ASSERT_TRUE(broken);
        broken->targetClassName = L"PointOfInterest";
        ASSERT_TRUE(broken->save(false));
        // Counted rather than taken as zero, because the survey point imported above is in the
        // same class. The finite first row of 'broken' must not raise the count either.
        const int64_t before = kvon::CityObject(model->Db(), L"PointOfInterest").queryCount(fdo::Expression());
        EXPECT_FALSE(broken->import(extent, added, updated, removed, false, true));
        const QString why = QString::fromStdWString(broken->failedReason());
        EXPECT_TRUE(why.contains(QStringLiteral("not a finite number"))) << why.toStdString();
        EXPECT_TRUE(why.contains(QStringLiteral("table 'broken'")) && why.contains(service())) << why.toStdString();
        EXPECT_EQ(kvon::CityObject(model->Db(), L"PointOfInterest").queryCount(fdo::Expression()), before);

        // Asked for, the tables without geometry come too.
        page->findChild<QCheckBox*>(QStringLiteral("showGeomCheckBox"))->setChecked(true);
        // The same page and login serve a second connect; the ticked box alone changes which
        // tables it returns.
        EXPECT_TRUE(table(connect(dialog), L"owners"));
    }

    // The stored data source reads back as a server source; the password is
    // nowhere in the model's files or the settings.
    app->CloseDocument();
    ASSERT_NE(app->OpenDocument(modelPath, false, false, false, nullptr), nullptr);
    // Closing the document ends the old model, so the fixture's pointer has to be fetched again
    // before anything uses it.
    model = app->GetActiveModel();
    std::shared_ptr<FdoDataImportConfig> stored;
    model->getDataImportConfigs([&stored](std::shared_ptr<DataImportConfig> config) {
        // A source with this name but another type leaves `stored` null after the cast, so the
        // assertion below catches both a lost source and one read back as the wrong kind.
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
    // Finding the user also shows that the search reads the right files: with nothing read, the
    // two password checks below would pass without proving anything.
    EXPECT_TRUE(bytes.contains(QByteArray("surveyor"))) << "the user is kept";
    EXPECT_FALSE(bytes.contains(QByteArray(kPgPassword))) << "the password is not";
    EXPECT_FALSE(bytes.contains(QByteArray("Qx7"))) << "not even in part";
}

// The Generic page reaches the same server by a connection string alone; a
// password holding ";" is written in double quotes and never shown.
TEST_F(PostgresServerConnectionTest, TheGenericPageConnectsTheServerByItsConnectionString)
{
    kvon::ConnectDataSourceDlg dialog(model, window);
    // The page is chosen by its position in the list, so a change to the list's order has to be
    // made here as well.
    dialog.findChild<QComboBox*>(QStringLiteral("comboConnectionType"))->setCurrentIndex(6);
    auto* provider = dialog.findChild<QComboBox*>(QStringLiteral("comboProvider"));
    auto* connection = dialog.findChild<QLineEdit*>(QStringLiteral("leConnectionString"));
    auto* page = dialog.findChild<kvon::GenericConnectionWidget*>();
    ASSERT_TRUE(provider && connection && page);
    // An unknown provider gives -1 from findData() and leaves nothing selected, which the next
    // assertion catches.
    provider->setCurrentIndex(provider->findData(QStringLiteral("OSGeo.PostgreSQL")));
    ASSERT_GE(provider->currentIndex(), 0);
    // Lacks a data store on purpose: with one appended it connects, and by itself it is the first
    // of the refused cases below.
    const QString login = QStringLiteral("Service=%1; Username=%2; Password=\"%3\"")
                              .arg(service(), QLatin1String(kPgUser), QLatin1String(kPgPassword));

    connection->setText(login + QStringLiteral("; DataStore=gis"));
    const std::vector<std::shared_ptr<DataImportConfig>> configs = connect(dialog);
    EXPECT_TRUE(table(configs, L"buildings")) << page->lastErrors().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(table(configs, L"survey_points"));
    const QString shown = dialog.sourceName();
    // Looks for the text on both sides of the password's semicolon. Code that cut the string at
    // each semicolon would hide the first part and still show the second.
    EXPECT_FALSE(shown.contains(QStringLiteral("pw")) || shown.contains(QStringLiteral("tables"))) << shown.toStdString();
    for (const auto& config : configs)
        EXPECT_EQ(config->connectionString.find(L"Qx7"), std::wstring::npos) << "no password in the stored source";

    // Without a data store, or with a wrong password, nothing is connected and the page says why.
    const struct {
        // Each case breaks one thing only: the first has the right password but no data store, the
        // second names the store but has a password the server rejects.
        QString text;
        const char* said;
    } refused[] = {{login, "names no data store"},
                   {QStringLiteral("Service=%1; Username=%2; Password=wrong; DataStore=gis")
                        .arg(service(), QLatin1String(kPgUser)),
                    "password authentication failed"}};
    for (const auto& c : refused) {
        connection->setText(c.text);
        EXPECT_TRUE(connect(dialog).empty()) << c.said;
        EXPECT_TRUE(page->lastErrors().join(QLatin1Char(' ')).contains(QLatin1String(c.said)))
            << page->lastErrors().join(QLatin1Char(' ')).toStdString();
    }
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
    // One dialog goes through all cases, so each login after the first also shows that a refusal
    // leaves the page ready for another try.
    kvon::ConnectDataSourceDlg dialog(model, window);
    for (const auto& c : cases) {
        QString said;
        kvon::ServerConnectionWidget* page = logIn(dialog, c.server, c.password, &said);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->isLoggedIn()) << c.what;
        EXPECT_TRUE(said.startsWith(QStringLiteral("Login to the server failed.|"))) << c.what;
        EXPECT_TRUE(said.contains(QLatin1String(c.reason))) << c.what << ": " << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("server '") + c.server)) << c.what << ": " << said.toStdString();
        // The case whose password is the plain word "wrong" is exempt, since meeting that word in
        // a message would not prove that the password was shown.
        EXPECT_FALSE(said.contains(c.password) && c.password != QStringLiteral("wrong")) << c.what;
        // simplified() trims the ends and turns each run of white space, line breaks included,
        // into one space; a text equal to its simplified form had none of these.
        EXPECT_EQ(said, said.simplified()) << c.what << ": the server's text on one line, single-spaced";
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("pbOk"))->isEnabled());
    }
    EXPECT_EQ(buildings(), 0);
}

// Values no model can hold: refused by table, feature and column, and
// nothing of the table lands (a point at 1e308 would be an infinite box of
// the spatial index, a NaN height a NULL).
TEST_F(PostgresServerConnectionTest, NonFiniteAndFarValuesAreRefusedByTableFeatureAndColumn)
{
    // Has to stay open to the end of the test: the login is not remembered, so the imports below
    // depend on the password known while it lives.
    kvon::ConnectDataSourceDlg dialog(model, window);
    const std::vector<std::shared_ptr<DataImportConfig>> configs = connectGis(dialog);
    const struct {
        const wchar_t* table;
        const char* filter; // the one row read, empty: all
        const char* said;
    } cases[] = {
        {L"far", "", "feature 2 in 'geom' has a coordinate that is not finite or lies beyond \u00b11,000,000,000"},
        {L"heights", "name = 'Endless'", "for 'Height' (from height_m) is not a finite number"},
        {L"heights", "name = 'Unknown'", "for 'Height' (from height_m) is not a finite number"},
        {L"heights", "name = 'Tower'", "for 'Height' (from height_m) lies beyond \u00b11,000,000,000 m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        std::shared_ptr<FdoDataImportConfig> source = table(configs, c.table);
        ASSERT_TRUE(source);
        source->targetClassName = L"Building";
        // 'far' has neither a name nor a height column, so there is nothing to map for it.
        if (std::wstring(c.table) == L"heights") {
            source->attributeMappings[L"Name"] = {L"name", kvon::UOM_None};
            source->attributeMappings[L"Height"] = {L"height_m", kvon::UOM_None};
        }
        // Narrows 'heights' to one row for each case, so the refusal can only come from that row's
        // value. For 'far' the filter is empty and both rows are read.
        source->sourceFilter = QString::fromUtf8(c.filter).toStdWString();
        ASSERT_TRUE(source->save(false));
        kvon::BBox2d extent;
        uint64_t added = 0, updated = 0, removed = 0;
        EXPECT_FALSE(source->import(extent, added, updated, removed, false, true));
        const QString why = QString::fromStdWString(source->failedReason());
        // The expected text holds a plus-minus sign, which is outside ASCII, hence the conversion
        // from UTF-8.
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.said))) << why.toStdString();
        EXPECT_TRUE(why.contains(QStringLiteral("table '") + QString::fromWCharArray(c.table) + QLatin1Char('\'')))
            << why.toStdString();
        EXPECT_EQ(buildings(), 0);
    }
    // The finite rows of the same table are taken.
    std::shared_ptr<FdoDataImportConfig> fine = table(configs, L"heights");
    // This is the object the loop has already given its target class and mappings; only the filter
    // changes. The height of 5.0 therefore arrives through the mapping set there.
    fine->sourceFilter = L"name = 'Fine'";
    ASSERT_TRUE(fine->save(false));
    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    ASSERT_TRUE(fine->import(extent, added, updated, removed, false, true))
        << QString::fromStdWString(fine->failedReason()).toStdString();
    EXPECT_DOUBLE_EQ(heightOf(L"Fine"), 5.0);
}

// A table another session holds locked: the import's read waits on the
// server. Cancel reaches the waiting statement, and without Cancel the lock
// timeout ends the wait; nothing of the table lands either way.
TEST_F(PostgresServerConnectionTest, AnImportOfALockedTableIsCancelledOrEndsByTheLockTimeout)
{
    kvon::ConnectDataSourceDlg dialog(model, window);
    std::shared_ptr<FdoDataImportConfig> source = table(connectGis(dialog), L"buildings");
    ASSERT_TRUE(source);
    source->targetClassName = L"Building";
    ASSERT_TRUE(source->save(false));

    QProcess locker;
    QString why;
    // ACCESS EXCLUSIVE is the one lock mode that conflicts even with a plain SELECT, so the
    // import's read has to wait. The transaction is never committed and keeps the lock while
    // psql's input stays open.
    ASSERT_TRUE(s_server->hold(locker, QStringLiteral("BEGIN; LOCK TABLE buildings IN ACCESS EXCLUSIVE MODE;"), why))
        << why.toStdString();
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "lock timeout");
        // The condition turns true once some lock request on the server is not granted, that is,
        // when the import really waits. It asks through a session of its own, and reading pg_locks
        // does not need the locked table.
        const QString said = importLocked(source, cancel, [] {
            return s_server->answer(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted")) != QStringLiteral("0");
        });
        EXPECT_TRUE(said.contains(cancel ? QStringLiteral("The import was cancelled.") : QStringLiteral("lock timeout")))
            << said.toStdString();
        EXPECT_EQ(buildings(), 0);
    }
    // End of input makes psql quit, and the server rolls its open transaction back and frees the
    // table for the tests that follow.
    locker.closeWriteChannel();
    locker.waitForFinished(30000);
}

TEST_F(PostgresServerConnectionTest, RememberPasswordKeepsItForTheSessionOnlyWhenTicked)
{
    for (const bool remember : {true, false}) {
        // Declared outside the dialog's block, so the same source can be asked before and after
        // the dialog is gone.
        std::shared_ptr<FdoDataImportConfig> source;
        {
            kvon::ConnectDataSourceDlg dialog(model, window);
            kvon::ServerConnectionWidget* page = logIn(dialog, service(), QLatin1String(kPgPassword), nullptr, remember);
            ASSERT_TRUE(page && page->isLoggedIn());
            auto* stores = page->findChild<QComboBox*>(QStringLiteral("dataStoreCombo"));
            stores->setCurrentIndex(stores->findText(QStringLiteral("gis")));
            source = table(connect(dialog), L"buildings");
            ASSERT_TRUE(source);
            std::wstring user;
            EXPECT_FALSE(source->needsConnectionCredentials(user)) << "known while the connect and import run";
        }
        std::wstring user;
        // With the box ticked nothing is needed after the dialog; unticked, the password is needed
        // again. The user name is filled in either way, as the next check shows.
        EXPECT_EQ(source->needsConnectionCredentials(user), !remember)
            << (remember ? "ticked: kept for the session" : "unticked: forgotten once the dialog is done");
        EXPECT_EQ(user, L"surveyor");
        fdo::ServerConnection known;
        ASSERT_TRUE(fdo::ServerConnection::FromSource(source->connectionString, known));
        // Clears what the ticked round has kept. Otherwise the unticked round would still find a
        // password for this server and seem to need none, and so would later tests.
        fdo::ServerCredentials::Forget(known);
    }
}

TEST_F(PostgresServerConnectionTest, ALaterRefreshAsksForThePasswordAgainAfterARefusalAndSkipsACancelledSource)
{
    // These objects outlive the document they were saved in; after it is reopened only their ids
    // and connection strings are used.
    std::vector<std::shared_ptr<FdoDataImportConfig>> sources;
    {
        kvon::ConnectDataSourceDlg dialog(model, window);
        kvon::ServerConnectionWidget* page = logIn(dialog, service(), QLatin1String(kPgPassword));
        ASSERT_TRUE(page && page->isLoggedIn());
        auto* stores = page->findChild<QComboBox*>(QStringLiteral("dataStoreCombo"));
        stores->setCurrentIndex(stores->findText(QStringLiteral("gis")));
        const std::vector<std::shared_ptr<DataImportConfig>> configs = connect(dialog);
        for (const wchar_t* name : {L"buildings", L"survey_points"})
            sources.push_back(table(configs, name));
        ASSERT_TRUE(sources[0] && sources[1]);
        sources[0]->targetClassName = L"Building";
        sources[0]->attributeMappings[L"Name"] = {L"name", kvon::UOM_None};
        sources[0]->attributeMappings[L"Height"] = {L"height_m", kvon::UOM_None};
        sources[1]->targetClassName = L"PointOfInterest";
        for (const auto& source : sources)
            ASSERT_TRUE(source->save(false));
    }
    // As after a restart: the password was not to be remembered.
    app->CloseDocument();
    ASSERT_NE(app->OpenDocument(modelPath, false, false, false, nullptr), nullptr);
    model = app->GetActiveModel();
    // The window is its parent and would delete it too, for instance when an assertion leaves the
    // test early. The QPointer turns null in that case, so the delete at the end cannot hit a dead
    // object.
    QPointer<kvon::DataSourceExplorer> explorer = new kvon::DataSourceExplorer(window);
    const QSet<qint64> both{sources[0]->id(), sources[1]->id()};
    const auto points = [this] {
        return kvon::CityObject(model->Db(), L"PointOfInterest").queryCount(fdo::Expression());
    };
    auto* refresh = explorer->findChild<QAction*>(QStringLiteral("REFRESH"));
    ASSERT_TRUE(refresh);

    {
        // The first prompt cancelled, the second refused once, then right.
        explorer->selectDataSources(both);
        ASSERT_TRUE(refresh->isEnabled());
        // Must exist before the trigger, which does not return until its modal windows are closed;
        // the script's timer runs inside their event loops and answers them. Three prompts follow:
        // Cancel for one source, then a wrong and a right password for the other.
        ModalScript script({std::nullopt, QStringLiteral("wrong"), QLatin1String(kPgPassword)});
        refresh->trigger();
        ASSERT_EQ(script.prompts.size(), 3) << script.prompts.join(QLatin1Char(',')).toStdString();
        // A noted prompt reads "source/user", so the part before the slash is the source. The
        // selection is a QSet, which has no order, so the test reads from the prompts which source
        // came first instead of assuming it.
        const QString cancelled = script.prompts[0].section(QLatin1Char('/'), 0, 0);
        const QString asked = script.prompts[1].section(QLatin1Char('/'), 0, 0);
        EXPECT_NE(cancelled, asked) << "a cancelled prompt does not stop the next source's";
        EXPECT_EQ(script.prompts[2], script.prompts[1]) << "the same source is asked again";
        EXPECT_TRUE(script.prompts[0].endsWith(QStringLiteral("/surveyor"))) << "the stored user is offered";
        // The single box belongs to the refused password; cancelling a prompt brings up none.
        ASSERT_EQ(script.boxes.size(), 1) << script.boxes.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(script.boxes[0].startsWith(QStringLiteral("Connecting to Data Source Failed|")));
        EXPECT_TRUE(script.boxes[0].endsWith(QStringLiteral(" cannot connect to ") + asked
                                             + QStringLiteral(" with the given credentials.")))
            << script.boxes[0].toStdString();
        const bool buildingsAsked = asked == QStringLiteral("buildings");
        // If 'buildings' was the source asked twice, its 3 rows are in and no point is; if it was
        // the one cancelled, there are 0 buildings and 1 point.
        EXPECT_EQ(buildings(), buildingsAsked ? 3 : 0) << "only the source with accepted credentials is refreshed";
        EXPECT_EQ(points(), buildingsAsked ? 0 : 1);
        const std::vector<std::shared_ptr<DataImportConfig>> left = explorer->selectedConfigs();
        ASSERT_EQ(left.size(), 1u) << "the cancelled source is deselected";
        EXPECT_EQ(QString::fromStdWString(left.front()->name), asked);
    }
    {
        // Accepted once, known for the session: no prompt.
        explorer->selectDataSources(both);
        // With no answers given, an unexpected prompt would be cancelled and noted, so the test
        // would fail on the list of prompts instead of hanging. Both sources use the same server
        // and user, so one accepted password serves the two.
        ModalScript script({});
        refresh->trigger();
        EXPECT_TRUE(script.prompts.isEmpty()) << script.prompts.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(buildings(), 3);
        EXPECT_EQ(points(), 1);
    }
    {
        // Known: Configure reads the tables' columns (on its worker) before its dialog opens.
        explorer->selectDataSources(both);
        // Fetched before Configure runs, so that the same objects can be asked for their source
        // tables afterwards.
        const std::vector<std::shared_ptr<DataImportConfig>> configs = explorer->selectedConfigs();
        ASSERT_EQ(configs.size(), 2u);
        ModalScript script({});
        explorer->onConfigureDataSourcesAction();
        EXPECT_TRUE(script.prompts.isEmpty()) << script.prompts.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(script.boxes.isEmpty()) << script.boxes.join(QLatin1Char(',')).toStdString();
        // The script rejects a dialog it does not know and notes its class, so this list shows
        // that the configuration dialog opened once and nothing else did.
        EXPECT_EQ(script.others, QStringList{QStringLiteral("kvon::DataSourceConfigurationDlg")});
        for (const std::shared_ptr<DataImportConfig>& config : configs) {
            const auto* features = dynamic_cast<const FdoDataImportConfig*>(config.get());
            ASSERT_TRUE(features);
            EXPECT_NE(features->srcTable(), nullptr) << QString::fromStdWString(config->name).toStdString();
        }
    }
    {
        // Every prompt cancelled: Configure stops before its dialog.
        fdo::ServerConnection known;
        ASSERT_TRUE(fdo::ServerConnection::FromSource(sources[0]->connectionString, known));
        // Either source would do to name the login, as they share it. Without this the password
        // accepted above would still be known and no prompt would appear.
        fdo::ServerCredentials::Forget(known);
        explorer->selectDataSources(both);
        ModalScript script({std::nullopt, std::nullopt});
        EXPECT_EQ(explorer->onConfigureDataSourcesAction(), -1);
        EXPECT_EQ(script.prompts.size(), 2);
        EXPECT_TRUE(script.others.isEmpty()) << script.others.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(explorer->selectedConfigs().empty());
    }
    // Removed while the document is still open, since it shows the sources of that document's
    // model.
    delete explorer.data();
    app->CloseDocument();
    EXPECT_FALSE(storedBytes().contains(QByteArray(kPgPassword))) << "the typed password is not stored";
}

// The server's answers, mutated: rows of numbers (coordinates and heights,
// 'Infinity', 'NaN', 1e308 among them) stored in a table and imported. An
// import either refuses the table by name, keeping the model as it was, or
// stores only finite values within the model's reach.
class PostgresAnswersFuzz : public PostgresServerConnectionTest {};

TEST_F(PostgresAnswersFuzz, Mutations)
{
    kvon::ConnectDataSourceDlg dialog(model, window);
    std::shared_ptr<FdoDataImportConfig> source = table(connectGis(dialog), L"fuzzed");
    ASSERT_TRUE(source);
    source->targetClassName = L"Building";
    source->attributeMappings[L"Height"] = {L"height_m", kvon::UOM_None};
    ASSERT_TRUE(source->save(false));

    // Each line is one feature, written as x, y and height. The last seed starts exactly on the
    // limit of 1e9, and since the shape built from it reaches one unit further, it also has a
    // corner at 1,000,000,001.
    const std::vector<QByteArray> seeds = {"500000 5500000 7.5\n500100 5500000 21",
                                           "1e308 -1e308 3\n500000 5500000 4", "500000 5500000 Infinity",
                                           "500000 5500000 NaN", "500000 5500000 -Infinity\n2e9 0 1",
                                           "500000 5500000 2e9", "1e9 1e9 1e9"};
    oriv::test::FuzzOptions options;
    options.dictionary = {"Infinity", "-Infinity", "NaN", "1e308", "-1e308", "1e9", "1.0000001e9", "0", "\n", " "};
    options.maxSize = 512;
    oriv::test::FuzzFirstFailure failure;
    oriv::test::fuzzLoop("PostgresAnswersFuzz", seeds, [&](const QByteArray& input) {
        // Numbers only reach the statement: the fuzzer makes values, not SQL.
        QStringList rows;
        // Takes at most eight lines, so an input makes one to eight features. An empty input still
        // splits into one empty line, which becomes a row of zeros, so the INSERT is not left
        // without values.
        for (const QByteArray& line : input.split('\n').mid(0, 8)) {
            QStringList numbers;
            for (const QByteArray& token : line.simplified().split(' ')) {
                QString number;
                for (const char c : token)
                    if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-')
                        number += QLatin1Char(c);
                numbers << QLatin1Char('\'') + (number.isEmpty() ? QStringLiteral("0") : number.left(40))
                               + QStringLiteral("'::float8");
            }
            // A short line is filled up with zeros: "500000 5500000" becomes a feature of height
            // 0. Numbers after the third are ignored.
            while (numbers.size() < 3)
                numbers << QStringLiteral("0");
            const QString& x = numbers[0];
            const QString& y = numbers[1];
            // Builds a right triangle with sides of one unit: from 500000 5500000 to 500001
            // 5500000, to 500000 5500001 and back. At 1e308 adding 1 changes nothing, so there the
            // shape shrinks to a single point.
            rows << QStringLiteral("('F', %3, ST_SetSRID(ST_MakePolygon(ST_MakeLine(ARRAY[ST_MakePoint(%1, %2), "
                                   "ST_MakePoint(%1 + 1, %2), ST_MakePoint(%1, %2 + 1), ST_MakePoint(%1, %2)])), 32633))")
                        .arg(x, y, numbers[2]);
        }
        // Both statements go out in one request and so form one transaction: if the server refuses
        // a value, such as a word that is no number, the DELETE is undone as well and the import
        // reads the rows of an earlier input.
        s_server->answer(QStringLiteral("DELETE FROM fuzzed; INSERT INTO fuzzed(name, height_m, geom) VALUES ")
                         + rows.join(QLatin1Char(',')));
        // Taken anew for each input, because the buildings stored by earlier successful imports
        // are still in the model.
        const int64_t before = buildings();
        kvon::BBox2d extent;
        uint64_t added = 0, updated = 0, removed = 0;
        if (!source->import(extent, added, updated, removed, false, true)) {
            const std::wstring why = source->failedReason();
            if (why.find(L"table 'fuzzed'") == std::wstring::npos)
                failure.record(input, L"a refusal that does not name the table: " + why);
            if (buildings() != before)
                failure.record(input, "a refused import changed the model");
            return;
        }
        kvon::CityObject building(model->Db(), L"Building");
        if (!building.querySequential())
            return;
        while (building.readNext()) {
            const fdo::Value height = building.get(L"Height");
            kvon::GeometryBuffer shape;
            const bool shaped = building.getGeometryBuffer(shape);
            const kvon::BBox2d box = shaped ? shape.GetBBox2d() : kvon::BBox2d();
            // Written as "not within the limit" because any comparison with NaN is false: `abs(v)
            // > 1e9` would let NaN through, while this form records it. A null height counts as 0,
            // and a building without a shape is passed over.
            for (const double v : {height.IsNull() ? 0.0 : height.AsReal(), box.min.x, box.min.y, box.max.x, box.max.y})
                if (shaped && !(std::abs(v) <= 1e9))
                    failure.record(input, "a stored value that is not finite or beyond 1e9: " + std::to_string(v));
        }
    }, options);
    // The loop only records failures, together with the input that caused them; they are reported
    // here once it has ended.
    EXPECT_TRUE(failure.empty()) << failure.report();
}

} // namespace
