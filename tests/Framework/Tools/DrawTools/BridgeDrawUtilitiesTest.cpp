// Choosing the styles of automatic bridges from the recently used lists of
// the application, over the styles of a real sample model shown in the
// active document; the style picker is answered as a user would.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/Tools/DrawTools/BridgeDrawUtilities.h>

#include <Oriv_MarrowUI/MarrowUIWrapper.h>

#include <Styles/BridgeStyle.h>
#include <Styles/StreetStyle.h>
#include <Styles/StyleManager.h>

#include "common/LogCapture.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTimer>

#include <functional>

using kvon::BridgeDrawUtilities;

namespace bridgedrawtest {

// Answers each style picker that shows with `act`: the chosen id (selected
// and accepted) or, when empty, cancel. Counts the pickers and keeps what
// the last one had pre-selected.
class BridgeDrawPicker {
public:
    // The timer runs from construction, so a picker must exist before the call under test: that
    // call blocks in the dialog's modal loop, and only a timeout delivered inside that loop can
    // close it. The default empty choice makes the object a guard that cancels an unexpected
    // dialog and leaves a count behind.
    explicit BridgeDrawPicker(QString choice = QString()) : m_choice(std::move(choice))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Only an active modal dialog with a child list named "styleList" is answered. On
            // other ticks the slot does nothing and tries again 5 ms later.
            auto* list = dialog ? dialog->findChild<QListWidget*>(QStringLiteral("styleList")) : nullptr;
            if (!list)
                return;
            // Each dialog counts once, because accept or reject below closes it before another
            // tick can find it.
            ++shown;
            // Read before setCurrentItem moves the selection, otherwise this would report the
            // answer instead of what the dialog offered.
            preselected = list->selectedItems().isEmpty() ? QString() : list->selectedItems().front()->text();
            const auto items = list->findItems(m_choice, Qt::MatchExactly);
            // A choice that the list does not contain cancels too, so a wrong name ends as a
            // failed expectation and not as a test stuck in the modal loop.
            if (m_choice.isEmpty() || items.isEmpty()) {
                dialog->reject();
                return;
            }
            list->setCurrentItem(items.front());
            dialog->accept();
        });
        m_timer.start();
    }
    int shown = 0;
    QString preselected;

private:
    QString m_choice;
    QTimer m_timer;
};

// Recently used lists and the dialog switch belong to the application object, not to the document,
// so SetUp puts both into a known state before each test.
class BridgeDrawUtilitiesTest : public viewtest::DocumentViewFixture {
protected:
    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function; without this check
        // the lines below would go on with a fixture that is not ready.
        if (HasFatalFailure())
            return;
        // The test application runs without dialogs; the pickers here are answered.
        app->SetUseDialogsEnabled(true);
        // Lists of an earlier test of this process stay in its settings.
        app->RemoveMRUList(bridgeKey());
        app->RemoveMRUList(roadKey());
    }

    // The keys come from the class under test, so the tests fill and read the same lists that it
    // searches.
    static QString bridgeKey() { return QString::fromLatin1(BridgeDrawUtilities::BridgeStylesMruKey); }
    static QString roadKey() { return QString::fromLatin1(BridgeDrawUtilities::BridgeRoadStylesMruKey); }

    kvon::StyleManager& styles() { return *model->GetStyleUIWrapper()->getStyleManager(); }
    // ASSERT_TRUE in a helper leaves only the helper. If addStyle returns false, the test is
    // marked as failed but continues.
    void addBridge(const std::wstring& id) { ASSERT_TRUE(styles().addStyle(id, kvon::BridgeStyle())); }
    void addStreet(const std::wstring& id, int forward, int backward)
    {
        kvon::StreetStyle street;
        street.countForward = forward;
        street.countBackward = backward;
        ASSERT_TRUE(styles().addStyle(id, street));
    }
    // The list, most recent first, as given.
    void setList(const QString& key, const QStringList& names)
    {
        // Emptied first, so that names from an earlier loop pass cannot trail behind the new ones.
        app->RemoveMRUList(key);
        // Each update puts its name at the front, so the names go in last to first: for {A, B}, B
        // is added and then A, which gives A, B.
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            app->UpdateMRUList(key, *it, 100, false);
        ASSERT_EQ(app->GetMRUStringList(key), names);
    }
};

