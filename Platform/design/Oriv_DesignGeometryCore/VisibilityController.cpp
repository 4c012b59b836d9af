#include "VisibilityController.h"

#include "IFeaturePropertyVisibilityHandler.h"

namespace kvon::DesignGeometry {

VisibilityController::VisibilityController(IFeaturePropertyVisibilityHandler* handler, bool planView)
    : m_handler(handler), m_planView(planView)
{
}

VisibilityController::~VisibilityController() = default;

void VisibilityController::setViewBasedVisibility(const std::string& name, const std::string& viewDirection)
{
    m_entries[name].viewDirection = viewDirection;
    resetVisibilityBasedOnCurrentViewDirection(name);
}

void VisibilityController::setCustomVisibility(const std::string& name, bool visible)
{
    const auto it = m_entries.find(name);
    if (it == m_entries.end())
        return;
    it->second.custom = visible;
    resetVisibilityBasedOnCurrentViewDirection(name);
}

void VisibilityController::removeFromCache(const std::string& name)
{
    m_entries.erase(name);
}

bool VisibilityController::isVisible(const std::string& name) const
{
    const auto it = m_entries.find(name);
    if (it == m_entries.end())
        return true;
    if (!it->second.custom)
        return false;
    if (it->second.viewDirection == "Plan")
        return m_planView;
    if (it->second.viewDirection == "Profile")
        return !m_planView;
    return true;
}

void VisibilityController::resetVisibilityBasedOnCurrentViewDirection(const std::string& name)
{
    if (m_handler && m_entries.count(name))
        m_handler->setVisibility(name, isVisible(name));
}

void VisibilityController::onViewChange(bool planView, bool force)
{
    if (planView == m_planView && !force)
        return;
    m_planView = planView;
    for (const auto& entry : m_entries)
        if (m_handler)
            m_handler->setVisibility(entry.first, isVisible(entry.first));
}

bool VisibilityController::isCustomHide(const std::string& name) const
{
    const auto it = m_entries.find(name);
    return it != m_entries.end() && !it->second.custom;
}

} // namespace kvon::DesignGeometry
