#pragma once

// Paints a theme's bucket rows as colour bars: one colour, or the
// progression a row of many buckets stands for, with the theme's transparency.

#include <QStyledItemDelegate>

namespace kvon {

class ThemingDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit ThemingDelegate(QObject* parent = nullptr);
    ~ThemingDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace kvon
