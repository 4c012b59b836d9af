/*
 * Checks UnitsManager, whose state is reached through static calls, by driving it against
 * throwaway resource and application-data folders. Settings flow from a JSON file on disk through
 * initialize into the active culture, units and precisions, and setUnitCulture or
 * updateDomWithSettings sends changes back out. Because initialize reads the files, a test that
 * writes one must call it again before looking at the result. Calling it a second time on the same
 * folders also plays the part of a program restart.
 */
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_Platform/Units/UnitsManager.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <map>

using namespace kvon;

namespace {

// Each test starts the units library on its own empty folders.
class UnitsManagerTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the folders are new too, and this
    // call replaces whatever state the static manager held before.
    void SetUp() override
    {
        ASSERT_TRUE(m_resources.isValid() && m_appData.isValid());
        ASSERT_TRUE(UnitsManager::initialize(resources(), appData()));
    }
    // The manager outlives the fixture, while the temporary folders are deleted with it right
    // after this call. Initializing with other paths here keeps the manager from pointing at
    // folders that are gone.
    void TearDown() override { UnitsManager::initialize(std::wstring(), std::wstring()); }

    std::wstring resources() const { return m_resources.path().toStdWString(); }
    std::wstring appData() const { return m_appData.path().toStdWString(); }
    QString settingsFile() const { return m_appData.path() + "/Units/DisplayUnitsSettings.json"; }

    // The assertions only leave this helper, not the test that called it; GoogleTest still records
    // the failure. The helper must return void for ASSERT_TRUE to compile.
    static void writeJson(const QString& path, const QByteArray& json)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        // WriteOnly truncates an existing file, so a test can call this repeatedly on one path and
        // each call replaces the earlier settings. The QFile destructor closes the file, which
        // flushes the bytes before the caller runs initialize.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
    }

    // A settings file that sets one unit (with its precision) of one unit type.
    static QByteArray oneUnitSettings(const char* culture, bool active, const char* type, const char* unit,
                                      int precision)
    {
        // The unit is marked active in every case; the active parameter belongs to the culture two
        // levels up. The nesting is culture, domain, unit type, unit, and the domain is Basic
        // whatever type is passed.
        const QJsonObject unitObject{{"Unit", unit}, {"Precision", precision}, {"Active", true}};
        const QJsonObject typeObject{{"Name", type}, {"Units", QJsonArray{unitObject}}};
        const QJsonObject domain{{"Name", "Basic"}, {"UnitType", QJsonArray{typeObject}}};
        const QJsonObject cultureObject{{"Name", culture}, {"Active", active}, {"Domain", QJsonArray{domain}}};
        return QJsonDocument(QJsonObject{{"Version", 1}, {"UnitCulture", QJsonArray{cultureObject}}}).toJson();
    }

    // Both folders are removed by the QTemporaryDir destructors, after TearDown has run.
    QTemporaryDir m_resources;
    QTemporaryDir m_appData;
};

TEST_F(UnitsManagerTest, DefaultsWithoutSettingsFile)
{
    EXPECT_EQ(UnitsManager::getConfigFilePath(), settingsFile().toStdWString());
    EXPECT_FALSE(QFile::exists(settingsFile())) << "initialize writes nothing";

    EXPECT_EQ(UnitsManager::getUnitCulture(), UC_Metric);
    EXPECT_EQ(UnitsManager::getUnit(UT_Length), UOM_Meter);
    EXPECT_EQ(UnitsManager::getUnit(UT_Stationing), UOM_Meter);
    EXPECT_EQ(UnitsManager::getUnit(UT_Speed), UOM_KilometerPerHour);
    EXPECT_EQ(UnitsManager::getUnit(UT_Slope), UOM_Percent);
    EXPECT_EQ(UnitsManager::getUnit(UT_Angle), UOM_Degree);
    EXPECT_EQ(UnitsManager::getUnit(UT_Dimensionless), UOM_Dimensionless);
    EXPECT_EQ(UnitsManager::getUnit(UT_None), UOM_None);
    // A number outside the types used here must give UOM_None, the same answer as UT_None, rather
    // than some real unit.
    EXPECT_EQ(UnitsManager::getUnit(static_cast<UnitType>(40)), UOM_None);
    EXPECT_EQ(UnitsManager::getPrecision(UT_Length), 2);
    EXPECT_EQ(UnitsManager::getPrecision(UT_None), UnitsManager::getPrecision(UT_Dimensionless));

    // The map goes in with an entry already in it, so the size and the first key also check that
    // old content does not survive the call.
    std::map<UnitType, Unit> units{{UT_None, UOM_Foot}};
    UnitsManager::getActiveUnits(units);
    ASSERT_EQ(units.size(), 11u);
    EXPECT_EQ(units.begin()->first, UT_Length);
    for (const auto& [type, unit] : units)
        EXPECT_TRUE(UnitConverter::IsValidUnit(type, unit)) << type;
}

