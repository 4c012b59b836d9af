// The heads-up display's panel and search calls into its movie.

#include "../Search/SearchTestSupport.h"

namespace {

using searchtest::SearchFixture;

using HUDGizmoTest = SearchFixture;

// The movie's side is a recorder: each call is kept with its function name and arguments, and the
// checks compare the arguments as JSON text.
TEST_F(HUDGizmoTest, PanelsAndSearchResultsGoToTheMovieAsArrays)
{
    searchtest::SearchView* view = showModel();
    searchtest::RecordingHud* hud = view->hud;
    EXPECT_EQ(hud->view(), view);
    EXPECT_EQ(hud->canvas(), view->GetGC());
    // What the view's draw-tool palette sent when the document was set.
    for (const auto& call : hud->calls)
        EXPECT_TRUE(call.function == "InitStyleCollection" || call.function == "LoadStyles") << call.function;
    // Dropping the set-up calls lets the count and calls[0] below speak for this test's own two
    // toggles.
    hud->calls.clear();

    hud->TogglePanel("", true, 1, 2); // no panel: nothing sent
    hud->TogglePanel(kvon::HUDGizmo::PANEL_SEARCH, true, 400, 200);
    // A count of one covers both toggles: the empty name added nothing. It is an ASSERT because
    // calls[0] is read next.
    ASSERT_EQ(hud->calls.size(), 1u);
    EXPECT_EQ(hud->calls[0].function, "TogglePanel");
    EXPECT_EQ(hud->calls[0].arguments.ToJson(), R"(["Search.swf",true,400,200])");

    kvon::SearchResultItemInfo item;
    item.featureId = 12;
    item.name = L"Caf\u00e9";
    item.classId = 3;
    item.className = L"Road";
    item.iconPath = L"img://qrc/Icons/Common/transportation_32.png";
    // Results go as one flat array, six values an item, so two items give twelve. The default item
    // fills the second six: -1 for the feature, 65535 for the class and empty texts.
    hud->UpdateSearchResults({item, kvon::SearchResultItemInfo()});
    EXPECT_EQ(hud->last("SetSearchResults").ToJson(),
              R"([12,"Café","",3,"Road","img://qrc/Icons/Common/transportation_32.png",-1,"","",65535,"",""])");
    hud->UpdateSearchSummary(L"Search Result: 1 out of 1");
    // A single text goes as itself, not as an array of one.
    EXPECT_EQ(hud->last("SetSearchSummary").ToJson(), R"("Search Result: 1 out of 1")");
}

} // namespace

namespace {

TEST_F(HUDGizmoTest, TheProposalListGoesToTheMovieAsJsonTextInItsOrder)
{
    searchtest::SearchView* view = showModel();
    searchtest::RecordingHud* hud = view->hud;

    hud->UpdateProposalList("B", {"master", "B"});
    // The list travels as one text, compared byte for byte with its tabs and CRLF line ends. Only
    // the entry named by the first argument is active, here "B".
    EXPECT_EQ(hud->last("UpdateProposalsList").asString(),
              "[\r\n"
              "\t{\r\n"
              "\t\t\"label\": \"master\",\r\n"
              "\t\t\"tooltip\": \"Switch to proposal master\",\r\n"
              "\t\t\"tooltipDeleteButton\": \"Delete proposal master\",\r\n"
              "\t\t\"active\": false\r\n"
              "\t},\r\n"
              "\t{\r\n"
              "\t\t\"label\": \"B\",\r\n"
              "\t\t\"tooltip\": \"Switch to proposal B\",\r\n"
              "\t\t\"tooltipDeleteButton\": \"Delete proposal B\",\r\n"
              "\t\t\"active\": true\r\n"
              "\t}\r\n"
              "]");

    // No proposals: an empty list.
    hud->UpdateProposalList("", {});
    EXPECT_EQ(hud->last("UpdateProposalsList").asString(), "[]");
}

} // namespace
