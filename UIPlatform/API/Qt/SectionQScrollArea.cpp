/*
 * Computes the size a section's scroll area asks for from the section's children, and reserves
 * width for the scroll bar once the rows exceed the maximum height.
 */
#include <UIPlatform/API/Qt/SectionQScrollArea.h>

#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/impl/Panel/SectionImpl.h>

#include <QScrollBar>

#include <algorithm>

SectionQScrollArea::SectionQScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
}

// Only the pointer is kept, without ownership; it must stay valid while size hints are asked.
// Until it is set the content height is 0.
void SectionQScrollArea::setSection(kvon::SectionImpl* section)
{
    m_section = section;
}

int SectionQScrollArea::contentHeight() const
{
    if (!m_section || m_section->isCollapsed())
        return 0;
    int height = 0;
    for (const auto& child : m_section->children()) {
        if (child->isHidden())
            continue;
        if (const QWidget* widget = child->getQWidget())
            height += widget->sizeHint().height();
    }
    return height;
}

bool SectionQScrollArea::exceedsMaximumHeight() const
{
    if (!m_section || m_section->isCollapsed())
        return false;
    // Rows that fit exactly don't count as exceeding. Three rows of 40 against a maximum of 100
    // give 120, so the hint is 100 high and includes the bar's width.
    return maximumHeight() < contentHeight();
}

QSize SectionQScrollArea::sizeHint() const
{
    // The rows' widths asked afresh: QScrollArea keeps the first hint of its
    // widget, taken before the rows were in, and the panel would be cut to it.
    int width = QScrollArea::sizeHint().width();
    if (const QWidget* contents = widget()) {
        width = contents->sizeHint().width() + 2 * frameWidth();
        if (exceedsMaximumHeight() && verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            width += verticalScrollBar()->sizeHint().width();
    }
    return QSize(width, std::min(maximumHeight(), contentHeight()));
}

// Equal to the size hint, so a layout does not squeeze the area below its rows or its maximum
// height.
QSize SectionQScrollArea::minimumSizeHint() const
{
    return sizeHint();
}