// A culture change is written to the user's file at once, without a separate save call, and this
// is what lets the later initialize find Imperial again.
TEST_F(UnitsManagerTest, CultureSwitchesUnitsAndIsKept)
{
    EXPECT_TRUE(UnitsManager::setUnitCulture(UC_Imperial));
    EXPECT_EQ(UnitsManager::getUnitCulture(), UC_Imperial);
    EXPECT_EQ(UnitsManager::getUnit(UT_Length), UOM_Foot);
    EXPECT_EQ(UnitsManager::getUnit(UT_Speed), UOM_MilePerHour);
    EXPECT_EQ(UnitsManager::getUnit(UT_Volume), UOM_CubicYard);
    EXPECT_TRUE(QFile::exists(settingsFile()));

    // A value that is no known culture is refused with false, and the culture chosen before stays
    // active.
    EXPECT_FALSE(UnitsManager::setUnitCulture(static_cast<UnitCulture>(2)));
    EXPECT_EQ(UnitsManager::getUnitCulture(), UC_Imperial);

    ASSERT_TRUE(UnitsManager::initialize(resources(), appData()));
    EXPECT_EQ(UnitsManager::getUnitCulture(), UC_Imperial);
    EXPECT_EQ(UnitsManager::getUnit(UT_Length), UOM_Foot);
}

// The update takes a culture along with the units and also makes it the active one, as the
// getUnitCulture check right after it shows.
TEST_F(UnitsManagerTest, UpdateSetsUnitsOfOneCulture)
{
    EXPECT_TRUE(UnitsManager::updateDomWithSettings({{UT_Length, UOM_Inch}, {UT_Area, UOM_Acre}}, UC_Imperial));
    EXPECT_EQ(UnitsManager::getUnitCulture(), UC_Imperial);
    EXPECT_EQ(UnitsManager::getUnit(UT_Length), UOM_Inch);
    EXPECT_EQ(UnitsManager::getUnit(UT_Area), UOM_Acre);
    // Width was not in the map that was passed, so it keeps the Imperial default; an update
    // changes just the types it names.
    EXPECT_EQ(UnitsManager::getUnit(UT_Width), UOM_Foot);
    EXPECT_EQ(UnitsManager::getPrecision(UT_Length), 1) << "the precision follows the unit";

    // The metric culture keeps its own units.
    EXPECT_TRUE(UnitsManager::setUnitCulture(UC_Metric));
    EXPECT_EQ(UnitsManager::getUnit(UT_Length), UOM_Meter);

    // Metric is active when the settings are read back, yet the inch and acre set for Imperial
    // must still be there. The file therefore has to carry the units of both cultures, not just
    // those of the active one.
    ASSERT_TRUE(UnitsManager::initialize(resources(), appData()));
    EXPECT_EQ(UnitsManager::getUnitCulture(), UC_Metric);
    ASSERT_TRUE(UnitsManager::setUnitCulture(UC_Imperial));
    EXPECT_EQ(UnitsManager::getUnit(UT_Length), UOM_Inch);
    EXPECT_EQ(UnitsManager::getUnit(UT_Area), UOM_Acre);
}

// One bad pair does not stop the rest: the valid length is applied, the two mismatched pairs are
// passed over, and false reports that something was skipped.
TEST_F(UnitsManagerTest, UpdateSkipsUnitsOfAnotherType)
{
    // Millimetres are a length but not a stationing unit; feet are no area.
    EXPECT_FALSE(UnitsManager::updateDomWithSettings(
        {{UT_Length, UOM_Millimeter}, {UT_Stationing, UOM_Millimeter}, {UT_Area, UOM_Foot}}, UC_Metric));
    EXPECT_EQ(UnitsManager::getUnit(UT_Length), UOM_Millimeter);
    EXPECT_EQ(UnitsManager::getUnit(UT_Stationing), UOM_Meter);
    EXPECT_EQ(UnitsManager::getUnit(UT_Area), UOM_SquareMeter);

    EXPECT_FALSE(UnitsManager::updateDomWithSettings({{UT_Length, UOM_Foot}}, static_cast<UnitCulture>(5)));
    EXPECT_EQ(UnitsManager::getUnit(UT_Length), UOM_Millimeter) << "nothing changes for an unknown culture";
}

