/*
 * Keeps one process-wide set of display unit choices, holding for each culture and unit type the
 * units on offer, their decimals and the active one, and mirrors it to a JSON file. Built-in
 * defaults come first and documents are merged over them, so a document needs to hold only what
 * differs. The public functions lock the mutex of the shared state and then call the um helpers,
 * which take no lock themselves. Changed choices are set in memory first and saved under the same
 * lock, so the file follows the order of the changes.
 */
#include "UnitsManager.h"

#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Units/UnitConverter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

namespace kvon {
namespace {

constexpr int kUmSettingsVersion = 1;
constexpr int kUmMaxPrecision = 15;
constexpr int kUmCultureCount = 2;

const char* const kUmSettingsFile = "Units/DisplayUnitsSettings.json";
const char* const kUmDefaultsFile = "Units/Default/DisplayUnitsSettings.json";

// Indexed by UnitCulture and also written to the file as the culture's Name. QT_TRANSLATE_NOOP
// only marks a string for translation and yields it unchanged, so the file holds these English
// names in any interface language. A name changed here would no longer match files already saved.
const char* const kUmCultureNames[kUmCultureCount] = {
    QT_TRANSLATE_NOOP("kvon::UnitConverter", "Metric"),
    QT_TRANSLATE_NOOP("kvon::UnitConverter", "Imperial"),
};

// Indexed by UnitType, so the order must follow the enum. UT_None has no name, which is why the
// loops over types start at UT_Dimensionless.
const char* const kUmTypeNames[UT_Count] = {
    nullptr,
    QT_TRANSLATE_NOOP("kvon::UnitConverter", "Dimensionless"),
    QT_TRANSLATE_NOOP("kvon::UnitConverter", "Length / Distance"),
    QT_TRANSLATE_NOOP("kvon::UnitConverter", "Width / Diameter"),
    QT_TRANSLATE_NOOP("kvon::UnitConverter", "Stationing"),
    QT_TRANSLATE_NOOP("kvon::UnitConverter", "Speed"),
    QT_TRANSLATE_NOOP("kvon::UnitConverter", "Area"),
    QT_TRANSLATE_NOOP("kvon::UnitConverter", "Volume"),
    QT_TRANSLATE_NOOP("kvon::UnitConverter", "Weight"),
    QT_TRANSLATE_NOOP("kvon::UnitConverter", "Stress"),
    QT_TRANSLATE_NOOP("kvon::UnitConverter", "Moment"),
    QT_TRANSLATE_NOOP("kvon::UnitConverter", "Slope"),
    QT_TRANSLATE_NOOP("kvon::UnitConverter", "Angle"),
};

// The preference page shows one tab per domain, in this order.
struct UmDomain {
    const char* name;
    std::vector<UnitType> types;
};
// umToJson walks these lists to write the settings, so each type has to stand in exactly one of
// them: a type left out would not be saved.
const std::vector<UmDomain>& umDomains()
{
    static const std::vector<UmDomain> domains = {
        {QT_TRANSLATE_NOOP("kvon::UnitConverter", "Basic"),
         {UT_Length, UT_Width, UT_Area, UT_Volume, UT_Angle, UT_Dimensionless}},
        {QT_TRANSLATE_NOOP("kvon::UnitConverter", "Transportation"), {UT_Stationing, UT_Speed, UT_Slope}},
        {QT_TRANSLATE_NOOP("kvon::UnitConverter", "Structure"), {UT_Weight, UT_Stress, UT_Moment}},
    };
    return domains;
}

// Display decimals of each unit before the user changes them.
const int kUmDefaultPrecision[UOM_Count] = {
    0, 1, 2, 2, 3, 3, 2, 2, 2, 1, 1, 2, 3, // length
    0, 1, 0, 1, 0,                         // speed
    2, 0, 1, 3, 1, 3, 2, 3, 3,             // area
    2, 1, 0, 0, 2, 2, 1, 1, 3,             // volume
    1, 3, 1,                               // weight
    2, 2,                                  // stress
    2, 2,                                  // moment
    2, 4, 2,                               // slope
    4, 6,                                  // angle
    2, 0,                                  // dimensionless, none
};

// Each unit carries its own decimals, so switching to another unit and back brings the earlier
// precision back.
struct UmChoice {
    Unit unit;
    int precision;
};

// The settings of one type in one culture. getPrecision looks up the active unit in units, so code
// that sets active from a request or a document goes through find or findOrAdopt first.
struct UmTypeSettings {
    Unit active = UOM_None;
    std::vector<UmChoice> units; // the culture's units of the type, and any adopted one

