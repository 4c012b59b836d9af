#include "SidebarWidget.h"

#include <QPaintEvent>
#include <QPainter>

SidebarWidget::SidebarWidget(QWidget* parent)
    : QWidget(parent)
{
}

void SidebarWidget::setLineNumbers(const QVector<QPair<int, int>>& lineNumbers)
{
    m_lineNumbers = lineNumbers;
    update();
}

void SidebarWidget::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void SidebarWidget::setLineNumberColor(const QColor& color)
{
    m_lineNumberColor = color;
    update();
}

void SidebarWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), m_backgroundColor);
    painter.setPen(m_lineNumberColor);
    painter.setFont(font());
    const int lineHeight = fontMetrics().height();
    for (const QPair<int, int>& line : m_lineNumbers)
        painter.drawText(0, line.first, width() - 4, lineHeight, Qt::AlignRight, QString::number(line.second));
}
