#include <UIPlatform/API/Qt/SectionQScrollArea.h>

#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/impl/Panel/SectionImpl.h>

#include <algorithm>

SectionQScrollArea::SectionQScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
}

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
    return maximumHeight() < contentHeight();
}

QSize SectionQScrollArea::sizeHint() const
{
    return QSize(QScrollArea::sizeHint().width(), std::min(maximumHeight(), contentHeight()));
}

QSize SectionQScrollArea::minimumSizeHint() const
{
    return sizeHint();
}