// The shipped file sits under Units/Default in the resources and the user's under Units in the
// application data. Where both set the length, the user's wins: millimetre with precision 1
// becomes US survey foot with precision 4, and the culture changes with it.
TEST_F(UnitsManagerTest, ReadsShippedDefaultsThenUserSettings)
{
    writeJson(m_resources.path() + "/Units/Default/DisplayUnitsSettings.json",
              oneUnitSettings("Metric", true, "Length / Distance", "Millimeter", 1));
    ASSERT_TRUE(UnitsManager::initialize(resources(), appData()));
    EXPECT_EQ(UnitsManager::getUnit(UT_Length), UOM_Millimeter);
    EXPECT_EQ(UnitsManager::getPrecision(UT_Length), 1);

    writeJson(settingsFile(), oneUnitSettings("Imperial", true, "Length / Distance", "US Survey Foot", 4));
    ASSERT_TRUE(UnitsManager::initialize(resources(), appData()));
    EXPECT_EQ(UnitsManager::getUnitCulture(), UC_Imperial);
    EXPECT_EQ(UnitsManager::getUnit(UT_Length), UOM_UsSurveyFoot);
    EXPECT_EQ(UnitsManager::getPrecision(UT_Length), 4);
}

// Each step overwrites the same user file and loads it again. Content that is well formed but
// unknown still lets initialize succeed; the entry is dropped and the default remains.
TEST_F(UnitsManagerTest, IgnoresWhatItDoesNotKnow)
{
    // A unit of another type, an unknown unit name and an absurd precision.
    writeJson(settingsFile(), oneUnitSettings("Metric", true, "Stationing", "Millimeter", 2));
    ASSERT_TRUE(UnitsManager::initialize(resources(), appData()));
    EXPECT_EQ(UnitsManager::getUnit(UT_Stationing), UOM_Meter);

    writeJson(settingsFile(), oneUnitSettings("Metric", true, "Length / Distance", "Furlong", 2));
    ASSERT_TRUE(UnitsManager::initialize(resources(), appData()));
    EXPECT_EQ(UnitsManager::getUnit(UT_Length), UOM_Meter);

    // Unit and precision are judged separately: the kilometre is accepted although 99 is not, and
    // the precision comes out as 3.
    writeJson(settingsFile(), oneUnitSettings("Metric", true, "Length / Distance", "Kilometer", 99));
    ASSERT_TRUE(UnitsManager::initialize(resources(), appData()));
    EXPECT_EQ(UnitsManager::getUnit(UT_Length), UOM_Kilometer);
    EXPECT_EQ(UnitsManager::getPrecision(UT_Length), 3);

    writeJson(settingsFile(), "{ not json");
    // Text that cannot be parsed makes initialize return false, but the manager stays usable. The
    // length is the metre again, not the kilometre loaded just before.
    EXPECT_FALSE(UnitsManager::initialize(resources(), appData()));
    EXPECT_EQ(UnitsManager::getUnit(UT_Length), UOM_Meter) << "defaults after a broken file";
}

// The unit names each culture offers for one unit type, from the settings JSON.
QStringList unitsManagerOffered(const char* culture, const char* type)
{
    // Missing keys read as empty arrays in Qt's JSON classes, so a misspelt culture or type gives
    // an empty list and no error.
    QStringList names;
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(UnitsManager::settingsJson())).object();
    for (const QJsonValue& c : root.value("UnitCulture").toArray())
        if (c.toObject().value("Name").toString() == culture)
            for (const QJsonValue& d : c.toObject().value("Domain").toArray())
                for (const QJsonValue& t : d.toObject().value("UnitType").toArray())
                    if (t.toObject().value("Name").toString() == type)
                        for (const QJsonValue& u : t.toObject().value("Units").toArray())
                            names << u.toObject().value("Unit").toString();
    return names;
}

