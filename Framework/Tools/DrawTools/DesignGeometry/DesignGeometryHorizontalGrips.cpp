#include "DesignGeometryHorizontalGrips.h"

#include "ConstraintGripGizmo.h"

#include <Framework/InteractionContext/InteractionContext.h>

#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>

namespace kvon {

DesignGeometryHorizontalGrips::DesignGeometryHorizontalGrips(ICanvas* canvas, DrawToolBase* tool,
                                                             DesignGeometryFeaturizerBase* featurizer,
                                                             const LocalCS* localCS, const ColorOverrides& overrides,
                                                             eViewVisibility visibility)
    : DesignGeometryGrips(canvas, tool, featurizer, localCS, visibility)
{
    const auto geometry = featurizer ? featurizer->getDesignGeometry() : nullptr;
    if (!geometry || !tool)
        return;
    std::vector<std::pair<CONTROL_POINT_ID, std::int32_t>> ids;
    geometry->getConstraintControlIds(-1, ids);
    addGrips(ids, overrides);
}

void DesignGeometryHorizontalGrips::signalGripMoved() const
{
    if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext())
        context->fireDesignGeometryModified(AppLayer::InteractionContext::eSourceCanvas, 1, featureId(), false);
}

} // namespace kvon
