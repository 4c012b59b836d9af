// Units at start-up (the legacy unit migration), unit signals and the
// navigation flags.

#include "TestKvonApp.h"

#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_Platform/Units/UnitsManager.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QFile>
#include <QSettings>
#include <QSignalSpy>

using namespace kapptest;
using namespace kvon;

// Puts all three kinds of unit signal into one text list, so a test can compare the order across
// different signals.
class KvonAppUnitsTest : public KvonAppTest {
protected:
    // Signals of the application, as text, in the order they came.
    void recordUnitSignals(KvonApplication& a)
    {
        // The application is also the context object, so these connections end with it, and the
        // fixture destroys the application in TearDown while m_signals still exists.
        QObject::connect(&a, &KvonApplication::UnitChanged, &a,
                         [this](UnitType type) { m_signals << QStringLiteral("unit %1").arg(int(type)); });
        QObject::connect(&a, &KvonApplication::UnitsChanged, &a, [this] { m_signals << QStringLiteral("units"); });
        QObject::connect(&a, &KvonApplication::UnitCultureChanged, &a,
                         [this](UnitCulture culture) { m_signals << QStringLiteral("culture %1").arg(int(culture)); });
    }
    QStringList m_signals;
};

// Runs each row as a start-up of its own: preset the legacy keys, load, optionally write a units
// file, migrate, initialize, then compare the units manager, the UI platform, the user store and
// the file with the row.
TEST_F(KvonAppUnitsTest, LegacyUnitsMigrateAsTheirRangesSay)
{
    struct Case {
        const char* name;
        std::map<QString, QVariant> legacy;
        bool configFile;               // a file with feet in the imperial culture exists
        bool migrated;                 // legacy keys were handed over and removed
        Unit length;                   // active length unit afterwards
        UnitType checkedType;
        Unit checkedUnit;
        UnitCulture culture;
        // Legacy keys that must survive. A key in legacy that is not listed here must be gone
        // afterwards.
        QStringList keysLeft;
        bool fileAfter;
    };
    // Asked of the units manager rather than written as a constant, so the rows hold for whatever
    // length unit it starts with.
    const Unit defaultLength = [] {
        UnitsManager::setDataPaths(L"", L"");
        UnitsManager::initialize(L"", L"");
        return UnitsManager::getUnit(UT_Length);
    }();
    // A unit is what triggers migration. In "area with a bad culture" the area is taken over and
    // its key removed, while culture 5 is refused, so the culture stays metric and its key stays.
    // In "culture alone" the value 1 would be valid, yet with no unit beside it nothing is handed
    // over; the last row has the same 1 next to a length unit and ends up imperial.
    const Case cases[] = {
        {"file, no legacy", {}, true, false, UOM_Foot, UT_Length, UOM_Foot, UC_Imperial, {}, true},
        {"nothing at all", {}, false, false, defaultLength, UT_Length, defaultLength, UC_Metric, {}, false},
        {"stationing outside its range", {{QStringLiteral("DefaultStationingUnit"), 2}}, false, false,
         defaultLength, UT_Length, defaultLength, UC_Metric, {QStringLiteral("DefaultStationingUnit")}, false},
        {"49 is no unit", {{QStringLiteral("DefaultLengthUnit"), 49}}, false, false, defaultLength, UT_Length,
         defaultLength, UC_Metric, {QStringLiteral("DefaultLengthUnit")}, false},
        {"area with a bad culture",
         {{QStringLiteral("DefaultAreaUnit"), int(UOM_SquareFoot)}, {QStringLiteral("DefaultUnitCulture"), 5}}, false,
         true, defaultLength, UT_Area, UOM_SquareFoot, UC_Metric, {QStringLiteral("DefaultUnitCulture")}, true},
        {"culture alone", {{QStringLiteral("DefaultUnitCulture"), 1}}, false, false, defaultLength, UT_Length,
         defaultLength, UC_Metric, {QStringLiteral("DefaultUnitCulture")}, false},
        {"legacy wins over the file",
         {{QStringLiteral("DefaultLengthUnit"), int(UOM_Centimeter)}, {QStringLiteral("DefaultUnitCulture"), 1}},
         true, true, UOM_Centimeter, UT_Length, UOM_Centimeter, UC_Imperial, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder brings a new organisation name, hence an empty user store, so keys of the
        // previous row cannot show up in this one.
        folder = std::make_unique<AppFolder>();
        presetUserSettings(c.legacy);
        TestKvonApp& a = loadedApp();
        const std::wstring resources = a.GetCoreModelManager()->getResourceDataFolder();
        const std::wstring appData = a.GetAppDataPath().toStdWString();
        // The file path is needed before initialize runs. The units manager is used through static
        // calls, so the paths of the previous row have to be replaced first.
        UnitsManager::setDataPaths(resources, appData);
        const QString configFile = QString::fromStdWString(UnitsManager::getConfigFilePath());
        if (c.configFile) {
            ASSERT_TRUE(UnitsManager::updateDomWithSettings({{UT_Length, UOM_Foot}}, UC_Imperial));
        }
        // Checks the setup in both directions: the file was really written where the row wants
        // one, and none is lying there where the row wants none.
        ASSERT_EQ(QFile::exists(configFile), c.configFile);

        // Called directly to see its return value. It comes before initialize, whose resulting
        // units the checks below compare.
        EXPECT_EQ(a.checkForRegDefaultUnits(), c.migrated);
        bool out = false;
        ASSERT_TRUE(a.initialize(out));

        EXPECT_EQ(UnitsManager::getUnitCulture(), c.culture);
        EXPECT_EQ(UnitsManager::getUnit(UT_Length), c.length);
        EXPECT_EQ(UnitsManager::getUnit(c.checkedType), c.checkedUnit);
        // The UI platform got the same units.
        EXPECT_EQ(uiplatform::service::UIPlatform::GetUnit(c.checkedType), c.checkedUnit);
        EXPECT_EQ(uiplatform::service::UIPlatform::GetUnitCulture(), c.culture);
        for (const auto& entry : c.legacy) {
            EXPECT_EQ(a.UserSettings()->contains(entry.first), c.keysLeft.contains(entry.first))
                << entry.first.toStdString();
        }
        EXPECT_EQ(QFile::exists(configFile), c.fileAfter);
        // The application must be gone before the next row. makeApp constructs the new object
        // before the assignment releases the old one, so otherwise two applications would exist at
        // once.
        app.reset();
    }
}

// UOM_None alone does not tell why there is no unit; the key does. Angle has a legacy key but no
// stored value, so the key is still set, while a dimensionless type has no key and leaves the
// pointer as it was.
TEST_F(KvonAppUnitsTest, LegacyUnitOfATypeAndItsKey)
{
    presetUserSettings({{QStringLiteral("DefaultSlopeUnit"), int(UOM_Percent)}});
    TestKvonApp& a = loadedApp();
    const char* key = "untouched";
    EXPECT_EQ(a.getLegacyUnit(UT_Slope, key), UOM_Percent);
    EXPECT_STREQ(key, "DefaultSlopeUnit");
    key = "untouched";
    EXPECT_EQ(a.getLegacyUnit(UT_Dimensionless, key), UOM_None);
    EXPECT_STREQ(key, "untouched");
    EXPECT_EQ(a.getLegacyUnit(UT_Angle, key), UOM_None);
    EXPECT_STREQ(key, "DefaultAngleUnit");
}

TEST_F(KvonAppUnitsTest, UnitChangesAreAnnouncedInOrder)
{
    TestKvonApp& a = loadedApp();
    recordUnitSignals(a);

    // Requests that must stay silent: an empty set of units, and a culture made from the raw value
    // 2.
    a.SetUnits({});
    a.SetUnitCulture(UnitCulture(2));
    EXPECT_TRUE(m_signals.isEmpty());

    // A single change gives the signal for its type first, here number 5 for speed, and then one
    // general signal.
    a.SetUnit(UT_Speed, UOM_MilePerHour);
    EXPECT_EQ(m_signals, (QStringList{QStringLiteral("unit 5"), QStringLiteral("units")}));
    EXPECT_EQ(uiplatform::service::UIPlatform::GetUnit(UT_Speed), UOM_MilePerHour);

    m_signals.clear();
    a.SetUnitCulture(UC_Imperial);
    QStringList expected{QStringLiteral("culture 1")};
    // A culture change announces the culture, then the types from UT_Length to UT_Angle in rising
    // numeric order, and the general signal once at the end rather than after each type.
    for (int type = UT_Length; type <= UT_Angle; ++type)
        expected << QStringLiteral("unit %1").arg(type);
    expected << QStringLiteral("units");
    EXPECT_EQ(m_signals, expected);
    EXPECT_EQ(a.GetUnitCulture(), UC_Imperial);
    EXPECT_EQ(uiplatform::service::UIPlatform::GetUnitCulture(), UC_Imperial);
    EXPECT_EQ(uiplatform::service::UIPlatform::GetUnit(UT_Length), a.GetUnit(UT_Length));
    // The unit state is reached through static calls and can outlive this application, so metric
    // is put back for whatever runs next in the process.
    a.SetUnitCulture(UC_Metric);
}

TEST_F(KvonAppUnitsTest, NavigationFlagsKeepTwoBitsInTheUserStore)
{
    TestKvonApp& a = loadedApp();
    QSignalSpy changed(&a, &KvonApplication::NavigationFlagsChanged);
    QSettings* user = a.UserSettings();

    // The flags are already 0, so setting 0 neither signals nor writes a key.
    a.SetNavigationFlags(0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(user->contains(QStringLiteral("Nav/InvertButtons")));

    // This flag has the value 1 and is neither of the two stored bits. The change still writes
    // both keys, as false, which is why the key exists below.
    a.SetNavigationFlags(KvonApplication::NavLockAboveGround);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 1);
    EXPECT_FALSE(user->value(QStringLiteral("Nav/InvertButtons")).toBool());
    EXPECT_FALSE(user->value(QStringLiteral("Nav/InvertArrow")).toBool());
    EXPECT_TRUE(user->contains(QStringLiteral("Nav/InvertArrow")));

    a.SetNavigationFlags(KvonApplication::NavInvertButtons | KvonApplication::NavHighlightSketchedFeatures);
    EXPECT_TRUE(user->value(QStringLiteral("Nav/InvertButtons")).toBool());
    EXPECT_FALSE(user->value(QStringLiteral("Nav/InvertArrow")).toBool());
    // 0xA is 8 + 2, the two flags just passed. The 1 from the earlier call is gone, because a call
    // replaces the whole set instead of adding to it.
    EXPECT_EQ(a.NavigationFlags(), 0xA);
}
