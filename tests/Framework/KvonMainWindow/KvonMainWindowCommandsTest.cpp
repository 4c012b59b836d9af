/*
 * Exercises the command side of the main window: how an action's properties place it in menu
 * groups, how the groups are configured, and how a command is triggered by name or removed. A
 * command travels from makeAction through add into the window, which keeps its definition, its
 * group entries, its action registration and a handler under its name; the tests look at these
 * from several sides. Sites placements also depend on a service in a process-wide manager, so the
 * fixture sets that service after the window is built and unregisters it at the end.
 */
#include "MainWindowTestApp.h"

#include <Framework/ActionManager.h>
#include <Framework/CommandGroup.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/ISiteDesignFrameworkService.h>
#include <Oriv_Platform/Services/CmdDispatch.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

using kvon::CommandGroup;
using kvon::KvonCommandDef;
using kvon::Log;
using oriv::test::MainWindowFixture;

// The site-design service with a fixed answer.
class FixedSiteDesignService : public kvon::ModelCore::ISiteDesignFrameworkService {
public:
    explicit FixedSiteDesignService(bool enabled)
        : m_enabled(enabled)
    {
    }
    // Only isSiteDesignEnabled carries the test's choice. The other overrides return empty or
    // false values to satisfy the interface.
    std::wstring translate(const char*, const char*) const override { return {}; }
    bool isSiteDesignEnabled(kvon::Database*) const override { return m_enabled; }
    bool boolSetting(const char*) const override { return false; }
    std::string stringSetting(const char*) const override { return {}; }

private:
    bool m_enabled;
};

// Absent means that no service is registered at all, which is a different case from a registered
// one answering no.
enum class SiteDesignState { Absent, Enabled, Disabled };

// Main window fixture with site design switched on by default. It owns the actions the tests make
// and offers short lookups for groups, their entries and their children.
class MainWindowCommands : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        setSiteDesign(SiteDesignState::Enabled);
    }

    void TearDown() override
    {
        // The actions are destroyed while window and application still exist. Left to the member's
        // destructor, they would go after both.
        m_actions.clear();
        MainWindowFixture::TearDown();
        // The service manager is shared by the whole process, so the fixed answer must not stay
        // behind for other tests.
        kvon::DynamicServiceManager::instance().unRegisterService(typeid(kvon::ModelCore::ISiteDesignFrameworkService));
    }

    static void setSiteDesign(SiteDesignState state)
    {
        auto& services = kvon::DynamicServiceManager::instance();
        const std::type_index type = typeid(kvon::ModelCore::ISiteDesignFrameworkService);
        // Removing the old service first lets one call replace another; for Absent this is all
        // that happens.
        services.unRegisterService(type);
        if (state != SiteDesignState::Absent)
            services.registerService(std::make_shared<FixedSiteDesignService>(state == SiteDesignState::Enabled), type);
    }

    // An action with the placement properties; the test owns it.
    QAction* makeAction(const QString& name, const QString& groups = QString(), const QString& subgroups = QString(),
                        const QString& orders = QString())
    {
        // No Qt parent is given, so the unique_ptr is the single owner.
        m_actions.push_back(std::make_unique<QAction>(name, nullptr));
        QAction* action = m_actions.back().get();
        action->setObjectName(name);
        // A null string leaves the property unset, while "" sets an empty one. The two differ: no
        // properties give no placement, but an empty group with sub-group "Select" gives a real
        // one.
        if (!groups.isNull())
            action->setProperty("cmd_group", groups);
        if (!subgroups.isNull())
            action->setProperty("cmd_subgroup", subgroups);
        if (!orders.isNull())
            action->setProperty("cmd_order", orders);
        return action;
    }

    bool add(QAction* action, int appearance = 1, bool doRegister = true)
    {
        return window->AddCommand(
            action, [this](QAction* a) { triggered.push_back(a->objectName()); }, {},
            kvon::CommandAppearanceFlags(appearance), doRegister);
    }

    // Looks up without creating: the result is null when the group does not exist, and tests rely
    // on that to prove its absence.
    CommandGroup* group(const QString& id, const QString& subgroup = QString())
    {
        return window->FindCommandGroup(id, subgroup, false);
    }

    // Lists action names with their orders, in stored order. A null group gives an empty list, so
    // a missing group and an empty one look alike here; where that matters, group() is checked as
    // well.
    static std::vector<std::pair<QString, double>> entries(const CommandGroup* g)
    {
        std::vector<std::pair<QString, double>> out;
        if (g)
            for (const auto& command : g->commands)
                out.emplace_back(command.first->action->objectName(), command.second);
        return out;
    }

    // The group must not be null, unlike in entries().
    static QStringList childIds(const CommandGroup* g)
    {
        QStringList ids;
        for (const auto& child : g->children)
            ids << child->id;
        return ids;
    }

    std::vector<QString> triggered;