    // The pointer leads into the vector and holds only until units grows, as it may in
    // findOrAdopt.
    UmChoice* find(Unit unit)
    {
        for (UmChoice& c : units)
            if (c.unit == unit)
                return &c;
        return nullptr;
    }
    // A unit of the type that the culture does not offer, chosen before
    // (older settings, legacy migration), is kept and offered from then on.
    UmChoice* findOrAdopt(UnitType type, Unit unit)
    {
        UmChoice* choice = find(unit);
        if (choice || !UnitConverter::IsValidUnit(type, unit) || unit == UOM_None)
            return choice;
        // An adopted unit starts with the built-in decimals; a document being read may then
        // replace them.
        units.push_back({unit, kUmDefaultPrecision[unit]});
        return &units.back();
    }
};

using UmCultureSettings = std::array<UmTypeSettings, UT_Count>;

// The choices of both cultures stand side by side, so switching culture loses none. The mutex is
// not recursive: a function that holds it must not call a public function of UnitsManager.
struct UmState {
    std::mutex mutex;
    QString resourceDataPath;
    QString appDataPath;
    UnitCulture culture = UC_Metric;
    std::array<UmCultureSettings, kUmCultureCount> cultures;
};

UmState& umState();

bool umBelongsToCulture(Unit unit, UnitCulture culture)
{
    // Neutral units (slope, angle, knot) count for both.
    const bool metric = UnitConverter::IsMetric(unit);
    // Relies on the enum order: non-metric units up to UOM_KipFoot are imperial, except the knot,
    // and those after it are neutral. A neutral unit passes for Metric because it is not
    // imperialOnly, and for Imperial because it is not metric.
    const bool imperialOnly = !metric && unit <= UOM_KipFoot && unit != UOM_Knot;
    return culture == UC_Metric ? !imperialOnly : !metric;
}

// Builds the built-in choices of one culture. The UT_None slot keeps an empty list and UOM_None.
UmCultureSettings umDefaults(UnitCulture culture)
{
    UmCultureSettings settings;
    for (int t = UT_Dimensionless; t < UT_Count; ++t) {
        const auto type = static_cast<UnitType>(t);
        UmTypeSettings& ts = settings[t];
        // A culture offers its own units: feet are chosen by choosing
        // Imperial, so the culture, its stations and its standards agree.
        for (int u = 0; u < UOM_Count; ++u) {
            const auto unit = static_cast<Unit>(u);
            if (UnitConverter::IsValidUnit(type, unit) && umBelongsToCulture(unit, culture))
                ts.units.push_back({unit, kUmDefaultPrecision[u]});
        }
        // Grades read best as percentages in either culture.
        ts.active = type == UT_Slope ? UOM_Percent : UnitConverter::GetDefaultUnit(type, culture);
    }
    return settings;
}

// Leaves the data paths alone and takes no lock: umState calls it before the object is shared,
// initialize under the lock, and defaultSettingsJson on a local object.
void umResetToDefaults(UmState& s)
{
    s.culture = UC_Metric;
    s.cultures[UC_Metric] = umDefaults(UC_Metric);
    s.cultures[UC_Imperial] = umDefaults(UC_Imperial);
}

UmState& umState()
{
    // The lambda runs once, on first use, even when several threads arrive together. The object is
    // never deleted, so static destructors can still reach it.
    static UmState* state = [] {
        auto* s = new UmState; // used until the very end of the process
        umResetToDefaults(*s);
        return s;
    }();
    return *state;
}

// Without the check an empty folder would give a path at the file system root; callers take the
// empty result as no file. cleanPath removes doubled separators, so "/data/" gives
// "/data/Units/...".
QString umJoin(const QString& folder, const char* relative)
{
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder + QLatin1Char('/') + QLatin1String(relative));
}

// The match is exact, case included. The result is an index into UmState::cultures, or -1 for a
// missing or unknown name.
int umCultureFromName(const QString& name)
{
    for (int c = 0; c < kUmCultureCount; ++c)
        if (name == QLatin1String(kUmCultureNames[c]))
            return c;
    return -1;
}

UnitType umTypeFromName(const QString& name)
{
    for (int t = UT_Dimensionless; t < UT_Count; ++t)
        if (name == QLatin1String(kUmTypeNames[t]))
            return static_cast<UnitType>(t);
    return UT_None;
}

// Compares with the English names that umToJson writes. UOM_None doubles as the answer for a name
// not found, so the loop stops before it.
Unit umUnitFromName(const QString& name)
{
    for (int u = 0; u < UOM_None; ++u) {
        const char* english = UnitConverter::UnitToEnglish(static_cast<Unit>(u));
        if (english && name == QString::fromUtf8(english))
            return static_cast<Unit>(u);
    }
    return UOM_None;
}

void umReadDocument(UmState& s, const QJsonDocument& doc);

// Reads a settings file over the current settings. Entries that name no
// culture, type or unit of that type are skipped.
bool umReadFile(UmState& s, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        KVON_LOG(Log::Warning, "UnitsManager: cannot open " << path << ": " << file.errorString());
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (!doc.isObject()) {
        KVON_LOG(Log::Warning, "UnitsManager: cannot read " << path << ": " << error.errorString());
        return false;
    }
    // The state is first touched here, after the whole file has parsed, so a file that fails above
    // leaves it as it was.
    umReadDocument(s, doc);
    return true;
}

// Reads a settings document over the current settings.
void umReadDocument(UmState& s, const QJsonDocument& doc)
{
    // A key that is missing or of the wrong type reads as an empty array or object, so the loops
    // below do not run for it and the current settings stay.
    for (const QJsonValue& cv : doc.object().value(QLatin1String("UnitCulture")).toArray()) {
        const QJsonObject cultureObject = cv.toObject();
        const int c = umCultureFromName(cultureObject.value(QLatin1String("Name")).toString());
        if (c < 0)
            continue;
        // With no culture marked active the current one stays; with several marked the last one
        // wins.
        if (cultureObject.value(QLatin1String("Active")).toBool())
            s.culture = static_cast<UnitCulture>(c);
        // Domain names are not looked at: a type is recognised under whichever domain holds it.
        for (const QJsonValue& dv : cultureObject.value(QLatin1String("Domain")).toArray()) {
            for (const QJsonValue& tv : dv.toObject().value(QLatin1String("UnitType")).toArray()) {
                const QJsonObject typeObject = tv.toObject();
                const UnitType type = umTypeFromName(typeObject.value(QLatin1String("Name")).toString());
                if (type == UT_None)
                    continue;
                UmTypeSettings& ts = s.cultures[c][type];
                for (const QJsonValue& uv : typeObject.value(QLatin1String("Units")).toArray()) {
                    const QJsonObject unitObject = uv.toObject();
                    const Unit unit = umUnitFromName(unitObject.value(QLatin1String("Unit")).toString());
                    const bool active = unitObject.value(QLatin1String("Active")).toBool();
                    // Only an active unit can widen the list. Feet marked active under Metric are
                    // adopted, while feet merely listed there are skipped unless they were adopted
                    // before.
                    UmChoice* choice = active ? ts.findOrAdopt(type, unit) : ts.find(unit);
                    if (!choice)
                        continue;
                    // A missing, fractional or non-numeric precision reads as -1. Values outside 0
                    // to 15 are ignored rather than clamped, so 20 leaves the current precision in
                    // place.
                    const int precision = unitObject.value(QLatin1String("Precision")).toInt(-1);
                    if (precision >= 0 && precision <= kUmMaxPrecision)
                        choice->precision = precision;
                    if (unitObject.value(QLatin1String("Active")).toBool())
                        ts.active = choice->unit;
                }
            }
        }
    }
}

// Writes the nesting that umReadDocument walks: culture, domain, type, unit. Both cultures are
// written, not just the active one.
QJsonDocument umToJson(const UmState& s)
{
    QJsonArray cultures;
    for (int c = 0; c < kUmCultureCount; ++c) {
        QJsonArray domains;
        for (const UmDomain& domain : umDomains()) {
            QJsonArray types;
            for (UnitType type : domain.types) {
                const UmTypeSettings& ts = s.cultures[c][type];
                QJsonArray units;
                for (const UmChoice& choice : ts.units) {
                    const char* abbr = UnitConverter::UnitToEnglishAbbr(choice.unit);
                    units.append(QJsonObject{
                        {QLatin1String("Unit"), QString::fromUtf8(UnitConverter::UnitToEnglish(choice.unit))},
                        {QLatin1String("Suffix"), abbr ? QString::fromUtf8(abbr) : QString()},
                        {QLatin1String("Precision"), choice.precision},
                        {QLatin1String("Active"), choice.unit == ts.active},
                    });
                }
                types.append(QJsonObject{{QLatin1String("Name"), QLatin1String(kUmTypeNames[type])},
                                         {QLatin1String("Units"), units}});
            }
            domains.append(QJsonObject{{QLatin1String("Name"), QLatin1String(domain.name)},
                                       {QLatin1String("UnitType"), types}});
        }
        cultures.append(QJsonObject{{QLatin1String("Name"), QLatin1String(kUmCultureNames[c])},
                                    {QLatin1String("Active"), c == s.culture},
                                    {QLatin1String("Domain"), domains}});
    }
    return QJsonDocument(QJsonObject{{QLatin1String("Version"), kUmSettingsVersion},
                                     {QLatin1String("UnitCulture"), cultures}});
}

// Writes the settings file; true when there is none to write (no folder).
bool umSave(const UmState& s)
{
    const QString path = umJoin(s.appDataPath, kUmSettingsFile);
    if (path.isEmpty())
        return true;
    // QSaveFile does not create folders, so the folder has to exist before the file is opened.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        KVON_LOG(Log::Warning, "UnitsManager: cannot create the folder of " << path);
        return false;
    }
    // The data goes to a temporary file that replaces the real one on commit, so a failure on the
    // way leaves the previous settings file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(umToJson(s).toJson()) < 0 || !file.commit()) {
        KVON_LOG(Log::Warning, "UnitsManager: cannot write " << path << ": " << file.errorString());
        return false;
    }
    return true;
}

