/*
 * Covers the life of the platform service and what hangs on its single instance: display units,
 * features, object and command lookup, user settings, the temporary folder and the UI state. Most
 * tests call initialize with the fixture's resource folder, fetch the instance, and compare
 * recorded events with an exact sequence. Recording features and states write to one shared list,
 * which is cleared between steps so that each comparison covers one action only. Signals, features
 * and states are told things in a fixed order, and much of what is checked here is that order. An
 * instance left over by a test is shut down by the fixture, while the units outlive instances and
 * are put back by hand.
 */
#include "ServiceTestSupport.h"

#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/Qt/MessageBarWithTimerQWidgetEventFilter.h>
#include <UIPlatform/API/TooltipFilterImpl.h>
#include <UIPlatform/API/UIApplication.h>
#include <UIPlatform/API/service/HomeUIState.h>
#include <UIPlatform/API/service/ModelUIState.h>
#include <UIPlatform/API/service/UIPlatform.h>
#include <UIPlatform/API/service/UndefinedUIState.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>

#include "UIPlatform/API/UiTestWidgets.h"
#include "common/LogCapture.h"

#include <Oriv_Platform/Files/File.h>

#include <QCoreApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QSettings>

#include <gtest/gtest.h>

using kvon::uiplatform::service::HomeUIState;
using kvon::uiplatform::service::IUIState;
using kvon::uiplatform::service::ModelUIState;
using kvon::uiplatform::service::UIPlatform;
using kvon::uiplatform::service::UIPlatformFeature;
using kvon::uiplatform::service::UndefinedUIState;
using oriv::test::service::Events;
using oriv::test::service::RecordingFeature;
using oriv::test::service::RecordingState;
using oriv::test::service::ServiceTest;

namespace {

// The display units are process-wide statics: the test puts back what it set.
TEST(UIPlatformTest, DisplayUnitsWorkWithoutAnInstance)
{
    // The unit calls below are static and have to work before any service has been created.
    EXPECT_FALSE(UIPlatform::IsInitialized());

    // The defaults by unit type. The last row is a value outside the enumeration, which must give
    // UOM_None rather than fail.
    const std::pair<kvon::UnitType, kvon::Unit> initial[] = {
        {kvon::UT_None, kvon::UOM_None},
        {kvon::UT_Dimensionless, kvon::UOM_Dimensionless},
        {kvon::UT_Length, kvon::UOM_Meter},
        {kvon::UT_Width, kvon::UOM_Meter},
        {kvon::UT_Stationing, kvon::UOM_Meter},
        {kvon::UT_Speed, kvon::UOM_KilometerPerHour},
        {kvon::UT_Area, kvon::UOM_SquareMeter},
        {kvon::UT_Volume, kvon::UOM_CubicMeter},
        {kvon::UT_Weight, kvon::UOM_Kilogram},
        {kvon::UT_Stress, kvon::UOM_Megapascal},
        {kvon::UT_Moment, kvon::UOM_KilonewtonMeter},
        {kvon::UT_Slope, kvon::UOM_RunPerRise},
        {kvon::UT_Angle, kvon::UOM_Degree},
        {kvon::UT_Count, kvon::UOM_None},
        {static_cast<kvon::UnitType>(-1), kvon::UOM_None},
    };
    for (const auto& [type, unit] : initial)
        EXPECT_EQ(UIPlatform::GetUnit(type), unit) << type;
    // Comparing with plain numbers pins the enumeration values themselves; renumbering them would
    // pass the checks by name but fail here.
    EXPECT_EQ(UIPlatform::GetUnit(kvon::UT_Dimensionless), 48);
    EXPECT_EQ(UIPlatform::GetUnit(kvon::UT_Length), 3);

    // Length and width both start as meters but are stored separately: after this call length is
    // feet and width is still meters.
    UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Foot);
    UIPlatform::SetUnit(kvon::UT_Angle, kvon::UOM_Radian);
    UIPlatform::SetUnit(kvon::UT_Dimensionless, kvon::UOM_Meter); // ignored
    UIPlatform::SetUnit(kvon::UT_None, kvon::UOM_Meter);          // ignored
    UIPlatform::SetUnit(kvon::UT_Count, kvon::UOM_Meter);         // ignored
    EXPECT_EQ(UIPlatform::GetUnit(kvon::UT_Length), kvon::UOM_Foot);
    EXPECT_EQ(UIPlatform::GetUnit(kvon::UT_Width), kvon::UOM_Meter);
    EXPECT_EQ(UIPlatform::GetUnit(kvon::UT_Angle), kvon::UOM_Radian);
    EXPECT_EQ(UIPlatform::GetUnit(kvon::UT_Dimensionless), kvon::UOM_Dimensionless);
    EXPECT_EQ(UIPlatform::GetUnit(kvon::UT_None), kvon::UOM_None);
    EXPECT_EQ(UIPlatform::GetUnit(kvon::UT_Count), kvon::UOM_None);
    // Later tests in the same process would otherwise see feet and radians.
    UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Meter);
    UIPlatform::SetUnit(kvon::UT_Angle, kvon::UOM_Degree);

    EXPECT_EQ(UIPlatform::GetUnitCulture(), kvon::UC_Metric);
    UIPlatform::SetUnitCulture(kvon::UC_Imperial);
    EXPECT_EQ(UIPlatform::GetUnitCulture(), kvon::UC_Imperial);
    UIPlatform::SetUnitCulture(kvon::UC_Metric);
}

