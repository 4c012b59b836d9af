// Panels that the HUD loads on request: each movie's load report reaches
// the HUD that asked, and the add-to-library panel plays in the real HUD
// movie of the view that owns it.

#include "HUDTestSupport.h"

#include <Framework/SharedPanels/ISavePanel.h>
#include <Studio/CanvasUI/ItemSavePanel.h>
#include <Studio/CanvasUI/ItemSavePanelHUDPanel.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

using hudtest::HUDFixture;
using kvon::Dom;
using kvon::HUDGizmo;

using HUDPanelLoadTest = HUDFixture;

TEST_F(HUDPanelLoadTest, EachMoviesLoadReportReachesTheHUDThatAsked)
{
    // The window's view, and a second view of another document made after it.
    StudioView* first = showModel();
    StudioDoc* doc = keep(new StudioDoc);
    ASSERT_TRUE(doc->SetModel(openModel(QStringLiteral("Town")), false, journal));
    StudioView* second = initialised(new StudioView);
    second->SetDocument(doc);
    HUDGizmo* older = hud(first);
    HUDGizmo* newer = hud(second);
    ASSERT_NE(older, nullptr);
    ASSERT_NE(newer, nullptr);
    ASSERT_NE(older, newer);

    // Only the older HUD waits: its movie's report must not go to the newer one.
    int olderRuns = 0;
    int newerRuns = 0;
    older->LoadPanel("BridgeQuantities.swf", 300, 150, [&olderRuns] { ++olderRuns; });
    settle();
    EXPECT_EQ(olderRuns, 1);

    // Both wait for the same panel; each report runs its own HUD's callback once.
    older->LoadPanel("Other.swf", 1, 1, [&olderRuns] { ++olderRuns; });
    newer->LoadPanel("Other.swf", 1, 1, [&newerRuns] { ++newerRuns; });
    settle();
    EXPECT_EQ(olderRuns, 2);
    EXPECT_EQ(newerRuns, 1);

    // A report no movie raised (a script) goes to the active view's HUD.
    older->LoadPanel("Third.swf", 1, 1, [&olderRuns] { ++olderRuns; });
    newer->LoadPanel("Third.swf", 1, 1, [&newerRuns] { ++newerRuns; });
    ASSERT_EQ(app->ActiveDocumentView(), first);
    EXPECT_TRUE(exec("HUD_PanelLoaded", Dom("Third.swf")));
    EXPECT_EQ(olderRuns, 3);
    EXPECT_EQ(newerRuns, 1);
    settle(); // the movies' own reports: the older one's is spent, the newer one's runs
    EXPECT_EQ(olderRuns, 3);
    EXPECT_EQ(newerRuns, 2);
}

TEST_F(HUDPanelLoadTest, TheAddToLibraryPanelPlaysInTheViewsHUD)
{
    StudioView* view = showModel();
    // Made when the view initialised, the panel heard the activation and took the HUD.
    Q_EMIT app->DocumentActivated(view);
    auto* panel = dynamic_cast<kvon::ItemSavePanel*>(view->GetISavePanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->hud(), hud(view));

    QSignalSpy saved(panel, &kvon::ISavePanel::itemSavePanelOnSave);
    panel->setDefaultText(L"Assembly 1");
    panel->showPanel(true, 400, 400);
    settle();
    ASSERT_TRUE(panel->isLoaded());
    auto* played = dynamic_cast<kvon::ItemSavePanelHUDPanel*>(movie(view)->panel(kvon::ItemSavePanelHUDPanel::PANEL));
    ASSERT_NE(played, nullptr) << "the movie plays the add-to-library panel, not a title-only one";
    EXPECT_EQ(played->title(), "Add To Library");
    EXPECT_EQ(played->input()->text(), "Assembly 1");
    EXPECT_TRUE(movie(view)->isPanelShown(kvon::ItemSavePanelHUDPanel::PANEL));

    panel->setWarningMessage(L"The name is taken");
    EXPECT_EQ(played->warning(), "The name is taken");

    played->input()->setText("Road A");
    QTest::keyClick(played->input(), Qt::Key_Return);
    settle();
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).toString(), "Road A");
    EXPECT_EQ(panel->inputText(), L"Road A");

    panel->showPanel(false, 400, 400);
    EXPECT_FALSE(movie(view)->isPanelShown(kvon::ItemSavePanelHUDPanel::PANEL));
}

} // namespace
