#pragma once

// The camera stays where it is and turns its head (angles in degrees).

#include <Oriv_Chronell/SimpleAnimationItem.h>

namespace kvon {

class LookAnimation : public SimpleAnimationItem {
public:
    void setSettings(double leftRightAngle, double upDownAngle);
    double getLeftRightAngle() const;
    double getUpDownAngle() const;

private:
    friend class StoryboardItem;
    using SimpleAnimationItem::SimpleAnimationItem;
};

} // namespace kvon
