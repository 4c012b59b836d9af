#include "TimelineViewAdapter.h"

#include <Framework/Widgets/BrivoView.h>

namespace kvon {

TimelineViewAdapter::TimelineViewAdapter(BrivoView* view) : m_view(view) {}

TimelineViewAdapter::~TimelineViewAdapter() = default;

void TimelineViewAdapter::setModel(TimelineModelQt* timeline)
{
    m_model = timeline;
    m_cameraDriven = false;
}

TimelineModelQt* TimelineViewAdapter::getModel() const
{
    return m_model;
}

BrivoView* TimelineViewAdapter::view() const
{
    return m_view.data();
}

bool TimelineViewAdapter::inAnimation() const
{
    return m_cameraDriven;
}

void TimelineViewAdapter::requestUpdate()
{
    if (m_view)
        m_view->update();
}

} // namespace kvon