private:
    std::vector<std::unique_ptr<QAction>> m_actions;
};

using CommandEntries = std::vector<std::pair<QString, double>>;

// The three lists are read by position: entry 0 gives Roads/Design at 150 and entry 1 gives
// General/Select at 10.
TEST_F(MainWindowCommands, PlacesACommandOncePerGroupFromItsProperties)
{
    QAction* action = makeAction("cmd_Profile", "Roads,General", "Design,Select", "150,10");
    // The spy can store the QAction* argument only once its type is known to Qt's meta-object
    // system.
    qRegisterMetaType<QAction*>();
    QSignalSpy added(window.data(), &kvon::KvonMainWindow::CommandAdded);

    EXPECT_TRUE(add(action));
    // Adding the same action again succeeds but changes nothing: one signal, one definition and
    // one entry per group remain.
    EXPECT_TRUE(add(action));

    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added[0][0].value<QAction*>(), action);
    ASSERT_EQ(window->CommandMap().size(), 1u);
    const KvonCommandDef* def = window->FindCommand("cmd_Profile");
    ASSERT_TRUE(def);
    EXPECT_EQ(def->action, action);
    EXPECT_EQ(def->appearance, 1);
    ASSERT_EQ(def->placements.size(), 2u);
    EXPECT_EQ(def->placements[0].group, "Roads");
    EXPECT_EQ(def->placements[0].subgroup, "Design");
    EXPECT_EQ(def->placements[0].order, 150);
    EXPECT_EQ(def->placements[1].group, "General");
    EXPECT_EQ(def->placements[1].subgroup, "Select");
    EXPECT_EQ(def->placements[1].order, 10);

    EXPECT_EQ(entries(group("Roads", "Design")), CommandEntries({{"cmd_Profile", 150}}));
    EXPECT_EQ(entries(group("General", "Select")), CommandEntries({{"cmd_Profile", 10}}));
    EXPECT_TRUE(entries(group("Roads")).empty()) << "placed in the sub-group, not its parent";
    EXPECT_TRUE(window->MainMenu()->HasCommands());

    EXPECT_EQ(window->FindCommand("cmd_Other"), nullptr);
    EXPECT_EQ(window->FindCommand(nullptr), nullptr);
    EXPECT_TRUE(app->GetActionManager().IsRegistered(action));

    // An existing definition keeps its first appearance value.
    window->AddCommand(action, {}, {}, kvon::CommandAppearanceFlags(0), false);
    // The second call passed 0. `def` still points at the same definition, and that one keeps its
    // 1.
    EXPECT_EQ(def->appearance, 1);
}

