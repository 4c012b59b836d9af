#include "FeaturePropertyUiHandlerMgr.h"

#include "FeaturePropertyUiHandlerBase.h"

namespace kvon {
namespace DesignGeometry {

FeaturePropertyUiHandlerMgr::FeaturePropertyUiHandlerMgr()
    : QObject(nullptr)
{
}

FeaturePropertyUiHandlerMgr::~FeaturePropertyUiHandlerMgr() = default;

void FeaturePropertyUiHandlerMgr::clearAll(std::vector<int> kinds)
{
    if (kinds.empty()) {
        for (const auto& entry : m_handlers)
            if (entry.second)
                entry.second->clearAll();
        return;
    }
    for (int kind : kinds) {
        const auto it = m_handlers.find(kind);
        if (it != m_handlers.end() && it->second)
            it->second->clearAll();
    }
}

} // namespace DesignGeometry
} // namespace kvon
