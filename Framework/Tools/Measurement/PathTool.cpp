/*
 * Measures a path of many points by passing the polyline in currentMeasurement() to a live
 * PathGizmo and, on completion, to a second gizmo that is kept. The static casts rely on the
 * measurement being a PolylineMeasurementData, which is what the constructor and makePersistent()
 * supply.
 */
#include <Framework/Tools/Measurement/PathTool.h>

#include <Framework/Tools/Measurement/MeasurementData.h>
#include <Framework/Tools/Measurement/PathGizmo.h>

#include <Oriv_Platform/Geo/LocalCSTransforms.h>

namespace kvon {

PathTool::PathTool(QObject* parent) : MeasurementToolBase(parent)
{
    setCurrentMeasurement(std::make_shared<PolylineMeasurementData>());
    setObjectName(QStringLiteral("PathTool"));
}

PathTool::~PathTool() = default;

Gizmo* PathTool::createGizmoInstance() const
{
    return PathGizmo::CreateDistanceGizmo(canvas(), localEditCS(),
                                          std::static_pointer_cast<PolylineMeasurementData>(currentMeasurement()));
}

void PathTool::updateActiveGizmo()
{
    auto* gizmo = dynamic_cast<PathGizmo*>(activeGizmo());
    if (!gizmo)
        return;
    updateThroughCursor(gizmo, std::static_pointer_cast<PolylineMeasurementData>(currentMeasurement()));
}

void PathTool::makePersistent()
{
    const auto data = std::static_pointer_cast<PolylineMeasurementData>(currentMeasurement());
    if (!data || data->size() < 2)
        return;
    // The kept gizmo clones the data in its constructor, so it does not depend on the measurement
    // object; an empty polyline is handed over for the next path.
    keepCompleted(PathGizmo::CreateDistanceGizmo(canvas(), localEditCS(), data),
                  std::make_shared<PolylineMeasurementData>());
}

void PathTool::UpdatePathLabels(const std::vector<Gizmo*>& gizmos)
{
    // Gizmos of other types in the list are passed over.
    for (Gizmo* gizmo : gizmos)
        if (auto* path = dynamic_cast<PathGizmo*>(gizmo))
            path->updateLabelsText();
}

void PathTool::onUserUnitChanged()
{
    UpdatePathLabels(m_gizmos);
}

} // namespace kvon
