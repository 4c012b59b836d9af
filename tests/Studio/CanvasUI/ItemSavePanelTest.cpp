// The add-to-library panel: what it sends to the HUD as the tools show,
// hide and warn, the three commands of its movie, its life across document
// activation and closing, and the Qt panel that answers the movie's
// functions.

#include "../StudioDocumentFixture.h"

#include <Studio/CanvasUI/HUDGizmo.h>
#include <Studio/CanvasUI/ItemSavePanel.h>
#include <Studio/CanvasUI/ItemSavePanelHUDPanel.h>

#include <common/LogCapture.h>

#include <Oriv_Platform/Services/CmdDispatch.h>

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

using kvon::Dom;
using kvon::ItemSavePanel;

// Records the movie calls; the movie knows every panel.
class ItemSaveRecordingHud : public kvon::HUDGizmo {
public:
    using HUDGizmo::HUDGizmo;
    // Answers "IsPanel" from knowsPanels without recording it, so the tests' call counts cover
    // only calls that act on a panel. Other calls are recorded and reported as successful, with
    // result left untouched.
    bool CallActionScript(const char* function, const Dom& arguments, Dom* result = nullptr) override
    {
        if (std::string(function) == "IsPanel") {
            if (result)
                *result = Dom(knowsPanels);
            return true;
        }
        calls.push_back(std::string(function) + " " + arguments.ToJson());
        return true;
    }
    bool knowsPanels = true;
    // Each entry is the function name, a space and the arguments as JSON, for example TogglePanel
    // ["ItemSavePanel.swf",false,400,400].
    std::vector<std::string> calls;
};

// Hands out the recording HUD in place of the view's own. HUD() returns null until showModel()
// sets the member, which happens after the view has initialised.
class ItemSaveView : public StudioView {
public:
    // The HUD was built on this view, so it is deleted before the StudioView part is destroyed.
    ~ItemSaveView() override { delete hud; }
    kvon::HUDBaseGizmo* HUD() override { return hud; }
    ItemSaveRecordingHud* hud = nullptr;
};

// The tests drive the save panel that the view makes for itself, through its public calls, the
// application's document signals and the movie's commands. What it does in return is read from the
// recorded HUD calls and its Qt signals.
class ItemSavePanelTest : public studiodoctest::StudioDocumentFixture {
protected:

    // The order matters: initialising the view creates the panel, then the view becomes active,
    // then the HUD is put in place, and only then is the activation announced.
    ItemSaveView* showModel()
    {
        StudioDoc* doc = keep(new StudioDoc);
        EXPECT_TRUE(doc->SetModel(openModel(), false, journal));
        auto* view = initialised(new ItemSaveView);
        view->SetDocument(doc);
        EXPECT_TRUE(window->AddDocumentView(view));
        window->SetActiveView(view);
        // A report that no movie raised goes to the active view's HUD: this one.
        view->hud = new ItemSaveRecordingHud(view, L"HUD.swf");
        // The panel takes its HUD from the view when it hears this signal. Emitted before
        // view->hud was set, it would find null.
        Q_EMIT app->DocumentActivated(view);
        // The panel under test is the one the view made when it initialised.
        panel = dynamic_cast<ItemSavePanel*>(view->GetISavePanel());
        EXPECT_NE(panel, nullptr);
        return view;
    }

    // Returns false when no handler takes the command, which is how the tests see that the panel
    // has given up its handlers.
    bool exec(const char* command, const Dom& arguments) { return app->CmdHandler().Exec(command, arguments); }

    // Commands receive their arguments as one array: args({Dom("Ro")}) becomes ["Ro"].
    static Dom args(std::initializer_list<Dom> values)
    {
        Dom array = Dom::Array();
        for (const Dom& value : values)
            array.append(value);
        return array;
    }

    // Owned by the view.
    ItemSavePanel* panel = nullptr;
};

// Stops in the middle of the JSON object, right after the title, so a test can either append the
// remaining fields for an exact match or compare only the beginning.
const char kItemSaveRefreshStart[] = R"(CallWidgetFunction ["ItemSavePanel.swf","refreshPanel",{"title":"Add To Library")";

