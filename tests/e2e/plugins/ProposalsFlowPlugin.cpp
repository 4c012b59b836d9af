// A plug-in for the proposals end-to-end test, built only with the tests.
// In the real program it opens the sample model and works the Proposals
// dock as a user does: Add (the name typed key by key; the blank is
// refused), a building selected and deleted from the Edit menu in the new
// proposal, the difference tree then lists it under Buildings > Removed;
// the drop-down switches back to "master", where the building is back in
// the model file; Merge with the lone proposal preselected takes the
// deletion into "master"; back in the proposal, Delete current proposal,
// confirmed, leaves "master" alone. Counts come from the model file itself.
// It writes status.txt in ORIV_E2E_PROPOSALS_OUT ("count <step> <n>",
// "proposals ...", "tree ..." lines, then "ok <text>" or "failed <text>").
// ORIV_E2E_PROPOSALS_MODEL names the model. Without the variables it does nothing.

#include "E2eFlow.h"
#include "E2eModelFile.h"
#include "E2eStack.h"
#include "E2eView.h"

#include <Framework/KvonDocument.h>
#include <Framework/Proposals/ProposalDialog.h>
#include <Framework/SelectionSet.h>
#include <Framework/Widgets/ModelExplorerTree/AModelExplorerItem.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorer.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerModel.h>
#include <Studio/StudioMainWindow.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using oriv::e2e::Step;

// Builds a list of named steps that drive the running program and hands it to one shared flow. A
// step returns false while the widget, dialog or count it needs is not there yet, and true once it
// has acted or has ended the flow as failed. Steps that open or close a modal dialog queue the
// click and leave the result to the step after them. What one step learns, such as the starting
// count and the two building IDs, reaches later steps through a single static state. Their order
// matters: each expects the proposal, selection or dialog left by the ones before it.
constexpr const char* kProposalName = "HarbourPlan";

// Values carried from step to step; -1 stands for not read yet or not found.
struct PfState {
    qint64 buildings = -1; // in the file before anything changed
    int64_t removed = -1;  // the building deleted in the proposal
    // Doubles as a flag: below zero, the rename step has still to choose and select its building.
    int64_t renamed = -1;  // the building renamed in the proposal
};

// The static object outlives pfSteps(), so the steps' lambdas may keep a reference to it and use
// it long after that function has returned.
PfState& pfState()
{
    static PfState state;
    return state;
}

oriv::e2e::Flow& pfFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

// Looked up anew on each call and possibly null, so callers test the result instead of keeping it.
kvon::ProposalDialog* pfPanel()
{
    return oriv::e2e::dockPanel<kvon::ProposalDialog>("ProposalDock", "action_Window_Proposal");
}

// Null when the panel is missing or has no child of both this type and this name. The steps take
// that as a reason to wait, so a misspelt name shows up as a timeout and not as a crash.
template <typename W>
W* pfWidget(const char* name)
{
    kvon::ProposalDialog* panel = pfPanel();
    return panel ? panel->findChild<W*>(QLatin1String(name)) : nullptr;
}

// Each call asks the file again, so the steps can compare against the starting count. With 5
// buildings at the start they expect 4 in the proposal, 5 in master and 4 in master after the
// merge.
qint64 pfBuildings()
{
    return oriv::e2e::modelFileCount(pfFlow().model, QStringLiteral("Building"));
}

// Gives for example "master,HarbourPlan", and an empty string when there is no combo box.
QString pfComboItems()
{
    auto* combo = pfWidget<QComboBox>("proposalsComboBox");
    QStringList items;
    for (int i = 0; combo && i < combo->count(); ++i)
        items << combo->itemText(i);
    return items.join(QLatin1Char(','));
}

// Returns true although the flow has failed, because false is what a step gives when it is to be
// tried again. It also lets a step end with "condition || pfFail(...)".
bool pfFail(const QString& why)
{
    pfFlow().finish(false, why);
    return true;
}

