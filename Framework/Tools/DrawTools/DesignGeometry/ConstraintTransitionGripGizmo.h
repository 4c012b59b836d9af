#pragma once

// A constraint grip on a transition key of a road (a point along it where
// a value such as the design speed changes). It belongs to neither the
// alignment nor the profile, so it shows in every view and moves report
// nothing of their own.

#include "ConstraintGripGizmo.h"

#include <Oriv_Data/TransitionKeyId.h>

namespace kvon {

class ConstraintTransitionGripGizmo : public ConstraintGripGizmo {
    Q_OBJECT
public:
    ConstraintTransitionGripGizmo(DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer, short classId,
                                  TransitionKeyId keyId, std::vector<ShapePair> shapes, eGripType type,
                                  unsigned mtbCount);
    ConstraintTransitionGripGizmo(DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer, short classId,
                                  TransitionKeyId keyId, std::shared_ptr<ConstraintGripShape> shape,
                                  std::shared_ptr<ConstraintGripBehaviorOriginal> behavior, eGripType type,
                                  unsigned mtbCount);

    // On the alignment at the key's station, on the profile or the ground.
    bool getControlPoint(Vec3d& local) const override;
    bool isHorizontal() const override { return false; }
    bool isVertical() const override { return false; }
    TransitionKeyId getTransitionKeyId() const { return m_transitionKeyId; }
    bool controlPointIndex(unsigned& index) const override
    {
        index = m_transitionKeyId.key;
        return true;
    }
    // The key's station; false when the key is gone.
    bool keyStation(double& station) const;

protected:
    void signalGripMoved() const override {}

private:
    TransitionKeyId m_transitionKeyId;
};

} // namespace kvon
