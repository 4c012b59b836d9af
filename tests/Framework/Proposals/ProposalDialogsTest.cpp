// The new-proposal and merge dialogs as real widgets, and the interactive
// creation of a proposal through them over the sample model.

#include "Framework/Proposals/ProposalModalSteps.h"
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/FeatureOps/AddProposal.h>
#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/FeatureOps/WriteableDocCheck.h>
#include <Framework/Proposals/MergeProposalsDialog.h>
#include <Framework/Proposals/NewProposalDialog.h>
#include <Framework/Proposals/ProposalHandler.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using kvon::MergeProposalsDialog;
using kvon::NewProposalDialog;
using kvon::ProposalHandler;
using proposaltest::ModalSteps;
using viewtest::DocumentViewFixture;

namespace {

// Finds the field by object name. The dialog keeps ownership, so the pointer is valid only while
// the dialog lives.
QLineEdit* proposalNameEdit(QWidget* dialog)
{
    return dialog->findChild<QLineEdit*>(QStringLiteral("nameLineEdit"));
}

QPushButton* proposalOk(QWidget* dialog)
{
    return dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
}

// Reads the names from the list's model in row order, so comparisons also check the order in which
// they are offered.
QStringList proposalListed(MergeProposalsDialog& dialog)
{
    QStringList names;
    QAbstractItemModel* model = dialog.findChild<QListView*>(QStringLiteral("listView"))->model();
    for (int i = 0; i < model->rowCount(); ++i)
        names << model->index(i, 0).data().toString();
    return names;
}

// Key presses carrying each character, as a keyboard of any script sends
// them (QTest's key clicks know ASCII only).
void proposalKeys(QLineEdit* edit, const QString& text)
{
    // The key code is 0 and only the text carries the character, so the field takes it as typed
    // input and its name rules apply. The events are sent directly and are handled before the loop
    // goes on.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &release);
    }
}

// Types `text` into the dialog's name as the user would.
void proposalType(NewProposalDialog* dialog, const QString& text)
{
    // Clears by key press and not by setting the text, so the old name is removed through the same
    // path as real typing.
    QLineEdit* edit = proposalNameEdit(dialog);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    proposalKeys(edit, text);
}

} // namespace

// Each text is typed key by key into a new dialog. Refused characters drop out and the rest stays,
// so "Plan B" leaves "PlanB", and the OK button comes on once something is kept.
TEST(NewProposalDialog, TakesLettersDigitsUnderscoresAndNumberSignsOnly)
{
    // Widgets need an application object, and a plain TEST has no fixture that would create it.
    oriv::test::app();
    const struct {
        QString typed;
        QString kept;
    } cases[] = {
        {"Plan B", "PlanB"},          // no blank
        {"east-west", "eastwest"},    // no hyphen
        {"a/b.c'd", "abcd"},          // no path or quote characters
        {"Option_2#x", "Option_2#x"},
        {QString::fromUtf8("Вариант_Ω9"), QString::fromUtf8("Вариант_Ω9")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The tool tip is shared by the whole application, so one left by the previous case must
        // not count for this one.
        QToolTip::hideText();
        NewProposalDialog dialog(nullptr, QString());
        dialog.show();
        EXPECT_FALSE(proposalOk(&dialog)->isEnabled());
        proposalKeys(proposalNameEdit(&dialog), c.typed);
        EXPECT_EQ(dialog.name(), c.kept);
        EXPECT_TRUE(proposalOk(&dialog)->isEnabled());
        // A refused character is said, not dropped in silence.
        const bool refused = c.kept != c.typed;
        // Works both ways: the refusal text must show when a character was dropped and must not
        // show when everything was kept.
        EXPECT_EQ(QToolTip::isVisible() && QToolTip::text() == NewProposalDialog::RefusedCharacterText(), refused);
    }
}

// A name handed to the constructor counts as typed. The button then follows the field down to
// empty and up again with one character.
TEST(NewProposalDialog, OkFollowsWhetherANameIsTyped)
{
    oriv::test::app();
    NewProposalDialog dialog(nullptr, QStringLiteral("Given"));
    EXPECT_EQ(dialog.windowTitle(), "Add New Proposal");
    EXPECT_EQ(dialog.name(), "Given");
    EXPECT_TRUE(proposalOk(&dialog)->isEnabled());
    QLineEdit* edit = proposalNameEdit(&dialog);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_FALSE(proposalOk(&dialog)->isEnabled());
    proposalKeys(edit, "x");
    EXPECT_TRUE(proposalOk(&dialog)->isEnabled());
}

TEST_F(DocumentViewFixture, MergeDialogListsTheOtherProposalsAndPreselectsALoneOne)
{
    ProposalHandler handler(model.get());
    // Adding a proposal also makes it the active one, so B is the target of a merge here.
    ASSERT_TRUE(handler.AddProposal("B"));
    {
        // master and B, B active: master is the only candidate and current.
        MergeProposalsDialog dialog(model.get(), nullptr, QString());
        EXPECT_EQ(proposalListed(dialog), QStringList{"master"});
        EXPECT_EQ(dialog.name(), "master");
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("label"))->text(),
                  "Select proposal to merge into \"B\"");
    }
    ASSERT_TRUE(handler.AddProposal("C"));
    // Adding C made it active. Going back to B leaves master and C as candidates, and with two
    // none may be preselected.
    ASSERT_TRUE(handler.ChangeProposal(QStringLiteral("B")));
    {
        MergeProposalsDialog dialog(model.get(), nullptr, QString());
        EXPECT_EQ(proposalListed(dialog), (QStringList{"master", "C"}));
        EXPECT_EQ(dialog.name(), QString()) << "several candidates: none current";
    }
    {
        // The third argument names the proposal to preselect, which settles the choice even with
        // several candidates.
        MergeProposalsDialog dialog(model.get(), nullptr, QStringLiteral("C"));
        EXPECT_EQ(dialog.name(), "C");
    }
}

