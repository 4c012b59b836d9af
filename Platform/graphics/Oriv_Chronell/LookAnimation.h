#pragma once

// The camera stays where it is and turns its head (angles in degrees). Also
// the implementation of OrbitAnimation, which has the same two settings.

#include <Oriv_Chronell/SimpleAnimationItem.h>

namespace kvon {

class LookAnimation : public SimpleAnimationItem {
public:
    void setSettings(double leftRightAngle, double upDownAngle);
    double getLeftRightAngle() const;
    double getUpDownAngle() const;

protected:
    using SimpleAnimationItem::SimpleAnimationItem;

private:
    friend class StoryboardItem;
};

} // namespace kvon
