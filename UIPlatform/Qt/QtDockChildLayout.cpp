#include <UIPlatform/Qt/QtDockChildLayout.h>

#include <QWidget>

#include <algorithm>

namespace kvon {

QtDockChildLayout::QtDockChildLayout(QWidget* parent) : QLayout(parent) {}

QtDockChildLayout::~QtDockChildLayout()
{
    qDeleteAll(m_items);
}

void QtDockChildLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* QtDockChildLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* QtDockChildLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int QtDockChildLayout::indexOf(QWidget* widget) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i)->widget() == widget)
            return i;
    return -1;
}

int QtDockChildLayout::count() const
{
    return m_items.size();
}

QSize QtDockChildLayout::sizeHint() const
{
    QSize hint;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            hint = hint.expandedTo(item->sizeHint());
    return hint;
}

QSize QtDockChildLayout::minimumSize() const
{
    return QSize();
}

Qt::Orientations QtDockChildLayout::expandingDirections() const
{
    return Qt::Horizontal | Qt::Vertical;
}

void QtDockChildLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    for (QLayoutItem* item : m_items) {
        const QSize hint = item->sizeHint();
        const int x = std::max(0, rect.width() - hint.width());
        const int height = (item->expandingDirections() & Qt::Vertical)
                               ? rect.height()
                               : std::min(hint.height(), rect.height());
        item->setGeometry(QRect(x, 0, hint.width(), height));
    }
}

} // namespace kvon