using UIPlatformServiceTest = ServiceTest;

// Reads the folder from a live instance. Callers keep the string, so they can check after shutdown
// that the folder is gone.
QString tempFolderOf(const UIPlatform& platform)
{
    return QString::fromStdWString(platform.getTempDirectoryPath());
}

// Counts the filters below the application object, searching the whole tree of children. This
// shows whether an instance has left its filter behind or a second one was added.
int tooltipFilters()
{
    return QCoreApplication::instance()->findChildren<kvon::TooltipFilterImpl*>().size();
}

// True if neither the group nor others have any right on the folder. Mode 0700 passes; 0750 fails,
// as the group bits remain after the mask.
bool ownerOnly(const QString& folder)
{
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther;
    return (QFileInfo(folder).permissions() & others) == 0;
}

TEST_F(UIPlatformServiceTest, InitializeAndShutdownAnnounceTheInstance)
{
    // The signals are static, so they can be connected before an instance exists and stay
    // connected across shutdown.
    std::vector<UIPlatform*> initialized, shuttingDown;
    bool upWhileShuttingDown = false;
    signals::connections connections;
    connections += UIPlatform::Initialized.connect([&](UIPlatform* p) { initialized.push_back(p); });
    connections += UIPlatform::ShuttingDown.connect([&](UIPlatform* p) {
        shuttingDown.push_back(p);
        // Sampled inside the handler, since by the time Shutdown returns the instance is gone in
        // any case.
        upWhileShuttingDown = UIPlatform::IsInitialized();
    });

    UIPlatform::Shutdown(); // nothing to shut down: announced with null
    ASSERT_EQ(shuttingDown, std::vector<UIPlatform*>{nullptr});

    initialize(resources());
    ASSERT_TRUE(UIPlatform::IsInitialized());
    UIPlatform& platform = UIPlatform::Instance();
    // Announced once, with the same pointer that Instance returns.
    EXPECT_EQ(initialized, std::vector<UIPlatform*>{&platform});
    EXPECT_EQ(platform.getResourceDataPath(), resources());
    EXPECT_EQ(platform.getStyleSheetsPath(), resources() + L"/ui/styles");
    ASSERT_NE(platform.getApplication(), nullptr);
    EXPECT_FALSE(platform.getApplication()->isScriptingEnabled());
    // A new instance starts in the undefined state, which setUIState never accepts as a target.
    EXPECT_EQ(platform.getUIState()->getName(), "Undefined");
    EXPECT_EQ(UIPlatform::UserSettings(), nullptr);

    // With a null event list nothing is recorded, but the feature still notes whether the platform
    // was up. That flag starts as true, so finding false later proves that onUnloading ran.
    // Holding the pointer here keeps the feature readable after shutdown.
    auto feature = std::make_shared<RecordingFeature>("f", nullptr);
    ASSERT_TRUE(platform.registerFeature(feature));
    UIPlatform::Shutdown();
    EXPECT_FALSE(UIPlatform::IsInitialized());
    EXPECT_EQ(shuttingDown, (std::vector<UIPlatform*>{nullptr, &platform}));
    EXPECT_TRUE(upWhileShuttingDown);
    // The instance is already gone for code run by its destruction.
    EXPECT_FALSE(feature->platformWasUpWhenUnloading);
}