TEST_F(ItemSavePanelTest, ShowingLoadsOnceAndRefreshesWhenTheHudReportsTheLoad)
{
    ItemSaveView* view = showModel();
    ASSERT_EQ(panel->hud(), view->hud);
    view->hud->calls.clear();

    panel->showPanel(false, 400, 400); // never shown: nothing
    EXPECT_TRUE(view->hud->calls.empty());
    panel->setDefaultText(L"Assembly 1");
    panel->showPanel(true, 400, 400);
    // The load is still pending here. A second show must not ask for the panel again, so one
    // LoadPanel is recorded.
    panel->showPanel(true, 400, 400);
    ASSERT_EQ(view->hud->calls.size(), 1u);
    EXPECT_EQ(view->hud->calls[0], R"(LoadPanel ["ItemSavePanel.swf",400,400])");
    EXPECT_TRUE(panel->isShown());
    EXPECT_FALSE(panel->isLoaded());

    // The recording HUD loads nothing, so the test raises the movie's report itself. Only this
    // report makes the panel loaded and sends the first refresh.
    ASSERT_TRUE(exec("HUD_PanelLoaded", args({Dom("ItemSavePanel.swf")})));
    EXPECT_TRUE(panel->isLoaded());
    ASSERT_EQ(view->hud->calls.size(), 2u);
    EXPECT_EQ(view->hud->calls[1],
              std::string(kItemSaveRefreshStart)
                  + R"(,"defaultText":"Assembly 1","inputText":"","warningMessage":"",)"
                    R"("iconPath":"<img src='img://qrc/Icons/Common/save_32.png' width='30' height='30'/>",)"
                    R"("warningIconPath":"<img src='img://qrc/Icons/Common/error_icon_16.png' width='19.9' height='19.9'/>"}])");

    // Hidden and shown again: toggled, and refreshed at once.
    panel->showPanel(false, 400, 400);
    panel->showPanel(true, 400, 400);
    // Two calls came before, the hide adds one toggle, and the second show adds a toggle and a
    // refresh: 2 + 1 + 2 = 5.
    ASSERT_EQ(view->hud->calls.size(), 5u);
    EXPECT_EQ(view->hud->calls[2], R"(TogglePanel ["ItemSavePanel.swf",false,400,400])");
    EXPECT_EQ(view->hud->calls[3], R"(TogglePanel ["ItemSavePanel.swf",true,400,400])");
    // rfind with position 0 can match only at the very start, so 0 means that the call begins with
    // this text.
    EXPECT_EQ(view->hud->calls[4].rfind(kItemSaveRefreshStart, 0), 0u);
}

TEST_F(ItemSavePanelTest, AWarningLastsUntilTheNextRefreshItsIconForGood)
{
    ItemSaveView* view = showModel();
    panel->showPanel(true, 400, 400);
    exec("HUD_PanelLoaded", args({Dom("ItemSavePanel.swf")}));
    view->hud->calls.clear();

    panel->setWarningMessage(L"The name \"A\" is taken");
    panel->setWarningIconLabel(L"<img src='img://qrc/Icons/Common/warning_16.png'/>");
    ASSERT_EQ(view->hud->calls.size(), 2u);
    EXPECT_EQ(view->hud->calls[0], R"(CallWidgetFunction ["ItemSavePanel.swf","setWarningMessage","The name \"A\" is taken"])");
    EXPECT_EQ(view->hud->calls[1],
              R"(CallWidgetFunction ["ItemSavePanel.swf","setWarningIconLabel","<img src='img://qrc/Icons/Common/warning_16.png'/>"])");

    // Hiding and showing a loaded panel forces a refresh, which is the last call recorded. It
    // carries an empty message again but keeps the icon that was set.
    panel->showPanel(false, 400, 400);
    panel->showPanel(true, 400, 400);
    const std::string refresh = view->hud->calls.back();
    EXPECT_NE(refresh.find(R"("warningMessage":"")"), std::string::npos) << refresh;
    EXPECT_NE(refresh.find(R"("warningIconPath":"<img src='img://qrc/Icons/Common/warning_16.png'/>")"),
              std::string::npos)
        << refresh;

    // A movie that does not know the panel gets nothing, with a warning.
    view->hud->knowsPanels = false;
    view->hud->calls.clear();
    oriv::test::LogCapture log;
    // The panel asks the movie with "IsPanel" before it sends. The answer is false now, so the
    // message is dropped and logged once.
    panel->setWarningMessage(L"x");
    EXPECT_TRUE(view->hud->calls.empty());
    EXPECT_EQ(log.count(kvon::Log::Warning, L"unknown panel: ItemSavePanel.swf"), 1u);
}

