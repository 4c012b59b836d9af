// The application locale, its translation files and translated URLs.

#include "TestKvonApp.h"

#include <QFile>
#include <QLocale>
#include <QSettings>

using namespace kapptest;

// Checks how the application chooses its locale from a per-user override and a machine-wide stored
// value, and what follows from that choice: the locale name, its abbreviation and numeric id, the
// .qm files installed and the URLs translated through them. Each test fills the folder and the
// stores before loadedApp(), because the values asserted right after it are those that start-up
// chose. The log capture is also created before that call, so that the messages of start-up can be
// counted.
class KvonAppLocaleTest : public KvonAppTest {};

TEST_F(KvonAppLocaleTest, WithoutSettingsTheLocaleIsEnUsAndNothingIsTranslated)
{
    // An en-US folder is never read.
    folder->makeFolder(QStringLiteral("en-US"));
    // A real German translation file is planted here, so reading the folder would show up as an
    // "adding translation file" message.
    QFile::copy(QStringLiteral(KAPP_DE_QM), folder->path() + QStringLiteral("/en-US/kapp_de.qm"));
    LogCapture log;
    TestKvonApp& a = loadedApp();

    EXPECT_EQ(a.GetLocaleStr(), QStringLiteral("en-US"));
    EXPECT_EQ(a.GetLocaleWinStr(), QStringLiteral("ENU"));
    EXPECT_EQ(a.getLocaleId(), 1033);
    EXPECT_EQ(log.count(kvon::Log::Info, QStringLiteral("init application locale using: 'en-US'")), 1);
    EXPECT_EQ(log.count(kvon::Log::Info, QStringLiteral("adding translation file")), 0);
    // Without a translation the key itself comes back as the URL.
    EXPECT_EQ(a.GetUrl("kapp-help-url"), QUrl(QStringLiteral("kapp-help-url")));
}

TEST_F(KvonAppLocaleTest, InstallerLocaleInstallsItsFilesAndASecondRunRemovesThem)
{
    folder->makeFolder(QStringLiteral("de-DE"));
    const QString good = folder->path() + QStringLiteral("/de-DE/kapp_de.qm");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KAPP_DE_QM), good));
    const QString broken = folder->path() + QStringLiteral("/de-DE/zz_broken.qm");
    // The unreadable file sits beside the good one, to show that a failed load costs one warning
    // and does not keep the good file from being installed.
    folder->writeFile(QStringLiteral("de-DE/zz_broken.qm"), "not a translation file");
    folder->systemStore()->setValue(QStringLiteral("LangLong/"), QStringLiteral("de-DE"));

    LogCapture log;
    TestKvonApp& a = loadedApp();
    EXPECT_EQ(a.GetLocaleStr(), QStringLiteral("de-DE"));
    EXPECT_EQ(a.GetLocaleWinStr(), QStringLiteral("DEU"));
    EXPECT_EQ(a.getLocaleId(), 1031);
    // The default QLocale stays the C locale even though the application's own locale is German.
    EXPECT_EQ(QLocale(), QLocale::c());
    EXPECT_EQ(log.texts(kvon::Log::Info).filter(QStringLiteral("adding translation file")),
              QStringList{QStringLiteral("adding translation file: ") + good});
    EXPECT_EQ(log.texts(kvon::Log::Warning), QStringList{QStringLiteral("Failed to load translation file: ") + broken});
    EXPECT_EQ(a.GetUrl("kapp-help-url"), QUrl(QStringLiteral("https://example.org/hilfe")));

    // The machine store still says de-DE, so this also shows the override winning. The URL falling
    // back to its key proves that the German translation was really removed, not just that the
    // locale name changed.
    a.UserSettings()->setValue(QStringLiteral("UserLocaleOverride"), QStringLiteral("en-US"));
    a.InitI18N();
    EXPECT_EQ(a.GetLocaleStr(), QStringLiteral("en-US"));
    EXPECT_EQ(a.GetUrl("kapp-help-url"), QUrl(QStringLiteral("kapp-help-url")));
}

TEST_F(KvonAppLocaleTest, LocaleSourcesFallBackInTurn)
{
    struct Case {
        const char* name;
        QVariant override; // invalid: no key
        QString installed; // "LangLong/" of the machine store
        QString locale;
        QString abbreviation;
        int id;
    };
    // An override of QString() is a valid QVariant, so the key is written with an empty value,
    // whereas QVariant() leaves the key out. In "path in both", "de/../x" and then "/etc" are
    // refused, which leaves en-US with 1033. The name xx-YY is plain and so is taken, with an
    // empty abbreviation and id 0.
    const Case cases[] = {
        {"empty override", QString(), QStringLiteral("fr-FR"), QStringLiteral("fr-FR"), QStringLiteral("FRA"), 1036},
        {"override wins", QStringLiteral("ja-JP"), QStringLiteral("fr-FR"), QStringLiteral("ja-JP"), QStringLiteral("JPN"), 1041},
        // A locale becomes part of a folder path: only plain names are taken.
        {"path in the override", QStringLiteral("../../etc"), QStringLiteral("fr-FR"), QStringLiteral("fr-FR"), QStringLiteral("FRA"), 1036},
        {"path in both", QStringLiteral("de/../x"), QStringLiteral("/etc"), QStringLiteral("en-US"), QStringLiteral("ENU"), 1033},
        {"unknown locale", QVariant(), QStringLiteral("xx-YY"), QStringLiteral("xx-YY"), QString(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder = std::make_unique<AppFolder>();
        if (c.override.isValid())
            presetUserSettings({{QStringLiteral("UserLocaleOverride"), c.override}});
        folder->systemStore()->setValue(QStringLiteral("LangLong/"), c.installed);
        LogCapture log;
        TestKvonApp& a = loadedApp();
        EXPECT_EQ(a.GetLocaleStr(), c.locale);
        EXPECT_EQ(a.GetLocaleWinStr(), c.abbreviation);
        EXPECT_EQ(a.getLocaleId(), c.id);
        if (c.locale != QLatin1String("en-US")) {
            EXPECT_EQ(log.count(kvon::Log::Warning, QStringLiteral("No translation files (.qm) found in the locale dir '")
                                                        + folder->path() + QLatin1Char('/') + c.locale + QLatin1Char('\'')),
                      1);
        }
        // The application goes before the next turn replaces the folder it was started on.
        app.reset();
    }
}