TEST_F(UIPlatformServiceTest, QueuedFeaturesLoadAfterInitialized)
{
    Events events;
    signals::connections connections;
    connections += UIPlatform::Initialized.connect([&](UIPlatform*) { events.push_back("initialized"); });

    auto first = std::make_shared<RecordingFeature>("f", &events);
    auto second = std::make_shared<RecordingFeature>("f", &events);
    auto other = std::make_shared<RecordingFeature>("g", &events);
    // No instance exists, so these calls only queue the features; the loaded events come with the
    // next initialize.
    UIPlatform::RegisterFeatureOnInit(first);
    UIPlatform::RegisterFeatureOnInit(second);
    UIPlatform::RegisterFeatureOnInit(other);
    EXPECT_TRUE(events.empty());

    initialize(resources());
    // The signal comes before any feature is loaded, so a handler of Initialized cannot yet find
    // the queued features. The second "f" is dropped without ever being loaded.
    EXPECT_EQ(events, (Events{"initialized", "f:loaded", "g:loaded"}));
    UIPlatform& platform = UIPlatform::Instance();
    EXPECT_TRUE(platform.isRegistered(first));
    EXPECT_FALSE(platform.isRegistered(second)); // the first of a name wins

    // With an instance: registered at once, or dropped when the name is taken.
    events.clear();
    UIPlatform::RegisterFeatureOnInit(std::make_shared<RecordingFeature>("h", &events));
    // The name "h" is already taken at this point, so this feature gets no call at all.
    UIPlatform::RegisterFeatureOnInit(std::make_shared<RecordingFeature>("h", &events));
    EXPECT_EQ(events, Events{"h:loaded"});

    // The queue was emptied: a new instance starts without those features.
    UIPlatform::Shutdown();
    initialize(resources());
    EXPECT_FALSE(UIPlatform::Instance().isRegistered("f"));
}

TEST_F(UIPlatformServiceTest, ShutdownUnloadsFeaturesInNameOrderAndRemovesTheTempFolder)
{
    initialize(resources());
    UIPlatform& platform = UIPlatform::Instance();
    Events events;
    std::vector<std::string> unregistered;
    platform.featureUnregistered.connect([&](const std::string& name) { unregistered.push_back(name); });
    // Registered out of order on purpose. Names sort by character code, "A" before "a" before "b",
    // and shutdown must follow that order.
    for (const char* name : {"b", "a", "A"})
        ASSERT_TRUE(platform.registerFeature(std::make_shared<RecordingFeature>(name, &events)));
    // Removes the loaded events, so the list below holds the shutdown alone.
    events.clear();

    const QString temp = tempFolderOf(platform);
    ASSERT_FALSE(temp.isEmpty());
    ASSERT_TRUE(QFileInfo(temp).isDir());
    EXPECT_TRUE(temp.startsWith(QString::fromStdWString(kvon::File::TempPath())));
    EXPECT_TRUE(ownerOnly(temp));
    // A file in a subfolder means that removing the folder has to work through its contents; an
    // attempt that handles only an empty folder would leave it.
    QFile leftOver(temp + "/sub/left.png");
    QDir().mkpath(temp + "/sub");
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    // Closed before shutdown, since an open file cannot be deleted on some systems.
    leftOver.close();

    UIPlatform::Shutdown();
    // Each feature goes through all three steps before the next one begins; they are not grouped
    // by step.
    EXPECT_EQ(events, (Events{"A:forced", "A:unloading", "A:unloaded", "a:forced", "a:unloading", "a:unloaded",
                              "b:forced", "b:unloading", "b:unloaded"}));
    EXPECT_EQ(unregistered, (std::vector<std::string>{"A", "a", "b"}));
    EXPECT_FALSE(QFileInfo::exists(temp));
}

