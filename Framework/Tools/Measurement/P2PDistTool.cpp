/*
 * Measures the distance between two clicked points, on top of the picking and gizmo handling of
 * MeasurementToolBase. The release handler leaves both clicks to the base helper, which calls back
 * into makePersistent once the second point is in. Between the clicks updateActiveGizmo stretches
 * a line to the cursor.
 */
#include <Framework/Tools/Measurement/P2PDistTool.h>

#include <Framework/Tools/Measurement/MeasurementData.h>
#include <Framework/Tools/Measurement/PathGizmo.h>
#include <Framework/Tools/Measurement/PathTool.h>

#include <Oriv_Platform/Geo/LocalCSTransforms.h>

#include <QMouseEvent>

namespace kvon {

P2PDistTool::P2PDistTool(QObject* parent) : MeasurementToolBase(parent)
{
    // The base adds points only to an existing measurement, so one is set before the first click.
    // It has to be a LineMeasurementData, as the static casts below do not check.
    setCurrentMeasurement(std::make_shared<LineMeasurementData>());
    setObjectName(QStringLiteral("P2PDistTool"));
}

P2PDistTool::~P2PDistTool() = default;

bool P2PDistTool::OnMouseButtonUp(QMouseEvent* event)
{
    return twoPointMouseButtonUp(event, m_p2pDist);
}

Gizmo* P2PDistTool::createGizmoInstance() const
{
    return PathGizmo::CreateDistanceGizmo(canvas(), localEditCS(),
                                          std::static_pointer_cast<LineMeasurementData>(currentMeasurement()));
}

void P2PDistTool::updateActiveGizmo()
{
    auto* gizmo = dynamic_cast<PathGizmo*>(activeGizmo());
    if (!gizmo || !hit().isValid())
        return;
    // With two points the line is complete and no longer follows the cursor. With none, the update
    // draws the empty measurement.
    const auto data = std::static_pointer_cast<LineMeasurementData>(currentMeasurement());
    if (data->size() <= 1)
        updateThroughCursor(gizmo, data);
}

// Completing early, by Enter or a double click after one point, changes nothing: the start point
// stays and the next click can still finish the line.
void P2PDistTool::makePersistent()
{
    const auto data = std::static_pointer_cast<LineMeasurementData>(currentMeasurement());
    if (!data || data->size() < 2)
        return;
    keepCompleted(PathGizmo::CreateDistanceGizmo(canvas(), localEditCS(), data), std::make_shared<LineMeasurementData>());
}

void P2PDistTool::onUserUnitChanged()
{
    PathTool::UpdatePathLabels(m_gizmos);
}

} // namespace kvon
