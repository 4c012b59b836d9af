#include "Framework/Views/ViewTestSupport.h"

#include <Framework/SelectionSet.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>

using viewtest::DocumentViewFixture;

TEST_F(DocumentViewFixture, ChangingTheActiveViewClosesTheOldOneAndMovesTheConnections)
{
    // The window follows the document of the active view.
    struct CountingWindow : oriv::test::MainWindowTestWindow {
        int selectionChanges = 0;
        int undoCommits = 0;
        void OnSelectionChanged() override { ++selectionChanges; }
        void OnUndoCommitted() override { ++undoCommits; }
    };
    auto* counting = new CountingWindow;
    window->SetActiveView(nullptr);
    EXPECT_FALSE(view) << "the window held the old view and deleted it";

    auto* next = new viewtest::TestView;
    next->winId();
    ASSERT_TRUE(next->Initialize(L"/resources/", true, true));
    next->activateDefaultTool();
    next->SetDocument(doc);
    counting->SetActiveView(next);
    const int before = counting->selectionChanges;

    const kvon::ClassID buildings = model->Db()->GetClassID(L"Building");
    const int64_t id = kvon::DatabaseTable(model->Db(), buildings).queryIDs().front();
    doc->GetSelectionSet()->combineFeature(kvon::api::SelectionSet::Replace, buildings, id);
    Q_EMIT doc->UndoCommitted();
    EXPECT_EQ(counting->selectionChanges, before + 1);
    EXPECT_EQ(counting->undoCommits, 1);

    QPointer<viewtest::TestView> watch(next);
    counting->SetActiveView(nullptr);
    EXPECT_FALSE(watch);
    Q_EMIT doc->UndoCommitted();
    EXPECT_EQ(counting->undoCommits, 1) << "disconnected from the closed view's document";
    delete counting;
}