// Clicks a panel button from the event loop: its slot runs a modal dialog.
Step pfClickLater(const char* name)
{
    // The lambda keeps only the pointer, so the name must outlive the step; the callers pass
    // string literals.
    return {QStringLiteral("click ") + QLatin1String(name), [name] {
                auto* button = pfWidget<QToolButton>(name);
                // An open modal dialog holds the click back, so a dialog still closing from an
                // earlier step cannot overlap with the next one.
                if (!button || !button->isEnabled() || QApplication::activeModalWidget())
                    return false;
                // A direct click() would not return until the dialog was closed, leaving this step
                // unfinished while the next one has to fill that dialog in. With the button as
                // context, the queued click is dropped if the button is destroyed first.
                QTimer::singleShot(0, button, [button] { button->click(); });
                return true;
            }};
}

// The modal dialog of this object name once it shows.
template <typename W = QWidget>
W* pfModal(const char* objectName)
{
    // Another modal dialog on top gives null here, so a step waits and does not act on the wrong
    // dialog.
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->objectName() == QLatin1String(objectName) && modal->isVisible() ? qobject_cast<W*>(modal)
                                                                                          : nullptr;
}

bool pfPressOk(QWidget* dialog)
{
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* ok = box ? box->button(QDialogButtonBox::Ok) : nullptr;
    // A disabled OK gives false and nothing is queued; the caller decides whether that means
    // waiting or failure.
    if (!ok || !ok->isEnabled())
        return false;
    // The dialog is still open when this function returns true. The steps that follow therefore
    // check that no modal widget is left before they look at the result.
    QTimer::singleShot(0, ok, [ok] { ok->click(); });
    return true;
}

// Picks a proposal in the drop-down with the keyboard, as a user steps
// through it; the panel switches on the combo box's activation.
bool pfChooseProposal(const QString& name)
{
    auto* combo = pfWidget<QComboBox>("proposalsComboBox");
    // A missing or disabled drop-down is a reason to wait, while a missing name, below, fails at
    // once.
    if (!combo || !combo->isEnabled())
        return false;
    const int target = combo->findText(name);
    if (target < 0)
        return pfFail(QStringLiteral("the drop-down has no '%1' (%2)").arg(name, pfComboItems()));
    combo->setFocus();
    // One key moves one row: from "HarbourPlan" at index 1 to "master" at index 0 takes a single
    // Up. If the proposal is already current no key is sent, and so nothing is activated.
    while (combo->currentIndex() != target) {
        const int before = combo->currentIndex();
        QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        // A key that leaves the index where it was would otherwise keep this loop running forever
        // and block the event loop.
        if (combo->currentIndex() == before)
            return pfFail(QStringLiteral("the drop-down does not move to '%1'").arg(name));
    }
    return true;
}

// The classes of the explorer's subsets made for the proposal, in tree order.
QStringList pfExplorerProposalClasses()
{
    kvon::ModelExplorer* explorer = kvon::ModelExplorer::Get();
    kvon::ModelExplorerModel* tree = explorer ? explorer->model() : nullptr;
    QStringList classes;
    // Walks three levels of rows, with the subsets at the third. Without an explorer or model the
    // loop does not run and the list stays empty.
    for (int c = 0; tree && c < tree->rowCount(); ++c) {
        QStandardItem* category = tree->item(c);
        for (int f = 0; f < category->rowCount(); ++f)
            for (int r = 0; r < category->child(f)->rowCount(); ++r) {
                const QStandardItem* subset = category->child(f)->child(r);
                // The role holds an ID, not the plain name, so the model's own matching is used in
                // place of a string comparison. Equal classes are not merged: the size of the list
                // is the number of matching subsets.
                if (kvon::ModelExplorerModel::IdMatchesProposalName(
                        subset->data(kvon::AModelExplorerItem::ProposalNameRole).toString(), QLatin1String(kProposalName)))
                    classes << subset->data(kvon::AModelExplorerItem::ClassNameRole).toString();
            }
    }
    return classes;
}

