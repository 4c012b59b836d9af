// The studio view's movie layer: its canvas host with the canvas toolbar,
// the status bar, the frame-rate read-out, and their release.

#include "StudioDocumentFixture.h"

#include <Framework/Widgets/CanvasGizmoManager.h>
#include <Oriv_Flarex/FlarexBindableUI.h>
#include <Oriv_Flarex/FlarexBindableUIManager.h>
#include <Oriv_Flarex/FlarexMovie.h>
#include <Oriv_Flarex/FlashGizmo.h>
#include <Studio/CanvasUI/CanvasToolbarMovie.h>
#include <Studio/CanvasUI/CanvasUIHost.h>
#include <Studio/CanvasUI/FpsGizmo.h>
#include <Studio/CanvasUI/StatusBarGizmo.h>

#include <QToolButton>

#include <common/LogCapture.h>

namespace {

using StudioViewCanvasTest = studiodoctest::StudioDocumentFixture;
using StudioMovieCommandTest = studiodoctest::MainWindowDocumentFixture;

// The first two entries of the argument array are the address, the card's uid and the handler
// name, and the rest goes to the handler. So [uid, "Close", 5, "x"] must arrive at the "Close"
// handler as [5,"x"].
TEST_F(StudioMovieCommandTest, ACommandRaisedByAMovieReachesTheDispatcherWithItsArguments)
{
    auto card = std::make_shared<kvon::FlarexBindableUI>(static_cast<kvon::FlashGizmo*>(nullptr));
    std::vector<std::string> seen;
    card->AddHandler("Close", [&seen](const kvon::Dom& args) { seen.push_back(args.ToJson()); });
    ASSERT_TRUE(kvon::FlarexBindableUIManager::Instance().addUI(card));

    kvon::FlarexMovie movie("Card.swf");
    kvon::Dom args = kvon::Dom::Array();
    args.append(kvon::Dom(QString::fromStdWString(card->uid()).toStdString()));
    args.append(kvon::Dom("Close"));
    args.append(kvon::Dom(5));
    args.append(kvon::Dom("x"));
    EXPECT_TRUE(movie.raiseCommand("ID_BindableUI_CmdThroat", args));
    EXPECT_EQ(seen, std::vector<std::string>{R"([5,"x"])"});

    // A command that names no card goes through the same raiseCommand call. Its text is the first
    // array entry, and the count of 1 shows that it was logged once.
    oriv::test::LogCapture log(kvon::Log::Warning);
    EXPECT_TRUE(movie.raiseCommand("ID_Debug_Warn", kvon::Dom::FromJson(R"(["from the movie"])")));
    EXPECT_EQ(log.count(kvon::Log::Warning, L"from the movie"), 1u);
    // The manager is a singleton that outlives this test, while the handler holds a reference to
    // the local list. The card has to be taken out before that list goes out of scope.
    kvon::FlarexBindableUIManager::Instance().removeUI(card);
}

TEST_F(StudioViewCanvasTest, PostInitializeHostsTheCanvasToolbarOverTheView)
{
    // This view is never initialised, so it shows that the status bar and frame-rate calls leave
    // no state behind when there is no canvas host.
    StudioView fresh;
    EXPECT_EQ(fresh.FlashHost(), nullptr);
    fresh.setStatusBarVisible(true); // no host yet: nothing
    EXPECT_FALSE(fresh.isStatusBarVisible());
    fresh.ToggleFPS();
    EXPECT_EQ(fresh.fpsGizmo(), nullptr);

    StudioView* view = initialised(new StudioView);
    ASSERT_NE(view->FlashHost(), nullptr);
    kvon::FlashGizmo* toolbar = view->toolbarGizmo();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(view->contains(toolbar));
    EXPECT_FALSE(view->contains(nullptr));
    auto* movie = qobject_cast<kvon::CanvasToolbarMovie*>(toolbar->Movie());
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->parentWidget(), view);
    EXPECT_EQ(movie->objectName(), QStringLiteral("Toolbar.swf"));
    // Fatal on purpose, because front() on an empty list is undefined.
    ASSERT_FALSE(movie->buttons().empty());
    EXPECT_EQ(movie->buttons().front()->objectName(), QStringLiteral("home"));
}

