// The view's sun and sky settings against real files in the model's
// unversioned folder: defaults, partial files, the date's year, the written
// form, the legacy file's upgrade and the reload after undo or redo.

#include "Framework/Views/ViewTestSupport.h"

#include "common/LogCapture.h"

#include <Framework/DynamicSky/SunAndSky.h>

#include <QDir>
#include <QFile>

using kvon::Dom;
using kvon::SunAndSky;
using viewtest::DocumentViewFixture;

namespace {

class SunAndSkyTest : public DocumentViewFixture {
protected:
    QString unverFile(const char* name) const
    {
        return QDir(QString::fromStdWString(doc->GetUnverPath())).filePath(QString::fromLatin1(name));
    }
    void write(const char* name, const QByteArray& content) const
    {
        QFile file(unverFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    QByteArray read(const char* name) const
    {
        QFile file(unverFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static Dom date(int month, int day)
    {
        Dom value;
        value["month"] = Dom(month);
        value["day"] = Dom(day);
        return value;
    }
    SunAndSky& sky() { return *view->sunAndSky(); }
};

TEST_F(SunAndSkyTest, TheViewMakesOneForItsDocumentWithTheDefaults)
{
    ASSERT_NE(view->sunAndSky(), nullptr);
    EXPECT_EQ(view->sunAndSky(), view->sunAndSky());
    EXPECT_EQ(sky().view(), view.data());

    sky().load(); // no file: nothing changes
    EXPECT_EQ(sky().time()->getValue(), Dom(15.8));
    EXPECT_EQ(sky().date()->getValue(), date(4, 1));
    EXPECT_EQ(sky().cloudiness()->getValue(), Dom(0.12));
    EXPECT_EQ(sky().cloudAngle()->getValue().asDouble(), 0.0);
    EXPECT_EQ(sky().cloudSpeed()->getValue(), Dom(0.05));
    EXPECT_EQ(sky().time()->getName(), "sun_time");
    EXPECT_EQ(sky().date()->getName(), "sun_date");
    EXPECT_EQ(sky().cloudAngle()->getName(), "sky_cloudangle");

    viewtest::TestView detached;
    EXPECT_EQ(detached.sunAndSky(), nullptr);
}

TEST_F(SunAndSkyTest, TakingTheDocumentAgainMakesNewSettings)
{
    sky().time()->setValue(Dom(9.0));
    view->SetDocument(nullptr);
    view->SetDocument(doc);
    ASSERT_NE(view->sunAndSky(), nullptr);
    EXPECT_EQ(sky().time()->getValue(), Dom(15.8));

    // The new settings follow the document's file changes.
    write("SunAndSky.json", R"({"version": "0.9", "settings": {"sun_time": 7}})");
    Q_EMIT doc->FileChanged(L"unversioned/SunAndSky.json");
    EXPECT_EQ(sky().time()->getValue().asDouble(), 7.0);
}

TEST_F(SunAndSkyTest, LoadingSetsOnlyWhatTheFileNames)
{
    write("SunAndSky.json", R"({"version": "0.9", "settings": {"sun_time": 9}})");
    sky().load();
    EXPECT_EQ(sky().time()->getValue().asDouble(), 9.0);
    EXPECT_EQ(sky().date()->getValue(), date(4, 1));
    EXPECT_EQ(sky().cloudiness()->getValue(), Dom(0.12));
    EXPECT_EQ(sky().cloudSpeed()->getValue(), Dom(0.05));

    // A stored date carries no year; it falls in whatever year is current.
    write("SunAndSky.json", R"({"settings": {"sun_date": {"month": 12, "day": 24}, "sky_cloudangle": 270}})");
    sky().load();
    EXPECT_EQ(sky().date()->getValue(), date(12, 24));
    EXPECT_EQ(sky().cloudAngle()->getValue().asInt(), 270);
    EXPECT_EQ(sky().time()->getValue().asDouble(), 9.0);

    // An unreadable file changes nothing.
    write("SunAndSky.json", "{ not json");
    sky().load();
    EXPECT_EQ(sky().date()->getValue(), date(12, 24));
}

TEST_F(SunAndSkyTest, SavingWritesTheVersionAndEverySettingAndFlushesTheUndoStack)
{
    sky().cloudiness()->setValue(Dom(0.5));
    int flushes = 0;
    QObject::connect(doc.data(), &kvon::KvonDocument::UndoCommitted, [&flushes] { ++flushes; });
    ASSERT_TRUE(sky().save());
    EXPECT_GE(flushes, 1);

    const QByteArray text = read("SunAndSky.json");
    EXPECT_TRUE(text.contains("\r\n\t\"settings\": {\r\n\t\t"));
    bool ok = false;
    const Dom root = Dom::FromJson(text.toStdString(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(root["version"], Dom("1.0.0"));
    const Dom& settings = root["settings"];
    EXPECT_EQ(settings.size(), 5u);
    EXPECT_EQ(settings["sky_cloudiness"], Dom(0.5));
    EXPECT_EQ(settings["sun_time"], Dom(15.8));
    EXPECT_EQ(settings["sun_date"], date(4, 1));
    EXPECT_TRUE(settings.has("sky_cloudangle"));
    EXPECT_TRUE(settings.has("sky_cloudspeed"));

    // What was saved loads back into a fresh object.
    SunAndSky other(view);
    other.load();
    EXPECT_EQ(other.cloudiness()->getValue(), Dom(0.5));
}

TEST_F(SunAndSkyTest, TheLegacyFileIsUpgradedOnceAndDeleted)
{
    write("VisOptions.json", R"({"VisOptions": {"Cloudiness": 0.5, "CloudSpeed": 0.2, "CloudAngle": 90,
                                 "DayTime": 7.5, "DayOfMonth": 3, "Month": 6}})");
    sky().load();
    EXPECT_FALSE(QFile::exists(unverFile("VisOptions.json")));
    EXPECT_EQ(sky().cloudiness()->getValue(), Dom(0.5));
    EXPECT_EQ(sky().cloudSpeed()->getValue(), Dom(0.2));
    EXPECT_EQ(sky().cloudAngle()->getValue().asInt(), 90);
    EXPECT_EQ(sky().time()->getValue(), Dom(7.5));
    EXPECT_EQ(sky().date()->getValue(), date(6, 3));

    const Dom saved = Dom::FromJson(read("SunAndSky.json").toStdString());
    EXPECT_EQ(saved["settings"]["sky_cloudiness"], Dom(0.5));

    // Only what the old file had replaces the settings (it may hold no more
    // than the home view point); an unreadable one is deleted all the same.
    write("VisOptions.json", R"({"VisOptions": {"HomeCameraViewPoint": {}, "Cloudiness": 0.3}})");
    sky().load();
    EXPECT_EQ(sky().cloudiness()->getValue(), Dom(0.3));
    EXPECT_EQ(sky().time()->getValue(), Dom(7.5));
    write("VisOptions.json", "garbage");
    sky().load();
    EXPECT_FALSE(QFile::exists(unverFile("VisOptions.json")));
    EXPECT_EQ(sky().cloudiness()->getValue(), Dom(0.3));
}

TEST_F(SunAndSkyTest, AChangedSettingsFileIsReadAgain)
{
    ASSERT_TRUE(sky().save());
    write("SunAndSky.json", R"({"settings": {"sky_cloudiness": 0.9}})");

    oriv::test::LogCapture log(kvon::Log::Error);
    // Other files, and names that only look alike, are not ours.
    for (const wchar_t* other : {L"unversioned/sunandsky.json", L"unversioned/SunAndSky.json.bak", L"ModelSettings.json"})
        Q_EMIT doc->FileChanged(other);
    EXPECT_EQ(sky().cloudiness()->getValue(), Dom(0.12));
    EXPECT_FALSE(log.contains(L"Sun and sky has changed"));

    Q_EMIT doc->FileChanged(L"unversioned/SunAndSky.json");
    EXPECT_EQ(sky().cloudiness()->getValue(), Dom(0.9));
    EXPECT_TRUE(log.contains(L"Sun and sky has changed"));
}

} // namespace
