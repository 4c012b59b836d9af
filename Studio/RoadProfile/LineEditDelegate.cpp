#include "LineEditDelegate.h"

#include <QCoreApplication>
#include <QDoubleValidator>
#include <QLineEdit>

namespace kvon {

LineEditDelegate::LineEditDelegate(int decimals, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_decimals(decimals)
{
}

LineEditDelegate::~LineEditDelegate() = default;

QWidget* LineEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* edit = new QLineEdit(parent);
    auto* validator = new QDoubleValidator(edit);
    validator->setDecimals(m_decimals);
    edit->setValidator(validator);
    return edit;
}

void LineEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QString raw = index.data(Qt::UserRole).toString();
    edit->setText(raw.isEmpty() ? QCoreApplication::translate("QStyledItemDelegate", "0.00") : raw);
}

} // namespace kvon
