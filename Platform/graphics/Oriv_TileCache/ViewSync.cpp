/*
 * Setter and getter copy the box under one mutex, so a reader never sees it half written.
 */
#include "ViewSync.h"

namespace kvon {

ViewSync::~ViewSync() = default;

void ViewSync::setViewRegion(const BBox2d& llBox)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_viewRegion = llBox;
}

BBox2d ViewSync::viewRegion() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_viewRegion;
}

} // namespace kvon