TEST_F(DocumentViewFixture, AddingInteractivelyRefusesATakenNameThenCreatesTheNewOne)
{
    ProposalHandler handler(model.get());
    QSignalSpy added(&handler, &ProposalHandler::ProposalAdded);
    QSignalSpy changed(&handler, &ProposalHandler::ProposalChanged);
    QString warning;
    QString retyped;
    {
        // The steps answer the dialogs in the order they appear: the taken name, the warning, then
        // the dialog again. They must be queued first, because AddProposal() returns only after
        // the last dialog is closed.
        ModalSteps steps;
        steps.then<NewProposalDialog>([](NewProposalDialog* d) {
            // Names are compared without regard to case, so "MASTER" clashes with "master", and
            // the warning shows the existing spelling.
            proposalType(d, "MASTER");
            proposalOk(d)->click();
        });
        steps.then<QMessageBox>([&warning](QMessageBox* box) {
            warning = box->windowTitle() + "|" + box->text();
            box->button(QMessageBox::Ok)->click();
        });
        steps.then<NewProposalDialog>([&retyped](NewProposalDialog* d) {
            retyped = d->name(); // still what was typed
            proposalType(d, "Bravo");
            proposalOk(d)->click();
        });
        handler.AddProposal();
        EXPECT_EQ(steps.pending(), 0u);
    }
    EXPECT_EQ(warning, "Add Proposal|Proposal \"master\" already exists.\n\nEnter an unique proposal name.");
    EXPECT_EQ(retyped, "MASTER");
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.at(0).at(0).toString(), "Bravo");
    EXPECT_EQ(handler.GetActiveProposal(), "Bravo");
    // The refused attempt must not announce a change; only the creation of Bravo does.
    EXPECT_EQ(changed.count(), 1);
}

// Neither a cancelled dialog nor a failed creation changes the proposal, yet each sends
// ProposalChanged with the name that is still active. Both cases run on the same spies, so the
// counts add up from 1 to 2.
TEST_F(DocumentViewFixture, AddingInteractivelyReportsCancelAndFailureAsTheActiveProposal)
{
    ProposalHandler handler(model.get());
    QSignalSpy added(&handler, &ProposalHandler::ProposalAdded);
    QSignalSpy changed(&handler, &ProposalHandler::ProposalChanged);
    {
        ModalSteps steps;
        steps.then<NewProposalDialog>([](NewProposalDialog* d) {
            proposalType(d, "Unused");
            d->reject();
        });
        handler.AddProposal();
        EXPECT_EQ(steps.pending(), 0u);
    }
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.last().at(0).toString(), "master");

    // Too long for the store: the creation fails and says so.
    const QString tooLong(70, QLatin1Char('x'));
    QString failure;
    {
        ModalSteps steps;
        steps.then<NewProposalDialog>([&tooLong](NewProposalDialog* d) {
            proposalType(d, tooLong);
            proposalOk(d)->click();
        });
        steps.then<QMessageBox>([&failure](QMessageBox* box) {
            failure = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        handler.AddProposal();
        EXPECT_EQ(steps.pending(), 0u);
    }
    EXPECT_EQ(failure, "Failed to create proposal \"" + tooLong + "\".");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.last().at(0).toString(), "master");
    EXPECT_EQ(added.count(), 0);
    QStringList proposals;
    QString active;
    // The failed name must not linger in the list, so only master is left.
    handler.GetProposals(proposals, active);
    EXPECT_EQ(proposals, QStringList{"master"});
}

TEST_F(DocumentViewFixture, AddProposalOperationAsksTheActiveDocumentsHandler)
{
    // The read-only probe of the document does not settle here: editing is
    // allowed by taking its check out for this test.
    using EditCheck = kvon::IFeatureOpCheckSingleton<kvon::ModelCanBeEditedByUser, kvon::FeatureOpCheckSequence>;
    // The checks belong to a singleton shared by the whole test process, so the one taken out must
    // go back in, or later tests would run without it.
    EditCheck::Get().removeCheck(&kvon::WriteableDocCheck::Get());
    // Puts the check back from a destructor, so that happens even if an assertion ends the test
    // early.
    struct Restore {
        ~Restore() { EditCheck::Get().addCheck(&kvon::WriteableDocCheck::Get()); }
    } restore;
    kvon::AddProposal op;
    EXPECT_STREQ(op.ID(), "AddProposal");
    ModalSteps steps;
    steps.then<NewProposalDialog>([](NewProposalDialog* d) {
        proposalType(d, "Charlie");
        proposalOk(d)->click();
    });
    EXPECT_EQ(op.execute(), kvon::FeatureOpResult::Success);
    EXPECT_EQ(steps.pending(), 0u);
    // Read from the document's own handler and not from a local one, which shows that the
    // operation worked on the active document.
    EXPECT_EQ(doc->GetProposalHandler()->GetActiveProposal(), "Charlie");
}
