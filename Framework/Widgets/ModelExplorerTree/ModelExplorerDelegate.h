#pragma once

#include <QStyledItemDelegate>

namespace kvon {

// Paints the state columns of the model-explorer tree: visibility, level of
// detail and selectability as icons that show the cell's check state, and
// the highlighting check box in the highlighting colour. Every other cell
// is painted the default way.
class ModelExplorerDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit ModelExplorerDelegate(QObject* parent);
    ~ModelExplorerDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace kvon