TEST_F(UIPlatformServiceTest, FeatureRegistry)
{
    initialize(resources());
    UIPlatform& platform = UIPlatform::Instance();
    Events events;
    int registeredSignals = 0;
    std::vector<std::string> unregistered;
    platform.featureRegistered.connect([&](std::shared_ptr<UIPlatformFeature>) { ++registeredSignals; });
    platform.featureUnregistered.connect([&](const std::string& name) { unregistered.push_back(name); });

    auto f = std::make_shared<RecordingFeature>("f", &events);
    auto upper = std::make_shared<RecordingFeature>("F", &events);
    auto sameName = std::make_shared<RecordingFeature>("f", &events);
    EXPECT_FALSE(platform.registerFeature(nullptr));
    // Refused although no feature of that name is registered: the name itself is not accepted.
    EXPECT_FALSE(platform.registerFeature(std::make_shared<RecordingFeature>("f1", &events)));
    EXPECT_TRUE(platform.registerFeature(f));
    EXPECT_FALSE(platform.registerFeature(sameName));
    EXPECT_TRUE(platform.registerFeature(upper)); // names compare exactly
    // Only the two successful registrations signal; the refused ones neither signal nor load, as
    // the event list confirms.
    EXPECT_EQ(registeredSignals, 2);
    EXPECT_EQ(events, (Events{"f:loaded", "F:loaded"}));

    EXPECT_EQ(platform.getFeature("f"), f);
    EXPECT_EQ(platform.getFeature("F"), upper);
    EXPECT_EQ(platform.getFeature("g"), nullptr);
    EXPECT_TRUE(platform.isRegistered("f"));
    // By pointer the object itself has to be the registered one. By name, any feature registered
    // under that name counts.
    EXPECT_TRUE(platform.isRegistered(f.get()));
    EXPECT_FALSE(platform.isRegistered(sameName)); // another object of that name
    EXPECT_FALSE(platform.isRegistered(static_cast<const UIPlatformFeature*>(nullptr)));

    events.clear();
    EXPECT_EQ(platform.unregisterFeature(""), nullptr);
    EXPECT_EQ(platform.unregisterFeature("zz"), nullptr);
    // Returns the feature that was taken out, so the caller can keep it alive or register it
    // again. Unknown and empty names give null.
    EXPECT_EQ(platform.unregisterFeature("f"), f);
    // There is no "forced" step here: it comes only when everything is cleared, through
    // unregisterAll or shutdown.
    EXPECT_EQ(events, (Events{"f:unloading", "f:unloaded"}));
    EXPECT_EQ(unregistered, std::vector<std::string>{"f"});
    EXPECT_FALSE(platform.isRegistered("f"));

    events.clear();
    platform.unregisterAll();
    EXPECT_EQ(events, (Events{"F:forced", "F:unloading", "F:unloaded"}));
    EXPECT_FALSE(platform.isRegistered("F"));
}

