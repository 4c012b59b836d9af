/*
 * Checks how the files folder is derived from a model's path and how a model that is damaged or
 * out of date is judged. One table drives most of it: a case harms a new model, ValidateModel then
 * names the fault by a code, and Database::Open shows whether that fault keeps the model shut. The
 * model has to be closed between the harm and the check. Damaged settings are the exception: they
 * count as valid and are replaced by defaults.
 */
#include "StoreTestModel.h"

#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_Platform/Files/SideFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kvon;
using storetest::TempModel;

TEST(DatabaseSchema, PathsAndVersion)
{
    // Only the last extension is dropped, in upper or lower case, and ".." is resolved:
    // "/m/x/../y/A.b.sqlite" becomes "/m/y/A.b" plus ".files/".
    EXPECT_EQ(DatabaseSchema::FilesPath(L"/m/x/City.SQLITE"), L"/m/x/City.files/");
    EXPECT_EQ(DatabaseSchema::FilesPath(L"/m/x/../y/A.b.sqlite"), L"/m/y/A.b.files/");
    EXPECT_EQ(DatabaseSchema::UnverPath(L"/m/City.files"), L"/m/City.files/unversioned/");
    EXPECT_EQ(DatabaseSchema::CurrentVersion().toString(), "15.0.0");
}

