// The proposals drop-down over a real sample model: rows sorted case-
// sensitively with the active one selected and no delete button on master,
// kept while nothing changed, rebuilt after a switch elsewhere or for
// another document, building never switches, and a picked row switches.

#include "CanvasUI/HUDTestSupport.h"
#include "Framework/Proposals/ProposalModalSteps.h"

#include <Studio/ProposalsDropdown.h>

#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/FeatureOps/WriteableDocCheck.h>
#include <Framework/Proposals/NewProposalDialog.h>
#include <Framework/Proposals/ProposalHandler.h>
#include <UIPlatform/API/impl/Dropdown/DropdownItemLabeledImage.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace {

using kvon::uiplatform::dropdown::DropdownItemLabeledImage;
using kvon::uiplatform::dropdown::DropdownRow;

// Reads the drop-down back through its child items, so the tests see the rows it really holds.
// Each drop-down is a local of its test and is gone before TearDown frees the parent widget.
class ProposalsDropdownTest : public hudtest::HUDFixture {
protected:
    // Returns the rows in child order. The shared pointers keep old rows alive, so a rebuilt row
    // cannot get a former one's address and comparing two results tells kept rows from new ones.
    std::vector<std::shared_ptr<DropdownRow>> rows(kvon::ProposalsDropdown& dropdown)
    {
        std::vector<std::shared_ptr<DropdownRow>> found;
        for (const auto& child : dropdown.getChildren())
            if (auto row = std::dynamic_pointer_cast<DropdownRow>(child))
                found.push_back(row);
        return found;
    }
    std::vector<std::string> texts(kvon::ProposalsDropdown& dropdown)
    {
        std::vector<std::string> found;
        for (const auto& row : rows(dropdown))
            found.push_back(row->getText());
        return found;
    }
    std::string selected(kvon::ProposalsDropdown& dropdown)
    {
        auto row = dropdown.getSelectedRow();
        // No selected row gives an empty string, which matches no proposal name used here.
        return row ? row->getText() : std::string();
    }
    // A row deletes its proposal only when its right button was connected.
    static bool deletes(const std::shared_ptr<DropdownRow>& row)
    {
        // The first labelled image found decides; a row without one counts as having no delete
        // button.
        for (const auto& child : row->getChildren(true))
            if (auto item = std::dynamic_pointer_cast<DropdownItemLabeledImage>(child))
                return item->rightButtonClicked.size() > 0;
        return false;
    }

    void SetUp() override
    {
        HUDFixture::SetUp();
        // The parent exists only between the base set-up and tear-down: made after the one,
        // released before the other.
        parent = std::make_unique<QWidget>();
    }
    void TearDown() override
    {
        parent.reset();
        HUDFixture::TearDown();
    }

    std::unique_ptr<QWidget> parent;
};

