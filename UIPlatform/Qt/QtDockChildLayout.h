#pragma once

// Lays its items out right-aligned at the top, each at its size-hint width.

#include <QLayout>
#include <QList>

namespace kvon {

class QtDockChildLayout : public QLayout {
public:
    explicit QtDockChildLayout(QWidget* parent);
    ~QtDockChildLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int indexOf(QWidget* widget) const override;
    int count() const override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QLayoutItem*> m_items;
};

} // namespace kvon
