// The heads-up display playing its built-in movie: the commands it
// registers, panels and their stored geometry, panel callbacks, the
// content-browser and search commands, the cube's state, every function the
// HUD and the view call, and the movie's functions under mutated arguments.

#include "HUDTestSupport.h"

#include <Studio/CanvasUI/HUDContentBrowserPanel.h>
#include <Studio/CanvasUI/HUDPanel.h>
#include <Studio/CanvasUI/HUDSearchPanel.h>
#include <Studio/CanvasUI/HUDStoryboardPanel.h>
#include <Studio/CanvasUI/ItemSavePanelHUDPanel.h>

#include <common/FuzzLoop.h>
#include <common/LogCapture.h>

#include <QComboBox>
#include <QListWidget>
#include <QSettings>
#include <QToolButton>

#include <memory>

namespace {

using hudtest::HUDFixture;
using kvon::Dom;
using kvon::HUDGizmo;
using kvon::HUDMovie;

using HUDMovieTest = HUDFixture;

// Packs the values into the one array Dom that commands and movie functions take, so even a single
// argument travels as an array of one.
Dom hudTestArgs(std::initializer_list<Dom> values)
{
    Dom array = Dom::Array();
    for (const Dom& value : values)
        array.append(value);
    return array;
}

TEST_F(HUDMovieTest, TheViewPlaysTheBuiltInMovieWithTheHUDsCommands)
{
    StudioView* view = showModel();
    HUDGizmo* gizmo = hud(view);
    ASSERT_NE(gizmo, nullptr) << "the built-in movie makes the view start its HUD";
    HUDMovie* played = movie(view);
    ASSERT_NE(played, nullptr);
    EXPECT_TRUE(view->contains(gizmo));
    EXPECT_TRUE(played->commandsRegistered());

    const struct {
        const char* id;
        const char* label;
        const char* tooltip;
        bool checkable;
    } commands[] = {
        {"ID_Search_Start", "Search", "Search keyword.", true},
        {"ID_Search_Category_Change", "Category", "Choose search category.", true},
        {"ID_Select_ResultItem", "Select", "Select one result item.", true},
        {"ID_Zoom_ResultItem", "Zoom", "Zoom one result item.", true},
        {"ID_Storyboard_Change", "Change Storyboard", "Change the current Storyboard", false},
        {"ID_Storyboard_Play", "Play Storyboard", "Play/Pause the current Storyboard", false},
    };
    for (const auto& expected : commands) {
        // ASSERT stops the test at the first command that is not registered, since the pointer is
        // read in the lines below; the id in the message tells which row it was.
        const HUDMovie::Command* command = played->command(expected.id);
        ASSERT_NE(command, nullptr) << expected.id;
        EXPECT_EQ(command->label, expected.label);
        EXPECT_EQ(command->tooltip, expected.tooltip);
        EXPECT_EQ(command->checkable, expected.checkable) << expected.id;
        EXPECT_TRUE(command->enabled);
        EXPECT_FALSE(command->checked);
    }
    // The storyboard slider is a numeric command with a range, so it is checked apart from the
    // buttons above. It starts in the middle, at 50 of 100.
    const HUDMovie::Command* slider = played->command("ID_Storyboard_Control");
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(slider->numeric);
    EXPECT_EQ(slider->maximum, 100.0);
    EXPECT_EQ(slider->value, 50.0);
    EXPECT_TRUE(played->storyboardPlayer()->storyboardList()->count() == 0) << "the sample model has no storyboards";

    // The panels the view opens slide in over the view's right edge.
    view->ShowPanelContentBrowser(true);
    EXPECT_TRUE(played->isPanelShown(HUDGizmo::PANEL_CONTENT_BROWSER));
    EXPECT_EQ(played->panel(HUDGizmo::PANEL_CONTENT_BROWSER)->panelWidth(), 200);
    ASSERT_NE(played->parentWidget(), nullptr);
    // QRect::right() is the last column inside the rectangle, left + width - 1, hence the - 1; the
    // 8 is the gap kept to the edge. In a parent 800 wide the movie ends at column 791.
    EXPECT_EQ(played->geometry().right(), played->parentWidget()->width() - 1 - 8);
    // A panel docked along that edge (the property stack) keeps the browser
    // beside it, not under it; a width that is no width reserves nothing.
    for (const auto& [reserved, kept] : {std::pair{300, 300}, std::pair{-40, 0}, std::pair{0, 0}}) {
        // Each call replaces the reserved width instead of adding to it. In a parent 800 wide, 300
        // moves the right end from 791 to 491, and the -40 that follows counts as 0 and brings it
        // back to 791.
        EXPECT_TRUE(gizmo->CallActionScript("SetReservedRight", hudTestArgs({Dom(reserved)}))) << reserved;
        EXPECT_EQ(played->geometry().right(), played->parentWidget()->width() - 1 - 8 - kept) << reserved;
        // The movie must keep a positive width even when a large part of the view is reserved.
        EXPECT_GT(played->geometry().width(), 0) << reserved;
    }
    view->ShowPanelContentBrowser(false);
    EXPECT_FALSE(played->isPanelShown(HUDGizmo::PANEL_CONTENT_BROWSER));
}

// Panel geometry and folding live in the user settings under "View/PanelGeometries" and
// "View/WidgetState". The first half makes a round trip through them by reloading the HUD; the
// second puts broken texts there and expects the panel's defaults.
TEST_F(HUDMovieTest, PanelSizesAndFoldedPanelsComeBackInTheNextHUD)
{
    StudioView* view = showModel();
    HUDGizmo* first = hud(view);
    first->TogglePanel(HUDGizmo::PANEL_SEARCH, true, 400, 200);
    first->TogglePanel(HUDGizmo::PANEL_B_QUANTITIES, true, 300, 150);
    // Folding is set on the panel itself, not through the HUD, so the stored state has to come
    // from what the movie reports.
    movie(view)->panel(HUDGizmo::PANEL_SEARCH)->setFolded(true);

    view->ReloadFlash();
    // The reload puts a new HUD in place of the old one, so "first" serves only for this
    // comparison, and the movie and its panels are fetched again below.
    ASSERT_NE(hud(view), first);
    EXPECT_FALSE(app->UserSettings()->value("View/PanelGeometries").toString().isEmpty());
    HUDMovie* played = movie(view);
    kvon::HUDPanel* search = played->panel(HUDGizmo::PANEL_SEARCH);
    // Nothing has toggled the search panel in the new HUD, so 400 by 200 and the folded state can
    // only come from the settings.
    EXPECT_EQ(search->panelWidth(), 400);
    EXPECT_EQ(search->panelHeight(), 200);
    EXPECT_TRUE(search->isFolded());
    // A panel loaded later takes its stored size, not the caller's.
    hud(view)->TogglePanel(HUDGizmo::PANEL_B_QUANTITIES, true, 200, 200);
    // The call asked for a width of 200, but the 300 stored by the earlier HUD wins.
    EXPECT_EQ(played->panel(HUDGizmo::PANEL_B_QUANTITIES)->panelWidth(), 300);

    // Stored texts that are not the movie's own are left out.
    for (const char* stored : {"{not json", "[1,2]", R"({"Search.swf":["a",1e400]})", R"({"folded":7})"}) {
        // Both settings get the same text, so each text meets both readers: broken JSON, an array
        // where an object belongs, a panel size of the wrong type with a number too large for a
        // double, and a folded list that is a number.
        app->UserSettings()->setValue("View/PanelGeometries", stored);
        app->UserSettings()->setValue("View/WidgetState", stored);
        // A HUD made directly on the view takes up the settings just written, so they must be set
        // before it is built. It lives for one round only.
        HUDGizmo fresh(view, L"HUD.swf");
        auto* restored = dynamic_cast<HUDMovie*>(fresh.Movie());
        ASSERT_NE(restored, nullptr) << stored;
        EXPECT_FALSE(restored->panel(HUDGizmo::PANEL_SEARCH)->isFolded()) << stored;
        // 240 is the width the search panel has when no usable size is stored.
        EXPECT_EQ(restored->panel(HUDGizmo::PANEL_SEARCH)->panelWidth(), 240) << stored;
    }
}

// A panel has one pending load callback: a later LoadPanel for the same name replaces the earlier
// one, and the movie's report uses it up.
TEST_F(HUDMovieTest, APanelsLatestLoadCallbackRunsOnceWhenTheMovieReportsIt)
{
    StudioView* view = showModel();
    HUDGizmo* gizmo = hud(view);
    int first = 0;
    int second = 0;
    gizmo->LoadPanel("ItemSavePanel.swf", 1, 2, [&first] { ++first; });
    gizmo->LoadPanel("ItemSavePanel.swf", 1, 2, [&second] { ++second; });
    EXPECT_EQ(second, 0) << "the movie reports from the event loop";
    // The report of a loaded panel waits in the event loop, so neither counter can move before
    // settle() runs it.
    settle();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // The same report sent a second time is still accepted, but finds no callback left: second
    // stays at 1.
    EXPECT_TRUE(exec("HUD_PanelLoaded", hudTestArgs({Dom("ItemSavePanel.swf")})));
    EXPECT_EQ(second, 1);

    // An empty callback is allowed. IsPanel knows the panel at once, without waiting for the
    // movie's report.
    gizmo->LoadPanel("Other.swf", 0, 0, {});
    EXPECT_TRUE(gizmo->IsPanel("Other.swf"));
    EXPECT_FALSE(gizmo->IsPanel("Nope.swf"));

    oriv::test::LogCapture log(kvon::Log::Warning);
    gizmo->CallPanelFunction("Nope.swf", "Refresh", Dom::Array());
    // The two counts belong together: the HUD itself refuses an unknown panel with one warning,
    // and no warning names the movie function that would have carried the call.
    EXPECT_EQ(log.count(kvon::Log::Warning, L"unknown panel: Nope.swf"), 1u);
    EXPECT_EQ(log.count(kvon::Log::Warning, L"CallWidgetFunction"), 0u) << "nothing is sent";
}

// A panel another part of the studio offers the HUD.
class HUDTestPanel : public kvon::HUDPanel {
public:
    // The name given to the base class is the one the factory is registered under in the test
    // below.
    HUDTestPanel(kvon::FlarexMovie* movie, QWidget* parent) : HUDPanel(movie, "Test.swf", parent)
    {
        // The arguments are kept as JSON text, so a test can compare a whole call with one string.
        addFunction("Echo", [this](const Dom& arguments) { calls.push_back(arguments.ToJson()); });
    }
    std::vector<std::string> calls;
};

TEST_F(HUDMovieTest, ARegisteredPanelIsMadeByItsFactoryAndTakesItsFunctions)
{
    // The factory has to be registered before LoadPanel asks for "Test.swf", as it is what decides
    // the class of the panel made. The cast below proves that it was used.
    HUDMovie::RegisterPanel("Test.swf", [](kvon::FlarexMovie* movie, QWidget* parent) -> kvon::HUDPanel* {
        return new HUDTestPanel(movie, parent);
    });
    StudioView* view = showModel();
    hud(view)->LoadPanel("Test.swf", 200, 100, {});
    auto* panel = dynamic_cast<HUDTestPanel*>(movie(view)->panel("Test.swf"));
    ASSERT_NE(panel, nullptr);
    // The panel's function receives all its arguments as one array, here [1,"a"].
    hud(view)->CallPanelFunction("Test.swf", "Echo", hudTestArgs({Dom(1), Dom("a")}));
    EXPECT_EQ(panel->calls, std::vector<std::string>{R"([1,"a"])"});
    // Registration is static and shared by every movie in the process, so an empty factory takes
    // the place of the test's. The panel already made does not need its factory again, as the
    // toggle shows.
    HUDMovie::RegisterPanel("Test.swf", {});
    hud(view)->TogglePanel("Test.swf", true, 0, 0);
    EXPECT_TRUE(movie(view)->isPanelShown("Test.swf")) << "the loaded panel stays";
}

// Choosing a filter in the browser puts the chosen name at the front of the recently used list
// that belongs to its category. The lists hold ten names, without duplicates.
TEST_F(HUDMovieTest, ContentFilterCategoriesFeedTheirRecentlyUsedLists)
{
    showModel();
    // Category as the movie sends it, then the recently used list it must feed. The two names
    // don't follow one pattern: "InletOrAccessStructure" feeds the pavement drainage list, for
    // instance.
    const std::pair<const char*, const char*> lists[] = {
        {"Girder", "Mru.BridgeGirderSection"},       {"Abutment", "Mru.BridgeAbutmentSection"},
        {"Pier", "Mru.BridgePierSection"},           {"Foundation", "Mru.BridgeFoundationSection"},
        {"InletOrAccessStructure", "Mru.PavementDrainageSection"},
        {"Deck", "Mru.BridgeDeckSection"},           {"Decoration", "Mru.DecorationSection"},
        {"TunnelSegment", "Mru.TunnelSection"},      {"BridgeTemplate", "Mru.BridgeTemplateName"},
    };
    for (const auto& entry : lists) {
        exec("ID_CONTENT_ITEM_FILTER_SELECTED", hudTestArgs({Dom(entry.first), Dom("Section A")}));
        const QList<QVariant>& mru = app->GetMRUList(entry.second);
        // Exactly one entry shows that the list started empty and that no other category in the
        // table feeds it as well.
        ASSERT_EQ(mru.size(), 1) << entry.first;
        EXPECT_EQ(mru.front().toString(), "Section A");
    }

    // The lambda returns a copy of the list as it stands at the call, so each check sees the
    // latest state.
    const auto pier = [this] { return app->GetMRUList("Mru.BridgePierSection"); };
    exec("ID_CONTENT_ITEM_FILTER_SELECTED", hudTestArgs({Dom("Pier"), Dom("Section A")}));
    EXPECT_EQ(pier().size(), 1) << "the same name twice is listed once";
    // "Section A" is already listed, so P1 to P10 make eleven names for ten places. New names
    // enter at the front, which leaves P10 first and pushes out "Section A".
    for (int i = 1; i <= 10; ++i)
        exec("ID_CONTENT_ITEM_FILTER_SELECTED", hudTestArgs({Dom("Pier"), Dom(QString("P%1").arg(i).toStdString())}));
    ASSERT_EQ(pier().size(), 10);
    EXPECT_EQ(pier().front().toString(), "P10");
    EXPECT_FALSE(pier().contains(QVariant("Section A"))) << "the oldest of eleven goes";

    // "pier" is not "Pier": had it matched, "Lower" would now be at the front.
    exec("ID_CONTENT_ITEM_FILTER_SELECTED", hudTestArgs({Dom("pier"), Dom("Lower")}));
    EXPECT_EQ(pier().front().toString(), "P10") << "categories compare exactly";
}

// Follows a pick both ways: the movie's command makes the document emit a signal, and the choice
// shows up again in the browser's list. A single click and a double click use different document
// signals.
TEST_F(HUDMovieTest, PickedContentGoesToTheDocumentAndBackToTheBrowser)
{
    StudioView* view = showModel();
    HUDGizmo* gizmo = hud(view);
    kvon::HUDContentBrowserPanel* browser = movie(view)->contentBrowser();
    // Gives the list two known rows, Asphalt at 0 and Bricks/Red at 1; the row numbers below rely
    // on this order.
    gizmo->CallActionScript("LoadStyles", hudTestArgs({Dom(true), Dom("Asphalt"), Dom("Bricks/Red")}));

    std::vector<std::string> styles, parts, chosenStyles, chosenParts;
    std::vector<std::wstring> selected;
    kvon::KvonDocument* doc = view->Document();
    // Clicks are gathered in styles and parts, double clicks in chosenStyles and chosenParts, so a
    // command that raises the wrong signal shows up in the wrong list.
    QObject::connect(doc, &kvon::KvonDocument::StyleClicked, [&](const std::string& id) { styles.push_back(id); });
    QObject::connect(doc, &kvon::KvonDocument::PartClicked, [&](const std::string& id) { parts.push_back(id); });
    QObject::connect(doc, &kvon::KvonDocument::SelectedStyleChanged,
                     [&](std::string id) { chosenStyles.push_back(id); });
    QObject::connect(doc, &kvon::KvonDocument::SelectedPartChanged, [&](std::string id) { chosenParts.push_back(id); });
    QObject::connect(gizmo, &HUDGizmo::StyleSelected, [&](const std::wstring& id) { selected.push_back(id); });

    // A click in the browser.
    QListWidget* list = browser->styleList();
    ASSERT_EQ(list->count(), 2);
    // Emitting the list's signal stands in for a mouse click. The command it leads to is looked
    // for only after settle() has run the event loop, while commands sent with exec() are checked
    // straight away.
    Q_EMIT list->itemClicked(list->item(0));
    settle();
    EXPECT_EQ(styles, std::vector<std::string>{"Asphalt"});
    EXPECT_EQ(selected, std::vector<std::wstring>{L"Asphalt"});

    exec("ID_CONTENT_ITEM_SELECTED", hudTestArgs({Dom("Type.Content.LibraryPart"), Dom("Bricks/Red")}));
    EXPECT_EQ(parts, std::vector<std::string>{"Bricks/Red"});
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(), "Bricks/Red") << "the active view's HUD shows the part";

