#pragma once

// The camera slides sideways, up or down and in or out at once.

#include <Oriv_Chronell/SimpleAnimationItem.h>

namespace kvon {

class PanAndZoomAnimation : public SimpleAnimationItem {
public:
    void setSettings(double leftRightDistance, double upDownDistance, double inOutDistance);
    double getLeftRightDistance() const;
    double getUpDownDistance() const;
    double getInOutDistance() const;

private:
    friend class StoryboardItem;
    using SimpleAnimationItem::SimpleAnimationItem;
};

} // namespace kvon