TEST_F(ProposalsDropdownTest, ListsSortedSelectsTheActiveOneAndKeepsRowsUntilSomethingChanged)
{
    StudioView* view = showModel();
    kvon::ProposalHandler* handler = view->Document()->GetProposalHandler();
    ASSERT_NE(handler, nullptr);
    kvon::ProposalsDropdown dropdown(parent.get());

    dropdown.updateList();
    EXPECT_EQ(texts(dropdown), std::vector<std::string>{"master"});
    EXPECT_EQ(selected(dropdown), "master");

    // Adding a proposal also makes it the active one, so Alpha, added last, is active below.
    for (const char* name : {"beta", "Zeta", "Alpha"})
        ASSERT_TRUE(handler->AddProposal(name)) << name;
    QString active;
    QStringList names;
    handler->GetProposals(names, active);
    ASSERT_EQ(active, "Alpha");

    dropdown.updateList();
    // Order by character code: 'A' 65, 'Z' 90, 'b' 98, 'm' 109. Ignoring case would put Zeta last.
    EXPECT_EQ(texts(dropdown), (std::vector<std::string>{"Alpha", "Zeta", "beta", "master"}));
    EXPECT_EQ(selected(dropdown), "Alpha");
    EXPECT_EQ(handler->GetActiveProposal(), "Alpha") << "building selects without switching";
    // Whether the sample can be edited may differ between runs, so the expected delete buttons are
    // worked out from these checks; master has none either way.
    const bool editable = kvon::WriteableDocCheck::IsTrue() && kvon::ModelCanBeEditedByUser::IsTrue();
    for (const auto& row : rows(dropdown))
        EXPECT_EQ(deletes(row), editable && row->getText() != "master") << row->getText();

    const auto before = rows(dropdown);
    dropdown.updateList();
    // Compares pointers, so equal texts in newly built rows would fail.
    EXPECT_EQ(rows(dropdown), before) << "nothing changed: the rows stay";

    ASSERT_TRUE(handler->ChangeProposal(QStringLiteral("Zeta")));
    dropdown.updateList();
    EXPECT_NE(rows(dropdown), before);
    EXPECT_EQ(selected(dropdown), "Zeta");

    // Picking a row switches to its proposal.
    for (const auto& row : rows(dropdown))
        if (row->getText() == "beta")
            row->rowClicked.emit(true, *row);
    // Read straight after the emit: the switch happens within the signal call.
    EXPECT_EQ(handler->GetActiveProposal(), "beta");

    // beta is active by now, so the removed proposal is not the active one.
    ASSERT_TRUE(handler->RemoveProposal(QStringLiteral("Zeta"), false));
    dropdown.updateList();
    EXPECT_EQ(texts(dropdown), (std::vector<std::string>{"Alpha", "beta", "master"}));
}

TEST_F(ProposalsDropdownTest, AnotherDocumentRebuildsTheListEvenWithTheSameNames)
{
    showModel();
    kvon::ProposalsDropdown dropdown(parent.get());
    dropdown.updateList();
    const auto before = rows(dropdown);
    ASSERT_EQ(before.size(), 1u);

    // The first view closes as the second becomes active.
    showModel();
    // Both models list just master, so the names cannot tell them apart and the rebuild has to
    // come from the change of document.
    dropdown.updateList();
    ASSERT_EQ(texts(dropdown), std::vector<std::string>{"master"});
    EXPECT_NE(rows(dropdown), before);
}

TEST_F(ProposalsDropdownTest, AddAsksForTheNameAndCreatesTheProposal)
{
    StudioView* view = showModel();
    kvon::ProposalHandler* handler = view->Document()->GetProposalHandler();
    ASSERT_NE(handler, nullptr);
    // The read-only probe of the document does not settle here: editing is
    // allowed by taking its check out for this test.
    using EditCheck = kvon::IFeatureOpCheckSingleton<kvon::ModelCanBeEditedByUser, kvon::FeatureOpCheckSequence>;
    EditCheck::Get().removeCheck(&kvon::WriteableDocCheck::Get());
    // The check is process-wide, and a failed ASSERT leaves the test early; a destructor puts it
    // back on that path too, so later tests find it in place.
    struct Restore {
        ~Restore() { EditCheck::Get().addCheck(&kvon::WriteableDocCheck::Get()); }
    } restore;
    ASSERT_TRUE(kvon::ModelCanBeEditedByUser::IsTrue());
    kvon::ProposalsDropdown dropdown(parent.get());
    dropdown.updateList();
    std::shared_ptr<kvon::AddProposalButton> add;
    for (const auto& child : dropdown.getBottomCap()->getChildren(true))
        if (auto button = std::dynamic_pointer_cast<kvon::AddProposalButton>(child))
            add = button;
    ASSERT_TRUE(add);

    proposaltest::ModalSteps steps;
    // Queued before the click: the results are read as soon as click() returns, so the dialog has
    // to be filled in and closed while the click is still running.
    steps.then<kvon::NewProposalDialog>([](kvon::NewProposalDialog* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("nameLineEdit")), "Delta");
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    add->button()->click();
    // A step left over would mean that the dialog never came up.
    EXPECT_EQ(steps.pending(), 0u);
    EXPECT_EQ(handler->GetActiveProposal(), "Delta");
    dropdown.updateList();
    EXPECT_EQ(texts(dropdown), (std::vector<std::string>{"Delta", "master"}));
}

} // namespace