    // Types are compared exactly, so the lower-case spelling counts as unknown, just like "Other".
    // The size of 1 expected below is the browser click from before.
    exec("ID_CONTENT_ITEM_SELECTED", hudTestArgs({Dom("type.content.style"), Dom("Asphalt")}));
    exec("ID_CONTENT_ITEM_DOUBLE_CLICKED", hudTestArgs({Dom("Other"), Dom("Asphalt")}));
    EXPECT_EQ(styles.size(), 1u) << "other types do nothing";
    EXPECT_TRUE(chosenStyles.empty());

    exec("ID_CONTENT_ITEM_DOUBLE_CLICKED", hudTestArgs({Dom("Type.Content.Style"), Dom("Asphalt")}));
    exec("ID_CONTENT_ITEM_DOUBLE_CLICKED", hudTestArgs({Dom("Type.Content.LibraryPart"), Dom("Bricks/Red")}));
    EXPECT_EQ(chosenStyles, std::vector<std::string>{"Asphalt"});
    EXPECT_EQ(chosenParts, std::vector<std::string>{"Bricks/Red"});
    // Bold marks the style or part chosen last. Asphalt was double-clicked first and Bricks/Red
    // after it, so only row 1 is bold.
    EXPECT_TRUE(list->item(1)->font().bold());
    EXPECT_FALSE(list->item(0)->font().bold());

