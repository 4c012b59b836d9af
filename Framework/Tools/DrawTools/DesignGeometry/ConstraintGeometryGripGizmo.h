#pragma once

// A constraint grip on a control point of the horizontal alignment or the
// vertical profile, named by the core's control-point id. Each accepted
// move is told to the interaction context as a constraint change in the
// canvas; the grip can frame its point in the view.

#include "ConstraintGripGizmo.h"

#include <Oriv_Data/CONTROL_POINT_ID.h>

namespace kvon {

class ConstraintGeometryGripGizmo : public ConstraintGripGizmo {
    Q_OBJECT
public:
    ConstraintGeometryGripGizmo(DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer, short classId,
                                CONTROL_POINT_ID pointId, std::vector<ShapePair> shapes, eGripType type,
                                unsigned mtbCount, bool visibleInEveryView);
    ConstraintGeometryGripGizmo(DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer, short classId,
                                CONTROL_POINT_ID pointId, std::shared_ptr<ConstraintGripShape> shape,
                                std::shared_ptr<ConstraintGripBehaviorOriginal> behavior, eGripType type,
                                unsigned mtbCount, bool visibleInEveryView);

    // A curve's middle grip stands at least kCurveGripClearance grip sizes
    // from its PI grip, out along the bisector, so a short curve keeps both
    // within reach.
    bool getControlPoint(Vec3d& local) const override;
    bool onGizmoUpdate(float x, float y, double time, const Mat4f& matrix, bool inProfileView, bool rebuildShapes,
                       bool* visibleOut) override;
    static constexpr double kCurveGripClearance = 1.5;
    bool isHorizontal() const override { return m_pointId.horizontal; }
    bool isVertical() const override { return !m_pointId.horizontal; }
    CONTROL_POINT_ID PointId() const { return m_pointId; }
    bool controlPointIndex(unsigned& index) const override
    {
        index = m_pointId.key;
        return true;
    }
    // The control point in the geometry's own frame.
    bool geometryPoint(Vec3d& point) const;
    // A point of the local edit frame as the station of its foot on the
    // alignment and its model elevation; false off the alignment.
    bool stationElevationAt(const Vec3d& local, double& station, double& elevation) const;

protected:
    void signalGripMoved() const override;
    void fitInScreen();

private:
    bool localPoint(const CONTROL_POINT_ID& id, Vec3d& local) const;

    CONTROL_POINT_ID m_pointId;
    double m_gripSize = 0.0; // the world size grips were last drawn at
};

} // namespace kvon
