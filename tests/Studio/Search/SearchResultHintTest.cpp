// The bubbles of the shown results: one per feature on the view's canvas,
// marked done when they go, and the creator that makes them.

#include "SearchTestSupport.h"

#include <Studio/AnalysisCard/BubbleGizmoCreator.h>
#include <Studio/Search/SearchBubbleGizmo.h>
#include <Studio/Search/SearchResultHint.h>

#include <Framework/Widgets/CanvasGizmoManager.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_VisAPI/SceneGraph.h>

#include <QDir>
#include <QFile>

namespace {

using kvon::ClassFeatureID;
using kvon::SearchResultHint;
using searchtest::SearchFixture;
using searchtest::SearchView;

class SearchResultHintTest : public SearchFixture {
protected:
    // The local frame is left uninitialized because these tests check which bubbles exist and who
    // deletes them, not where a feature's bubble stands.
    std::shared_ptr<kvon::BubbleGizmoCreator> creator(SearchView* view)
    {
        return std::make_shared<kvon::BubbleGizmoCreator>(view->GetGC(), std::make_shared<kvon::LocalCS>(),
                                                          L"POI/SearchBubble_Red.sff", L"3D Model/POI/3DMarker_Blue");
    }
};

TEST_F(SearchResultHintTest, OneBubblePerFeatureOnTheViewsCanvas)
{
    SearchView* view = showModel();
    const ClassFeatureID hall = feature(view, L"Building", L"Town hall");
    const ClassFeatureID library = feature(view, L"Building", L"Library");
    const ClassFeatureID lane = feature(view, L"Road", L"Mill Lane");
    kvon::CanvasGizmoManager* canvasGizmos = view->canvasGizmoManager();

    // Held by pointer so that the test can destroy the hint while the view and its canvas live on.
    auto hint = std::make_unique<SearchResultHint>(view->Db(), view);
    hint->Add(hall); // no creator yet
    EXPECT_TRUE(hint->GetSearchResult().empty());

    hint->SetGizmoCreator(creator(view));
    hint->Add(hall);
    // Adding a feature that is already shown changes nothing: the list and the canvas both hold
    // one bubble for it.
    hint->Add(hall);
    hint->Add(library);
    EXPECT_EQ(hint->GetSearchResult(), (std::vector<ClassFeatureID>{hall, library}));
    kvon::Gizmo* hallBubble = hint->gizmo(hall);
    kvon::Gizmo* libraryBubble = hint->gizmo(library);
    ASSERT_NE(hallBubble, nullptr);
    EXPECT_EQ(searchtest::bubbles(canvasGizmos), (std::vector<kvon::Gizmo*>{hallBubble, libraryBubble}));
    auto* bubble = dynamic_cast<kvon::SearchBubbleGizmo*>(hallBubble);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->object(), kvon::ObjectInfo(hall));

    hint->Remove(hall);
    hint->Remove(lane); // not there
    // Remove takes the bubble off the hint's list and marks it done without deleting it, so the
    // pointer is still valid here.
    EXPECT_TRUE(hallBubble->IsDone());
    EXPECT_EQ(hint->GetSearchResult(), std::vector<ClassFeatureID>{library});

    // Cleaned and made anew: the canvas has deleted the old, done bubbles.
    hint->SetSearchResult({lane, library});
    EXPECT_EQ(hint->GetSearchResult(), (std::vector<ClassFeatureID>{lane, library}));
    // The library was shown before the call too, yet its old bubble is not reused: the whole set
    // is replaced, in the order given.
    EXPECT_EQ(searchtest::bubbles(canvasGizmos), (std::vector<kvon::Gizmo*>{hint->gizmo(lane), hint->gizmo(library)}));
    // The old pointer is only compared by address here; its bubble is already deleted and must not
    // be dereferenced.
    EXPECT_FALSE(canvasGizmos->Contains(libraryBubble));

    // The pointers are collected first because the hint can't be asked for them once it is
    // destroyed. Its destructor marks the bubbles done, and the canvas deletes them in Animate, so
    // IsDone has to be read in between.
    std::vector<kvon::Gizmo*> live{hint->gizmo(lane), hint->gizmo(library)};
    hint.reset();
    for (kvon::Gizmo* g : live)
        EXPECT_TRUE(g->IsDone());
    canvasGizmos->Animate(0.0);
    EXPECT_TRUE(searchtest::bubbles(canvasGizmos).empty());
}