// Feeds placement lists of unequal length and checks which positions become entries and how many
// errors are logged. A bad placement costs that placement, not the command.
TEST_F(MainWindowCommands, UsesTheConsistentPartOfThePlacementLists)
{
    const std::wstring invalid = L"invalid settings for action: ";
    struct Case {
        const char* name;
        QString groups, subgroups, orders;
        // Every case names a different group here. All cases share one window, so entries of
        // earlier cases stay in their groups and would spoil an exact comparison.
        const char* where;    // the group of the last real placement
        const char* whereSub;
        CommandEntries whereEntries;
        // How many error lines must name this action.
        size_t errors;
    };
    // In cmd_FirstEmpty, position 0 has neither group nor sub-group and is skipped silently, so
    // Roads/Design gets order 2. In cmd_ShortSub, the second group lacks both sub-group and order:
    // two errors and no placement. In cmd_ShortOrder it lacks just the order: one error, and the
    // placement is made with DefaultOrder. In cmd_ShortGroupEmptySub an empty sub-group list puts
    // the command into Roads itself at 8, and General is dropped without an error.
    const Case cases[] = {
        {"cmd_NoProperties", QString(), QString(), QString(), "Nowhere", "", {}, 0},
        {"cmd_FirstEmpty", ",Roads", ",Design", "1,2", "Roads", "Design", {{"cmd_FirstEmpty", 2}}, 0},
        {"cmd_GroupOnly", "Present", "", "5", "Present", "", {{"cmd_GroupOnly", 5}}, 0},
        {"cmd_EmptyGroup", "", "Select", "7", "", "Select", {{"cmd_EmptyGroup", 7}}, 0},
        {"cmd_ShortSub", "Drainage,General", "Design", "3", "Drainage", "Design", {{"cmd_ShortSub", 3}}, 2},
        {"cmd_ShortOrder", "Structures,Structures", "Design,Review & Modify", "4", "Structures", "Review & Modify",
         {{"cmd_ShortOrder", CommandGroup::DefaultOrder}}, 1},
        {"cmd_ShortGroupEmptySub", "Roads,General", "", "8,9", "Roads", "", {{"cmd_ShortGroupEmptySub", 8}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case starts the error count at zero.
        oriv::test::LogCapture log(Log::Error);
        EXPECT_TRUE(add(makeAction(c.name, c.groups, c.subgroups, c.orders)));
        EXPECT_EQ(countLog(log, Log::Error, invalid + QString::fromLatin1(c.name).toStdWString()), c.errors);
        ASSERT_TRUE(window->FindCommand(c.name)) << "the definition exists whatever its placements";
        EXPECT_EQ(entries(group(c.where, c.whereSub)), c.whereEntries);
    }
    EXPECT_TRUE(window->FindCommand("cmd_NoProperties")->placements.empty());
    // Two groups were listed here and in the next command, but just the first position of each was
    // complete enough to be placed.
    EXPECT_EQ(window->FindCommand("cmd_ShortSub")->placements.size(), 1u);
    EXPECT_EQ(window->FindCommand("cmd_ShortGroupEmptySub")->placements.size(), 1u);
    // The empty group id is a real top-level group holding the sub-group.
    ASSERT_TRUE(group(""));
    // Created by cmd_EmptyGroup in the loop above; looking up a group does not make one.
    EXPECT_EQ(childIds(group("")), QStringList({"Select"}));
}

// Adds two commands before the menu is finalized, then compares the configured groups and
// sub-groups with full tables of expected values.
TEST_F(MainWindowCommands, FinalizeMainMenuConfiguresTheSevenGroups)
{
    // Placing commands first creates Custom and Roads/Design early. This shows later what
    // finalizing sorts and what it leaves in order of creation.
    add(makeAction("cmd_Custom", "Custom", "Things", "1"));
    add(makeAction("cmd_Design", "Roads", "Design", "1"));
    oriv::test::LogCapture log(Log::Error);
    window->FinalizeMainMenu();
    EXPECT_EQ(log.count(), 0u) << "every configured group is known";

    const CommandGroup* root = window->MainMenu();
    // Custom was created first but comes last: its DefaultOrder sorts behind the 100 of Settings &
    // Utilities.
    EXPECT_EQ(childIds(root), QStringList({"General", "Roads", "Structures", "Drainage", "Sites", "Present",
                                           "Settings & Utilities", "Custom"}));

    struct Row {
        const char* id;
        double order;
        bool utility;
        const char* icon;
        const char* tooltip;
        int color;
    };
    // Listed in menu order, so the index of a row is also the index of the child it describes. The
    // title has no column because it equals the id.
    const Row rows[] = {
        {"General", 0, false, "flash/icon_main", "Build, manage, and analyze your infrastructure model", 0xEF5A21},
        {"Roads", 10, false, "flash/icon_designRoad", "Design, review and engineer roads", 0x937741},
        {"Structures", 20, false, "flash/icon_bridge", "Design, review and engineer structures", 0x5F4092},
        {"Drainage", 30, false, "flash/icon_drainage", "Design, review and engineer drainage", 0x009990},
        {"Sites", 40, false, "flash/icon_site_design", "Design and analyze sites", 0xEEA915},
        {"Present", 99, true, "flash/icon_present", "Create and conduct infrastructure design presentations", 0xFFFFFF},
        {"Settings & Utilities", 100, true, "flash/icon_tools", "Settings and Utilities", 0xFFFFFF},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.id);
        const CommandGroup& g = *root->children[i];
        EXPECT_EQ(g.id, row.id);
        EXPECT_EQ(g.title, row.id);
        EXPECT_EQ(g.order, row.order);
        EXPECT_EQ(g.isUtility, row.utility);
        EXPECT_EQ(g.icon, row.icon);
        EXPECT_EQ(g.tooltip, row.tooltip);
        EXPECT_EQ(g.color, row.color);
    }
    const CommandGroup& custom = *root->children.back();
    EXPECT_EQ(custom.order, CommandGroup::DefaultOrder);
    EXPECT_TRUE(custom.title.isEmpty()) << "an unconfigured group keeps its defaults";

    struct SubRow {
        const char* group;
        const char* id;
        double order;
        const char* icon;
        const char* tooltip;
    };
    // The same sub-group id has its own order and tooltip in each group: Design is 200 under Roads
    // and 100 under Structures.
    const SubRow subRows[] = {
        {"General", "Create & Manage", 100, "flash/icon_create_and_manage", "Create and manage your model"},
        {"General", "Select", 200, "flash/icon_pointer", "Select model features"},
        {"General", "Sketch", 300, "flash/icon_design", "Create conceptual design features"},
        {"General", "Analyze", 400, "flash/icon_analyze", "Analyze your model"},
        {"Roads", "Preliminary Analysis", 100, "flash/icon_analyze", "Perform analysis in preparation for roadway design"},
        {"Roads", "Design", 200, "flash/icon_design", "Design roadways"},
        {"Roads", "Review & Modify", 300, "flash/icon_review_and_modify", "Review and modify roadway designs"},
        {"Structures", "Design", 100, "flash/icon_design", "Design structures"},
        {"Structures", "Review & Modify", 200, "flash/icon_review_and_modify", "Review and modify structure designs"},
        {"Structures", "Preliminary Analysis", 300, "flash/icon_analyze", "Perform analysis on your structure designs"},
        {"Drainage", "Preliminary Analysis", 100, "flash/icon_analyze", "Analyze your model"},
        {"Drainage", "Design", 200, "flash/icon_design", "Design drainage"},
        {"Drainage", "Review & Modify", 300, "flash/icon_review_and_modify", "Review and modify drainage designs"},
        {"Sites", "Design", 100, "flash/icon_design", "Design sites"},
        {"Sites", "Preliminary Analysis", 200, "flash/icon_analyze", "Analyze site designs"},
    };
    for (const SubRow& row : subRows) {
        SCOPED_TRACE(std::string(row.group) + "/" + row.id);
        // Found by name and not by index, since the sub-groups need not stand in the order of
        // their numbers.
        const CommandGroup* g = group(row.group, row.id);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->title, row.id);
        EXPECT_EQ(g->order, row.order);
        EXPECT_EQ(g->icon, row.icon);
        EXPECT_EQ(g->tooltip, row.tooltip);
        // Colour and utility flag belong to the top-level groups; a sub-group keeps the defaults 0
        // and false.
        EXPECT_EQ(g->color, 0);
        EXPECT_FALSE(g->isUtility);
    }
    // Only the top level is sorted: Roads keeps the order its sub-groups came in.
    EXPECT_EQ(childIds(group("Roads")), QStringList({"Design", "Preliminary Analysis", "Review & Modify"}));
}

