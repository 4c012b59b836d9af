// Attaching the document to a view: timeline adapters, view models and the
// view's highlighting manager.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/SelectionSet.h>
#include <Framework/KvonViewBinding.h>
#include <Framework/TimelineViewAdapter.h>

#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_CoreAPI/HighlightingManager.h>

using viewtest::DocumentViewFixture;

class KvonDocumentViewTest : public DocumentViewFixture {};

TEST_F(KvonDocumentViewTest, AttachGivesHighlightingColoursAndSelectionAndKeepsOneAdapter)
{
    std::shared_ptr<kvon::api::HighlightingManager> highlighting = view->getHighlightingManager();
    ASSERT_TRUE(highlighting);
    doc->SetHighlightingColor(QColor(1, 2, 3, 4), kvon::KvonDocument::HighlightSelectionPrimary);
    doc->SetHighlightingColor(QColor(5, 6, 7, 8), kvon::KvonDocument::HighlightSelectionSecondary);

    doc->AttachView(view);
    kvon::TimelineViewAdapter* first = doc->GetTimelineViewAdapter();
    doc->AttachView(view);
    kvon::TimelineViewAdapter* second = doc->GetTimelineViewAdapter();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->getModel(), doc->GetTimeline());
    EXPECT_EQ(doc->GetTimeline()->viewAdapter(), second);

    EXPECT_EQ(highlighting->getSelectionColor(0), kvon::Color(1, 2, 3, 4));
    EXPECT_EQ(highlighting->getSelectionColor(1), kvon::Color(5, 6, 7, 8));
    EXPECT_EQ(highlighting->getSelectionSet().get(),
              static_cast<const kvon::api::SelectionSet*>(doc->GetSelectionSet().get()));
    EXPECT_EQ(highlighting->getDatabase(), model->Db());

    doc->DetachView();
    EXPECT_EQ(doc->GetTimeline()->viewAdapter(), nullptr);
    EXPECT_EQ(doc->GetTimelineViewAdapter(), second); // kept until the next attach
    EXPECT_EQ(second->getModel(), nullptr);
}

TEST_F(KvonDocumentViewTest, AttachBeforeSetModelLeavesHighlightingAlone)
{
    std::shared_ptr<kvon::api::HighlightingManager> highlighting = view->getHighlightingManager();
    ASSERT_TRUE(highlighting);
    const kvon::Color before = highlighting->getSelectionColor(0);

    viewtest::TestDoc fresh;
    fresh.SetHighlightingColor(QColor(9, 9, 9, 9), kvon::KvonDocument::HighlightSelectionPrimary);
    fresh.AttachView(view);
    EXPECT_NE(fresh.GetTimelineViewAdapter(), nullptr);
    EXPECT_EQ(fresh.GetTimeline()->viewAdapter(), fresh.GetTimelineViewAdapter());
    EXPECT_EQ(highlighting->getSelectionColor(0), before);
    fresh.DetachView();
}

TEST_F(KvonDocumentViewTest, TheActiveViewIsTheBindingAndNoViewStillGivesAnAdapter)
{
    EXPECT_EQ(kvon::KvonViewBinding::Of(nullptr), nullptr);
    EXPECT_EQ(kvon::KvonViewBinding::Active(), kvon::KvonViewBinding::Of(view));

    viewtest::TestDoc fresh;
    fresh.AttachView(nullptr);
    ASSERT_NE(fresh.GetTimelineViewAdapter(), nullptr);
    EXPECT_EQ(fresh.GetTimeline()->viewAdapter(), fresh.GetTimelineViewAdapter());
    fresh.DetachView();

    window->SetActiveView(nullptr);
    EXPECT_EQ(kvon::KvonViewBinding::Active(), nullptr);
}
