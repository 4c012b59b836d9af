#include <UIPlatform/API/Qt/StackPanelArea.h>

#include <UIPlatform/API/Qt/StackFormUtils.h>
#include <UIPlatform/API/Qt/StackQScrollArea.h>

#include <QLayoutItem>
#include <QRect>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kvon {

void StackPanelArea::build(QWidget* parent)
{
    m_scrollArea = new StackQScrollArea(parent);
    m_scrollArea->setObjectName(QStringLiteral("m_scrollArea"));
    m_scrollArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    m_contents = new QWidget();
    m_contents->setObjectName(QStringLiteral("m_Contents"));
    m_contents->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_panelLayout = stackform::tightLayout<QVBoxLayout>(m_contents, "m_verticalLayoutContents");
    m_scrollArea->setWidget(m_contents);
    parent->layout()->addWidget(m_scrollArea);
}

void StackPanelArea::insert(int index, QWidget* widget)
{
    if (!widget)
        return;
    // Explicitly hidden first, so the layout does not show it on its own.
    widget->setVisible(false);
    m_panelLayout->insertWidget(std::clamp(index, 0, m_panelLayout->count()), widget);
    widget->setVisible(false);
}

bool StackPanelArea::remove(QWidget* widget)
{
    const int index = widget ? m_panelLayout->indexOf(widget) : -1;
    if (index < 0)
        return false;
    delete m_panelLayout->takeAt(index);
    widget->setParent(nullptr);
    return true;
}

void StackPanelArea::swap(int i, int j)
{
    if (i == j)
        return;
    const int low = std::min(i, j);
    const int high = std::max(i, j);
    QLayoutItem* highItem = m_panelLayout->takeAt(high);
    QLayoutItem* lowItem = m_panelLayout->takeAt(low);
    QWidget* highWidget = highItem ? highItem->widget() : nullptr;
    QWidget* lowWidget = lowItem ? lowItem->widget() : nullptr;
    delete highItem;
    delete lowItem;
    // Both stay children of the contents, so their visibility is kept.
    if (highWidget)
        m_panelLayout->insertWidget(low, highWidget);
    if (lowWidget)
        m_panelLayout->insertWidget(high, lowWidget);
}

int StackPanelArea::count() const
{
    return m_panelLayout->count();
}

QWidget* StackPanelArea::at(int index) const
{
    QLayoutItem* item = m_panelLayout->itemAt(index);
    return item ? item->widget() : nullptr;
}

void StackPanelArea::releaseAll()
{
    while (m_panelLayout->count() > 0) {
        QLayoutItem* item = m_panelLayout->takeAt(m_panelLayout->count() - 1);
        if (QWidget* widget = item->widget())
            widget->setParent(nullptr);
        delete item;
    }
}

bool StackPanelArea::scrollBarAt(const QWidget* column, const QPoint& p) const
{
    const QScrollBar* bar = m_scrollArea->verticalScrollBar();
    return bar->isVisible() && QRect(bar->mapTo(column, QPoint(0, 0)), bar->size()).contains(p);
}

} // namespace kvon
