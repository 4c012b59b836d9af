/*
 * Drives the panel that manages a model's proposals and shows, class by class, how the active one
 * differs from the master. Refresh binds the panel to the current view and builds the class rows;
 * a short timer, a document change or the dock being shown then leads to
 * ComputeStatsIfVisibleAndNeeded, which runs a StatComputer and hands its results to the Update
 * methods that fill the tree. Requests to add, remove or switch go to the ProposalHandler, whose
 * signals bring the widgets up to date. m_updatingSelection keeps tree and model selection from
 * driving each other.
 */
#include "ProposalDialog.h"

#include "FeatureSelector.h"
#include "MergeProposalsDialog.h"
#include "ProposalConstants.h"
#include "ProposalHandler.h"
#include "StatComputer.h"
#include "TreeWidgetFeatureItem.h"

#include "ui_ProposalDialog.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/PreviewFeatures/PreviewFeatureManager.h>
#include <Framework/Services/RoadWidthStyleUtilities.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Utils/AssetUtil.h>
#include <Framework/Utils/SchemaTranslator.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Data/SchemaInfo.h>
#include <Oriv_Git/DbVersions.h>
#include <Oriv_Git/GitRepo.h>
#include <Oriv_Data/GitCommitId.h>
#include <Oriv_Git/GitCommitRec.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/UTMSelector.h>
#include <Oriv_ModelCore/ISiteDesignFrameworkService.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QApplication>
#include <QDateTime>
#include <QDockWidget>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>

#include <algorithm>
#include <vector>

namespace kvon {

namespace {

const QString& kProposalDialogMaster = MasterProposalName;
// Above this many changes of one class the tree lists no features for it.
constexpr int kProposalDialogItemLimit = 150000;

// Rows of a class node, in their order.
enum ProposalDialogRow { PdAdded = 0, PdModified, PdRemoved, PdLength, PdArea, PdVolume, PdRowCount };

// Shows the wait cursor while it lives.
class ProposalDialogWaitCursor {
public:
    // Qt stacks override cursors, so each set needs exactly one restore. Tying the pair to a scope
    // covers early returns and lets instances nest.
    ProposalDialogWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~ProposalDialogWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and take away one that somebody else has set.
    ProposalDialogWaitCursor(const ProposalDialogWaitCursor&) = delete;
    ProposalDialogWaitCursor& operator=(const ProposalDialogWaitCursor&) = delete;
};

// Tells for which types a length means nothing to the tree. The list is built once, on the first
// call.
bool proposalDialogLengthHidden(ClassType type)
{
    static const std::vector<ClassType> hidden{ClassType_Water, ClassType_Coverage, ClassType_Tree,
                                               ClassType_CityFurniture, ClassType_Barrier, ClassType_Building,
                                               ClassType_PipeConnector, ClassType_LandArea, ClassType_Watershed,
                                               ClassType_Stream, ClassType_LandUse, ClassType_Soil,
                                               ClassType_DrainageEndStructure, ClassType_ProjectSite,
                                               ClassType_ParkingArea, ClassType_PointCloud, ClassType_DrainageBasin};
    return std::find(hidden.begin(), hidden.end(), type) != hidden.end();
}

// Independent of the length list: a Stream is in both and shows neither quantity, while a Pipeline
// is only in this one and shows its length without an area.
bool proposalDialogAreaHidden(ClassType type)
{
    static const std::vector<ClassType> hidden{ClassType_Tree, ClassType_CityFurniture, ClassType_Barrier,
                                               ClassType_Pipeline, ClassType_PipeConnector, ClassType_Stream,
                                               ClassType_Culvert, ClassType_Bridge, ClassType_DrainageEndStructure,
                                               ClassType_ParkingRow, ClassType_LinearFeature, ClassType_Tunnel,
                                               ClassType_PointCloud, ClassType_DrainageBasin};
    return std::find(hidden.begin(), hidden.end(), type) != hidden.end();
}

// Gives null for a null node and for one with fewer than the six fixed rows, so the result can be
// passed on without testing the node first.
QTreeWidgetItem* proposalDialogRow(QTreeWidgetItem* classNode, int row)
{
    return classNode && classNode->childCount() >= PdRowCount ? classNode->child(row) : nullptr;
}

// Any kind other than Added or Modified ends up in the Removed row.
QTreeWidgetItem* proposalDialogGroupOf(QTreeWidgetItem* classNode, ChangeType kind)
{
    switch (kind) {
    case ChangeType::Added:
        return proposalDialogRow(classNode, PdAdded);
    case ChangeType::Modified:
        return proposalDialogRow(classNode, PdModified);
    default:
        return proposalDialogRow(classNode, PdRemoved);
    }
}

void proposalDialogAddChildRow(QTreeWidgetItem* parent, const QString& label, const QString& value)
{
    // The parent item owns the new row, so emptying or deleting the parent also frees it.
    auto* row = new QTreeWidgetItem(parent);
    row->setText(0, label);
    row->setText(1, value);
}

} // namespace

ProposalDialog::ProposalDialog(QWidget* parent)
    : QWidget(parent), m_ui(std::make_shared<Ui::ProposalDialog>())
{
    m_ui->setupUi(this);
    // These texts must be set before the first Refresh. SetupClassNames labels the group rows with
    // them, and the selection and menu code recognises a group by comparing its label with them.
    m_addedText = tr("Added");
    m_modifiedText = tr("Modified");
    m_removedText = tr("Removed");

    std::vector<ClassType> types{ClassType_Building, ClassType_Road, ClassType_Bridge, ClassType_Tunnel,
                                 ClassType_Railway, ClassType_Tree, ClassType_CityFurniture, ClassType_Culvert,
                                 ClassType_Coverage};
    if (siteDesignShown())
        types.insert(types.end(), {ClassType_ProjectSite, ClassType_ParkingRow, ClassType_ParkingArea});
    types.insert(types.end(), {ClassType_RightOfWay, ClassType_Parcel, ClassType_Easement});
    if (drainageBasinsShown())
        types.push_back(ClassType_DrainageBasin);
    if (landAreasShown())
        types.push_back(ClassType_LandArea);
    types.insert(types.end(), {ClassType_LinearFeature, ClassType_Watershed, ClassType_Stream, ClassType_Water,
                               ClassType_Barrier, ClassType_Pipeline, ClassType_PipeConnector});
    if (outfallsShown())
        types.push_back(ClassType_DrainageEndStructure);
    // The type nodes have to exist before Refresh runs, because SetupClassNames only hangs class
    // rows under nodes it finds here.
    for (const ClassType type : types)
        addTreeItem(type);
    m_ui->treeWidget->sortItems(0, Qt::AscendingOrder);

    // The timer repeats by nature, but UpdateContent stops it on its first tick. Each Refresh so
    // leads to one computation about 250 ms later, and a further Refresh within that time starts
    // the wait anew.
    m_updateTimer.setInterval(250);
    connect(&m_updateTimer, &QTimer::timeout, this, &ProposalDialog::UpdateContent);

    // A hidden panel puts its statistics off, so the dock has to tell when it is shown. With a
    // parent that is no dock the cast gives null and nothing is connected.
    if (auto* dock = qobject_cast<QDockWidget*>(parent))
        connect(dock, &QDockWidget::visibilityChanged, this, &ProposalDialog::OnParentVisibilityChanged);
    if (KvonApplication* app = KvonApplication::Instance()) {
        connect(app, &KvonApplication::DocumentClosing, this, &ProposalDialog::onDocumentWillBeRemoved);
        connect(app, &KvonApplication::DocumentActivated, this, &ProposalDialog::onDocumentActivated);
        connect(app, &KvonApplication::UnitsChanged, this, &ProposalDialog::UpdateContent);
    }

    connect(m_ui->addProposalButton, &QToolButton::clicked, this, &ProposalDialog::OnAddProposalClicked);
    connect(m_ui->removeProposalButton, &QToolButton::clicked, this, &ProposalDialog::OnRemoveProposalClicked);
    connect(m_ui->mergeProposalsButton, &QToolButton::clicked, this, &ProposalDialog::OnMergeProposalsClicked);
    // textActivated is emitted for a choice by the user only. The setCurrentIndex calls in this
    // class therefore do not come back as requests to switch the proposal.
    connect(m_ui->proposalsComboBox, &QComboBox::textActivated, this, &ProposalDialog::OnChangeProposalClicked);
    connect(m_ui->selectAllButton, &QPushButton::clicked, this, &ProposalDialog::OnSelectAllProposalFeatures);
    connect(m_ui->filterButton, &QPushButton::clicked, this, &ProposalDialog::OnFilterProposalFeatures);
    connect(m_ui->displayModeButton, &QToolButton::clicked, this, &ProposalDialog::OnToggleDisplayMode);

    m_ui->proposalsComboBox->setEnabled(true);
    m_ui->addProposalButton->setEnabled(true);
    m_ui->filterButton->setEnabled(false);
    m_ui->addToTreeBox->setEnabled(false);
    m_ui->addToTreeBox->setChecked(false);

    // DocumentActivated tells of later activations; a view that is already active is picked up
    // here.
    KvonApplication* app = KvonApplication::Instance();
    KvonView* active = app ? app->ActiveDocumentView() : nullptr;
    if (active != m_view) {
        m_view = active;
        Refresh();
    }

    m_ui->treeWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ui->treeWidget, &QTreeWidget::customContextMenuRequested, this, &ProposalDialog::OnContextMenuRequested);
    connect(m_ui->treeWidget, &QTreeWidget::itemSelectionChanged, this, &ProposalDialog::UpdateSelection);
    connect(m_ui->expandAllButton, &QToolButton::clicked, m_ui->treeWidget, &QTreeWidget::expandAll);
    connect(m_ui->collapseAllButton, &QToolButton::clicked, m_ui->treeWidget, &QTreeWidget::collapseAll);
}