TEST_F(ItemSavePanelTest, TheMoviesCommandsSetTheTextAndReachTheTools)
{
    showModel();
    QSignalSpy saved(panel, &ItemSavePanel::itemSavePanelOnSave);
    std::wstring textWhenClosing;
    // The text is read inside the slot because it is still there while the signal runs and empty
    // once the command has finished.
    QObject::connect(panel, &ItemSavePanel::itemSavePanelClosing,
                     [this, &textWhenClosing] { textWhenClosing = panel->inputText(); });

    struct Case {
        const char* command;
        Dom arguments;
        std::wstring text;
    };
    // The rows run in order on one panel. Text is accepted only as a single string; two strings, a
    // number or no array at all give an empty text. After "Ro", the row with two strings shows
    // that bad arguments clear the old text and do not leave it standing.
    const Case cases[] = {
        {"ID_SaveTextChanged", args({Dom("Ro")}), L"Ro"},
        {"ID_SaveTextChanged", args({Dom("a"), Dom("b")}), L""},
        {"ID_SaveTextChanged", args({Dom("Road \u00e9")}), L"Road \u00e9"},
        {"ID_SaveTextChanged", args({Dom(5)}), L""},
        {"ID_SaveTextChanged", Dom(), L""},
        {"ID_SaveText", args({Dom(7)}), L""},
        {"ID_SaveText", args({Dom("Main Road")}), L"Main Road"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.arguments.ToJson());
        ASSERT_TRUE(exec(c.command, c.arguments));
        EXPECT_EQ(panel->inputText(), c.text);
    }
    // Only the two ID_SaveText rows signal a save, and the one with the number 7 does so with an
    // empty text. ID_SaveTextChanged never counts here.
    ASSERT_EQ(saved.count(), 2);
    EXPECT_EQ(saved.at(1).at(0).toString(), QStringLiteral("Main Road"));

    ASSERT_TRUE(exec("ID_Close_ItemSave", Dom::Array()));
    EXPECT_EQ(textWhenClosing, L"Main Road");
    EXPECT_TRUE(panel->inputText().empty());
}

TEST_F(ItemSavePanelTest, ClosingTheDocumentDetachesAndTheNextShowLoadsAgain)
{
    ItemSaveView* view = showModel();
    panel->showPanel(true, 400, 400);
    exec("HUD_PanelLoaded", args({Dom("ItemSavePanel.swf")}));
    view->hud->calls.clear();

    Q_EMIT app->DocumentClosing(view->Document());
    // The panel is hidden with its last size while it still has the HUD, and lets go of the HUD
    // afterwards.
    ASSERT_EQ(view->hud->calls.size(), 1u);
    EXPECT_EQ(view->hud->calls[0], R"(TogglePanel ["ItemSavePanel.swf",false,400,400])");
    EXPECT_FALSE(panel->isShown());
    EXPECT_FALSE(panel->isLoaded());
    EXPECT_EQ(panel->hud(), nullptr);
    oriv::test::LogCapture log;
    // The panel's commands go with its HUD: the same command was taken while the document was
    // active.
    EXPECT_FALSE(exec("ID_SaveText", args({Dom("x")})));

    // Without a HUD, showing does nothing.
    panel->showPanel(true, 400, 400);
    EXPECT_FALSE(panel->isShown());

    // Activation gives the panel its HUD back. Closing has reset the loaded state, so the next
    // show sends LoadPanel and not TogglePanel.
    Q_EMIT app->DocumentActivated(view);
    view->hud->calls.clear();
    panel->showPanel(true, 400, 400);
    ASSERT_EQ(view->hud->calls.size(), 1u);
    EXPECT_EQ(view->hud->calls[0], R"(LoadPanel ["ItemSavePanel.swf",400,400])");

    // A panel that goes (with its view) takes its handlers along; the HUD's
    // load report finds nobody.
    window->SetActiveView(nullptr);
    // The panel belongs to the view and goes with it, so the fixture's pointer must not be used
    // any more.
    panel = nullptr;
    EXPECT_FALSE(exec("ID_Close_ItemSave", Dom::Array()));
    // Still answered, unlike the panel's own command above: the handler for load reports does not
    // belong to the panel.
    EXPECT_TRUE(exec("HUD_PanelLoaded", args({Dom("ItemSavePanel.swf")})));
}

