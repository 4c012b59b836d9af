#include "Framework/KvonMainWindow/MainWindowTestApp.h"

#include <Framework/Tools/DrawTools/HUDBaseGizmo.h>

#include <QAction>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records the movie calls; `answer` is what a movie would reply.
class RecordingHud : public kvon::HUDBaseGizmo {
public:
    explicit RecordingHud(kvon::KvonMainWindow* window) : HUDBaseGizmo(window, nullptr, L"HUD.swf") {}

    bool CallActionScript(const char* function, const kvon::Dom& arguments, kvon::Dom* result) override
    {
        calls.push_back({function, arguments});
        if (result && !answer.isNull())
            *result = answer;
        return answered;
    }

    struct Call {
        std::string function;
        kvon::Dom arguments;
    };
    std::vector<Call> calls;
    bool answered = false;
    kvon::Dom answer;
};

kvon::Dom hudTestArray(std::initializer_list<kvon::Dom> values)
{
    kvon::Dom array = kvon::Dom::Array();
    for (const kvon::Dom& value : values)
        array.append(value);
    return array;
}

QAction* hudTestCommand(kvon::KvonMainWindow* window, const char* name, const QString& text)
{
    auto* action = new QAction(text, window);
    action->setObjectName(QString::fromLatin1(name));
    window->AddCommand(action, {}, {}, kvon::CommandAppearanceFlags(1), true);
    return action;
}

} // namespace

using oriv::test::MainWindowFixture;

TEST_F(MainWindowFixture, HudSendsEveryCommandOnceInitialisedAndFollowsTheirChanges)
{
    QAction* plain = hudTestCommand(window, "ID_Plain", QStringLiteral("Plain"));
    plain->setIconText(QStringLiteral("Short"));
    plain->setToolTip(QStringLiteral("Tip"));
    QAction* checkable = hudTestCommand(window, "ID_Check", QStringLiteral("Check"));
    checkable->setCheckable(true);
    checkable->setProperty("cmd_icon", QStringLiteral("qrc/check.png"));

    RecordingHud hud(window);
    hud.initialize();
    ASSERT_EQ(hud.calls.size(), 3u);
    // The map's key order: "ID_Check" before "ID_Plain".
    EXPECT_EQ(hud.calls[0].function, "AddCommand");
    EXPECT_EQ(hud.calls[0].arguments,
              hudTestArray({"ID_Check", "Check", "Check", "qrc/check.png", true, false, true, 1}));
    EXPECT_EQ(hud.calls[1].arguments,
              hudTestArray({"ID_Plain", "Short", "Tip", "action/ID_Plain", false, false, true, 1}));
    EXPECT_EQ(hud.calls[2].function, "CommandsRegistered");
    EXPECT_TRUE(hud.calls[2].arguments.isNull());

    hud.calls.clear();
    checkable->setChecked(true);
    const auto state = std::find_if(hud.calls.begin(), hud.calls.end(),
                                    [](const RecordingHud::Call& call) { return call.function == "SetCommandState"; });
    ASSERT_NE(state, hud.calls.end());
    EXPECT_EQ(state->arguments, hudTestArray({"ID_Check", true}));

    hud.calls.clear();
    plain->setEnabled(false);
    ASSERT_EQ(hud.calls.size(), 1u);
    EXPECT_EQ(hud.calls[0].arguments,
              hudTestArray({"ID_Plain", "Short", "Tip", "action/ID_Plain", false, false, false, 0}));

    hud.calls.clear();
    hudTestCommand(window, "ID_Later", QStringLiteral("Later"));
    ASSERT_EQ(hud.calls.size(), 1u) << "a command added after initialize is sent too";
    EXPECT_EQ(hud.calls[0].arguments[0], kvon::Dom("ID_Later"));
}

TEST_F(MainWindowFixture, HudWidgetCallsSpreadTheirArgumentsAndReadTheMoviesAnswer)
{
    RecordingHud hud(window);
    hud.callWidgetFunction(QStringLiteral("Picker"), QStringLiteral("show"), kvon::Dom());
    hud.callWidgetFunction(QStringLiteral("Picker"), QStringLiteral("set"), hudTestArray({1, "two"}));
    hud.callWidgetFunction(QStringLiteral("Picker"), QStringLiteral("one"), kvon::Dom(2.5));
    hud.addWidget(QStringLiteral("Picker"));
    ASSERT_EQ(hud.calls.size(), 4u);
    EXPECT_EQ(hud.calls[0].arguments, hudTestArray({"Picker", "show"}));
    EXPECT_EQ(hud.calls[1].arguments, hudTestArray({"Picker", "set", 1, "two"}));
    EXPECT_EQ(hud.calls[2].arguments, hudTestArray({"Picker", "one", 2.5}));
    EXPECT_EQ(hud.calls[3].function, "LoadWidget");
    EXPECT_EQ(hud.calls[3].arguments, hudTestArray({"Picker", kvon::Dom(), 0, 0}));

    EXPECT_FALSE(hud.isWidget(QStringLiteral("Picker"))) << "no answer";
    hud.answered = true;
    EXPECT_FALSE(hud.isWidget(QStringLiteral("Picker"))) << "an answer without a value";
    hud.answer = kvon::Dom(true);
    EXPECT_TRUE(hud.isWidget(QStringLiteral("Picker")));

    // Without a movie player, the real gizmo's calls fail and no text field has the focus.
    kvon::HUDBaseGizmo plain(window, nullptr, L"HUD.swf");
    kvon::Dom result(true);
    EXPECT_FALSE(plain.CallActionScript("IsWidget", hudTestArray({"Picker"}), &result));
    EXPECT_TRUE(result.isNull());
    EXPECT_FALSE(plain.isWidget(QStringLiteral("Picker")));
    EXPECT_FALSE(plain.IsInputTextfieldFocused());
}