    // The browser's close button closes it through the HUD's command.
    view->ShowPanelContentBrowser(true);
    // The button is found by its object name, so renaming it in the panel breaks this line.
    browser->findChild<QToolButton*>("PanelClose")->click();
    settle();
    EXPECT_FALSE(movie(view)->isPanelShown(HUDGizmo::PANEL_CONTENT_BROWSER));
}

TEST(HUDGizmoResultKeys, NameTheClassAndTheFeature)
{
    // A key is "class:feature". Text that is not a number gives 0, and so does a missing feature
    // part: "12:abc" is class 12, feature 0, and "3" is class 3, feature 0. The empty key gives -1
    // for both.
    const struct {
        const char* key;
        int classId;
        // Wider than the parser's range: 99999999999 would fit here, but is above the 32-bit limit
        // of 2147483647 and comes back as 0.
        int64_t featureId;
    } cases[] = {
        {"12:345", 12, 345}, {"", -1, -1},      {"12:abc", 12, 0}, {"x:7", 0, 7},
        {"3", 3, 0},         {"7:-2", 7, -2},   {"1:99999999999", 1, 0},
    };
    for (const auto& c : cases) {
        const kvon::ObjectInfo object = HUDGizmo::ParseResultKey(c.key);
        EXPECT_EQ(object.classID(), c.classId) << c.key;
        EXPECT_EQ(object.featureID(), c.featureId) << c.key;
    }
    // Only the empty key is checked for validity: it must yield an object that callers can tell
    // from a real result.
    EXPECT_FALSE(HUDGizmo::ParseResultKey("").valid());
}