// Places one command in Sites and in Roads under each service state. Without a service Sites are
// available; only a service that answers no takes them away.
TEST_F(MainWindowCommands, SitesFollowTheSiteDesignService)
{
    const struct {
        SiteDesignState state;
        bool sites;
    } cases[] = {{SiteDesignState::Absent, true}, {SiteDesignState::Enabled, true}, {SiteDesignState::Disabled, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Each case needs a fresh window. The base SetUp is called instead of this fixture's own,
        // which would set Enabled again. The last window is left to the regular TearDown.
        TearDown();
        MainWindowFixture::SetUp();
        // Must come before the command is added: whether its Sites placement is kept depends on
        // this answer.
        setSiteDesign(c.state);

        add(makeAction("cmd_Parcel", "Sites,Roads", "Design,Design", "1,2"));
        window->FinalizeMainMenu();
        EXPECT_EQ(group("Sites") != nullptr, c.sites);
        EXPECT_EQ(group("Sites", "Design") != nullptr, c.sites);
        ASSERT_TRUE(window->FindCommand("cmd_Parcel"));
        // With Sites off, position 0 is dropped and position 1 still gets its own order, so
        // Roads/Design holds the command at 2 in all three cases.
        EXPECT_EQ(window->FindCommand("cmd_Parcel")->placements.size(), c.sites ? 2u : 1u);
        EXPECT_EQ(entries(group("Roads", "Design")), CommandEntries({{"cmd_Parcel", 2}}));
    }
}

// Configures ids that have no built-in texts. The group is created all the same, titled with its
// id, and the failed lookups are logged.
TEST_F(MainWindowCommands, UnknownGroupsGetFallbacksAndErrors)
{
    oriv::test::LogCapture log(Log::Error);
    window->ConfigCommandGroup("Custom", QString(), 5, true);
    const CommandGroup* custom = group("Custom");
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->title, "Custom");
    EXPECT_TRUE(custom->icon.isEmpty());
    EXPECT_TRUE(custom->tooltip.isEmpty());
    EXPECT_EQ(custom->color, 0xFFFFFF);
    EXPECT_TRUE(custom->isUtility);
    EXPECT_EQ(custom->order, 5);
    EXPECT_EQ(countLog(log, Log::Error, L"Unknow group :'Custom'"), 1u);
    // A top-level group logs three of these lines; the sub-group below logs two, in step with its
    // colour being left alone.
    EXPECT_EQ(countLog(log, Log::Error, L"unknown groupId: Custom"), 3u);

    window->ConfigCommandGroup("Roads", "Other", 7, true);
    const CommandGroup* other = group("Roads", "Other");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->title, "Other");
    EXPECT_TRUE(other->icon.isEmpty());
    EXPECT_TRUE(other->tooltip.isEmpty());
    EXPECT_FALSE(other->isUtility) << "sub-groups keep colour and utility flag";
    EXPECT_EQ(other->order, 7);
    EXPECT_EQ(countLog(log, Log::Error, L"Unknow subgroup :'Other'"), 1u);
    EXPECT_EQ(countLog(log, Log::Error, L"unknown subGroupId: Other"), 2u);

    // The first four sub-group tooltips hold in any group; the rest only in theirs.
    EXPECT_EQ(window->GetSubgroupTooltip("Present", "Select"), "Select model features");
    // The tooltip for Design differs from group to group and there is none for Present, so the
    // result is empty and one error is logged.
    EXPECT_TRUE(window->GetSubgroupTooltip("Present", "Design").isEmpty());
    EXPECT_EQ(countLog(log, Log::Error, L"unknown subGroupId: Design"), 1u);

    window->ConfigCommandGroup(QString(), "Select", 1, false);
    // A command placement can create the group with the empty id, but configuring it does not.
    EXPECT_EQ(group(""), nullptr) << "an empty group is not configured";
}