TEST(DatabaseSchema, ValidateModelCodes)
{
    // Each case damages a fresh, closed model in its own way.
    int settingsFifo = -1; // the writer end, held so that a reader would wait
    const struct {
        const char* name;
        int code;
        std::function<void(TempModel&)> damage;
        bool settingsSetAside = false; // opens with default settings, the file set aside
        // -1 where ValidateModel must leave the reason alone; only the cases with code 1 expect
        // one.
        int reason = -1;               // why an unreadable one is
    } cases[] = {
        {"valid", 0, [](TempModel&) {}},
        {"missing", 1,
         [](TempModel& m) {
             m.db.reset();
             QFile::remove(QString::fromStdWString(m.path));
         },
         false, DatabaseSchema::CannotOpen},
        {"not sqlite", 1,
         [](TempModel& m) {
             m.db.reset(); // closed first: closing writes the database file
             QFile f(QString::fromStdWString(m.path));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("this is not a database, only some text long enough to be read as one......");
         },
         false, DatabaseSchema::NotAModel},
        {"sqlite without the model's tables", 1,
         [](TempModel& m) {
             m.db.reset();
             QFile::remove(QString::fromStdWString(m.path));
             const auto db = fdo::Database::Open(m.path, fdo::Database::Open_Create, nullptr);
             ASSERT_TRUE(db);
             EXPECT_TRUE(db->Exec("CREATE TABLE shopping(item TEXT)"));
         },
         false, DatabaseSchema::NotAModel},
        // The schema page's header overwritten, as a failing disk leaves it.
        {"damaged schema page", 1,
         [](TempModel& m) {
             m.db.reset();
             QFile f(QString::fromStdWString(m.path));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // The first 100 bytes are SQLite's file header and stay whole, so the file still
             // counts as a database: Damaged, not NotAModel.
             ASSERT_TRUE(f.seek(100));
             f.write(QByteArray(12, '\xff'));
         },
         false, DatabaseSchema::Damaged},
        {"no version", 2, [](TempModel& m) { ASSERT_TRUE(m.db->RemoveMetaValue("SchemaVersion")); }},
        {"bad version", 2, [](TempModel& m) { ASSERT_TRUE(m.db->SetMetaValue("SchemaVersion", L"x.1")); }},
        {"newer", 3, [](TempModel& m) { ASSERT_TRUE(m.db->SetMetaValue("SchemaVersion", L"15.0.1")); }},
        {"arbitrary xy", 4, [](TempModel& m) { ASSERT_TRUE(m.db->SetMetaValue("CoordinateSystem", L"XY-M")); }},
        {"no cs", 4, [](TempModel& m) { ASSERT_TRUE(m.db->SetMetaValue("CoordinateSystem", L"")); }},
        // Every model setting has a default: a damaged settings file does not
        // keep the model from opening.
        {"broken settings", 0,
         [](TempModel& m) {
             QFile f(m.filesPath() + "ModelSettings.json");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("{ broken");
         },
         true},
        {"settings too large", 0,
         [](TempModel& m) {
             QFile f(m.filesPath() + "ModelSettings.json");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             ASSERT_TRUE(f.resize(100LL << 20)); // sparse
         },
         true},
        {"files folder is a file", 5,
         [](TempModel& m) {
             m.db.reset();
             const QString files = QString::fromStdWString(DatabaseSchema::FilesPath(m.path));
             ASSERT_TRUE(QDir(files).removeRecursively());
             // FilesPath ends in "/", which has to go before a plain file can take the name.
             QFile f(QDir::cleanPath(files));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         }},
        {"settings a link out of the folder", 0,
         [](TempModel& m) {
             // Lies beside the files folder, not in it. Its content is valid JSON, so only the
             // link can be the reason to set it aside.
             QFile f(m.dir.filePath("victim.json"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("{}");
             f.close();
             ASSERT_TRUE(QFile::remove(m.filesPath() + "ModelSettings.json"));
             ASSERT_TRUE(QFile::link(f.fileName(), m.filesPath() + "ModelSettings.json"));
         },
         true},
        {"settings a FIFO", 0,
         [&settingsFifo](TempModel& m) {
             const QByteArray name = QFile::encodeName(m.filesPath() + "ModelSettings.json");
             ASSERT_TRUE(QFile::remove(m.filesPath() + "ModelSettings.json"));
             ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
             // Opened for both ends, this does not wait for a partner. While it is held, a plain
             // read would wait for data instead of meeting the end of the file.
             settingsFifo = ::open(name.constData(), O_RDWR | O_NONBLOCK);
             ASSERT_GE(settingsFifo, 0);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempModel m;
        c.damage(m);
        m.db.reset();
        std::wstring details;
        // Preset to a value that is no real reason, so an untouched one shows.
        DatabaseSchema::UnreadableReason reason = DatabaseSchema::UnreadableReason(-1);
        EXPECT_EQ(DatabaseSchema::ValidateModel(m.path, &details, &reason), c.code);
        EXPECT_EQ(details.empty(), c.code == 0);
        EXPECT_EQ(int(reason), c.reason);
        QString error;
        // Empties the list of files set aside earlier, so that the one read below holds just what
        // this open adds.
        SideFile::TakeSetAside();
        std::unique_ptr<Database> opened = Database::Open(m.path, &error);
        // Code 4 is reported but does not keep the model shut: without a usable coordinate system
        // it still opens. Codes 1, 2, 3 and 5 do.
        EXPECT_EQ(opened != nullptr, c.code == 0 || c.code == 4) << error.toStdString();
        const std::wstring settings = DatabaseSchema::FilesPath(m.path) + L"ModelSettings.json";
        if (c.settingsSetAside) {
            EXPECT_EQ(SideFile::TakeSetAside(), std::vector<std::wstring>{settings});
            ASSERT_TRUE(opened);
            EXPECT_TRUE(opened->GetModelSettings()->getRightSideDriving());
            // Storing a setting must leave a regular file in place of the one set aside; a FIFO
            // still standing there would fail isFile.
            EXPECT_TRUE(opened->GetModelSettings()->setSketch2DMode(true));
            EXPECT_TRUE(QFileInfo(QString::fromStdWString(settings)).isFile());
        }
        opened.reset();
        if (settingsFifo >= 0)
            ::close(settingsFifo);
        settingsFifo = -1;
    }
}

TEST(DatabaseSchema, OlderModelsNeedAnUpgrade)
{
    TempModel m;
    EXPECT_FALSE(DatabaseSchema::NeedsUpgrade(m.path));
    ASSERT_TRUE(m.db->SetMetaValue("SchemaVersion", L"7.3.9"));
    EXPECT_TRUE(DatabaseSchema::NeedsUpgrade(m.path));
    // Edit refuses an older schema, so the model is opened for the upgrade, and that leaves the
    // stored 7.3.9 as it is.
    m.reopen(Database::OpenMode::Upgrade);
    EXPECT_EQ(m.db->GetVersion(), DbVersion(7, 3, 9));
    EXPECT_LT(m.db->GetVersion(), DbVersion(7, 4, 0));
    // A missing file is not an old one: the answer is false.
    EXPECT_FALSE(DatabaseSchema::NeedsUpgrade(m.dir.filePath("none.sqlite").toStdWString()));
}
