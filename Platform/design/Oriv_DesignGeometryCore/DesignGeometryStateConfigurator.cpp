/*
 * Keeps a draw tool's layout actions in a vector that is searched on each addition, so no action
 * is listed twice.
 */
#include "DesignGeometryStateConfigurator.h"

#include <Oriv_DesignGeometryCore/DrawToolController.h>

namespace kvon::DesignGeometry {

IDesignGeometryStateConfigurator::~IDesignGeometryStateConfigurator() = default;

DesignGeometryStateConfigurator::DesignGeometryStateConfigurator() = default;

DesignGeometryStateConfigurator::~DesignGeometryStateConfigurator() = default;

void DesignGeometryStateConfigurator::addAction(DesignGeometryLayoutAction action, bool startWith)
{
    // Adding TangentsByPIs with true and again with false leaves one entry, flagged false.
    for (auto& entry : m_actions) {
        if (entry.first == action) {
            entry.second = startWith;
            return;
        }
    }
    m_actions.emplace_back(action, startWith);
}

} // namespace kvon::DesignGeometry