// Counts what the HUD sends, and lets it go to the movie.
class HUDCountingGizmo : public HUDGizmo {
public:
    using HUDGizmo::HUDGizmo;
    // Notes the call before passing it on, so a command state is counted whatever the movie
    // answers. Other functions go through unrecorded.
    bool CallActionScript(const char* function, const Dom& arguments, Dom* result = nullptr) override
    {
        // The name arrives as a plain C string; without the std::string the == would compare
        // addresses.
        if (std::string(function) == "SetCommandState")
            states.push_back(arguments.ToJson());
        return HUDGizmo::CallActionScript(function, arguments, result);
    }
    // The argument arrays of the SetCommandState calls as JSON text, in the order sent. Calls made
    // while the base class is being constructed do not reach the override, so they are missing
    // here.
    std::vector<std::string> states;
};

// Lets a test set the cube's visibility by hand: SyncUI then sees whatever the flag says.
class HUDCubeView : public StudioView {
public:
    bool isNadrixVisible() const override { return cube; }
    bool cube = false;
};

TEST_F(HUDMovieTest, OnlyAChangedCubeVisibilityGoesToTheMovie)
{
    auto* view = showModel<HUDCubeView>();
    // A HUD remembers the visibility it last sent and starts from hidden. With the cube hidden
    // there is no change to report, however often SyncUI runs.
    HUDCountingGizmo hidden(view, L"HUD.swf");
    hidden.SyncUI();
    hidden.SyncUI();
    EXPECT_TRUE(hidden.states.empty());

    view->cube = true;
    // A second HUD starts from hidden again, so its first SyncUI sends true and its second finds
    // nothing new: one call in all.
    HUDCountingGizmo shown(view, L"HUD.swf");
    shown.SyncUI();
    shown.SyncUI();
    EXPECT_EQ(shown.states, std::vector<std::string>{R"(["action_View_ShowNadrix",true])"});
    // The visibility is the same as before, yet it is sent again: this call skips the comparison
    // that SyncUI makes.
    shown.OnNadrixChanged(true);
    EXPECT_EQ(shown.states.size(), 2u) << "forced";
}

