#pragma once

// The tree of themes behind a ThemingFilterProxy: each theme row spans the
// columns, its bucket rows show their colour bars (ThemingDelegate), and a
// double-click on the row of a single bucket edits that bucket's colour.

#include <QModelIndexList>
#include <QTreeView>

namespace kvon {

class AThemingModel;
class ThemingFilterProxy;

class ThemingTreeView : public QTreeView {
    Q_OBJECT

public:
    explicit ThemingTreeView(QWidget* parent = nullptr);
    ~ThemingTreeView() override;

    void setModel(QAbstractItemModel* model) override;

Q_SIGNALS:
    void selectionHasChanged(QModelIndexList selected);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int first, int last) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private Q_SLOTS:
    void onDoubleClicked(const QModelIndex& index);

private:
    ThemingFilterProxy* modelAsProxy() const;
};

} // namespace kvon