// These are the constant parts of the logged warnings. This one starts in mid-sentence because the
// quoted style name comes before it, and the log is searched for the fragment.
const std::wstring kBridgeDrawRemoved = L"was not found. Removing the style from the recently used bridge style list.";
const std::wstring kBridgeDrawFailed = L"Bridge style selection failed or was cancelled.";
const std::wstring kBridgeDrawRoadFailed = L"Bridge road style selection failed or was cancelled.";

} // namespace bridgedrawtest

using namespace bridgedrawtest;

TEST_F(BridgeDrawUtilitiesTest, StaleBridgeStylesLeaveTheListUntilOneIsFound)
{
    ASSERT_TRUE(view);
    addBridge(L"Bridge/Draw/Kept");
    addBridge(L"Bridge/Draw/Named");
    setList(bridgeKey(), {"Bridge/Draw/Gone 1", "Bridge/Draw/Gone 2", "Bridge/Draw/Kept", "Bridge/Draw/Later"});
    BridgeDrawPicker picker;
    oriv::test::LogCapture log;

    std::wstring name;
    const kvon::BridgeStyle* style = nullptr;
    ASSERT_TRUE(BridgeDrawUtilities::FindDefaultBridgeStyle(name, style));
    EXPECT_EQ(name, L"Bridge/Draw/Kept");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->getID(), L"Bridge/Draw/Kept");
    EXPECT_EQ(log.count(kvon::Log::Warning, kBridgeDrawRemoved), 2u);
    EXPECT_TRUE(log.contains(L"Bridge style 'Bridge/Draw/Gone 1' " + kBridgeDrawRemoved));
    // "Later" is no style either, yet it remains: the search stops at the first name it finds and
    // does not clean the rest of the list.
    EXPECT_EQ(app->GetMRUStringList(bridgeKey()), QStringList({"Bridge/Draw/Kept", "Bridge/Draw/Later"}));

    // A name that is a bridge style is answered as it is; the list is left alone.
    name = L"Bridge/Draw/Named";
    ASSERT_TRUE(BridgeDrawUtilities::FindDefaultBridgeStyle(name, style));
    EXPECT_EQ(style->getID(), L"Bridge/Draw/Named");
    EXPECT_EQ(app->GetMRUStringList(bridgeKey()).size(), 2);
    EXPECT_EQ(picker.shown, 0);
}

// After twenty stale names the user is asked; what is picked leads the list.
TEST_F(BridgeDrawUtilitiesTest, AfterTwentyStaleNamesThePickerDecides)
{
    ASSERT_TRUE(view);
    addBridge(L"Bridge/Draw/Arch");
    QStringList stale;
    // Five names more than the limit of twenty, so the test can tell stopping at the limit from
    // emptying the list.
    for (int i = 0; i < 25; ++i)
        stale << QStringLiteral("Bridge/Draw/Gone %1").arg(i);
    // The choice is also the expected result: empty for the cancelled pass, the picked id for the
    // other. "Arch" is a style but not in the list, so only the picker can deliver it.
    for (const QString& choice : {QString(), QStringLiteral("Bridge/Draw/Arch")}) {
        SCOPED_TRACE(choice.toStdString());
        setList(bridgeKey(), stale);
        BridgeDrawPicker picker(choice);
        oriv::test::LogCapture log;
        std::wstring name;
        const kvon::BridgeStyle* style = nullptr;
        EXPECT_EQ(BridgeDrawUtilities::FindDefaultBridgeStyle(name, style), !choice.isEmpty());
        EXPECT_EQ(picker.shown, 1);
        EXPECT_EQ(log.count(kvon::Log::Warning, kBridgeDrawRemoved), 20u);
        EXPECT_EQ(log.count(kvon::Log::Warning, kBridgeDrawFailed), choice.isEmpty() ? 1u : 0u);
        EXPECT_EQ(name, choice.toStdWString());
        EXPECT_EQ(style ? style->getID() : std::wstring(), choice.toStdWString());
        // Names 0 to 19 were tried and removed, which leaves "Gone 20" to "Gone 24". A pick is put
        // before them, a cancel adds nothing.
        QStringList left = stale.mid(20);
        if (!choice.isEmpty())
            left.prepend(choice);
        EXPECT_EQ(app->GetMRUStringList(bridgeKey()), left);
    }
}