// Removes a command placed in three groups and checks every trace of it: definition, group
// entries, action registration and the handler under its name.
TEST_F(MainWindowCommands, RemoveCommandTakesItOutOfEveryGroup)
{
    // The trailing comma gives an empty third sub-group, so the third placement is in General
    // itself, at order 3.
    QAction* removed = makeAction("cmd_Removed", "Roads,General,General", "Design,Select,", "1,2,3");
    // Shares Roads/Design with the removed command, to show that its neighbour's entry survives.
    QAction* kept = makeAction("cmd_Kept", "Roads", "Design", "4");
    add(removed);
    add(kept);
    ASSERT_EQ(window->FindCommand("cmd_Removed")->placements.size(), 3u);

    EXPECT_TRUE(window->RemoveCommand(removed));
    EXPECT_EQ(window->FindCommand("cmd_Removed"), nullptr);
    EXPECT_EQ(entries(group("Roads", "Design")), CommandEntries({{"cmd_Kept", 4}}));
    EXPECT_TRUE(entries(group("General", "Select")).empty());
    EXPECT_TRUE(entries(group("General")).empty());
    EXPECT_TRUE(group("General", "Select")) << "groups stay";
    EXPECT_FALSE(app->GetActionManager().IsRegistered(removed));
    // False means that no handler took the name, in contrast to the disabled action in the next
    // test, where Exec still returns true.
    EXPECT_FALSE(app->CmdHandler().Exec("cmd_Removed", kvon::Dom())) << "the name is free again";

    // Without a definition it still leaves the action registry.
    app->GetActionManager().RegisterAction(removed, {}, {});
    // The result tells whether a definition was found, not whether the action was unregistered.
    EXPECT_FALSE(window->RemoveCommand(removed));
    EXPECT_FALSE(app->GetActionManager().IsRegistered(removed));
    EXPECT_FALSE(window->RemoveCommand(nullptr));
    // cmd_Kept is what remains.
    EXPECT_EQ(window->CommandMap().size(), 1u);
}

