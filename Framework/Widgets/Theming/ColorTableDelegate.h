#pragma once

// Paints a colour table's colour cells as swatches and edits them in a
// colour dialog of their own (a window, not a cell editor).

#include <QStyledItemDelegate>

namespace kvon {

class ColorTableDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit ColorTableDelegate(QObject* parent = nullptr);
    ~ColorTableDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};

} // namespace kvon
