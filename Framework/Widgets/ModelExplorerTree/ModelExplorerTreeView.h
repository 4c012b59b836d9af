#pragma once

// One tree of the model explorer panel: the explorer model seen through its
// proxy, with a filter button in the last column of every class and subset
// row, the right-click menus of categories, classes and subsets, subsets
// renamed in place and made or edited through the expression editor, and
// the attribute table kept in step with the selection. Its size hint is the
// height of its content, so that the panel gives short trees little room.
// Main thread only.

#include <signals.h>

#include <QMenu>
#include <QModelIndex>
#include <QPointer>
#include <QTreeView>

namespace kvon {

class AModelExplorerItem;
class ModelExplorerModel;
class ModelExplorerProxyModel;

class ModelExplorerTreeView : public QTreeView {
    Q_OBJECT

public:
    class CategoryContextMenu : public QMenu {
    public:
        explicit CategoryContextMenu(QObject* parent);
        ~CategoryContextMenu() override;

    protected:
        // An action of the menu, calling `slot` of the view; inserted before
        // `before` when given, else appended.
        template <typename Slot>
        QAction* addMenuAction(const char* objectName, const QString& text, bool checkable, Slot slot,
                               QAction* before = nullptr);
        QAction* findAction(const char* objectName) const;
    };

    class FeatureContextMenu : public CategoryContextMenu {
    public:
        explicit FeatureContextMenu(QObject* parent);
        ~FeatureContextMenu() override;
    };

    class SubTypeContextMenu : public FeatureContextMenu {
    public:
        explicit SubTypeContextMenu(QObject* parent);
        ~SubTypeContextMenu() override;
    };

    explicit ModelExplorerTreeView(QWidget* parent = nullptr);
    ~ModelExplorerTreeView() override;

    QSize sizeHint() const override;
    // Anything but a ModelExplorerModel is ignored, except null, which
    // drops the model (its document closed).
    void setModel(QAbstractItemModel* model) override;
    // Before setModel, as the panel does.
    void setProxyModel(ModelExplorerProxyModel* proxy);
    ModelExplorerModel* explorerModel() const;
    ModelExplorerProxyModel* proxy() const { return m_proxy; }

    // The menu a right-click at `pos` (viewport coordinates) opens, adjusted
    // to the selection; null when there is none. The caller owns it.
    QMenu* createContextMenu(const QPoint& pos);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

protected Q_SLOTS:
    void onSelect();
    void onStartAttributeFilter();
    void onVisibilityChanged(bool state);
    void onLODChanged(bool state);
    void onSelectabilityChanged(bool state);
    void onToggleHighlighting(bool active);
    void onSetHighlightingColor();
    void onViewDataTable();
    void onViewReport();
    void onRenameSubset();
    void onNewSubset();
    void onEditSubset();
    void onCopySubset();
    void onRemoveSubset();
    void onSetToolTip();
    void onSetLink();
    void onFilterBttnClicked(const AModelExplorerItem* item);
    void onProposalChanged(const QString& proposalName);
    void onModelCreationFinished();
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void getSelectedModelIndexes(QList<QModelIndex>& indexes) const;
    QModelIndex m2p(const QModelIndex& index) const;
    QModelIndex p2m(const QModelIndex& index) const;
    void addFilterButton(const AModelExplorerItem* item);
    void calculatedBranchHeight(const QModelIndex& index, int& height) const;
    void updateDataTable();
    void showInDataTable(const QModelIndex& index);
    void selectSourceRow(const QModelIndex& index);
    void applyEditability(bool editable);
    void setRoleOnSelection(int role, bool state);

    ModelExplorerProxyModel* m_proxy = nullptr;
    QPointer<QAbstractItemModel> m_sourceModel;
    signals::connections m_subscriptions;
};

} // namespace kvon