TEST_F(UIPlatformServiceTest, FindObjectAndFindCommandAskTheFeatures)
{
    initialize(resources());
    UIPlatform& platform = UIPlatform::Instance();

    // Feature "f": root -> "a" -> unnamed container -> "c".
    auto f = std::make_shared<RecordingFeature>("f", nullptr);
    auto a = std::make_shared<oriv::test::TestContainer>("a");
    auto unnamed = std::make_shared<oriv::test::TestContainer>();
    auto c = std::make_shared<oriv::test::TestInput>("c");
    // The tree needs both directions: the parent link for building addresses upwards, and the
    // entry in the root's children for searching downwards.
    a->setParent(&f->root());
    f->root().children.push_back(a);
    a->addChild(unnamed);
    unnamed->addChild(c);
    f->root().buildURI();
    ASSERT_EQ(c->getURI(), "gui://f/a/c");
    ASSERT_TRUE(platform.registerFeature(f));
    // Has a root without children, so an address under "g" reaches a real feature and fails there,
    // not at the choice of the feature.
    ASSERT_TRUE(platform.registerFeature(std::make_shared<RecordingFeature>("g", nullptr)));

    const struct {
        const char* uri;
        std::shared_ptr<kvon::uiplatform::widget::UIObject> expected;
    } cases[] = {
        {"gui://f/a/c", c},
        {"gui://f/a", a},
        {"gui://f/", f->getRoot()},
        {"gui://f", nullptr},       // no "/" after the feature name
        {"gui://f/a/x", nullptr},
        {"gui://g/a/c", nullptr},   // asked of "g", which has no such object
        {"gui://F/a/c", nullptr},   // no feature "F"
        {"", nullptr},
    };
    // The address is printed on failure, since the loop gives each case the same source position.
    for (const auto& t : cases)
        EXPECT_EQ(platform.findObject(t.uri), t.expected) << t.uri;

    // Commands: the first feature in name order that has one.
    auto goA = platform.getFeature("f")->createCommand("go", nullptr);
    // Both features own a command "go", so the lookup below has to choose; "f" sorts before "g"
    // and goA is expected.
    auto goB = platform.getFeature("g")->createCommand("go", nullptr);
    ASSERT_NE(goB, nullptr);
    platform.getFeature("g")->createCommand("only_g", nullptr);
    EXPECT_EQ(platform.findCommand("go"), goA);
    // "f" has no such command, so the search has to go on to the next feature instead of stopping
    // at the first.
    EXPECT_NE(platform.findCommand("only_g"), nullptr);
    EXPECT_EQ(platform.findCommand("none"), nullptr);
}

TEST_F(UIPlatformServiceTest, UserSettingsAreGuardedNotOwned)
{
    EXPECT_EQ(UIPlatform::UserSettings(), nullptr);
    // Without a service the function must not be called, and the result says so.
    EXPECT_FALSE(UIPlatform::TryUserSettings([](QSettings&) { ADD_FAILURE() << "called without a service"; }));

    // Allocated with new because a callback further down deletes it while the service still refers
    // to it.
    auto* settings = new QSettings(QString::fromStdWString(resources()) + "/user.ini", QSettings::IniFormat);
    initialize(resources(), settings);
    EXPECT_EQ(UIPlatform::UserSettings(), settings);
    EXPECT_TRUE(UIPlatform::TryUserSettings([](QSettings& s) { s.setValue("k", 1); }));
    EXPECT_EQ(settings->value("k").toInt(), 1);

    // Destroyed during the call: reported, and gone from then on.
    EXPECT_FALSE(UIPlatform::Instance().tryUserSettings([](QSettings& s) { delete &s; }));
    // The service notices the deletion and reports null, so later callers do not get a dangling
    // pointer.
    EXPECT_EQ(UIPlatform::UserSettings(), nullptr);
    bool called = false;
    EXPECT_FALSE(UIPlatform::TryUserSettings([&](QSettings&) { called = true; }));
    EXPECT_FALSE(called);

    // The service never deletes what it was given.
    QSettings kept(QString::fromStdWString(resources()) + "/kept.ini", QSettings::IniFormat);
    UIPlatform::Shutdown();
    initialize(resources(), &kept);
    UIPlatform::Shutdown();
    // Used after two services have come and gone. This object lives on the stack, so a delete by
    // the service would also be an error when the scope ends.
    kept.setValue("still", "here");
}

