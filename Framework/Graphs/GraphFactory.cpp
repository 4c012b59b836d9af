/*
 * Makes graph panels on first demand and shares them. The cache is asked before the creators, so
 * an entry there, even an empty one, decides what getGraph answers until clearAll drops it.
 */
#include "GraphFactory.h"

namespace kvon::GraphFramework {

GraphFactory& GraphFactory::Instance()
{
    static GraphFactory instance;
    return instance;
}

bool GraphFactory::registerGraph(GraphType type, Creator creator)
{
    return m_creators.emplace(type, std::move(creator)).second;
}

std::shared_ptr<GraphPanel> GraphFactory::getGraph(GraphType type)
{
    const auto cached = m_panels.find(type);
    if (cached != m_panels.end())
        return cached->second;
    const auto creator = m_creators.find(type);
    if (creator == m_creators.end() || !creator->second)
        return nullptr;
    // A throwing creator leaves the cache as it was.
    std::shared_ptr<GraphPanel> panel = creator->second();
    m_panels[type] = panel;
    return panel;
}

std::shared_ptr<GraphPanel> GraphFactory::findGraph(GraphType type) const
{
    const auto cached = m_panels.find(type);
    return cached == m_panels.end() ? nullptr : cached->second;
}

void GraphFactory::unregisterGraph(GraphType type)
{
    m_creators.erase(type);
    const auto cached = m_panels.find(type);
    // The entry stays with a null panel, so a creator registered later for this kind is not called
    // until clearAll. Callers still holding the panel keep it alive.
    if (cached != m_panels.end())
        cached->second.reset();
}

void GraphFactory::clearAll()
{
    m_panels.clear();
}

} // namespace kvon::GraphFramework