ProposalDialog::~ProposalDialog()
{
    m_updateTimer.stop();
    // The widgets go after this object's own part: none may call back into it.
    disconnectDocument();
    m_ui->treeWidget->disconnect(this);
    m_ui->proposalsComboBox->disconnect(this);
    // The map only points at items; the tree widget owns and deletes them.
    m_classNodes.clear();
}

// ---------------------------------------------------------------------------
// Binding to documents

KvonDocument* ProposalDialog::document() const
{
    return m_view ? m_view->Document() : nullptr;
}

// Goes from view to document to handler and gives null when there is no document to ask, so
// callers test the result before using it.
ProposalHandler* ProposalDialog::handler() const
{
    KvonDocument* doc = document();
    return doc ? doc->GetProposalHandler() : nullptr;
}

void ProposalDialog::onDocumentActivated(KvonView* pDocView)
{
    // Activating the bound view again must not cost a refill of the combo box and a new
    // comparison.
    if (pDocView == m_view)
        return;
    m_view = pDocView;
    Refresh();
}

void ProposalDialog::onDocumentWillBeRemoved(KvonDocument* pDoc)
{
    // Another document closing does not concern the panel, whose view stays bound.
    if (!m_view || !pDoc || m_view->Document() != pDoc)
        return;
    // The unbound branch of Refresh leaves connections as they are, so they are cut here.
    disconnectDocument();
    // Nothing may reach the closing document's view or model from here on:
    // the panel goes back to its unbound state until another view comes.
    m_view = nullptr;
    Refresh();
}