// A culture number serves as an array index, so the setters check it here before they use it.
bool umValidCulture(UnitCulture culture)
{
    return culture == UC_Metric || culture == UC_Imperial;
}

} // namespace

void UnitsManager::setDataPaths(const std::wstring& resourceDataPath, const std::wstring& appDataPath)
{
    UmState& s = umState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.resourceDataPath = QString::fromStdWString(resourceDataPath);
    s.appDataPath = QString::fromStdWString(appDataPath);
}

bool UnitsManager::initialize(const std::wstring& resourceDataPath, const std::wstring& appDataPath)
{
    UmState& s = umState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.resourceDataPath = QString::fromStdWString(resourceDataPath);
    s.appDataPath = QString::fromStdWString(appDataPath);
    // Drops the choices of an earlier call, which would otherwise show through wherever the files
    // say nothing.
    umResetToDefaults(s);

    bool ok = true;
    // The later file wins: 3 decimals in the shipped defaults and 1 in the user's file give 1. A
    // file that does not exist is no failure, and one that cannot be read does not stop the next.
    for (const QString& path :
         {umJoin(s.resourceDataPath, kUmDefaultsFile), umJoin(s.appDataPath, kUmSettingsFile)}) {
        if (!path.isEmpty() && QFileInfo::exists(path) && !umReadFile(s, path))
            ok = false;
    }
    KVON_LOG(Log::Info, "UnitsManager: unit culture " << UnitConverter::UnitCultureToEnglish(s.culture));
    return ok;
}

