#pragma once

// The grip of a design-speed change: it knows the speed from its station
// on and offers to remove the change.

#include "ConstraintTransitionGripGizmo.h"

namespace kvon {

class DesignSpeedGripGizmo : public ConstraintTransitionGripGizmo {
    Q_OBJECT
public:
    DesignSpeedGripGizmo(DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer, short classId,
                         TransitionKeyId keyId, std::shared_ptr<ConstraintGripShape> shape,
                         std::shared_ptr<ConstraintGripBehaviorOriginal> behavior, eGripType type, unsigned mtbCount);

    // Read once, when the grip is made; 0 when it cannot be read.
    double getDesignSpeed() const { return m_designSpeed; }
    bool addContextMenuActions(QMenu* menu) const override;

protected Q_SLOTS:
    virtual bool onRemoveDesignSpeed();

private:
    double m_designSpeed = 0.0;
};

} // namespace kvon
