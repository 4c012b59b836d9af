#pragma once

// Cell editor of the curve properties table: a line edit taking numbers,
// started from the cell's raw value (Qt::UserRole) rather than its
// formatted text, so that units and suffixes never reach the editor.

#include <QStyledItemDelegate>

namespace kvon {

class LineEditDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    LineEditDelegate(int decimals, QObject* parent);
    ~LineEditDelegate() override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

private:
    int m_decimals;
};

} // namespace kvon
