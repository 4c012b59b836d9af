// The studio context following the active document: documentViewActive and
// the active proposal shown in the utility bar.

#include "StudioDocumentFixture.h"

#include <Framework/Proposals/ProposalHandler.h>
#include <Studio/CanvasUI/UtilityBar.h>
#include <Studio/StudioFeature.h>

namespace {

using kvon::uiplatform::studio::StudioContext;
using kvon::uiplatform::studio::StudioFeature;

class StudioFeatureDocumentTest : public studiodoctest::StudioDocumentFixture {
protected:
    // Builds a document over a new sample model and a view on it, then makes that view the
    // window's active one. The document is set before the view joins the window. It does not emit
    // DocumentActivated; the test does that itself.
    StudioView* showModel()
    {
        StudioDoc* doc = keep(new StudioDoc);
        EXPECT_TRUE(doc->SetModel(openModel(), false, journal));
        auto* view = initialised(new StudioView);
        view->SetDocument(doc);
        EXPECT_TRUE(window->AddDocumentView(view));
        window->SetActiveView(view);
        return view;
    }

    // Reads the name from the bar's "proposals" widget, not from a handler, so it shows what the
    // user would see. A missing widget fails the test and gives an empty string, because
    // EXPECT_TRUE does not stop the function.
    std::string shownProposal() const
    {
        std::shared_ptr<StudioContext> context = StudioFeature::Get()->getStudioContext();
        kvon::uiplatform::UtilityBar::WidgetPtr proposals = context->utilityBar()->findWidget("proposals");
        EXPECT_TRUE(proposals);
        return proposals ? proposals->getProperty("activeItem")->getValue().asString() : std::string();
    }
};

TEST_F(StudioFeatureDocumentTest, ActivationShowsTheActiveDocumentsProposalAndDocumentViewActive)
{
    ASSERT_TRUE(StudioFeature::Get());
    std::shared_ptr<StudioContext> context = StudioFeature::Get()->getStudioContext();
    // Sets up the bar before shownProposal() looks for its "proposals" widget.
    context->setupUtilityBar();
    EXPECT_FALSE(context->getDocumentViewActive());

    StudioView* first = showModel();
    kvon::ProposalHandler* firstProposals = first->Document()->GetProposalHandler();
    ASSERT_NE(firstProposals, nullptr);
    Q_EMIT app->DocumentActivated(first);
    // Compared with the window's own state, so the check holds whether or not the home screen is
    // showing.
    EXPECT_EQ(context->getDocumentViewActive(), !window->HomeScreenActive());
    EXPECT_EQ(shownProposal(), firstProposals->GetActiveProposal().toStdString());
    // No switch is made in the handler, so "Option B" can reach the bar only through the signal's
    // argument.
    Q_EMIT firstProposals->ProposalChanged("Option B");
    EXPECT_EQ(shownProposal(), "Option B");

    // Another document's view: the first one's switches no longer reach the bar.
    StudioDoc* doc = keep(new StudioDoc);
    ASSERT_TRUE(doc->SetModel(openModel(QStringLiteral("Town")), false, journal));
    StudioView* second = initialised(new StudioView);
    second->SetDocument(doc);
    // This view was neither added to the window nor made active there; the signal alone moves the
    // bar to its document.
    Q_EMIT app->DocumentActivated(second);
    const std::string secondActive = second->Document()->GetProposalHandler()->GetActiveProposal().toStdString();
    EXPECT_EQ(shownProposal(), secondActive);
    Q_EMIT firstProposals->ProposalChanged("Option C");
    // "Option C" came from the first document's handler, which the bar stopped following when the
    // second view was activated.
    EXPECT_EQ(shownProposal(), secondActive);

    // All documents closed: not active; the name shown stays, nothing follows.
    Q_EMIT second->Document()->GetProposalHandler()->ProposalChanged("Option D");
    Q_EMIT app->DocumentActivated(nullptr);
    EXPECT_FALSE(context->getDocumentViewActive());
    EXPECT_EQ(shownProposal(), "Option D");
    Q_EMIT second->Document()->GetProposalHandler()->ProposalChanged("Option E");
    // "Option D" arrived while the second document was active; "Option E" came after the null
    // activation and is ignored.
    EXPECT_EQ(shownProposal(), "Option D");
}

} // namespace