TEST_F(UIPlatformServiceTest, RenderedImagesGoToThePrivateTempFolder)
{
    const QString sheet = "ServiceRenderedIcon.qss";
    // The @image expression makes the reader render the icon "box" to a picture file and put its
    // path into the sheet.
    writeResource("ui/styles/" + sheet, "QLabel { image: @image(svg, box?size=16); }\n");
    writeResource("ui/icons/svg/box.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                                          "<rect width=\"16\" height=\"16\" fill=\"#ff0000\"/></svg>");
    // Twice: the sheet expanded by the first instance names a file of its
    // folder, which is gone with it, so the second must render anew.
    for (int round = 0; round < 2; ++round) {
        // Each round has its own instance and temporary folder, while the sheet name stays the
        // same. A cached expansion from round 0 would therefore point to a missing file in round
        // 1.
        initialize(resources());
        const QString temp = tempFolderOf(UIPlatform::Instance());
        ASSERT_FALSE(temp.isEmpty());

        QLabel label;
        kvon::uiplatform::styles::StyleSheetReader::ApplyStyle(&label, sheet.toStdWString(), L"");
        // Picks the path between the quotes of url('...') out of the expanded sheet, so the
        // rendered file can be checked on disk.
        const QRegularExpressionMatch m = QRegularExpression("url\\('([^']*)'\\)").match(label.styleSheet());
        ASSERT_TRUE(m.hasMatch()) << label.styleSheet().toStdString();
        const QString file = m.captured(1);
        // The added slash keeps a sibling folder whose name merely begins with the same characters
        // from passing.
        EXPECT_TRUE(file.startsWith(temp + "/")) << file.toStdString();
        EXPECT_TRUE(QFileInfo(file).isFile()) << round;
        EXPECT_TRUE(ownerOnly(temp));

        UIPlatform::Shutdown();
        // Shutdown takes the rendered file away together with the folder.
        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_FALSE(QFileInfo::exists(temp));
    }
}

TEST_F(UIPlatformServiceTest, SecondInitializeShutsTheFirstDownFirst)
{
    Events events;
    std::vector<UIPlatform*> shuttingDown;
    signals::connections connections;
    connections += UIPlatform::ShuttingDown.connect([&](UIPlatform* p) { shuttingDown.push_back(p); });

    initialize(resources());
    UIPlatform* first = &UIPlatform::Instance();
    ASSERT_TRUE(first->registerFeature(std::make_shared<RecordingFeature>("f", &events)));
    // Read now, because the pointer is no longer valid after the next initialize; from then on it
    // serves only for comparison.
    const QString firstTemp = tempFolderOf(*first);

    // No explicit shutdown in between: initialize itself has to end the first instance, including
    // its signal, its features and its folder.
    initialize(resources());
    ASSERT_TRUE(UIPlatform::IsInitialized());
    UIPlatform& second = UIPlatform::Instance();
    EXPECT_EQ(shuttingDown, std::vector<UIPlatform*>{first});
    EXPECT_EQ(events, (Events{"f:loaded", "f:forced", "f:unloading", "f:unloaded"}));
    EXPECT_FALSE(second.isRegistered("f"));
    EXPECT_FALSE(QFileInfo::exists(firstTemp));
    EXPECT_TRUE(QFileInfo(tempFolderOf(second)).isDir());
    // The process-wide filters belong to the instance that is up.
    EXPECT_NE(kvon::MessageBarWithTimerQWidgetEventFilter::Instance(), nullptr);
    // Exactly one: two would mean that the first instance's filter is still installed, none that
    // the shutdown of the first took away the second's.
    EXPECT_EQ(tooltipFilters(), 1);

    UIPlatform::Shutdown();
    EXPECT_EQ(kvon::MessageBarWithTimerQWidgetEventFilter::Instance(), nullptr);
    EXPECT_EQ(tooltipFilters(), 0);
}

