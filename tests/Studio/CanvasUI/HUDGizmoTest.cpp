// The heads-up display's panel and search calls into its movie.

#include "../Search/SearchTestSupport.h"

namespace {

using searchtest::SearchFixture;

using HUDGizmoTest = SearchFixture;

TEST_F(HUDGizmoTest, PanelsAndSearchResultsGoToTheMovieAsArrays)
{
    searchtest::SearchView* view = showModel();
    searchtest::RecordingHud* hud = view->hud;
    EXPECT_EQ(hud->view(), view);
    EXPECT_EQ(hud->canvas(), view->GetGC());

    hud->TogglePanel("", true, 1, 2); // no panel: nothing sent
    hud->TogglePanel(kvon::HUDGizmo::PANEL_SEARCH, true, 400, 200);
    ASSERT_EQ(hud->calls.size(), 1u);
    EXPECT_EQ(hud->calls[0].function, "TogglePanel");
    EXPECT_EQ(hud->calls[0].arguments.ToJson(), R"(["Search.swf",true,400,200])");

    kvon::SearchResultItemInfo item;
    item.featureId = 12;
    item.name = L"Caf\u00e9";
    item.classId = 3;
    item.className = L"Road";
    item.iconPath = L"img://qrc/Icons/Common/transportation_32.png";
    hud->UpdateSearchResults({item, kvon::SearchResultItemInfo()});
    EXPECT_EQ(hud->last("SetSearchResults").ToJson(),
              R"([12,"Café","",3,"Road","img://qrc/Icons/Common/transportation_32.png",-1,"","",65535,"",""])");
    hud->UpdateSearchSummary(L"Search Result: 1 out of 1");
    EXPECT_EQ(hud->last("SetSearchSummary").ToJson(), R"("Search Result: 1 out of 1")");
}

} // namespace
