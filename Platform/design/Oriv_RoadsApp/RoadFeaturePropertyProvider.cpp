#include "RoadFeaturePropertyProvider.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>

namespace kvon::DesignGeometry {

RoadFeaturePropertyProvider::RoadFeaturePropertyProvider(Database* db, const ClassFeatureID& definition,
                                                         const std::shared_ptr<DrawToolController>& controller,
                                                         const LocalCS* localCS, std::vector<int> clueTypes,
                                                         bool crossReferenced)
    : DesignGeometryCreationFeaturePropertyProvider(controller),
      m_db(db),
      m_definition(definition),
      m_controller(controller),
      m_localCS(localCS),
      m_clueTypes(std::move(clueTypes)),
      m_crossReferenced(crossReferenced)
{
}

RoadFeaturePropertyProvider::~RoadFeaturePropertyProvider() = default;

std::shared_ptr<const DesignGeom::HAlignment> RoadFeaturePropertyProvider::getAlignment() const
{
    const auto controller = m_controller.lock();
    const auto geometry = controller ? controller->designGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    if (!manager)
        return nullptr;
    // Shares the manager's lifetime: the alignment lives inside it.
    return std::shared_ptr<const DesignGeom::HAlignment>(manager, &manager->horizontal());
}

} // namespace kvon::DesignGeometry