TEST_F(StudioViewCanvasTest, TheStatusBarIsAddedOnceAndKeptWhileHidden)
{
    StudioView* view = initialised(new StudioView);
    kvon::CanvasGizmoManager* gizmos = view->canvasGizmoManager();
    // Counted after initialisation, so whatever that put on the canvas is already in the number.
    // The two show calls below may then add exactly one gizmo between them.
    const size_t before = gizmos->gizmos().size();
    EXPECT_EQ(view->statusBar(), nullptr);

    view->setStatusBarVisible(true);
    view->setStatusBarVisible(true);
    kvon::StatusBarGizmo* bar = view->statusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(view->isStatusBarVisible());
    EXPECT_EQ(gizmos->gizmos().size(), before + 1);
    EXPECT_TRUE(view->FlashHost()->ContainsText(bar));
    EXPECT_EQ(bar->Dock(), 8);

    view->setStatusBarVisible(false);
    EXPECT_FALSE(view->isStatusBarVisible());
    // Hiding takes the bar off the gizmo manager, but the view keeps the object. That is why the
    // pointer can still be compared when the bar is shown again.
    EXPECT_FALSE(gizmos->Contains(bar));
    EXPECT_EQ(view->statusBar(), bar);
    view->setStatusBarVisible(true);
    EXPECT_EQ(view->statusBar(), bar) << "the same gizmo comes back";
    EXPECT_TRUE(gizmos->Contains(bar));

    // It shows the view's status line, and sets it only when it changed.
    view->SetStatusLine("12.5, 3.0, 0.0");
    // The bar fetches the status line from the view during its update, so each text check comes
    // after an onGizmoUpdate call.
    EXPECT_TRUE(bar->onGizmoUpdate(0, 0, 0));
    EXPECT_EQ(bar->Text(), "12.5, 3.0, 0.0");
    view->SetStatusLine("");
    bar->onGizmoUpdate(0, 0, 0);
    EXPECT_EQ(bar->Text(), "");
}

TEST_F(StudioViewCanvasTest, ToggleFPSTwiceLeavesNoGizmoAndUnInitializeReleasesTheLayer)
{
    StudioView* view = initialised(new StudioView);
    kvon::CanvasGizmoManager* gizmos = view->canvasGizmoManager();
    const size_t before = gizmos->gizmos().size();
    view->ToggleFPS();
    kvon::FpsGizmo* fps = view->fpsGizmo();
    ASSERT_NE(fps, nullptr);
    EXPECT_TRUE(gizmos->Contains(fps));
    // The text stays "0" until the first update, which then writes the view's frame rate cut down
    // to a whole number: 59.9 would read "59".
    EXPECT_EQ(fps->Text(), "0");
    EXPECT_TRUE(fps->onGizmoUpdate(0, 0, 0));
    EXPECT_EQ(fps->Text(), std::to_string(static_cast<int>(view->Fps())));
    view->ToggleFPS();
    // Unlike the status bar, the frame-rate gizmo is not kept when switched off: the view forgets
    // it and the gizmo count returns to its start.
    EXPECT_EQ(view->fpsGizmo(), nullptr);
    EXPECT_EQ(gizmos->gizmos().size(), before);

    // Both optional gizmos are switched on again so that UnInitialize has a full layer to release.
    view->ToggleFPS();
    view->setStatusBarVisible(true);
    // Taken before UnInitialize, since toolbarGizmo() is null afterwards. A QPointer turns null
    // when its object is destroyed, so the check below proves that the movie was deleted and not
    // merely detached.
    const QPointer<kvon::FlarexMovie> toolbar = view->toolbarGizmo()->Movie();
    view->UnInitialize();
    EXPECT_EQ(view->fpsGizmo(), nullptr);
    EXPECT_EQ(view->statusBar(), nullptr);
    EXPECT_EQ(view->FlashHost(), nullptr);
    EXPECT_EQ(view->toolbarGizmo(), nullptr);
    EXPECT_TRUE(toolbar.isNull());
    view->ToggleFPS(); // no host: nothing
    EXPECT_EQ(view->fpsGizmo(), nullptr);
}

} // namespace
