#pragma once

// The proposals panel: switches, adds, deletes and merges the proposals of
// the active document, and shows in a tree what the active proposal added,
// modified and removed since it branched from (or last merged with) the
// master, per feature class, with the change in length, area and tunnel
// volume. It selects those features in the model, mirrors the model's
// single selection in the tree, and toggles sketches between 2D and 3D.
//
// It follows the application's active document by itself. Statistics are
// computed only while the panel is visible; requests made while it is
// hidden run once when it is shown. Main thread only.

#include <Oriv_Data/ClassTypes.h>

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class QTreeWidgetItem;

namespace Ui {
class ProposalDialog;
}

namespace kvon {

class KvonDocument;
class KvonModel;
class KvonView;
class ProposalHandler;
class StatComputer;
class UTMSelector;
enum class ChangeType : int;

namespace api {
class CoreModel;
}

class ProposalDialog : public QWidget {
    Q_OBJECT

public:
    // The parent is the hosting dock; its visibilityChanged runs a pending
    // statistics pass.
    explicit ProposalDialog(QWidget* parent);
    ~ProposalDialog() override;

public Q_SLOTS:
    void onDocumentWillBeRemoved(kvon::KvonDocument* pDoc);
    void onDocumentActivated(kvon::KvonView* pDocView);
    // Binds to the current view again: class nodes, proposals, signals.
    void Refresh();

protected Q_SLOTS:
    void UpdateContent();
    void UpdateSelection();
    void OnSelectionChanged();
    void OnAddProposalClicked();
    void OnAddProposal(const QString& proposalName);
    void OnRemoveProposalClicked();
    void OnRemoveProposal(const QString& proposalName);
    void OnChangeProposalClicked(const QString& proposalName);
    void OnChangeProposal(const QString& proposalName);
    void OnMergeProposalsClicked();
    void OnDocumentModified();
    void OnContextMenuRequested(const QPoint& detailsNodeCoords);
    void OnSelectAllProposalFeatures();
    void OnFilterProposalFeatures();
    void OnToggleDisplayMode();
    void OnParentVisibilityChanged(bool visible);

private:
    // Tree building and the statistics pass.
    void addTreeItem(const ClassType& type);
    void SetupClassNames(ClassType type);
    void SetupClassNames();
    QTreeWidgetItem* GetClassTypeNode(ClassType type) const;
    QTreeWidgetItem* GetClassNode(const QString& className) const;
    QTreeWidgetItem* FindFeature(const QString& className, long long featureId) const;
    void ComputeStatsIfVisibleAndNeeded(bool force);
    QTreeWidgetItem* EnableClassTreeNode(const std::string& className, int count);
    QTreeWidgetItem* AddFeatureToSubTree(QTreeWidgetItem* classNode, int64_t featureId, ChangeType kind);
    void UpdateBaseStats(StatComputer* stats);
    void UpdateAreaStats(StatComputer* stats);
    void UpdateBuildingStats(StatComputer* stats);
    void UpdatePipelineStats(StatComputer* stats);
    void UpdateTransportationStats(StatComputer* stats);
    void UpdateGeneralStats(StatComputer* stats);
    QString FormatLength(double meters) const;
    QString FormatArea(double squareMeters) const;
    QString FormatVolume(double cubicMeters) const;
    void UpdateDifferencesLabel();

    void InitializeProposalComboBox();
    void OnSelectProposalFeaturesImpl(short classNumber, bool selectAll);
    void RemoveChildren(QTreeWidgetItem* item);
    void ClearClassTreeNode(QTreeWidgetItem* classNode);

    // Whether the optional feature types are shown (constructor and
    // SetupClassNames decide alike).
    bool siteDesignShown() const;
    bool drainageBasinsShown() const;
    bool outfallsShown() const;
    bool landAreasShown() const;
    void resetClassNode(QTreeWidgetItem* classNode);
    void rebuildUtmSelector();
    KvonDocument* document() const;
    ProposalHandler* handler() const;
    void connectDocument();
    void disconnectDocument();

    std::shared_ptr<Ui::ProposalDialog> m_ui;
    QPointer<KvonView> m_view;
    api::CoreModel* m_model = nullptr;
    QTimer m_updateTimer;
    std::shared_ptr<UTMSelector> m_utmSelector;
    std::map<QString, QTreeWidgetItem*> m_classNodes;
    bool m_statsNeeded = false;
    bool m_updatingSelection = false;
    QString m_addedText;
    QString m_modifiedText;
    QString m_removedText;
    // What the signal connections were made to, so they are made once and
    // can be undone when the document closes.
    QPointer<KvonDocument> m_connectedDocument;
    QPointer<KvonModel> m_connectedModel;
    QPointer<ProposalHandler> m_connectedHandler;
};

} // namespace kvon