TEST_F(SearchResultHintTest, NothingIsAddedWithoutCanvasDatabaseOrView)
{
    SearchView* view = showModel();
    const ClassFeatureID hall = feature(view, L"Building", L"Town hall");

    SearchResultHint noCanvas(view->Db(), view);
    noCanvas.SetGizmoCreator(std::make_shared<kvon::BubbleGizmoCreator>(nullptr, nullptr, L"", L""));
    noCanvas.Add(hall);
    EXPECT_TRUE(noCanvas.GetSearchResult().empty());

    // This hint and the next lack one thing each, the database or the view, and have a complete
    // creator, so an empty list can have only that cause.
    SearchResultHint noDatabase(nullptr, view);
    noDatabase.SetGizmoCreator(creator(view));
    noDatabase.Add(hall);
    SearchResultHint noView(view->Db(), nullptr);
    noView.SetGizmoCreator(creator(view));
    noView.Add(hall);
    EXPECT_TRUE(noDatabase.GetSearchResult().empty());
    EXPECT_TRUE(noView.GetSearchResult().empty());
    // Both of those creators hold the view's real canvas, so a bubble made by mistake would show
    // up here.
    EXPECT_TRUE(searchtest::bubbles(view->canvasGizmoManager()).empty());
}

TEST_F(SearchResultHintTest, BubblesOutliveNoViewThatClosedFirst)
{
    SearchView* view = showModel();
    SearchResultHint hint(view->Db(), view);
    hint.SetGizmoCreator(creator(view));
    hint.Add(feature(view, L"Building", L"Town hall"));
    ASSERT_EQ(hint.GetSearchResult().size(), 1u);

    QPointer<SearchView> closing(view);
    // The window lets go of the view before it is deleted, so it isn't left with a dangling active
    // view. The hint still refers to the view, which is the case under test.
    window->SetActiveView(nullptr);
    delete closing.data();
    // The canvas is gone with the view: cleaning deletes the bubble itself
    // (the sanitizer sees any use of a deleted one).
    hint.Clean();
    EXPECT_TRUE(hint.GetSearchResult().empty());
}

TEST_F(SearchResultHintTest, TheCreatorReadsItsSymbolFromTheResourceFolder)
{
    SearchView* view = showModel();
    const QString resources = app->GetResourceDataPath();
    ASSERT_TRUE(QDir(resources).mkpath("POI"));
    QFile symbol(QDir(resources).filePath("POI/SearchBubble_Red.sff"));
    ASSERT_TRUE(symbol.open(QIODevice::WriteOnly));
    // The graph's content is compared with these bytes as they stand, so the file needn't be a
    // real symbol. It is closed before the creator is made, so that the bytes are on disk when it
    // reads them.
    symbol.write("symbol");
    symbol.close();

    auto made = creator(view);
    EXPECT_EQ(QString::fromStdWString(made->symbolFile()), QDir(resources).filePath("POI/SearchBubble_Red.sff"));
    ASSERT_NE(made->sceneGraph(), nullptr);
    EXPECT_EQ(made->sceneGraph()->content(), QByteArray("symbol"));

    // At a plain position, with its own graph of the same file.
    std::unique_ptr<kvon::SearchBubbleGizmo> atPoint(made->createGizmo(kvon::Vec3f(1.0f, 2.0f, 3.0f)));
    // This bubble never goes through a hint, so the test owns it and the unique_ptr deletes it.
    ASSERT_NE(atPoint, nullptr);
    EXPECT_EQ(atPoint->Position(), kvon::Vec3f(1.0f, 2.0f, 3.0f));
    // The position was handed in rather than worked out from a feature, so there is no mode for
    // finding it.
    EXPECT_EQ(atPoint->positionMode(), kvon::SearchBubbleGizmo::ModeNone);
    ASSERT_NE(atPoint->sceneGraph(), nullptr);

    // A missing symbol file leaves the creator without a graph; it still makes bubbles.
    ASSERT_TRUE(QFile::remove(symbol.fileName()));
    EXPECT_EQ(creator(view)->sceneGraph(), nullptr);
}

} // namespace