// Every function that the HUD, the view and the draw tools call on the HUD's
// movie, with an argument of the form they send.
const struct {
    // Rows are played from top to bottom on one movie, and some need an earlier one: ID_Test is
    // added before its state is set, styles are loaded before they are removed, and
    // ItemSavePanel.swf is loaded before its functions are called. A name may appear more than
    // once.
    const char* function;
    // JSON text, parsed before the call. Some functions take a text that itself holds JSON, which
    // is why those rows carry escaped quotes inside a string.
    const char* arguments;
} kHudTestFunctions[] = {
    {"SetPanelGeometries", R"("{\"Search.swf\":[400,200]}")"},
    {"SetWidgetState", R"("{\"folded\":[]}")"},
    {"GetPanelGeometries", "[]"},
    {"GetWidgetState", "[]"},
    {"TogglePanel", R"(["Search.swf",true,400,200])"},
    {"LoadPanel", R"(["BridgeQuantities.swf",200,200])"},
    {"IsPanel", R"("Search.swf")"},
    {"SwitchPanelVisibility", R"(["StoryboardPlayer.swf",200,500])"},
    {"SetReservedRight", R"([0])"},
    {"LoadWidget", R"(["Widget.swf",null,0,0])"},
    {"IsWidget", R"(["Widget.swf"])"},
    {"CallWidgetFunction", R"(["Widget.swf","Refresh",1])"},
    {"RemoveWidget", R"(["Widget.swf"])"},
    {"AddCommand", R"(["ID_Test","Test","A test.","",true,false,true,0])"},
    {"AddNumericControl", R"(["ID_Storyboard_Control","","",0,12.5,3,0])"},
    {"SetCommandState", R"(["ID_Test",true])"},
    {"CommandsRegistered", "null"},
    {"UpdateStoryboards", R"(["Tour","Tour","Night"])"},
    {"UpdateProposalsList", R"("[{\"label\":\"master\",\"active\":true}]")"},
    {"UpdateSearchCategoryList", R"(["Road","Building","Road"])"},
    {"SetSearchResults", R"([12,"Main Street","",3,"Road","img://qrc/Icons/Common/transportation_32.png"])"},
    {"SetSearchSummary", R"("Search Result: 1 out of 1")"},
    {"SetActiveStyle", R"("Asphalt")"},
    {"EmitDoubleClickedStyle", R"("Asphalt")"},
    {"SetDisplayScale", "1.5"},
    {"SetStyleFacets", R"(["Road"])"},
    {"InitStyleCollection", R"([true,"[{\"id\":\"Road\",\"type\":\"Type.Content.Style\",\"name\":\"Roads\"}]"])"},
    {"LoadStyles", R"([true,"Asphalt","Bricks/Red"])"},
    {"RemoveStyles", R"([true,"Asphalt"])"},
    {"RemoveCatalogs", R"([true,"Bricks"])"},
    {"InitStyleCollection", R"([false,"[{\"id\":\"Girder\",\"type\":\"Type.Content.LibraryPart\",\"name\":\"Girder\"}]"])"},
    {"LoadContentStyles", R"([true,"Girder/Local/I/Std","","Girder/I-1",""])"},
    {"SetStyleView", R"("Type.ListView.ThumbAndText")"},
    {"SetContentBrowserTitle", R"("SELECT DRAW STYLE")"},
    {"SetStyleFilter", R"("")"},
    {"SetContentBrowserCloseBtnTooltip", R"("Close the browser")"},
    // The add-to-library panel's functions, through the HUD.
    {"LoadPanel", R"(["ItemSavePanel.swf",400,400])"},
    {"CallWidgetFunction", R"(["ItemSavePanel.swf","refreshPanel",{"title":"Add To Library","defaultText":"A",)"
                           R"("inputText":"","warningMessage":"","iconPath":"","warningIconPath":""}])"},
    {"CallWidgetFunction", R"(["ItemSavePanel.swf","setWarningIconLabel","<img src='img://qrc/Icons/Common/error_icon_16.png'/>"])"},
    {"CallWidgetFunction", R"(["ItemSavePanel.swf","setWarningMessage","The name is taken"])"},
};

// Plays the whole table through the HUD, then checks the state that the calls together left in the
// movie. A change to a row of the table can therefore change the numbers expected here.
TEST_F(HUDMovieTest, EveryFunctionCalledOnTheMovieAnswers)
{
    StudioView* view = showModel();
    HUDGizmo* gizmo = hud(view);
    oriv::test::LogCapture log(kvon::Log::Warning);
    for (const auto& call : kHudTestFunctions) {
        bool ok = false;
        // A row that does not parse is a mistake in the table, not in the movie, so it ends the
        // test before anything is sent.
        const Dom arguments = Dom::FromJson(call.arguments, &ok);
        ASSERT_TRUE(ok) << call.function;
        Dom result;
        EXPECT_TRUE(gizmo->CallActionScript(call.function, arguments, &result)) << call.function;
    }
    // Unknown functions are logged with this prefix, so none of the table's names may have been
    // one.
    EXPECT_EQ(log.count(kvon::Log::Warning, L"The movie "), 0u);
    HUDMovie* played = movie(view);
    EXPECT_EQ(played->displayScale(), 1.5);
    EXPECT_EQ(played->proposals().size(), 1u);
    // Six values make one result.
    EXPECT_EQ(played->searchPanel()->resultList()->count(), 1);
    EXPECT_EQ(played->searchPanel()->categoryList()->currentText(), "Road");
    // "Tour" is sent twice but listed once: Tour and Night.
    EXPECT_EQ(played->storyboardPlayer()->storyboardList()->count(), 2);
    EXPECT_EQ(played->contentBrowser()->styleList()->count(), 1)
        << "Asphalt removed, Bricks/Red with its catalogue; the girder part stays";
    // The table loads Widget.swf and later removes it, so the movie must no longer have it.
    EXPECT_FALSE(played->panel("Widget.swf"));
    EXPECT_EQ(log.count(kvon::Log::Warning, L"The panel ItemSavePanel.swf has no function"), 0u);
    auto* save = dynamic_cast<kvon::ItemSavePanelHUDPanel*>(played->panel("ItemSavePanel.swf"));
    ASSERT_NE(save, nullptr);
    // refreshPanel sent an empty warning; the later setWarningMessage is the one that counts.
    EXPECT_EQ(save->warning(), "The name is taken");

    // The opposite case: an unknown name returns false and is logged once, which shows that the
    // checks above would have noticed one.
    EXPECT_FALSE(gizmo->CallActionScript("NoSuchFunction", Dom::Array()));
    EXPECT_EQ(log.count(kvon::Log::Warning, L"has no function NoSuchFunction"), 1u);
}

// Feeds mutated function names and arguments to a movie without a HUD or view. No particular
// answer is expected, only that the call returns and that the movie's panel geometries remain
// readable JSON.
TEST(HUDMovieFuzz, Functions)
{
    // The movie is made of widgets, which Qt allows only once an application object exists, and a
    // plain TEST has no fixture to provide one.
    oriv::test::app();
    // Seeds: "<function>\n<arguments>"; arguments that are no JSON go as one text.
    std::vector<QByteArray> seeds;
    oriv::test::FuzzOptions options;
    for (const auto& call : kHudTestFunctions) {
        // The line break separates name from arguments; the loop body below splits at the same
        // character, so the two must change together.
        seeds.push_back(QByteArray(call.function) + '\n' + call.arguments);
        options.dictionary.push_back(call.function);
    }
    // Here the argument is a JSON object itself, while the table sends such an object wrapped in a
    // text. Both forms should reach the readers.
    seeds.push_back("SetPanelGeometries\n{\"Search.swf\":[400,200],\"X.swf\":[1,2]}");
    seeds.push_back("SetWidgetState\n{\"folded\":[\"Search.swf\"]}");
    for (const char* token : {"Search.swf", "ContentBrowser.swf", "StoryboardPlayer.swf", "ID_Storyboard_Control",
                              "ID_Storyboard_Play", "ItemSavePanel.swf", "refreshPanel", "folded", "null", "true", "1e308", "-1", "[", "]", "{", "}"})
        options.dictionary.push_back(token);
    options.maxSize = 4096;

    // Kept across inputs on purpose, so that a call meets the state left by the ones before it.
    std::unique_ptr<HUDMovie> played;
    int runs = 0;
    // Calls of functions a panel lacks are logged: not on the console here.
    kvon::Log::SetConsoleLevel(kvon::Log::Fatal);
    oriv::test::fuzzLoop(
        "HUDMovieFunctions", seeds,
        [&](const QByteArray& input) {
            // A fresh movie now and then: loaded panels add up.
            if (!played || ++runs % 200 == 0)
                played = std::make_unique<HUDMovie>();
            // Only the first line break counts; later ones belong to the arguments. For
            // "IsPanel\n[]" split is 7: the name is the first 7 characters and the arguments start
            // at 8. Without a line break the whole input is the name and the arguments are empty.
            const int split = input.indexOf('\n');
            const std::string function = input.left(split < 0 ? input.size() : split).toStdString();
            const std::string text = split < 0 ? std::string() : input.mid(split + 1).toStdString();
            bool ok = false;
            Dom arguments = Dom::FromJson(text, &ok);
            // Input that does not parse is still used, as one text argument, so the functions also
            // meet plain strings instead of the run being wasted.
            if (!ok)
                arguments = Dom(text);
            Dom result;
            played->callFunction(function, arguments, &result);
            Dom geometries;
            // Asked after every input, because any call may have changed a panel's size. The
            // answer is a text, and a later HUD has to be able to parse it.
            played->callFunction("GetPanelGeometries", Dom::Array(), &geometries);
            // What the movie stores, it reads back.
            bool valid = false;
            Dom::FromJson(geometries.asString(), &valid);
            EXPECT_TRUE(valid);
        },
        options);
    // The console level is shared by the whole process, so it is set to Warning again for the
    // tests that follow.
    kvon::Log::SetConsoleLevel(kvon::Log::Warning);
}

} // namespace