TEST_F(UnitsManagerTest, EachCultureOffersItsOwnUnits)
{
    // Names in neither list are not checked, so a row need not spell out everything a culture
    // offers.
    struct Case {
        const char* culture;
        const char* type;
        QStringList offered;
        QStringList notOffered;
    };
    // Each row expects at least one offered name. That catches a wrong culture or type name, which
    // would otherwise return an empty list and satisfy the notOffered half.
    const Case cases[] = {
        {"Metric", "Length / Distance", {"Meter", "Millimeter", "Kilometer"}, {"Foot", "US Survey Foot", "Inch", "Mile"}},
        {"Imperial", "Length / Distance", {"Foot", "US Survey Foot", "Inch"}, {"Meter", "Millimeter"}},
        {"Metric", "Stationing", {"Meter"}, {"Foot"}},
        {"Imperial", "Stationing", {"Foot"}, {"Meter"}},
        {"Metric", "Speed", {"Kilometer per Hour", "Knot"}, {"Mile per Hour"}},
        {"Imperial", "Speed", {"Mile per Hour", "Knot"}, {"Kilometer per Hour"}},
        {"Metric", "Slope", {"Percent"}, {}},
        {"Imperial", "Slope", {"Percent"}, {}},
    };
    for (const Case& c : cases) {
        const QStringList offered = unitsManagerOffered(c.culture, c.type);
        for (const QString& unit : c.offered)
            EXPECT_TRUE(offered.contains(unit)) << c.culture << " " << c.type << " " << unit.toStdString();
        for (const QString& unit : c.notOffered)
            EXPECT_FALSE(offered.contains(unit)) << c.culture << " " << c.type << " " << unit.toStdString();
    }

    // Feet chosen under the metric culture before (older settings, legacy
    // units) are kept, and offered from then on.
    writeJson(settingsFile(), oneUnitSettings("Metric", true, "Length / Distance", "Foot", 3));
    ASSERT_TRUE(UnitsManager::initialize(resources(), appData()));
    EXPECT_EQ(UnitsManager::getUnitCulture(), UC_Metric);
    EXPECT_EQ(UnitsManager::getUnit(UT_Length), UOM_Foot);
    EXPECT_EQ(UnitsManager::getPrecision(UT_Length), 3);
    EXPECT_TRUE(unitsManagerOffered("Metric", "Length / Distance").contains("Foot"));
    // A foreign unit can also come in through an update, and it counts as valid: the call returns
    // true. The exception covers the type it was chosen for, so speed under Metric still does not
    // offer miles per hour.
    EXPECT_TRUE(UnitsManager::updateDomWithSettings({{UT_Area, UOM_SquareFoot}}, UC_Metric));
    EXPECT_EQ(UnitsManager::getUnit(UT_Area), UOM_SquareFoot);
    EXPECT_FALSE(unitsManagerOffered("Metric", "Speed").contains("Mile per Hour"));
}

// The file is parsed here directly rather than through the manager, which pins the key names and
// the order of its entries.
TEST_F(UnitsManagerTest, WrittenFileNamesEveryUnitType)
{
    // Metric is already the default culture; the call is made because it writes the file, which
    // initialize does not do.
    ASSERT_TRUE(UnitsManager::setUnitCulture(UC_Metric));
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(root.value("Version").toInt(), 1);
    const QJsonArray cultures = root.value("UnitCulture").toArray();
    ASSERT_EQ(cultures.size(), 2);
    EXPECT_EQ(cultures[0].toObject().value("Name").toString(), "Metric");
    EXPECT_TRUE(cultures[0].toObject().value("Active").toBool());

    QStringList domains, types;
    // The units are read from the second culture, the one that was not made active, so this also
    // shows that an inactive culture is written in full.
    for (const QJsonValue& d : cultures[1].toObject().value("Domain").toArray()) {
        domains << d.toObject().value("Name").toString();
        for (const QJsonValue& t : d.toObject().value("UnitType").toArray())
            types << t.toObject().value("Name").toString();
    }
    // QStringList comparison is ordered, so the domains must appear in exactly this sequence.
    EXPECT_EQ(domains, QStringList({"Basic", "Transportation", "Structure"}));
    EXPECT_EQ(types.size(), 12);
    EXPECT_TRUE(types.contains("Length / Distance"));
    EXPECT_TRUE(types.contains("Width / Diameter"));
    EXPECT_TRUE(types.contains("Dimensionless"));
}

} // namespace