// The count of a group row of the class node of the difference tree.
QString pfTreeCount(const QString& type, const QString& group)
{
    auto* tree = pfWidget<QTreeWidget>("treeWidget");
    // Without the recursive flag only top-level rows are searched, and the text must match in
    // full.
    const QList<QTreeWidgetItem*> nodes = tree ? tree->findItems(type, Qt::MatchExactly, 0) : QList<QTreeWidgetItem*>();
    if (nodes.isEmpty())
        return QString();
    QTreeWidgetItem* node = nodes.first();
    // A type with several classes holds class nodes; the sample has one.
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0) == group)
            return node->child(i)->text(1);
    return QString();
}

std::vector<Step> pfSteps()
{
    oriv::e2e::Flow& flow = pfFlow();
    PfState& s = pfState();
    std::vector<Step> steps;
    // Runs before the model is opened, so the count is the baseline from the untouched file.
    steps.push_back({QStringLiteral("count the buildings"), [&s] {
                         s.buildings = pfBuildings();
                         // The lowest ID is deleted and the highest is renamed later, which keeps
                         // the two apart: with IDs 1, 2 and 3, building 1 goes and building 3 gets
                         // the new name.
                         s.removed = int64_t(oriv::e2e::modelFileValue(pfFlow().model,
                                                                       "SELECT min(ID) FROM \"Building\"")
                                                 .value_or(-1));
                         if (s.buildings < 1 || s.removed < 0)
                             return pfFail(QStringLiteral("the sample has no building"));
                         pfFlow().note(QStringLiteral("count start %1").arg(s.buildings));
                         return true;
                     }});
    steps.push_back(flow.openModelStep());
    steps.push_back({QStringLiteral("the model shown"), [] {
                         return oriv::e2e::modelShown(pfFlow().model) && oriv::e2e::activeView();
                     }});
    steps.push_back({QStringLiteral("the proposals dock"), [] {
                         auto* combo = pfWidget<QComboBox>("proposalsComboBox");
                         auto* remove = pfWidget<QToolButton>("removeProposalButton");
                         // An empty current text means the drop-down is not filled yet.
                         if (!combo || !remove || combo->currentText().isEmpty())
                             return false;
                         pfFlow().note(QStringLiteral("proposals %1 active %2 remove %3")
                                           .arg(pfComboItems(), combo->currentText(),
                                                remove->isEnabled() ? QStringLiteral("on") : QStringLiteral("off")));
                         return true;
                     }});
    steps.push_back(pfClickLater("addProposalButton"));
    steps.push_back({QStringLiteral("name the proposal"), [] {
                         QWidget* dialog = pfModal("NewProposalDialog");
                         auto* edit = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("nameLineEdit")) : nullptr;
                         if (!edit)
                             return false;
                         // Key events pass through the field's validator and input handling, which
                         // setText() would bypass.
                         QTest::keyClicks(edit, QStringLiteral("Harbour Plan"));
                         // Notes what the field holds after typing, not what was sent to it.
                         pfFlow().note(QStringLiteral("typed %1").arg(edit->text()));
                         // A disabled OK has to fail here. Returning false would run the step
                         // again and type the name a second time behind the first.
                         return pfPressOk(dialog) || pfFail(QStringLiteral("OK stays off for '%1'").arg(edit->text()));
                     }});
    steps.push_back({QStringLiteral("the proposal added"), [] {
                         auto* combo = pfWidget<QComboBox>("proposalsComboBox");
                         if (QApplication::activeModalWidget() || !combo
                             || combo->currentText() != QLatin1String(kProposalName))
                             return false;
                         pfFlow().note(QStringLiteral("proposals %1 active %2").arg(pfComboItems(), combo->currentText()));
                         return true;
                     }});
    steps.push_back({QStringLiteral("delete a building"), [&s] {
                         kvon::KvonView* view = oriv::e2e::activeView();
                         kvon::KvonDocument* doc = view ? view->Document() : nullptr;
                         if (!doc)
                             return false;
                         const kvon::ClassID buildings = view->Db()->GetClassID(L"Building");
                         // Replace makes a repeated run harmless: if the action cannot be
                         // triggered yet, the next try selects the same single building again.
                         doc->GetSelectionSet()->combineFeature(kvon::SelectionSet::Replace, buildings, s.removed);
                         return oriv::e2e::trigger(oriv::e2e::action("action_Edit_Delete"));
                     }});
    steps.push_back({QStringLiteral("the building gone"), [&s] {
                         // Waits for exactly one building fewer, so a deletion that took more than
                         // the selected one does not pass.
                         if (pfBuildings() != s.buildings - 1)
                             return false;
                         pfFlow().note(QStringLiteral("count deleted %1").arg(pfBuildings()));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the tree lists it"), [] {
                         if (pfTreeCount(QStringLiteral("Buildings"), QStringLiteral("Removed")) != QLatin1String("1"))
                             return false;
                         pfFlow().note(QStringLiteral("tree Buildings removed 1"));
                         return true;
                     }});
    // A building renamed in the proposal, then the proposal's features put
    // under the explorer's Buildings as a subset of their own.
    steps.push_back({QStringLiteral("rename a building"), [&s] {
                         kvon::KvonView* view = oriv::e2e::activeView();
                         if (!view || !view->Document())
                             return false;
                         // The building is chosen and selected once. When typing has to be tried
                         // again, the block is skipped and the selection in the Properties dock is
                         // left undisturbed.
                         if (s.renamed < 0) {
                             s.renamed = int64_t(oriv::e2e::modelFileValue(pfFlow().model,
                                                                           "SELECT max(ID) FROM \"Building\"")
                                                     .value_or(-1));
                             // With a single building in the sample, the highest ID is the one
                             // already deleted or there is none at all.
                             if (s.renamed < 0 || s.renamed == s.removed)
                                 return pfFail(QStringLiteral("no second building to rename"));
                             view->Document()->GetSelectionSet()->combineFeature(
                                 kvon::SelectionSet::Replace, view->Db()->GetClassID(L"Building"), s.renamed);
                         }
                         return oriv::e2e::typeIntoRow(QStringLiteral("Name"), QStringLiteral("Harbour Hall"));
                     }});
    steps.push_back({QStringLiteral("the name in the file"), [&s] {
                         const auto named = oriv::e2e::modelFileValue(
                             pfFlow().model, "SELECT count(*) FROM \"Building\" WHERE \"ID\" = ? AND \"Name\" = 'Harbour Hall'",
                             s.renamed);
                         // The query counts rows with both this ID and the new name, so it gives 0
                         // until the edit has reached the file.
                         return named && *named == 1;
                     }});
    steps.push_back({QStringLiteral("the proposal's features into the explorer"), [] {
                         auto* box = pfWidget<QCheckBox>("addToTreeBox");
                         auto* all = pfWidget<QPushButton>("selectAllButton");
                         if (!box || !all || !box->isEnabled() || !all->isEnabled())
                             return false;
                         // Ticked before the click, because click() runs the button's slots at
                         // once and the box must already be on by then.
                         box->setChecked(true);
                         all->click();
                         return true;
                     }});
    steps.push_back({QStringLiteral("the explorer lists them"), [] {
                         const QStringList classes = pfExplorerProposalClasses();
                         if (classes.isEmpty())
                             return false;
                         pfFlow().note(QStringLiteral("explorer proposal subsets %1").arg(classes.join(QLatin1Char(','))));
                         return true;
                     }});
    steps.push_back({QStringLiteral("switch to master"), [] { return pfChooseProposal(QStringLiteral("master")); }});
    steps.push_back({QStringLiteral("master keeps the building"), [&s] {
                         auto* combo = pfWidget<QComboBox>("proposalsComboBox");
                         // The drop-down shows "master" as soon as the key is handled, so its text
                         // alone proves little; the restored count shows that the file has
                         // followed.
                         if (!combo || combo->currentText() != QLatin1String("master") || pfBuildings() != s.buildings)
                             return false;
                         pfFlow().note(QStringLiteral("count master %1").arg(pfBuildings()));
                         return true;
                     }});
    steps.push_back(pfClickLater("mergeProposalsButton"));
    steps.push_back({QStringLiteral("merge the lone proposal"), [] {
                         QWidget* dialog = pfModal("MergeProposalsDialog");
                         auto* list = dialog ? dialog->findChild<QListView*>(QStringLiteral("listView")) : nullptr;
                         if (!list)
                             return false;
                         // With nothing preselected the index is invalid and yields an empty
                         // string, which fails the comparison below.
                         const QString current = list->currentIndex().data().toString();
                         pfFlow().note(QStringLiteral("merge offers %1").arg(current));
                         if (current != QLatin1String(kProposalName))
                             return pfFail(QStringLiteral("the merge dialog does not preselect the lone proposal"));
                         return pfPressOk(dialog);
                     }});
    steps.push_back({QStringLiteral("master has the deletion"), [&s] {
                         // The queued OK click may not have run yet, so both the closed dialog and
                         // the lower count are awaited. The count was back at its starting value
                         // in master, so the drop can only come after the merge.
                         if (QApplication::activeModalWidget() || pfBuildings() != s.buildings - 1)
                             return false;
                         pfFlow().note(QStringLiteral("count merged %1").arg(pfBuildings()));
                         return true;
                     }});
    // The merge must leave the proposal in the drop-down, or this step fails for want of the name.
    steps.push_back({QStringLiteral("back to the proposal"), [] { return pfChooseProposal(QLatin1String(kProposalName)); }});
    steps.push_back(pfClickLater("removeProposalButton"));
    steps.push_back({QStringLiteral("confirm the deletion"), [] {
                         // Recognised by its type, not by an object name as the other dialogs are;
                         // any other modal widget gives null and the step waits.
                         auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                         QAbstractButton* yes = box ? box->button(QMessageBox::Yes) : nullptr;
                         if (!yes)
                             return false;
                         pfFlow().note(QStringLiteral("asked %1").arg(box->text()));
                         QTimer::singleShot(0, yes, [yes] { yes->click(); });
                         return true;
                     }});
    steps.push_back({QStringLiteral("the proposal removed"), [] {
                         auto* combo = pfWidget<QComboBox>("proposalsComboBox");
                         // One entry left means that only the proposal was taken out.
                         if (QApplication::activeModalWidget() || !combo || combo->count() != 1)
                             return false;
                         const qint64 stored = oriv::e2e::modelFileCount(pfFlow().model, QStringLiteral("kvon_proposal"));
                         // The two texts go in together and the number in a second call, which
                         // fills the lowest marker left, %3.
                         pfFlow().note(QStringLiteral("proposals %1 active %2 stored %3")
                                           .arg(pfComboItems(), combo->currentText())
                                           .arg(stored));
                         // This count and the one below are written down but not compared here, so
                         // a wrong value does not fail the step.
                         pfFlow().note(QStringLiteral("count final %1").arg(pfBuildings()));
                         pfFlow().note(QStringLiteral("explorer proposal subsets after removal %1")
                                           .arg(pfExplorerProposalClasses().size()));
                         return true;
                     }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("proposals flow done")));
    return steps;
}

} // namespace

// C linkage keeps the name unmangled, and default visibility keeps it exported even if the plug-in
// is built with hidden symbols, so it can be found by name.
extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = pfFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_PROPOSALS_MODEL", "ORIV_E2E_PROPOSALS_OUT"))
        return 0;
    flow.logName = QStringLiteral("proposals flow");
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    // Building the list touches no widget; the lambdas look everything up when they run, so this
    // may happen before the main window exists.
    flow.steps = pfSteps();
    // Evaluated when the text is needed, so it describes the state at that moment; its parts also
    // cope with a missing dock, dialog or tree.
    flow.timeoutDetail = [] {
        QWidget* modal = QApplication::activeModalWidget();
        return QStringLiteral("proposals '%1', modal '%2', buildings %3, tree removed '%4'")
            .arg(pfComboItems(), modal ? modal->objectName() : QStringLiteral("none"))
            .arg(pfBuildings())
            .arg(pfTreeCount(QStringLiteral("Buildings"), QStringLiteral("Removed")));
    };
    flow.start(50);
    return 0;
}