// Calls the command by name from a worker thread, then with the action disabled, then with the
// action deleted before its turn. In each case Exec reports the request as taken; whether anything
// runs is decided later on the main thread.
TEST_F(MainWindowCommands, TriggeringByNameRunsOnTheMainThreadWhenEnabled)
{
    QAction* action = makeAction("cmd_Run", "General", "Select", "1");
    // A default-constructed id equals that of no running thread and serves as the mark for "has
    // not run".
    std::thread::id ranOn;
    window->AddCommand(
        action, [&](QAction*) { ranOn = std::this_thread::get_id(); }, {}, kvon::CommandAppearanceFlags(1),
        true);

    // From a worker thread: the handler only posts the trigger.
    bool handled = false;
    std::thread caller([&] { handled = app->CmdHandler().Exec("cmd_Run", kvon::Dom()); });
    // While the main thread waits here it processes no events, so the posted trigger cannot have
    // run yet. The join also makes the plain bool readable without a lock.
    caller.join();
    EXPECT_TRUE(handled);
    EXPECT_EQ(ranOn, std::thread::id()) << "nothing runs before the main thread gets to it";
    ASSERT_TRUE(oriv::test::waitFor([&] { return ranOn != std::thread::id(); }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // Back to the mark, so that a second run would show.
    ranOn = std::thread::id();
    action->setEnabled(false);
    // True means that the request was taken, although the action will not fire.
    EXPECT_TRUE(app->CmdHandler().Exec("cmd_Run", kvon::Dom()));
    // Two rounds also give an event posted during the first one its chance to run.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(ranOn, std::thread::id()) << "a disabled action is not triggered";

    // A request for an action deleted meanwhile does nothing.
    auto doomed = std::make_unique<QAction>(QStringLiteral("Doomed"), nullptr);
    doomed->setObjectName(QStringLiteral("cmd_Doomed"));
    // The handler is found by object name, so the name is set first. No command definition is made
    // here.
    window->AddQActionHandler(doomed.get());
    EXPECT_TRUE(app->CmdHandler().Exec("cmd_Doomed", kvon::Dom()));
    // Deleted after the request was posted and before it is delivered. The test passes if
    // delivering it does no harm.
    doomed.reset();
    QCoreApplication::processEvents();
}

// Gives each action an update callback that records its text, so the list shows which actions the
// menu refreshed and in what order.
TEST_F(MainWindowCommands, AMenuAboutToShowRefreshesItsActions)
{
    QMenu menu;
    QMenu sub;
    QAction* direct = menu.addAction(QStringLiteral("Direct"));
    QAction* nested = sub.addAction(QStringLiteral("Nested"));
    menu.addMenu(&sub);
    // The menu is its parent object, but the action was not added to the menu's action list. It
    // must therefore be missing from the result.
    QAction* elsewhere = new QAction(QStringLiteral("Elsewhere"), &menu);

    QStringList updated;
    auto update = [&](QAction* a) { updated << a->text(); };
    for (QAction* a : {direct, nested, elsewhere})
        app->GetActionManager().RegisterAction(a, {}, update);

    QObject::connect(&menu, SIGNAL(aboutToShow()), window.data(), SLOT(UpdateCommandActionsInWidget()));
    // Raises the signal by name without opening the menu, which keeps a popup out of the test.
    QMetaObject::invokeMethod(&menu, "aboutToShow");
    // The actions of a sub-menu are included, in the place where the sub-menu stands.
    EXPECT_EQ(updated, QStringList({"Direct", "Nested"}));
}

} // namespace
