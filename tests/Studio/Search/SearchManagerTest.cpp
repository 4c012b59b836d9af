// The feature search: the grep arguments, categories, a search that selects,
// lists and marks its results, the sliding window of results with bubbles,
// the summary, the update timer, the panel, and documents going.

#include "SearchTestSupport.h"

#include <Studio/Search/SearchResultHint.h>

#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Widgets/CanvasGizmoManager.h>
#include <Oriv_VisAPI/Gizmo.h>

namespace {

using kvon::ClassFeatureID;
using kvon::ObjectInfo;
using kvon::SearchManager;
using searchtest::SearchFixture;
using searchtest::SearchView;

using SearchManagerTest = SearchFixture;

// Reduces the window to its indexes in window order, so one comparison checks both which results
// are held and how they are sorted. The indexes count from 1.
std::vector<int> windowIndexes(const SearchManager& manager)
{
    std::vector<int> indexes;
    for (const SearchManager::ResultSlot& slot : manager.resultWindow())
        indexes.push_back(slot.index);
    return indexes;
}

TEST(SearchableClasses, FollowTheClassTypeRanges)
{
    // The values sit close on both sides of the limits: 210 passes and 211 fails, 214 passes and
    // 215 fails, 1999 passes and 2000 fails. Above that the answers alternate, with 2001 and 2004
    // accepted but 2002, 2003 and 2005 not, so one simple range can't replace the check.
    for (int type : {201, 205, 210, 213, 214, 216, 218, 1999, 2001, 2004})
        EXPECT_TRUE(kvon::IsSearchableClass(type)) << type;
    for (int type : {-1, 4, 101, 200, 211, 212, 215, 217, 2000, 2002, 2003, 2005, 5000})
        EXPECT_FALSE(kvon::IsSearchableClass(type)) << type;
}

TEST_F(SearchManagerTest, GrepArgumentsFollowTheWordsAndTheSearchableClasses)
{
    showModel();
    SearchManager manager;
    // The text is cut at each single space and empty pieces are kept: "road " gives two terms, the
    // second empty, and two spaces between a and b give three, the middle one empty. The terms are
    // joined by --or and followed by one path per searchable class. Text wholly in double quotes
    // comes back unchanged, without paths.
    const struct {
        QString text;
        QString arguments;
    } cases[] = {
        {"road bridge", R"(-e "road" --or -e "bridge" exploded\Building exploded\Road)"},
        {"road ", R"(-e "road" --or -e "" exploded\Building exploded\Road)"},
        {"a  b", R"(-e "a" --or -e "" --or -e "b" exploded\Building exploded\Road)"},
        {R"("road bridge")", R"("road bridge")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager.BuildGrepArguments(c.text), c.arguments) << c.text.toStdString();
    EXPECT_EQ(manager.categories(), (std::vector<std::wstring>{L"Building", L"Road"}));
}

TEST_F(SearchManagerTest, ACategoryRestrictsTheSearchUntilNoClassHasTheName)
{
    showModel([](kvon::Database& db) { ASSERT_TRUE(db.SetDisplayName(L"Building", L"", L"Houses")); });
    SearchManager manager;

    // The name matches the display name set above, whatever its case, but the class name Building
    // is what goes into the list and the path.
    manager.SetCategory(L"hOUSES");
    EXPECT_EQ(manager.categories(), std::vector<std::wstring>{L"Building"});
    EXPECT_EQ(manager.BuildGrepArguments("x"), R"(-e "x" exploded\Building)");

    // Not searchable, or no such name: every searchable class again.
    for (const wchar_t* name : {L"PointCloud", L"Bridges", L""}) {
        // The first pass starts with Building still chosen, so it shows that an unusable name
        // clears the choice instead of keeping it.
        manager.SetCategory(name);
        // An empty list means no restriction, not nothing to search: the arguments built next name
        // both classes.
        EXPECT_TRUE(manager.categories().empty());
        EXPECT_EQ(manager.BuildGrepArguments("x"), R"(-e "x" exploded\Building exploded\Road)");
    }
}

TEST_F(SearchManagerTest, ASearchSelectsListsAndMarksItsResults)
{
    SearchView* view = showModel();
    kvon::EditTool edit;
    // The tool has to be pushed before the search; otherwise the later check on the current tool
    // would hold without the search having done anything.
    view->GetToolManager()->PushTool(&edit, false);
    SearchManager manager;
    const ClassFeatureID street = feature(view, L"Road", L"Main Street");

    search(manager, "main");

    EXPECT_EQ(manager.resultCount(), 1);
    ASSERT_EQ(manager.resultWindow().size(), 1u);
    EXPECT_TRUE((manager.resultWindow()[0] == SearchManager::ResultSlot{1, street}));
    EXPECT_EQ(selected(view), std::vector<ClassFeatureID>{street});
    EXPECT_NE(view->GetToolManager()->CurrentTool(), &edit) << "editing is switched off";

    ASSERT_NE(manager.hint(), nullptr);
    EXPECT_EQ(manager.hint()->GetSearchResult(), std::vector<ClassFeatureID>{street});
    kvon::Gizmo* bubble = manager.hint()->gizmo(street);
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(view->canvasGizmoManager()->Contains(bubble));

    const kvon::Dom results = view->hud->last("SetSearchResults");
    ASSERT_TRUE(results.isArray());
    // Each result takes six consecutive values in one flat array, so a reader steps by six:
    // feature ID, name, an empty string here, class ID, class name and icon.
    ASSERT_EQ(results.size(), 6u);
    EXPECT_EQ(results[0].asInt(), street.featureID);
    EXPECT_EQ(results[1].asString(), "Main Street");
    EXPECT_EQ(results[2].asString(), "");
    EXPECT_EQ(results[3].asInt(), street.classID);
    EXPECT_EQ(results[4].asString(), "Road");
    EXPECT_EQ(results[5].asString(), "img://qrc/Icons/Common/transportation_32.png");
    EXPECT_EQ(view->hud->last("SetSearchSummary").asString(), "Search Result: 1 out of 1");
}

TEST_F(SearchManagerTest, TwelveResultsGiveAWindowOfFiveThatSlidesWithThePanel)
{
    SearchView* view = showModel([](kvon::Database& db) { addSheds(db, 12); });
    SearchManager manager;

    search(manager, "shed");

    EXPECT_EQ(manager.resultCount(), 12);
    EXPECT_EQ(windowIndexes(manager), (std::vector<int>{1, 2, 3, 4, 5}));
    // The selection and the list sent to the panel hold all twelve results (12 x 6 = 72 values);
    // only the window and its bubbles stop at five.
    EXPECT_EQ(selected(view).size(), 12u);
    EXPECT_EQ(view->hud->last("SetSearchResults").size(), 72u);
    EXPECT_EQ(view->hud->last("SetSearchSummary").asString(), "Search Result: 1-5 out of 12");
    ASSERT_NE(manager.hint(), nullptr);
    EXPECT_EQ(manager.hint()->GetSearchResult().size(), 5u);

    // The panel scrolls to the sixth and seventh results.
    const ClassFeatureID shed6 = feature(view, L"Building", L"Shed 6");
    const ClassFeatureID shed7 = feature(view, L"Building", L"Shed 7");
    // Each report past the end moves the window by one: 6 turns 1-5 into 2-6, then 7 turns that
    // into 3-7.
    manager.UpdateResultWindow(ObjectInfo(shed6), 6);
    manager.UpdateResultWindow(ObjectInfo(shed7), 7);
    // The panel was never shown here, so no timer is running and the update has to be called by
    // hand before the summary and bubbles are read.
    manager.Update();
    EXPECT_EQ(windowIndexes(manager), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(view->hud->last("SetSearchSummary").asString(), "Search Result: 3-7 out of 12");
    const std::vector<ClassFeatureID> marked = manager.hint()->GetSearchResult();
    ASSERT_EQ(marked.size(), 5u);
    EXPECT_EQ(marked.back(), shed7);
}

TEST(SearchResultWindow, SlidesToHoldTheReportedResult)
{
    // The window logic needs no document, so made-up IDs will do: class 7, with the index as the
    // feature ID.
    SearchManager manager;
    const auto report = [&manager](int index) { manager.UpdateResultWindow(ObjectInfo(7, index), index); };
    const struct {
        std::vector<int> reports;
        std::vector<int> window;
    } steps[] = {
        {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}}, // an empty window grows at its ends
        {{6}, {2, 3, 4, 5, 6}},
        {{1}, {1, 2, 3, 4, 5}},
        {{3}, {1, 2, 3, 4, 5}},             // held already
        {{5, 7, 6}, {2, 3, 4, 5, 6}},       // 7 drops 1; 6 lies inside: drops 7
        {{1}, {1, 2, 3, 4, 5}},
    };
    // All steps share one manager, so each starts from the window the last one left, and their
    // order matters. In the fifth, 1-5 already holds 5; reporting 7 gives 2, 3, 4, 5, 7; then 6
    // goes in before 7, which falls off the end, leaving 2-6.
    for (const auto& step : steps) {
        for (int index : step.reports)
            report(index);
        EXPECT_EQ(windowIndexes(manager), step.window);
    }
    manager.UpdateResultWindow(ObjectInfo(), 9); // invalid: ignored
    EXPECT_EQ(windowIndexes(manager), (std::vector<int>{1, 2, 3, 4, 5}));

    // Fewer than five: a result inside the window changes nothing.
    SearchManager three;
    for (int index : {1, 3, 2})
        three.UpdateResultWindow(ObjectInfo(7, index), index);
    // A window that isn't full grows only at its ends, so 2, reported after 1 and 3, is left out
    // and the indexes may have a gap. In a full window such a result would be inserted and the
    // last one dropped.
    EXPECT_EQ(windowIndexes(three), (std::vector<int>{1, 3}));
}

TEST_F(SearchManagerTest, TheTimerMovesTheBubblesToTheWindowWhileThePanelIsShown)
{
    SearchView* view = showModel();
    SearchManager manager;
    EXPECT_FALSE(manager.isUpdating());
    manager.SetPanelVisible(true);
    EXPECT_TRUE(manager.isUpdating());

    search(manager, "hall"); // Town hall
    ASSERT_EQ(manager.resultCount(), 1);
    ASSERT_NE(manager.hint(), nullptr);
    kvon::Gizmo* first = manager.hint()->gizmo(manager.resultWindow()[0].id);
    ASSERT_NE(first, nullptr);

    // Nothing found: the window empties and, at the next tick, so do the bubbles.
    search(manager, "zzz");
    EXPECT_EQ(manager.resultCount(), 0);
    EXPECT_TRUE(selected(view).empty());
    EXPECT_EQ(view->hud->last("SetSearchResults").size(), 0u);
    EXPECT_EQ(view->hud->last("SetSearchSummary").asString(), "Search Result: 0 feature found");
    EXPECT_TRUE(oriv::test::waitFor([&] { return manager.hint()->GetSearchResult().empty(); }));
    // The pointer can still be read because the hint only marks the bubble done; the canvas
    // deletes it when it next animates.
    EXPECT_TRUE(first->IsDone());

    // Hiding the panel stops the timer and removes the bubbles; the hint stays.
    search(manager, "main");
    ASSERT_EQ(manager.hint()->GetSearchResult().size(), 1u);
    kvon::Gizmo* bubble = manager.hint()->gizmo(manager.resultWindow()[0].id);
    manager.SetPanelVisible(false);
    EXPECT_FALSE(manager.isUpdating());
    EXPECT_TRUE(manager.resultWindow().empty());
    EXPECT_EQ(manager.resultCount(), 0);
    // Hiding the panel empties the hint but keeps the object, whereas a document closing or being
    // activated drops the hint itself.
    ASSERT_NE(manager.hint(), nullptr);
    EXPECT_TRUE(manager.hint()->GetSearchResult().empty());
    // This has to come before the Animate call below, which deletes the bubble and leaves the
    // pointer dangling.
    EXPECT_TRUE(bubble->IsDone());
    // The canvas deletes the done bubbles at its next frame.
    view->canvasGizmoManager()->Animate(0.0);
    EXPECT_TRUE(searchtest::bubbles(view->canvasGizmoManager()).empty());

    // Showing it again forgets the chosen category.
    manager.SetCategory(L"Road");
    ASSERT_FALSE(manager.categories().empty());
    manager.SetPanelVisible(true);
    EXPECT_TRUE(manager.categories().empty());
}

TEST_F(SearchManagerTest, SelectingAResultMakesItTheSelection)
{
    SearchView* view = showModel();
    SearchManager manager;
    const ClassFeatureID library = feature(view, L"Building", L"Library");
    const ClassFeatureID street = feature(view, L"Road", L"Main Street");
    search(manager, "main");
    ASSERT_EQ(selected(view), std::vector<ClassFeatureID>{street});

    // The library is not among the results for "main", so the item is selected without having to
    // be in the current results. It replaces the street instead of joining it.
    manager.SelectResultItem(ObjectInfo(library));
    EXPECT_EQ(selected(view), std::vector<ClassFeatureID>{library});
    manager.SelectResultItem(ObjectInfo()); // the panel's empty key
    EXPECT_TRUE(selected(view).empty());
}

TEST_F(SearchManagerTest, ADocumentClosingOrActivatedDropsTheBubbles)
{
    SearchView* view = showModel();
    SearchManager manager;
    for (const bool closing : {true, false}) {
        // The second pass also shows that a search makes a new hint after the first one was
        // dropped. Only the signal is emitted and the view stays open, so both passes can use it.
        search(manager, "main");
        ASSERT_NE(manager.hint(), nullptr);
        // The bubble is fetched before the signal, since the hint that finds it is gone
        // afterwards. The check for an empty list keeps the [0] from reading past the end.
        kvon::Gizmo* bubble = manager.hint()->GetSearchResult().empty()
                                  ? nullptr
                                  : manager.hint()->gizmo(manager.hint()->GetSearchResult()[0]);
        ASSERT_NE(bubble, nullptr);
        if (closing)
            Q_EMIT app->DocumentClosing(view->Document());
        else
            Q_EMIT app->DocumentActivated(view);
        EXPECT_EQ(manager.hint(), nullptr);
        EXPECT_TRUE(bubble->IsDone());
    }
}

TEST_F(SearchManagerTest, WithoutADocumentNothingIsFound)
{
    SearchManager manager;
    manager.SetCategory(L"Road");
    EXPECT_TRUE(manager.categories().empty());
    search(manager, "main");
    search(manager, ""); // nothing at all
    EXPECT_EQ(manager.resultCount(), 0);
    EXPECT_TRUE(manager.resultWindow().empty());
    EXPECT_EQ(manager.hint(), nullptr);
    // With no document there are no classes to name, so the arguments end after the search terms.
    EXPECT_EQ(manager.BuildGrepArguments("main"), R"(-e "main")");
}

} // namespace
