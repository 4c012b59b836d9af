#include "DesignGeometryVerticalGrips.h"

#include "ConstraintGripGizmo.h"

#include <Framework/InteractionContext/InteractionContext.h>

#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/ProfileGeomManip.h>

namespace kvon {

DesignGeometryVerticalGrips::DesignGeometryVerticalGrips(ICanvas* canvas, DrawToolBase* tool,
                                                         DesignGeometryFeaturizerBase* featurizer,
                                                         const LocalCS* localCS, const ColorOverrides& overrides,
                                                         eViewVisibility visibility)
    : DesignGeometryGrips(canvas, tool, featurizer, localCS, visibility)
{
    const auto geometry = featurizer ? featurizer->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    if (!tool || !manager || !manager->hasProfile())
        return;
    std::vector<std::pair<CONTROL_POINT_ID, int>> ids;
    ProfileGeomManip(manager).getVerticalControlIds(ids);
    addGrips(ids, overrides);
}

void DesignGeometryVerticalGrips::signalGripMoved() const
{
    if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext())
        context->fireDesignGeometryModified(AppLayer::InteractionContext::eSourceCanvas, 2, featureId(), false);
}

} // namespace kvon