std::wstring UnitsManager::getConfigFilePath()
{
    UmState& s = umState();
    std::lock_guard<std::mutex> lock(s.mutex);
    return umJoin(s.appDataPath, kUmSettingsFile).toStdWString();
}

void UnitsManager::getActiveUnits(std::map<UnitType, Unit>& units)
{
    units.clear();
    UmState& s = umState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Starts at UT_Length, so UT_Dimensionless gets no entry in the map.
    for (int t = UT_Length; t < UT_Count; ++t)
        units[static_cast<UnitType>(t)] = s.cultures[s.culture][t].active;
}

Unit UnitsManager::getUnit(UnitType type)
{
    if (type <= UT_None || type >= UT_Count)
        return UOM_None;
    UmState& s = umState();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.cultures[s.culture][type].active;
}

int UnitsManager::getPrecision(UnitType type)
{
    if (type <= UT_None || type >= UT_Count)
        type = UT_Dimensionless;
    UmState& s = umState();
    std::lock_guard<std::mutex> lock(s.mutex);
    UmTypeSettings& ts = s.cultures[s.culture][type];
    const UmChoice* choice = ts.find(ts.active);
    return choice ? choice->precision : 0;
}

UnitCulture UnitsManager::getUnitCulture()
{
    UmState& s = umState();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.culture;
}

