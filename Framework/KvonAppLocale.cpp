#include "KvonAppLocale.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Units/LocaleSettings.h>

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QTranslator>

namespace kvon {

namespace {

// A locale name becomes part of folder paths, so only plain names pass.
bool kvonAppIsPlainLocaleName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return plain.match(name).hasMatch();
}

// The Windows language abbreviation and identifier of a locale name.
struct KvonAppWindowsLocale {
    const char* name;
    const char* abbreviation;
    int id;
};

const KvonAppWindowsLocale kKvonAppWindowsLocales[] = {
    {"cs-CZ", "CSY", 1029}, {"da-DK", "DAN", 1030}, {"de-AT", "DEA", 3079},
    {"de-CH", "DES", 2055}, {"de-DE", "DEU", 1031}, {"el-GR", "ELL", 1032},
    {"en-AU", "ENA", 3081}, {"en-CA", "ENC", 4105}, {"en-GB", "ENG", 2057},
    {"en-IE", "ENI", 6153}, {"en-IN", "ENN", 16393}, {"en-NZ", "ENZ", 5129},
    {"en-US", "ENU", 1033}, {"es-ES", "ESN", 3082}, {"es-MX", "ESM", 2058},
    {"fi-FI", "FIN", 1035}, {"fr-BE", "FRB", 2060}, {"fr-CA", "FRC", 3084},
    {"fr-CH", "FRS", 4108}, {"fr-FR", "FRA", 1036}, {"hu-HU", "HUN", 1038},
    {"it-CH", "ITS", 2064}, {"it-IT", "ITA", 1040}, {"ja-JP", "JPN", 1041},
    {"ko-KR", "KOR", 1042}, {"nb-NO", "NOR", 1044}, {"nl-BE", "NLB", 2067},
    {"nl-NL", "NLD", 1043}, {"pl-PL", "PLK", 1045}, {"pt-BR", "PTB", 1046},
    {"pt-PT", "PTG", 2070}, {"ro-RO", "ROM", 1048}, {"ru-RU", "RUS", 1049},
    {"sk-SK", "SKY", 1051}, {"sv-SE", "SVE", 1053}, {"tr-TR", "TRK", 1055},
    {"uk-UA", "UKR", 1058}, {"zh-CN", "CHS", 2052}, {"zh-HK", "ZHH", 3076},
    {"zh-TW", "CHT", 1028},
};

// Unknown names give an empty abbreviation and 0, as Windows answers them.
KvonAppWindowsLocale kvonAppWindowsLocale(const QString& name)
{
    for (const KvonAppWindowsLocale& locale : kKvonAppWindowsLocales) {
        if (name.compare(QLatin1String(locale.name), Qt::CaseInsensitive) == 0)
            return locale;
    }
    return {"", "", 0};
}

} // namespace

void KvonAppLocale::InitI18N(QObject* owner, const QSettings* user, const QSettings* system,
                             const QString& appFolder)
{
    for (QTranslator* translator : qAsConst(m_translators))
        QCoreApplication::removeTranslator(translator);
    m_translators.clear();

    // A chosen locale that is no plain name is refused: the name becomes
    // part of folder paths.
    auto plainLocale = [](const QString& name, const char* source) {
        if (name.isEmpty() || kvonAppIsPlainLocaleName(name))
            return name;
        KVON_LOG(Log::Warning, "ignoring locale setting '" << source << "': '" << name
                                                           << "' is not a locale name");
        return QString();
    };

    m_name.clear();
    if (user && user->contains(QStringLiteral("UserLocaleOverride"))) {
        m_name = plainLocale(user->value(QStringLiteral("UserLocaleOverride")).toString(), "UserLocaleOverride");
    }
    if (m_name.isEmpty() && system) {
        m_name = plainLocale(system->value(QStringLiteral("LangLong/"), QString()).toString(), "LangLong/");
    }
    if (m_name.isEmpty())
        m_name = QStringLiteral("en-US");

    KVON_LOG(Log::Info, "init application locale using: '" << m_name << "'");

    QLocale::setDefault(QLocale::c());
    LocaleSettings::SetAppLang(m_name.left(2));

    const KvonAppWindowsLocale windowsLocale = kvonAppWindowsLocale(m_name);
    m_winStr = QString::fromLatin1(windowsLocale.abbreviation);
    m_id = windowsLocale.id;

    if (m_name == QLatin1String("en-US"))
        return;

    const std::wstring folder = File::AbsoluteFilePath((appFolder + QLatin1Char('/') + m_name).toStdWString());
    std::vector<std::wstring> files;
    File::ProcessEntries(
        [&files](const std::wstring& entry) {
            files.push_back(entry);
            return true;
        },
        folder, L"*.qm", 19);

    if (files.empty()) {
        KVON_LOG(Log::Warning, QStringLiteral("No translation files (.qm) found in the locale dir '%1'")
                                   .arg(QString::fromStdWString(folder)));
    }
    for (const std::wstring& file : files) {
        auto* translator = new QTranslator(owner);
        if (translator->load(QString::fromStdWString(file))) {
            KVON_LOG(Log::Info, "adding translation file: " << file);
            QCoreApplication::installTranslator(translator);
            m_translators.append(translator);
        } else {
            KVON_LOG(Log::Warning, "Failed to load translation file: " << file);
            delete translator;
        }
    }
}

} // namespace kvon