TEST_F(BridgeDrawUtilitiesTest, WithoutADocumentNothingIsFoundOrAsked)
{
    ASSERT_TRUE(view);
    setList(bridgeKey(), {"Bridge/Draw/Gone"});
    // Without an active view the application has no active document, which the next line confirms
    // before the lookups run.
    window->SetActiveView(nullptr);
    ASSERT_EQ(app->ActiveDocument(), nullptr);
    BridgeDrawPicker picker;
    // Both names start filled to show that a failed lookup clears them.
    std::wstring name = L"Bridge/Draw/Gone";
    const kvon::BridgeStyle* bridge = nullptr;
    EXPECT_FALSE(BridgeDrawUtilities::FindDefaultBridgeStyle(name, bridge));
    EXPECT_TRUE(name.empty());
    std::wstring road = L"Street/Draw/Any";
    const kvon::StreetStyle* street = nullptr;
    // Both flags are set, the combination that otherwise asks even when a match exists, so a count
    // of zero pickers is due to the absent document.
    EXPECT_FALSE(BridgeDrawUtilities::FindDefaultBridgeRoadStyle(road, street, L"", true, true));
    EXPECT_TRUE(road.empty());
    EXPECT_EQ(picker.shown, 0);
    EXPECT_EQ(app->GetMRUStringList(bridgeKey()).size(), 1) << "the list is not touched";
}

// A run without dialogs has nobody to ask: the question counts as cancelled.
TEST_F(BridgeDrawUtilitiesTest, WithoutDialogsNobodyIsAsked)
{
    ASSERT_TRUE(view);
    addBridge(L"Bridge/Draw/Arch");
    addStreet(L"Street/Draw/One", 1, 1);
    setList(bridgeKey(), {"Bridge/Draw/Gone"});
    app->SetUseDialogsEnabled(false);
    // The picker holds a valid answer, so a dialog that did open would be accepted and the lookup
    // would succeed instead of passing for a cancel.
    BridgeDrawPicker picker(QStringLiteral("Bridge/Draw/Arch"));
    oriv::test::LogCapture log;
    std::wstring name;
    const kvon::BridgeStyle* bridge = nullptr;
    EXPECT_FALSE(BridgeDrawUtilities::FindDefaultBridgeStyle(name, bridge));
    EXPECT_EQ(log.count(kvon::Log::Warning, kBridgeDrawFailed), 1u);
    const kvon::StreetStyle* street = nullptr;
    EXPECT_FALSE(BridgeDrawUtilities::FindDefaultBridgeRoadStyle(name, street, L"", true, true));
    EXPECT_EQ(log.count(kvon::Log::Warning, kBridgeDrawRoadFailed), 1u);
    EXPECT_EQ(picker.shown, 0);
}

