#pragma once

// The camera circles its centre of interest (angles in degrees).

#include <Oriv_Chronell/SimpleAnimationItem.h>

namespace kvon {

class OrbitAnimation : public SimpleAnimationItem {
public:
    void setSettings(double leftRightAngle, double upDownAngle);
    double getLeftRightAngle() const;
    double getUpDownAngle() const;

private:
    friend class StoryboardItem;
    using SimpleAnimationItem::SimpleAnimationItem;
};

} // namespace kvon