TEST_F(UIPlatformServiceTest, MadeAndDestroyedManyTimes)
{
    for (int round = 0; round < 4; ++round) {
        // Declared outside the inner block so that the path survives the guard and can be checked
        // after the shutdown.
        QString temp;
        {
            // The guard shuts the service down when the block ends, also when an ASSERT returns
            // early. Scripting is off in rounds 0 and 2 and on in rounds 1 and 3, so a setting
            // carried over from the round before would show.
            kvon::cleanup_guard guard = UIPlatform::InitializeReturnGuard(resources(), nullptr, true, round % 2 == 1);
            ASSERT_TRUE(UIPlatform::IsInitialized()) << round;
            UIPlatform& platform = UIPlatform::Instance();
            EXPECT_EQ(platform.getApplication()->isScriptingEnabled(), round % 2 == 1);
            EXPECT_NE(kvon::MessageBarWithTimerQWidgetEventFilter::Instance(), nullptr);
            EXPECT_EQ(tooltipFilters(), 1);
            temp = tempFolderOf(platform);
            EXPECT_TRUE(QFileInfo(temp).isDir()) << round;
            // The same name in each round: it would be refused if a registration had survived the
            // previous shutdown.
            EXPECT_TRUE(platform.registerFeature(std::make_shared<RecordingFeature>("f", nullptr)));
            EXPECT_TRUE(platform.setUIState(std::make_shared<HomeUIState>()));
        }
        EXPECT_FALSE(UIPlatform::IsInitialized()) << round;
        EXPECT_EQ(kvon::MessageBarWithTimerQWidgetEventFilter::Instance(), nullptr);
        EXPECT_EQ(tooltipFilters(), 0);
        EXPECT_FALSE(QFileInfo::exists(temp)) << round;
    }
}

TEST_F(UIPlatformServiceTest, StateChangeProtocol)
{
    initialize(resources());
    UIPlatform& platform = UIPlatform::Instance();
    Events events;
    // The handlers write "leaving Home", with the verb first, while the states write
    // "Home.leaving". This keeps the two sources apart in one list.
    platform.stateLeaving.connect([&](const UIPlatform::StatePtr& s, bool*) { events.push_back("leaving " + s->getName()); });
    platform.stateEntering.connect([&](const UIPlatform::StatePtr& s, bool*) { events.push_back("entering " + s->getName()); });
    platform.stateTransitioning.connect([&](const UIPlatform::StatePtr& from, const UIPlatform::StatePtr& to, bool*) {
        events.push_back("transitioning " + from->getName() + ">" + to->getName());
    });
    platform.stateLeft.connect([&](const UIPlatform::StatePtr& s) { events.push_back("left " + s->getName()); });
    platform.stateEntered.connect([&](const UIPlatform::StatePtr& s) { events.push_back("entered " + s->getName()); });
    platform.stateTransitioned.connect([&](const UIPlatform::StatePtr& from, const UIPlatform::StatePtr& to) {
        events.push_back("transitioned " + from->getName() + ">" + to->getName());
    });

    // Neither the undefined state nor null can be entered; both are turned down before any signal
    // is sent.
    EXPECT_FALSE(platform.setUIState(std::make_shared<UndefinedUIState>()));
    EXPECT_FALSE(platform.setUIState(nullptr));
    EXPECT_TRUE(events.empty());

    auto home = std::make_shared<RecordingState>("Home", &events);
    // Leaves the undefined state first, so that the change under test runs between two recording
    // states.
    ASSERT_TRUE(platform.setUIState(home));
    events.clear();

    oriv::test::LogCapture log(kvon::Log::Debug);
    auto model = std::make_shared<RecordingState>("Model", &events);
    ASSERT_TRUE(platform.setUIState(model));
    EXPECT_EQ(platform.getUIState(), model);
    // First the questions, then the news. Both states are asked, then the three signals that can
    // veto; only when all agree do the states hear that they were left and entered, followed by
    // the signals that report it.
    EXPECT_EQ(events, (Events{"Home.leaving", "Model.entering", "leaving Home", "entering Model",
                              "transitioning Home>Model", "Home.left", "Model.entered", "left Home",
                              "entered Model", "transitioned Home>Model"}));
    kvon::Log::Entry entry;
    // Waits for the entry instead of reading the log once, so it may arrive after setUIState has
    // returned.
    ASSERT_TRUE(oriv::test::waitFor([&] { return log.find(L"UI Platform State changed from [Home] to [Model]", &entry); }));
    EXPECT_EQ(entry.level, kvon::Log::Debug);
    EXPECT_EQ(entry.file, "API\\service\\UIPlatform");
    EXPECT_EQ(entry.function, "kvon::uiplatform::service::UIPlatform::setUIState");

    // An equal state (same name) is already current: nothing happens.
    events.clear();
    // A different class, but its name is "Model" as well, and only the name counts. The call
    // succeeds and the old object stays current.
    EXPECT_TRUE(platform.setUIState(std::make_shared<ModelUIState>()));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(platform.getUIState(), model);
}