bool UnitsManager::setUnitCulture(UnitCulture culture)
{
    if (!umValidCulture(culture)) {
        KVON_LOG(Log::Warning, "UnitsManager: unknown unit culture " << static_cast<int>(culture));
        return false;
    }
    UmState& s = umState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.culture = culture;
    // When the write fails the result is false, yet the new culture stays active in memory.
    return umSave(s);
}

bool UnitsManager::updateDomWithSettings(const std::map<UnitType, Unit>& units, UnitCulture culture)
{
    if (!umValidCulture(culture)) {
        KVON_LOG(Log::Warning, "UnitsManager: unknown unit culture " << static_cast<int>(culture));
        return false;
    }
    UmState& s = umState();
    std::lock_guard<std::mutex> lock(s.mutex);
    bool ok = true;
    s.culture = culture;
    for (const auto& [type, unit] : units) {
        // The type is checked before it becomes an array index; null marks one outside the table.
        UmTypeSettings* ts = type > UT_None && type < UT_Count ? &s.cultures[culture][type] : nullptr;
        if (!ts || !ts->findOrAdopt(type, unit)) {
            KVON_LOG(Log::Warning, "UnitsManager: unit " << static_cast<int>(unit) << " is not a unit of type "
                                                         << static_cast<int>(type) << "; skipped");
            ok = false;
            continue;
        }
        ts->active = unit;
    }
    // umSave stands first so that && cannot skip it: accepted units are saved even when others
    // were refused.
    return umSave(s) && ok;
}

std::string UnitsManager::settingsJson()
{
    UmState& s = umState();
    std::lock_guard<std::mutex> lock(s.mutex);
    return umToJson(s).toJson().toStdString();
}

std::string UnitsManager::defaultSettingsJson()
{
    QString resourceDataPath;
    {
        // The lock is held only to copy the path. The file is then read into a local state, so the
        // live settings are not touched.
        UmState& s = umState();
        std::lock_guard<std::mutex> lock(s.mutex);
        resourceDataPath = s.resourceDataPath;
    }
    UmState defaults;
    umResetToDefaults(defaults);
    const QString path = umJoin(resourceDataPath, kUmDefaultsFile);
    // If the shipped file cannot be read, the built-in defaults are returned, because umReadFile
    // changes nothing on failure.
    if (!path.isEmpty() && QFileInfo::exists(path))
        umReadFile(defaults, path);
    return umToJson(defaults).toJson().toStdString();
}

bool UnitsManager::applySettingsJson(const std::string& json)
{
    // Parsing comes before the lock, so other threads do not wait for it and a refused document
    // changes nothing.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    if (!doc.isObject()) {
        KVON_LOG(Log::Warning, "UnitsManager: not a unit settings document");
        return false;
    }
    UmState& s = umState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Merges rather than replaces: a document that only marks Imperial as active switches the
    // culture and keeps the units and precisions.
    umReadDocument(s, doc);
    return umSave(s);
}

} // namespace kvon
