#include "DesignSpeedGrips.h"

#include "ConstraintGripDesignSpeedBehavior.h"
#include "DSCylinderGripShape.h"
#include "DesignSpeedGripGizmo.h"
#include "DesignSpeedMtbEdit.h"
#include "DesignSpeedStationMtbEdit.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>

#include <QCoreApplication>

namespace kvon {

DesignSpeedGrips::DesignSpeedGrips(ICanvas* canvas, DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer,
                                   const LocalCS* localCS, eViewVisibility visibility)
    : DesignGeometryTransitionKeyGrips(canvas, tool, featurizer, localCS, visibility)
{
    const auto geometry = featurizer ? featurizer->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    if (!tool || !manager)
        return;
    using T = DesignGeom::eGripType;
    const Color color = getGripColor(T::DesignSpeedTransition, false, nullptr);
    const char* context = "kvon::DesignSpeedGripGizmo";
    for (const DesignGeom::TransitionKey& key : manager->designSpeeds().keys()) {
        auto grip = std::make_shared<DesignSpeedGripGizmo>(
            tool, featurizer, short(featurizer->classID()), TransitionKeyId(std::uint32_t(T::DesignSpeedTransition), key.id),
            std::make_shared<DSCylinderGripShape>("DesignSpeed", color, 14.0, 0, false, true),
            std::make_shared<ConstraintGripDesignSpeedBehavior>(), T::DesignSpeedTransition, 1);
        grip->addMtbEdits({std::make_shared<DesignSpeedStationMtbEdit>(
                               "editDesignSpeedStation", 2, QCoreApplication::translate(context, "Stn:"), true),
                           std::make_shared<DesignSpeedMtbEdit>("editDesignSpeed", 5,
                                                                QCoreApplication::translate(context, "Speed:"), true)},
                          true);
        grip->initialize();
        add(grip);
    }
}

} // namespace kvon
