#include "VisualThemeEngineFactory.h"

#include <Oriv_Visualization/VisualThemeEngine.h>

namespace kvon {

VisualThemeEngineFactory& VisualThemeEngineFactory::instance()
{
    static VisualThemeEngineFactory factory;
    return factory;
}

std::shared_ptr<VisualThemeEngine> VisualThemeEngineFactory::get(ICanvas* canvas)
{
    if (!canvas)
        return nullptr;
    // Engines nobody holds any more go (a new canvas may reuse an address).
    for (auto it = m_engines.begin(); it != m_engines.end();)
        it = it->second.expired() ? m_engines.erase(it) : std::next(it);
    std::weak_ptr<VisualThemeEngine>& slot = m_engines[canvas];
    std::shared_ptr<VisualThemeEngine> engine = slot.lock();
    if (!engine) {
        engine = std::make_shared<VisualThemeEngine>(canvas);
        slot = engine;
    }
    return engine;
}

} // namespace kvon
