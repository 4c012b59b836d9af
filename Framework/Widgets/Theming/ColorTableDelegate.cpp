#include "ColorTableDelegate.h"

#include "ColorTableModel.h"
#include "ColorTablePreview.h"

#include <Framework/Utils/ColorConversion.h>

#include <QColorDialog>
#include <QPainter>

namespace kvon {

ColorTableDelegate::ColorTableDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

ColorTableDelegate::~ColorTableDelegate() = default;

void ColorTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() != 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    Color color;
    ColorConversion::QColor2Color4B(index.data(ColorTableModel::ColorRole).value<QColor>(), color);
    const QRect& r = option.rect;
    const QRect swatch(int(r.left() + r.width() * 0.1), int(r.top() + r.height() * 0.1), int(r.width() * 0.8),
                       int(r.height() * 0.8));
    ColorTablePreview preview(qobject_cast<QWidget*>(parent()));
    preview.setColor(color, 0);
    preview.drawPreview(painter, swatch);
}

QWidget* ColorTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    if (index.column() != 0)
        return QStyledItemDelegate::createEditor(parent, option, index);
    // A window of its own over the dialog, not squeezed into the cell.
    return new QColorDialog(qobject_cast<QWidget*>(this->parent()));
}

void ColorTableDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* dialog = qobject_cast<QColorDialog*>(editor);
    if (index.column() != 0 || !dialog) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    dialog->setOption(QColorDialog::ShowAlphaChannel);
    dialog->setCurrentColor(index.data(ColorTableModel::ColorRole).value<QColor>());
}

void ColorTableDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* dialog = qobject_cast<QColorDialog*>(editor);
    if (index.column() != 0 || !dialog) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    model->setData(index, dialog->currentColor(), ColorTableModel::ColorRole);
}

void ColorTableDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    if (index.column() != 0)
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

} // namespace kvon