// Runs on every Refresh with a view, often for objects that are connected already. Unique
// connections make Qt refuse an identical second one, so a slot does not run twice for one signal.
// If any of the three objects has changed, the connections to all of them are cut first.
void ProposalDialog::connectDocument()
{
    KvonDocument* doc = document();
    KvonModel* model = m_view ? m_view->Model() : nullptr;
    ProposalHandler* proposals = handler();
    if (doc != m_connectedDocument || model != m_connectedModel || proposals != m_connectedHandler)
        disconnectDocument();
    if (doc) {
        // The call is direct so that OnSelectionChanged runs inside the change itself, while
        // UpdateSelection still holds m_updatingSelection. A queued call would arrive after the
        // flag is dropped and clear the item the user has just clicked.
        connect(doc, &KvonDocument::SelectionChanged, this, &ProposalDialog::OnSelectionChanged,
                Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
        connect(doc, &KvonDocument::FeaturesChanged, this, &ProposalDialog::OnDocumentModified, Qt::UniqueConnection);
        connect(doc, &KvonDocument::FeatureChanged, this, &ProposalDialog::OnDocumentModified, Qt::UniqueConnection);
    }
    if (model) {
        connect(model, &KvonModel::ModelSynced, this, &ProposalDialog::Refresh, Qt::UniqueConnection);
        connect(model, &KvonModel::DataSourceChanged, this, &ProposalDialog::OnDocumentModified, Qt::UniqueConnection);
    }
    if (proposals) {
        connect(proposals, &ProposalHandler::ProposalAdded, this, &ProposalDialog::OnAddProposal, Qt::UniqueConnection);
        connect(proposals, &ProposalHandler::ProposalRemoved, this, &ProposalDialog::OnRemoveProposal,
                Qt::UniqueConnection);
        connect(proposals, &ProposalHandler::ProposalChanged, this, &ProposalDialog::OnChangeProposal,
                Qt::UniqueConnection);
    }
    // Remembered apart from m_view, which already points at the new view when a switch gets here.
    // Without these the old objects could no longer be found to disconnect them.
    m_connectedDocument = doc;
    m_connectedModel = model;
    m_connectedHandler = proposals;
}

void ProposalDialog::disconnectDocument()
{
    // Null for signal and slot cuts everything that runs from this sender to the panel;
    // connections to other receivers are left alone.
    if (m_connectedDocument)
        disconnect(m_connectedDocument, nullptr, this, nullptr);
    if (m_connectedModel)
        disconnect(m_connectedModel, nullptr, this, nullptr);
    if (m_connectedHandler)
        disconnect(m_connectedHandler, nullptr, this, nullptr);
    m_connectedDocument = nullptr;
    m_connectedModel = nullptr;
    m_connectedHandler = nullptr;
}

void ProposalDialog::Refresh()
{
    const ProposalDialogWaitCursor wait;
    // Started again below only when there is a view, so an unbound panel has no tick waiting.
    m_updateTimer.stop();
    if (m_view) {
        KvonModel* model = m_view->Model();
        // Set before the next two calls, because both read the database through m_model.
        m_model = model;
        SetupClassNames();
        rebuildUtmSelector();
        m_updateTimer.start();
        connectDocument();
        const Database* db = m_model ? m_model->Db() : nullptr;
        const ModelSettings* settings = db ? db->GetModelSettings() : nullptr;
        // The mode slot listens to clicked, which setChecked does not emit, so showing the stored
        // mode does not generate the sketches again.
        m_ui->displayModeButton->setChecked(settings && settings->getSketch2DMode());
        InitializeProposalComboBox();
        m_ui->addProposalButton->setEnabled(true);
        KvonDocument* doc = document();
        const auto selection = doc ? doc->GetSelectionSet() : nullptr;
        m_ui->filterButton->setEnabled(selection && !selection->queryIsEmpty(-1));
        UpdateDifferencesLabel();
    } else {
        m_model = nullptr;
        m_ui->removeProposalButton->setEnabled(false);
        m_ui->proposalsComboBox->setEnabled(false);
        m_ui->addProposalButton->setEnabled(false);
        m_ui->proposalsComboBox->clear();
        m_ui->selectAllButton->setEnabled(false);
        m_ui->filterButton->setEnabled(false);
        m_ui->addToTreeBox->setEnabled(false);
    }
}

void ProposalDialog::rebuildUtmSelector()
{
    // Quantities are metres on the ground whatever the model's own units
    // (a model in feet, one in longitude and latitude); a local engineering
    // system is not on the ground and is measured as it is.
    const Database* db = m_model ? m_model->Db() : nullptr;
    std::shared_ptr<SRSCoordSys> system = db ? db->GetCoordinateSystem() : nullptr;
    // A model without a coordinate system is treated like a local one. The selector is dropped,
    // and a null selector means that the model's own coordinates are measured.
    if (!system || system->GetKind() == SRSCoordSys::Kind::Arbitrary)
        m_utmSelector.reset();
    else
        m_utmSelector = std::make_shared<UTMSelector>(std::move(system));
}

void ProposalDialog::InitializeProposalComboBox()
{
    QStringList proposals;
    QString active;
    if (ProposalHandler* proposalHandler = handler())
        proposalHandler->GetProposals(proposals, active);
    QComboBox* combo = m_ui->proposalsComboBox;
    combo->clear();
    combo->addItems(proposals);
    // findText gives -1 for a name that is not listed, which max turns into the first entry. In an
    // empty box index 0 does not exist and no entry becomes current.
    combo->setCurrentIndex(std::max(0, combo->findText(active, Qt::MatchExactly | Qt::MatchCaseSensitive)));
    const int count = combo->count();
    const bool master = active == kProposalDialogMaster;
    // With "master" alone the box and the remove button are both disabled. With one more proposal
    // the box is enabled, and removing is possible once that other proposal is active.
    combo->setEnabled(count > 1);
    m_ui->removeProposalButton->setEnabled(!master && count >= 2);
    m_ui->selectAllButton->setEnabled(!master);
    m_ui->addToTreeBox->setEnabled(!master);
}

// ---------------------------------------------------------------------------
// Proposal slots

void ProposalDialog::OnAddProposalClicked()
{
    // The panel does not touch its own list here. It waits for ProposalAdded, so a proposal that
    // is refused or cancelled leaves no entry and one added elsewhere appears in the same way.
    if (ProposalHandler* proposalHandler = handler())
        proposalHandler->AddProposal();
}

void ProposalDialog::OnAddProposal(const QString& proposalName)
{
    m_ui->proposalsComboBox->addItem(proposalName);
    m_ui->proposalsComboBox->setEnabled(true);
    ComputeStatsIfVisibleAndNeeded(true);
}

void ProposalDialog::OnRemoveProposalClicked()
{
    if (ProposalHandler* proposalHandler = handler())
        proposalHandler->RemoveProposal(m_ui->proposalsComboBox->currentText(), true);
}

void ProposalDialog::OnRemoveProposal(const QString& proposalName)
{
    QComboBox* combo = m_ui->proposalsComboBox;
    const int index = combo->findText(proposalName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Removing the current entry makes another one current, but without textActivated, so this
    // alone switches nothing in the model.
    if (index >= 0)
        combo->removeItem(index);
    combo->setEnabled(combo->count() > 1);
}

void ProposalDialog::OnChangeProposalClicked(const QString& proposalName)
{
    if (ProposalHandler* proposalHandler = handler())
        proposalHandler->ChangeProposal(proposalName);
}

// Answers the handler's signal, whether the switch was asked for in this box or elsewhere, and so
// sets the box as well as the buttons.
void ProposalDialog::OnChangeProposal(const QString& proposalName)
{
    const bool master = proposalName == kProposalDialogMaster;
    KvonDocument* doc = document();
    const auto selection = doc ? doc->GetSelectionSet() : nullptr;
    const bool selected = selection && !selection->queryIsEmpty(-1);
    m_ui->removeProposalButton->setEnabled(!master);
    m_ui->selectAllButton->setEnabled(!master);
    m_ui->addToTreeBox->setEnabled(!master);
    m_ui->filterButton->setEnabled(!master && selected);
    QComboBox* combo = m_ui->proposalsComboBox;
    combo->setCurrentIndex(std::max(0, combo->findText(proposalName, Qt::MatchExactly | Qt::MatchCaseSensitive)));

    // Read again on each switch, since the stored mode belongs to the model's data and that data
    // may differ in the new proposal.
    const Database* db = m_model ? m_model->Db() : nullptr;
    const ModelSettings* settings = db ? db->GetModelSettings() : nullptr;
    const bool mode2d = settings && settings->getSketch2DMode();
    {
        const QSignalBlocker blocker(m_ui->displayModeButton);
        m_ui->displayModeButton->setChecked(mode2d);
    }
    const int64_t markupLayer = Layer::GetMarkupLayerID(db);
    // The value -1 means that there is no markup layer whose visibility could be set.
    if (markupLayer != -1 && m_view)
        if (BrivoGraphicsContext* gc = m_view->GetGC())
            gc->setLayerVisible(markupLayer, mode2d);
    rebuildUtmSelector();
    // Takes the proposal's name from the combo box, so it has to come after the box has been set
    // above.
    UpdateDifferencesLabel();
}

void ProposalDialog::OnMergeProposalsClicked()
{
    if (!m_model)
        return;
    MergeProposalsDialog dialog(m_model, this, QString());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ProposalDialogWaitCursor wait;
    // Looked up only now, because the dialog ran its own event loop and the bound document may
    // have changed meanwhile.
    if (ProposalHandler* proposalHandler = handler())
        proposalHandler->MergeProposals(dialog.name());
    // A merge can move the merge base, and with it the date the label shows.
    UpdateDifferencesLabel();
}

// ---------------------------------------------------------------------------
// Statistics triggers

void ProposalDialog::UpdateContent()
{
    // Also the slot for UnitsChanged. The tree holds finished texts, not numbers, so a new unit
    // needs a full computation, and a tick still waiting is dropped because this call does its
    // work.
    m_updateTimer.stop();
    if (m_view)
        ComputeStatsIfVisibleAndNeeded(true);
}

void ProposalDialog::OnDocumentModified()
{
    // The order matters. The computation deletes and rebuilds the feature items, which loses the
    // current one; OnSelectionChanged then finds the item of the selected feature again among the
    // new ones.
    ComputeStatsIfVisibleAndNeeded(true);
    OnSelectionChanged();
}

void ProposalDialog::OnParentVisibilityChanged(bool visible)
{
    // Not forced: showing the dock computes only if a request came in while the panel was hidden,
    // so merely switching tabs costs nothing.
    if (visible)
        ComputeStatsIfVisibleAndNeeded(false);
}

// ---------------------------------------------------------------------------
// Selection between the tree and the model

void ProposalDialog::UpdateSelection()
{
    if (!m_model || m_updatingSelection)
        return;
    // More than one selected row, or none, is not carried over to the model.
    const QList<QTreeWidgetItem*> selected = m_ui->treeWidget->selectedItems();
    if (selected.size() != 1)
        return;
    QTreeWidgetItem* item = selected.front();
    QTreeWidgetItem* group = item->parent();
    QTreeWidgetItem* classNode = group ? group->parent() : nullptr;
    // A feature item is recognised by its place: its parent is a group row and its grandparent a
    // class node. A quantity row fails, as its parent is the feature item. Removed features are
    // left out because the active proposal no longer holds them.
    if (!classNode || (group->text(0) != m_addedText && group->text(0) != m_modifiedText))
        return;
    const QString className = classNode->data(0, Qt::UserRole).toString();
    KvonDocument* doc = document();
    const Database* db = m_model->Db();
    if (className.isEmpty() || !doc || !db)
        return;
    const int64_t featureId = item->data(0, Qt::UserRole).toLongLong();
    const ClassID classId = db->GetClassID(className.toStdWString());
    // Changing the model's selection calls OnSelectionChanged at once. Without the flag that would
    // clear the tree while its own selection is still being handled.
    m_updatingSelection = true;
    if (const auto selection = doc->GetSelectionSet())
        selection->combineFeature(api::SelectionSet::Replace, classId, featureId);
    m_updatingSelection = false;
}

void ProposalDialog::OnSelectionChanged()
{
    if (m_updatingSelection)
        return;
    QTreeWidget* tree = m_ui->treeWidget;
    m_updatingSelection = true;
    // Cleared first in every case, so that a feature without an item, or a selection of several
    // features, leaves no outdated item marked in the tree.
    tree->setCurrentItem(nullptr);
    tree->clearSelection();
    m_updatingSelection = false;
    KvonDocument* doc = document();
    const Database* db = m_model ? m_model->Db() : nullptr;
    ClassFeatureID single;
    if (doc && db)
        doc->GetSingleSelectedFeature(single); // its result only tells whether it was empty
    if (single.isValid()) {
        const QString className = QString::fromStdWString(db->GetDBClassName(single.classID));
        // Null is normal here: the feature may be unchanged in this proposal, or its class may
        // have too many changes to be listed.
        if (QTreeWidgetItem* item = FindFeature(className, single.featureID)) {
            // Making an item current also selects it, and UpdateSelection would send the same
            // feature back to the model as a new selection.
            m_updatingSelection = true;
            tree->setCurrentItem(item);
            m_updatingSelection = false;
        }
    }
    const auto selection = doc ? doc->GetSelectionSet() : nullptr;
    // The master is never compared with itself, so there is nothing to filter by while it is
    // active.
    m_ui->filterButton->setEnabled(selection && !selection->queryIsEmpty(-1)
                                   && m_ui->proposalsComboBox->currentText() != kProposalDialogMaster);
}

void ProposalDialog::OnSelectAllProposalFeatures()
{
    OnSelectProposalFeaturesImpl(-1, true);
}

void ProposalDialog::OnFilterProposalFeatures()
{
    OnSelectProposalFeaturesImpl(-1, false);
}

// Serves both buttons, which pass -1 for all classes, and the context menu, which passes one
// class. The work is synchronous and in a fixed order: building the selector commits pending
// edits, Compute collects the features, and AdjustSelectionSet applies them.
void ProposalDialog::OnSelectProposalFeaturesImpl(short classNumber, bool selectAll)
{
    KvonDocument* doc = document();
    const std::shared_ptr<SelectionSet> selection = doc ? doc->GetSelectionSet() : nullptr;
    if (!m_model || !selection)
        return;
    // Cut only after the early return above, so that it is always connected again below. Changes
    // made in between would otherwise each search the tree; one call at the end replaces them.
    disconnect(doc, &KvonDocument::SelectionChanged, this, &ProposalDialog::OnSelectionChanged);
    FeatureSelector selector(m_model, m_utmSelector.get());
    selector.Compute();
    selector.AdjustSelectionSet(selection, selectAll, classNumber);
    if (m_ui->addToTreeBox->isChecked() && !selection->queryIsEmpty(-1))
        if (ProposalHandler* proposalHandler = handler())
            proposalHandler->AddProposalItemsToExplorerModel(m_ui->proposalsComboBox->currentText(), selection.get());
    // Uses the same flags as connectDocument, so a later Refresh finds the connection in place and
    // does not add a second one.
    connect(doc, &KvonDocument::SelectionChanged, this, &ProposalDialog::OnSelectionChanged,
            Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
    OnSelectionChanged();
}

void ProposalDialog::OnContextMenuRequested(const QPoint& detailsNodeCoords)
{
    QTreeWidget* tree = m_ui->treeWidget;
    QTreeWidgetItem* item = tree->itemAt(detailsNodeCoords);
    if (!item)
        return;
    QMenu menu(this);
    // The event position belongs to the viewport, not to the tree widget with its header, so it is
    // the viewport that has to map it to the screen.
    const QPoint at = tree->viewport()->mapToGlobal(detailsNodeCoords);
    if (QTreeWidgetItem* parent = item->parent()) {
        // Group rows, quantity rows and removed features have a parent too, but none of them gets
        // a menu.
        if (parent->text(0) != m_addedText && parent->text(0) != m_modifiedText)
            return;
        QAction* zoom = menu.addAction(tr("Zoom to Selected"));
        QAction* properties = menu.addAction(tr("Properties..."));
        QAction* chosen = menu.exec(at);
        // The menu runs an event loop in which the document can close and the view be reset, so
        // the view is tested after exec, not before.
        if (!m_view)
            return;
        // Both actions work on the model's selection, not on the clicked item as such. A dismissed
        // menu returns null and matches neither.
        if (chosen == zoom)
            m_view->ZoomToSelection();
        else if (chosen == properties)
            m_view->ShowProperties(true);
        return;
    }
    // Only top-level nodes get this far, as anything with a parent has returned above.
    const bool master = m_ui->proposalsComboBox->currentText() == kProposalDialogMaster;
    KvonDocument* doc = document();
    const auto selection = doc ? doc->GetSelectionSet() : nullptr;
    QAction* selectAll = menu.addAction(tr("Select All"));
    QAction* filter = menu.addAction(tr("Filter Selection by Proposal"));
    selectAll->setEnabled(!master);
    filter->setEnabled(!master && selection && !selection->queryIsEmpty(-1));
    QAction* chosen = menu.exec(at);
    // Fetched after exec for the same reason as the view above: the model may have gone while the
    // menu was open.
    const Database* db = m_model ? m_model->Db() : nullptr;
    if (!chosen || !db)
        return;
    const QString className = item->data(0, Qt::UserRole).toString();
    const ClassID classId = db->GetClassID(className.toStdWString());
    OnSelectProposalFeaturesImpl(classId, chosen == selectAll);
}

// ---------------------------------------------------------------------------
// Sketch display mode

void ProposalDialog::OnToggleDisplayMode()
{
    const Database* db = m_model ? m_model->Db() : nullptr;
    if (!db || !m_view)
        return;
    // clicked arrives after a checkable button has changed its state, so this is already the mode
    // the user wants.
    const bool mode2d = m_ui->displayModeButton->isChecked();
    // Stored before the generation below, so that the new mode is in the settings by the time it
    // runs.
    if (ModelSettings* settings = db->GetModelSettings())
        settings->setSketch2DMode(mode2d);

    // Sketches are generated again where they lie: the features they make
    // (under their asset class) and the sketches themselves.
    std::map<short, std::vector<BBox2d>> areas;
    Markup markups(db);
    if (markups.isValid() && markups.querySequential())
        while (markups.readNext()) {
            // One extent can be entered twice. A markup of class 12 with asset class 5 adds its
            // box under both 5 and 12, while one with asset class -1 adds it under 12 only.
            const BBox2d extent = markups.getExtentOfGeometry();
            // A markup that names no class makes no features.
            if (const ClassID asset = markups.getAssetClassID(); asset != -1)
                areas[asset].push_back(extent);
            areas[markups.getClassID()].push_back(extent);
        }
    if (KvonModel* model = m_view->Model())
        model->Generate(&areas, false, false, false, false);

    const int64_t markupLayer = Layer::GetMarkupLayerID(db);
    BrivoGraphicsContext* gc = m_view->GetGC();
    if (markupLayer == -1 || !gc)
        return;
    // In 2-D the layer is shown in any case; the current tool matters only in 3-D.
    bool visible = mode2d;
    if (!visible) {
        ToolManager* tools = m_view->GetToolManager();
        // In 3-D only a draw tool that shows markups keeps them on screen.
        const auto* drawTool = tools ? qobject_cast<DrawToolBase*>(tools->CurrentTool()) : nullptr;
        visible = drawTool && drawTool->ShowMarkups();
    }
    gc->setLayerVisible(markupLayer, visible);
}

// ---------------------------------------------------------------------------
// The difference tree

bool ProposalDialog::siteDesignShown() const
{
    KvonApplication* app = KvonApplication::Instance();
    // Without the service or the application the site design types stay out of the tree.
    const auto service = DynamicServiceManager::getService<ModelCore::ISiteDesignFrameworkService>();
    return service && app && service->isSiteDesignEnabled(app->GetActiveModelDb());
}

bool ProposalDialog::drainageBasinsShown() const
{
    KvonApplication* app = KvonApplication::Instance();
    const auto service = DynamicServiceManager::getService<ModelCore::IWaterUtilityServices>();
    return service && app && service->isDrainageBasinDesignEnabled(app->GetActiveModelDb());
}

bool ProposalDialog::outfallsShown() const
{
    // Decides the other way round from the basin test: if the service is absent, outfalls are
    // shown.
    const auto service = DynamicServiceManager::getService<ModelCore::IWaterUtilityServices>();
    return !service || service->isOutfallsEnabled();
}

bool ProposalDialog::landAreasShown() const
{
    const PreviewFeatureManager* previews = PreviewFeatureManager::Get();
    return previews && previews->isEnabled("LandAreas");
}

void ProposalDialog::addTreeItem(const ClassType& type)
{
    auto* node = new QTreeWidgetItem(m_ui->treeWidget);
    QFont bold = node->font(0);
    bold.setBold(true);
    node->setFont(0, bold);
    // This text is also the key by which GetClassTypeNode finds the node again. Both have to ask
    // for the designator with the same arguments, or the type would get no class rows.
    node->setText(0, AssetUtil::GetTranslatedDesignator(type, true));
    node->setIcon(0, QIcon(AssetUtil::GetDefaultIconPath(type)));
}

QTreeWidgetItem* ProposalDialog::GetClassTypeNode(ClassType type) const
{
    const QString designator = AssetUtil::GetTranslatedDesignator(type, true);
    QTreeWidget* tree = m_ui->treeWidget;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == designator)
            return tree->topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem* ProposalDialog::GetClassNode(const QString& className) const
{
    // Uses find because operator[] would enter a null node for each unknown name, and the loops
    // over the map use its nodes without a test.
    const auto found = m_classNodes.find(className);
    return found == m_classNodes.end() ? nullptr : found->second;
}

// Gives each class of a type its node and rows. A type with one class uses the type node itself,
// so Added lies directly under it; with two classes each gets a child node and Added lies one
// level deeper. Runs on every Refresh and reuses nodes that fit.
void ProposalDialog::SetupClassNames(ClassType type)
{
    QTreeWidgetItem* typeNode = GetClassTypeNode(type);
    const Database* db = m_model ? m_model->Db() : nullptr;
    // A type that got no node in the constructor is passed over here without an effect.
    if (!typeNode || !db)
        return;
    const std::vector<ClassID> classes = db->GetClassIDs(type);
    for (const ClassID classId : classes) {
        const std::wstring name = db->GetDBClassName(classId);
        const QString className = QString::fromStdWString(name);
        QTreeWidgetItem* node = typeNode;
        if (classes.size() > 1) {
            node = GetClassNode(className);
            if (!node || node->parent() != typeNode) {
                const SchemaInfo* schema = db->GetSchemaInfo();
                // The schema's name is for display only. The map and the item data keep the
                // database name, by which statistics and class IDs are looked up.
                const std::wstring display = schema ? schema->displayName(name) : name;
                node = new QTreeWidgetItem(typeNode);
                node->setText(0, SchemaTranslator::Translate(display.c_str()));
            }
        }
        m_classNodes[className] = node;
        // UpdateSelection and the context menu read the class name back from this role, whatever
        // the visible text says.
        node->setData(0, Qt::UserRole, className);
        // Rows from an earlier Refresh are kept, because a second set would list every quantity
        // twice.
        if (node->childCount() > 0)
            continue;
        // The rows must be created in the order of ProposalDialogRow: the groups become 0 to 2,
        // length 3, area 4 and volume 5. All later access is by these numbers.
        for (const QString& group : {m_addedText, m_modifiedText, m_removedText})
            new QTreeWidgetItem(node, QStringList{group});
        auto* length = new QTreeWidgetItem(node, QStringList{tr("Changed Length")});
        // The added share has to be child 0 and the removed share child 1, which is where
        // UpdateGeneralStats writes them.
        proposalDialogAddChildRow(length, tr("Added Length"), QString());
        proposalDialogAddChildRow(length, tr("Removed Length"), QString());
        QString areaLabel = tr("Changed Area (est.)");
        if (type == ClassType_Building)
            areaLabel = tr("Changed Plan Area");
        else if (type == ClassType_Water || type == ClassType_Coverage || type == ClassType_LandArea)
            areaLabel = tr("Changed Area");
        auto* area = new QTreeWidgetItem(node, QStringList{areaLabel});
        proposalDialogAddChildRow(area, tr("Added Area"), QString());
        proposalDialogAddChildRow(area, tr("Removed Area"), QString());
        auto* volume = new QTreeWidgetItem(node, QStringList{tr("Changed Tunnel Volume (est.)")});
        proposalDialogAddChildRow(volume, tr("Added Tunnel Volume"), QString());
        proposalDialogAddChildRow(volume, tr("Removed Tunnel Volume"), QString());
        // Rows that do not suit the type are hidden, not left out. They keep their numbers and are
        // filled like the others, so no other method has to know which type it deals with.
        length->setHidden(proposalDialogLengthHidden(type));
        area->setHidden(proposalDialogAreaHidden(type));
        volume->setHidden(type != ClassType_Road && type != ClassType_Railway);
    }
    m_ui->treeWidget->resizeColumnToContents(0);
}

void ProposalDialog::SetupClassNames()
{
    // This order does not show in the tree, whose type nodes exist already and were sorted in the
    // constructor. The list only decides which types get class rows.
    std::vector<ClassType> types{ClassType_Barrier, ClassType_Building, ClassType_CityFurniture, ClassType_Coverage};
    if (landAreasShown())
        types.push_back(ClassType_LandArea);
    types.insert(types.end(), {ClassType_LinearFeature, ClassType_Watershed, ClassType_Stream, ClassType_Culvert,
                               ClassType_PipeConnector, ClassType_Pipeline});
    if (outfallsShown())
        types.push_back(ClassType_DrainageEndStructure);
    if (siteDesignShown())
        types.insert(types.end(), {ClassType_ProjectSite, ClassType_ParkingRow, ClassType_ParkingArea});
    types.insert(types.end(), {ClassType_RightOfWay, ClassType_Parcel, ClassType_Easement});
    if (drainageBasinsShown())
        types.push_back(ClassType_DrainageBasin);
    types.insert(types.end(), {ClassType_Railway, ClassType_Road, ClassType_Bridge, ClassType_Tunnel, ClassType_Tree,
                               ClassType_Water});
    for (const ClassType type : types)
        SetupClassNames(type);
}

QTreeWidgetItem* ProposalDialog::FindFeature(const QString& className, long long featureId) const
{
    // The search stays within one class, since an ID identifies a feature only together with its
    // class. An unknown class gives a null node, which ends the loop before its first round.
    QTreeWidgetItem* node = GetClassNode(className);
    for (int group = PdAdded; node && group <= PdRemoved; ++group) {
        QTreeWidgetItem* row = proposalDialogRow(node, group);
        for (int i = 0; row && i < row->childCount(); ++i)
            if (row->child(i)->data(0, Qt::UserRole).toLongLong() == featureId)
                return row->child(i);
    }
    return nullptr;
}

void ProposalDialog::RemoveChildren(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // takeChildren hands the items over to the caller, so they have to be deleted here or they
    // would leak.
    const QList<QTreeWidgetItem*> children = item->takeChildren();
    qDeleteAll(children);
}

void ProposalDialog::ClearClassTreeNode(QTreeWidgetItem* classNode)
{
    for (int group = PdAdded; group <= PdRemoved; ++group)
        RemoveChildren(proposalDialogRow(classNode, group));
}

void ProposalDialog::resetClassNode(QTreeWidgetItem* classNode)
{
    ClearClassTreeNode(classNode);
    // Everything starts closed; UpdateGeneralStats opens the classes that have changes.
    classNode->setExpanded(false);
    if (classNode->childCount() < PdRowCount)
        return;
    for (int group = PdAdded; group <= PdRemoved; ++group)
        classNode->child(group)->setText(1, QStringLiteral("0"));
    // Indexed by the distance from PdLength: for the area row that is 4 - 3 = 1, which picks
    // FormatArea(0). The texts are made on each reset, so they follow the current units.
    const QString zero[] = {FormatLength(0), FormatArea(0), FormatVolume(0)};
    for (int quantity = PdLength; quantity <= PdVolume; ++quantity) {
        QTreeWidgetItem* row = classNode->child(quantity);
        row->setText(1, zero[quantity - PdLength]);
        for (int i = 0; i < row->childCount(); ++i)
            row->child(i)->setText(1, zero[quantity - PdLength]);
    }
}

// Computes the statistics only while the panel can be seen. A forced call on a hidden panel just
// leaves m_statsNeeded set, and the next visibility change picks it up. Several changes made while
// hidden so cost one comparison.
void ProposalDialog::ComputeStatsIfVisibleAndNeeded(bool force)
{
    if (force)
        m_statsNeeded = true;
    if (!m_statsNeeded || !isVisible())
        return;
    m_statsNeeded = false;
    // Comes before the tests below, so that on the master, or without a handler or a store, the
    // tree shows zeros and not the figures of the proposal before.
    for (const auto& entry : m_classNodes)
        resetClassNode(entry.second);
    ProposalHandler* proposalHandler = handler();
    if (!m_model || !proposalHandler || proposalHandler->GetActiveProposal() == kProposalDialogMaster)
        return;
    auto* store = dynamic_cast<DbVersions*>(m_model->FeatureRepo());
    if (!store)
        return;
    StatComputer stats(store, m_utmSelector.get());
    // Road areas and tunnel volumes come from the widths and heights of the
    // roads' styles, read from the model's own styles.
    const auto* kvonModel = dynamic_cast<const KvonModel*>(m_model);
    const MarrowUIWrapper* wrapper = kvonModel ? kvonModel->GetStyleUIWrapper() : nullptr;
    const StyleManager* styles = wrapper ? wrapper->getStyleManager() : nullptr;
    // Has to be set before Compute, which is where the quantities are worked out.
    stats.setStyleDimensions(RoadWidthStyleUtilities::StyleDimensionsLookup(styles));
    stats.Compute();
    UpdateBuildingStats(&stats);
    UpdateTransportationStats(&stats);
    UpdatePipelineStats(&stats);
    UpdateAreaStats(&stats);
    UpdateBaseStats(&stats);
    // Comes last because it sorts the feature items that the five calls before it have added.
    UpdateGeneralStats(&stats);
}

// Decides whether the features of a class are listed. With 149999 changes the groups are enabled
// and the node is returned; with 150000 they are disabled, a notice is shown beside the class
// name, and null tells the caller to add no items.
QTreeWidgetItem* ProposalDialog::EnableClassTreeNode(const std::string& className, int count)
{
    QTreeWidgetItem* node = GetClassNode(QString::fromStdString(className));
    if (!node || node->childCount() < PdRowCount)
        return nullptr;
    const bool list = count < kProposalDialogItemLimit;
    for (int group = PdAdded; group <= PdRemoved; ++group)
        node->child(group)->setDisabled(!list);
    node->setText(1, list ? QString() : tr("Too many items to display details"));
    return list ? node : nullptr;
}

QTreeWidgetItem* ProposalDialog::AddFeatureToSubTree(QTreeWidgetItem* classNode, int64_t featureId, ChangeType kind)
{
    QTreeWidgetItem* group = proposalDialogGroupOf(classNode, kind);
    if (!group)
        return nullptr;
    auto* item = new TreeWidgetFeatureItem(group);
    item->setText(0, tr("ID: ") + QString::number(featureId));
    // FindFeature and UpdateSelection read the ID from here as a number, so the translated text
    // never has to be parsed.
    item->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(featureId));
    return item;
}

namespace {

// Lists each record of a family under its class node; `rows` adds the
// record's quantity rows under its feature item.
template <typename Record, typename AddFeature, typename Enable, typename Rows>
void proposalDialogList(const std::map<std::string, std::vector<Record>>& records, Enable enable,
                        AddFeature addFeature, Rows rows)
{
    for (const auto& entry : records) {
        // Limited before the conversion to int, so a huge size cannot overflow. With 200000
        // records the count becomes 150000, which EnableClassTreeNode already takes as too many.
        const int count = static_cast<int>(std::min<size_t>(entry.second.size(), kProposalDialogItemLimit));
        QTreeWidgetItem* node = enable(entry.first, count);
        if (!node)
            continue;
        for (const Record& record : entry.second)
            if (QTreeWidgetItem* item = addFeature(node, record.featureId, record.kind))
                rows(item, record);
    }
}

} // namespace

void ProposalDialog::UpdateBaseStats(StatComputer* stats)
{
    // These records carry no quantity to show, so the last function adds nothing and the feature
    // items stay without children.
    proposalDialogList(
        stats->baseChanges, [this](const std::string& n, int c) { return EnableClassTreeNode(n, c); },
        [this](QTreeWidgetItem* node, int64_t id, ChangeType kind) { return AddFeatureToSubTree(node, id, kind); },
        [](QTreeWidgetItem*, const ChangeRecord&) {});
}

void ProposalDialog::UpdateAreaStats(StatComputer* stats)
{
    proposalDialogList(
        stats->areaChanges, [this](const std::string& n, int c) { return EnableClassTreeNode(n, c); },
        [this](QTreeWidgetItem* node, int64_t id, ChangeType kind) { return AddFeatureToSubTree(node, id, kind); },
        [this](QTreeWidgetItem* item, const AreaChangeRecord& r) {
            proposalDialogAddChildRow(item, tr("Area Change"), FormatArea(r.area));
        });
}

void ProposalDialog::UpdateBuildingStats(StatComputer* stats)
{
    proposalDialogList(
        stats->buildingChanges, [this](const std::string& n, int c) { return EnableClassTreeNode(n, c); },
        [this](QTreeWidgetItem* node, int64_t id, ChangeType kind) { return AddFeatureToSubTree(node, id, kind); },
        [this](QTreeWidgetItem* item, const BuildingChangeRecord& r) {
            proposalDialogAddChildRow(item, tr("Plan Area Change"), FormatArea(r.planArea));
            // A building gets two areas: the ground it covers and the estimated space on its
            // floors, each from its own field of the record.
            proposalDialogAddChildRow(item, tr("Floor Space Change (est.)"), FormatArea(r.floorSpace));
        });
}

void ProposalDialog::UpdatePipelineStats(StatComputer* stats)
{
    proposalDialogList(
        stats->pipeChanges, [this](const std::string& n, int c) { return EnableClassTreeNode(n, c); },
        [this](QTreeWidgetItem* node, int64_t id, ChangeType kind) { return AddFeatureToSubTree(node, id, kind); },
        [this](QTreeWidgetItem* item, const LinearChangeRecord& r) {
            // Pipes show a length only, in line with the area row that is hidden for pipelines.
            proposalDialogAddChildRow(item, tr("Length Change"), FormatLength(r.length));
        });
}

void ProposalDialog::UpdateTransportationStats(StatComputer* stats)
{
    proposalDialogList(
        stats->transportationChanges, [this](const std::string& n, int c) { return EnableClassTreeNode(n, c); },
        [this](QTreeWidgetItem* node, int64_t id, ChangeType kind) { return AddFeatureToSubTree(node, id, kind); },
        [this](QTreeWidgetItem* item, const LinearChangeRecord& r) {
            proposalDialogAddChildRow(item, tr("Length Change"), FormatLength(r.length));
            proposalDialogAddChildRow(item, tr("Area Change (est.)"), FormatArea(r.area));
            // The volume row appears only for a record marked as a tunnel; other roads and
            // railways get the two rows above.
            if (r.tunnel)
                proposalDialogAddChildRow(item, tr("Tunnel Volume Change (est.)"), FormatVolume(r.volume));
        });
}

// Writes the totals of each class, whether or not its features were listed, so a class over the
// limit still shows its counts and quantities.
void ProposalDialog::UpdateGeneralStats(StatComputer* stats)
{
    for (const auto& entry : stats->classTotals) {
        QTreeWidgetItem* node = GetClassNode(QString::fromStdString(entry.first));
        if (!node || node->childCount() < PdRowCount)
            continue;
        const ClassChangeTotals& t = entry.second;
        // Indexed by the group's row number, so the order here has to match PdAdded, PdModified
        // and PdRemoved.
        const int32_t counts[] = {t.added, t.modified, t.removed};
        for (int group = PdAdded; group <= PdRemoved; ++group) {
            node->child(group)->setText(1, QString::number(counts[group]));
            node->child(group)->sortChildren(0, Qt::AscendingOrder);
        }
        auto write = [node](int row, const QString& changed, const QString& added, const QString& removed) {
            QTreeWidgetItem* item = node->child(row);
            item->setText(1, changed);
            item->child(0)->setText(1, added);
            item->child(1)->setText(1, removed);
        };
        // The parent row shows the net change. With 120 m added and 150 m removed it reads -30 m,
        // and its children 120 m and 150 m. The difference is taken before the conversion, so
        // rounded figures may not add up exactly.
        write(PdLength, FormatLength(t.addedLength - t.removedLength), FormatLength(t.addedLength),
              FormatLength(t.removedLength));
        write(PdArea, FormatArea(t.addedArea - t.removedArea), FormatArea(t.addedArea), FormatArea(t.removedArea));
        write(PdVolume, FormatVolume(t.addedVolume - t.removedVolume), FormatVolume(t.addedVolume),
              FormatVolume(t.removedVolume));
        // Looks at the added and removed shares, not at their difference: 50 m added and 50 m
        // removed still open the node although the net change is 0. Modified features without a
        // change in quantity leave it closed.
        const bool changed = t.added > 0 || t.removed > 0 || t.addedLength != 0 || t.removedLength != 0
                             || t.addedArea != 0 || t.removedArea != 0 || t.addedVolume != 0 || t.removedVolume != 0;
        node->setExpanded(changed);
    }
}

namespace {

QString proposalDialogFormat(UnitType type, double value)
{
    // Asked for on each call, so the computation that UnitsChanged starts already writes the new
    // unit.
    const Unit unit = uiplatform::service::UIPlatform::GetUnit(type);
    double shown = UnitConverter::MetersToUnit(unit, value);
    // No "-0" for what rounds to zero.
    if (shown < 0 && shown > -0.5)
        shown = 0;
    // Shows whole units only: 12.6 becomes 13 and -0.7 becomes -1, while -0.3 has been set to 0
    // above.
    return QStringLiteral("%1 %2").arg(
        QString::number(shown, 'f', 0),
        QString::fromStdString(uiplatform::service::UIPlatform::GetTrUnitString(unit, true)));
}

} // namespace

QString ProposalDialog::FormatLength(double meters) const
{
    return proposalDialogFormat(UT_Length, meters);
}

QString ProposalDialog::FormatArea(double squareMeters) const
{
    return proposalDialogFormat(UT_Area, squareMeters);
}

QString ProposalDialog::FormatVolume(double cubicMeters) const
{
    return proposalDialogFormat(UT_Volume, cubicMeters);
}

void ProposalDialog::UpdateDifferencesLabel()
{
    const QString current = m_ui->proposalsComboBox->currentText();
    QLabel* label = m_ui->differenceLabel;
    if (current == kProposalDialogMaster) {
        // The marker occurs twice in the first text, and a single arg call replaces both.
        label->setText(tr("Cannot compare '%1' to '%1'\n").arg(kProposalDialogMaster) + tr("No differences"));
        return;
    }
    // Emptied first, so that each return below leaves no label rather than the dates of another
    // proposal.
    label->clear();
    const GitRepo* repo = m_model ? m_model->FeatureRepo() : nullptr;
    GitCommitId base;
    // The same merge base from which ProposalCallback::Compute starts, so the date shown belongs
    // to the differences in the tree.
    if (!repo || !repo->MergeBase(base, L"head", GitRepo::MasterBranch))
        return;
    std::vector<GitCommitRec> commits;
    const std::wstring revision = QString::fromUtf8(base.id).toStdWString();
    if (!repo->ListCommits(commits, 1, 0, revision.c_str()) || commits.empty())
        return;
    // The commit time counts seconds in UTC and is turned into local time for display, where five
    // past two in the afternoon reads "2:05 pm".
    const QDateTime when = QDateTime::fromSecsSinceEpoch(commits.front().time, Qt::UTC).toLocalTime();
    label->setText(tr("Comparing '%1' to '%2'").arg(kProposalDialogMaster, current) + QLatin1Char('\n')
                   + tr("Differences since initial branch from '%1' or last merge of '%1' into '%2'")
                         .arg(kProposalDialogMaster, current)
                   + QLatin1Char('\n') + when.date().toString(KvonApplication::GetDateFormatW()) + tr(" at ")
                   + when.time().toString(QStringLiteral("h:mm ap")));
}

} // namespace kvon
