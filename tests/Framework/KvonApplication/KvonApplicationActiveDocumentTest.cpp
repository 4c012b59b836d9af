/*
 * Checks that the application's active document, view, model and database follow the main window's
 * active view, and that a begun session supplies the model and database when no view is active.
 */
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/KvonModelSession.h>

using viewtest::DocumentViewFixture;

TEST_F(DocumentViewFixture, ActiveDocumentFollowsTheMainWindowsView)
{
    EXPECT_EQ(app->ActiveDocumentView(), view);
    EXPECT_EQ(app->ActiveDocument(), doc);
    EXPECT_EQ(app->GetActiveModel(), model.get());
    EXPECT_EQ(app->GetActiveModelDb(), model->Db());

    // Only the view is cleared; the fixture's model stays alive for the session below.
    window->SetActiveView(nullptr);
    EXPECT_EQ(app->ActiveDocumentView(), nullptr);
    EXPECT_EQ(app->ActiveDocument(), nullptr);
    EXPECT_EQ(app->GetActiveModel(), nullptr);
    EXPECT_EQ(app->GetActiveModelDb(), nullptr);

    // While a model opens, its session is active before its document.
    kvon::KvonModelSession session(model.get());
    ASSERT_TRUE(session.beginSession());
    EXPECT_EQ(app->GetActiveModel(), model.get());
    EXPECT_EQ(app->GetActiveModelDb(), model->Db());
    session.endSession();
}
