#include "StoreTestModel.h"

#include <Oriv_Data/DatabaseSchema.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kvon;
using storetest::TempModel;

TEST(DatabaseSchema, PathsAndVersion)
{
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
    } cases[] = {
        {"valid", 0, [](TempModel&) {}},
        {"missing", 1,
         [](TempModel& m) {
             m.db.reset();
             QFile::remove(QString::fromStdWString(m.path));
         }},
        {"not sqlite", 1,
         [](TempModel& m) {
             m.db.reset(); // closed first: closing writes the database file
             QFile f(QString::fromStdWString(m.path));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("this is not a database, only some text long enough to be read as one......");
         }},
        {"no version", 2, [](TempModel& m) { ASSERT_TRUE(m.db->RemoveMetaValue("SchemaVersion")); }},
        {"bad version", 2, [](TempModel& m) { ASSERT_TRUE(m.db->SetMetaValue("SchemaVersion", L"x.1")); }},
        {"newer", 3, [](TempModel& m) { ASSERT_TRUE(m.db->SetMetaValue("SchemaVersion", L"15.0.1")); }},
        {"arbitrary xy", 4, [](TempModel& m) { ASSERT_TRUE(m.db->SetMetaValue("CoordinateSystem", L"XY-M")); }},
        {"no cs", 4, [](TempModel& m) { ASSERT_TRUE(m.db->SetMetaValue("CoordinateSystem", L"")); }},
        {"broken settings", 5,
         [](TempModel& m) {
             QFile f(m.filesPath() + "ModelSettings.json");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("{ broken");
         }},
        {"settings a link out of the folder", 5,
         [](TempModel& m) {
             QFile f(m.dir.filePath("victim.json"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("{}");
             f.close();
             ASSERT_TRUE(QFile::remove(m.filesPath() + "ModelSettings.json"));
             ASSERT_TRUE(QFile::link(f.fileName(), m.filesPath() + "ModelSettings.json"));
         }},
        {"settings a FIFO", 5,
         [&settingsFifo](TempModel& m) {
             const QByteArray name = QFile::encodeName(m.filesPath() + "ModelSettings.json");
             ASSERT_TRUE(QFile::remove(m.filesPath() + "ModelSettings.json"));
             ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
             settingsFifo = ::open(name.constData(), O_RDWR | O_NONBLOCK);
             ASSERT_GE(settingsFifo, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempModel m;
        c.damage(m);
        m.db.reset();
        std::wstring details;
        EXPECT_EQ(DatabaseSchema::ValidateModel(m.path, &details), c.code);
        EXPECT_EQ(details.empty(), c.code == 0);
        QString error;
        const bool opens = Database::Open(m.path, &error) != nullptr;
        EXPECT_EQ(opens, c.code == 0 || c.code == 4) << error.toStdString();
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
    m.reopen(Database::OpenMode::Upgrade);
    EXPECT_EQ(m.db->GetVersion(), DbVersion(7, 3, 9));
    EXPECT_LT(m.db->GetVersion(), DbVersion(7, 4, 0));
    EXPECT_FALSE(DatabaseSchema::NeedsUpgrade(m.dir.filePath("none.sqlite").toStdWString()));
}