TEST_F(UIPlatformServiceTest, StateChangeRefusals)
{
    initialize(resources());
    UIPlatform& platform = UIPlatform::Instance();
    Events events;
    auto from = std::make_shared<RecordingState>("From", &events);
    ASSERT_TRUE(platform.setUIState(from));

    enum Refusal { FromLeaving, ToEntering, SignalLeaving, SignalEntering, SignalTransitioning };
    // One round for each place that can stop a change: the two states and the three signals. In
    // each round the other four agree, so a refusal can come only from the place under test.
    for (Refusal refusal : {FromLeaving, ToEntering, SignalLeaving, SignalEntering, SignalTransitioning}) {
        auto to = std::make_shared<RecordingState>("To", &events);
        // "from" is shared by all rounds, so the flag is assigned each time, which also switches
        // it off again after the first round.
        from->refuseLeaving = refusal == FromLeaving;
        to->refuseEntering = refusal == ToEntering;
        signals::connections vetoes;
        // The flag belongs to the sender; a handler refuses by setting it to true and otherwise
        // leaves it alone.
        auto veto = [](bool* flag) { *flag = true; };
        if (refusal == SignalLeaving)
            vetoes += platform.stateLeaving.connect([&](const UIPlatform::StatePtr&, bool* f) { veto(f); });
        if (refusal == SignalEntering)
            vetoes += platform.stateEntering.connect([&](const UIPlatform::StatePtr&, bool* f) { veto(f); });
        if (refusal == SignalTransitioning)
            vetoes += platform.stateTransitioning.connect(
                [&](const UIPlatform::StatePtr&, const UIPlatform::StatePtr&, bool* f) { veto(f); });
        int told = 0;
        // Counts completed changes. It has to stay at zero, since a refused change must not be
        // reported as done.
        vetoes += platform.stateTransitioned.connect([&](const UIPlatform::StatePtr&, const UIPlatform::StatePtr&) { ++told; });

        events.clear();
        EXPECT_FALSE(platform.setUIState(to)) << refusal;
        EXPECT_EQ(platform.getUIState(), from) << refusal;
        EXPECT_EQ(told, 0) << refusal;
        // Questions such as "From.leaving" may have been asked before the refusal; only the calls
        // that report a completed change are ruled out.
        for (const std::string& e : events)
            EXPECT_TRUE(e != "From.left" && e != "To.entered") << refusal << " " << e;
    }
    from->refuseLeaving = false;
    // With no refusal left the same change goes through, so the five failed attempts have not left
    // the platform stuck.
    EXPECT_TRUE(platform.setUIState(std::make_shared<RecordingState>("To", &events)));
}


} // namespace