// The bridge-road style follows the lanes of the road onto the bridge.
TEST_F(BridgeDrawUtilitiesTest, TheBridgeRoadStyleHasTheReferenceRoadsLanes)
{
    ASSERT_TRUE(view);
    // "Two" and "Road Two" share 2+2 lanes, but only "Two" goes into the list, which tells a list
    // match from the reference itself. No list entry has the 3+1 of "Road Three" or the 0+0 of
    // "Footway".
    addStreet(L"Street/Draw/One", 1, 1);
    addStreet(L"Street/Draw/Two", 2, 2);
    addStreet(L"Street/Draw/Road Two", 2, 2);
    addStreet(L"Street/Draw/Road Three", 3, 1);
    addStreet(L"Street/Draw/Footway", 0, 0);
    struct Case {
        const char* name;
        std::wstring given;
        std::wstring reference;
        // force has an effect only together with mayAsk; mayAsk alone asks only when no match is
        // found.
        bool force, mayAsk;
        QString pick;       // answer of the picker; empty cancels
        std::wstring want;  // empty: none found
        int pickers;
    };
    // A given name is tried before the list. Given "Two" (2+2) with reference "One" (1+1), the
    // lanes differ and the list supplies "One"; given "Road Two" with reference "Two", the lanes
    // agree and the name stays, although the list holds a match as well. A pick is not checked for
    // lanes: "Footway" is taken for a 3+1 reference.
    const Case cases[] = {
        {"2+2 reference takes the second entry", L"", L"Street/Draw/Road Two", false, false, "", L"Street/Draw/Two", 0},
        {"1+1 reference takes the first", L"", L"Street/Draw/One", false, false, "", L"Street/Draw/One", 0},
        {"a given name with other lanes", L"Street/Draw/Two", L"Street/Draw/One", false, false, "", L"Street/Draw/One", 0},
        {"a given name with the lanes", L"Street/Draw/Road Two", L"Street/Draw/Two", false, false, "", L"Street/Draw/Road Two", 0},
        {"no reference matches only 0+0", L"", L"", false, false, "", L"", 0},
        {"unknown reference", L"", L"Street/Draw/Gone", false, false, "", L"", 0},
        {"no match, not asked", L"", L"Street/Draw/Road Three", false, false, "", L"", 0},
        {"force alone does not ask", L"", L"Street/Draw/Road Two", true, false, "", L"Street/Draw/Two", 0},
        {"a match needs no question", L"", L"Street/Draw/Road Two", false, true, "", L"Street/Draw/Two", 0},
        {"no match, asked", L"", L"Street/Draw/Road Three", false, true, "Street/Draw/Footway", L"Street/Draw/Footway", 1},
        {"both flags ask despite a match", L"", L"Street/Draw/Road Two", true, true, "Street/Draw/One", L"Street/Draw/One", 1},
        {"both flags, cancelled", L"", L"Street/Draw/Road Two", true, true, "", L"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "Gone" is not a style. Unlike in the bridge list, such a name is passed over and kept,
        // which the size of 3 below relies on.
        setList(roadKey(), {"Street/Draw/One", "Street/Draw/Two", "Street/Draw/Gone"});
        BridgeDrawPicker picker(c.pick);
        oriv::test::LogCapture log;
        std::wstring name = c.given;
        const kvon::StreetStyle* style = nullptr;
        EXPECT_EQ(BridgeDrawUtilities::FindDefaultBridgeRoadStyle(name, style, c.reference, c.force, c.mayAsk),
                  !c.want.empty());
        EXPECT_EQ(name, c.want);
        EXPECT_EQ(style ? style->getID() : std::wstring(), c.want);
        EXPECT_EQ(picker.shown, c.pickers);
        // The warning is also logged when there was no match and asking was not allowed, so it
        // follows the result and not the number of pickers.
        EXPECT_EQ(log.count(kvon::Log::Warning, kBridgeDrawRoadFailed), c.want.empty() ? 1u : 0u);
        if (c.pickers) {
            // The preselection ignores the lanes: with a 2+2 reference it is still "One" (1+1).
            EXPECT_EQ(picker.preselected, QStringLiteral("Street/Draw/One")) << "the candidate: the list's first";
            EXPECT_EQ(app->GetMRUStringList(roadKey()).front(),
                      c.want.empty() ? QStringLiteral("Street/Draw/One") : QString::fromStdWString(c.want));
        } else {
            EXPECT_EQ(app->GetMRUStringList(roadKey()).size(), 3) << "only a pick changes the list";
        }
    }
}

// With no candidate the picker offers the first of the two usual deck styles that exists.
TEST_F(BridgeDrawUtilitiesTest, WithoutACandidateThePickerOffersAUsualDeckStyle)
{
    // The road list stays as SetUp left it, empty, so it can supply no candidate.
    ASSERT_TRUE(view);
    addStreet(L"Street/Draw/One", 1, 1);
    addStreet(L"Street/Interstate/Bridge General Barriers", 2, 2);
    // The order of the passes matters, since a style added in one remains for the next: first only
    // the Interstate style exists, then both do, and the simple barrier wins although it was added
    // later.
    for (const bool simple : {false, true}) {
        SCOPED_TRACE(simple);
        if (simple)
            addStreet(L"Street/Bridge Deck/Simple Barrier", 1, 1);
        // Each pass cancels, so no pick enters the list and becomes a candidate for the second
        // pass.
        BridgeDrawPicker picker;
        std::wstring name;
        const kvon::StreetStyle* style = nullptr;
        EXPECT_FALSE(BridgeDrawUtilities::FindDefaultBridgeRoadStyle(name, style, L"", true, true));
        EXPECT_EQ(picker.shown, 1);
        EXPECT_EQ(picker.preselected, simple ? QStringLiteral("Street/Bridge Deck/Simple Barrier")
                                             : QStringLiteral("Street/Interstate/Bridge General Barriers"));
    }
}