TEST_F(ItemSavePanelTest, TheStudioViewKeepsOneSavePanel)
{
    ItemSaveView* view = showModel();
    kvon::ISavePanel* first = view->GetISavePanel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(view->GetISavePanel(), first);
    EXPECT_TRUE(dynamic_cast<ItemSavePanel*>(first));
}

// The Qt panel of the movie answers the functions the save panel calls.
TEST(ItemSavePanelHUDPanelTest, AnswersEveryFunctionTheSavePanelCalls)
{
    // This test has no fixture, and a widget needs the application object before it is
    // constructed.
    oriv::test::app();
    kvon::ItemSavePanelHUDPanel hudPanel(nullptr);
    Dom state = Dom::Object();
    state["title"] = "Add To Library";
    state["defaultText"] = "Assembly 1";
    state["inputText"] = "";
    state["warningMessage"] = "";
    state["iconPath"] = "<img src='img://qrc/Icons/Common/save_32.png' width='30' height='30'/>";
    state["warningIconPath"] = "<img src='img://qrc/Icons/Common/error_icon_16.png'/>";
    Dom refresh = Dom::Array();
    refresh.append(state);
    Dom warning = Dom::Array();
    warning.append("Name <b>taken</b>");
    Dom icon = Dom::Array();
    icon.append("<img src='img://qrc/Icons/Common/error_icon_16.png'/>");

    // The calls share one panel, and their order counts: the refresh carries an empty warning, so
    // the warning has to be set after it to be there for the checks below. An unknown function has
    // to return false.
    const struct {
        const char* function;
        Dom arguments;
        bool answered;
    } cases[] = {
        {"refreshPanel", refresh, true},
        {"setWarningMessage", warning, true},
        {"setWarningIconLabel", icon, true},
        {"noSuchFunction", Dom::Array(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hudPanel.callFunction(c.function, c.arguments), c.answered) << c.function;

    EXPECT_EQ(hudPanel.title(), QStringLiteral("Add To Library"));
    // The refresh sent an empty inputText, so the field shows the default text.
    EXPECT_EQ(hudPanel.input()->text(), QStringLiteral("Assembly 1"));
    EXPECT_EQ(hudPanel.warning(), QStringLiteral("Name <b>taken</b>"));
    // As plain text the message appears with its tags as written, and a name containing markup
    // cannot change the label's look.
    EXPECT_EQ(hudPanel.findChild<QLabel*>("ItemSaveWarning")->textFormat(), Qt::PlainText);

    // Only the application's own resources show; nothing outside them.
    EXPECT_FALSE(kvon::ItemSavePanelHUDPanel::ImageOf(state["iconPath"].asString().c_str()).isNull());
    // The elements leave the resources by "..", by a file URL and by a doubled slash, and the last
    // holds no image element. Each has to give a null image.
    for (const char* element : {"<img src='img://qrc/../etc/passwd'/>", "<img src='file:///etc/hosts'/>",
                                "<img src='img://qrc//etc/hosts'/>", "no image"})
        EXPECT_TRUE(kvon::ItemSavePanelHUDPanel::ImageOf(element).isNull()) << element;
}

} // namespace
