#pragma once

// The camera rises or sinks while it moves sideways and in or out.

#include <Oriv_Chronell/SimpleAnimationItem.h>

namespace kvon {

class CraneAnimation : public SimpleAnimationItem {
public:
    void setSettings(bool up, double upDownDistance, double leftRightDistance, double inOutDistance, bool lookAtCenter);
    bool isUp() const;
    double getUpDownDistance() const;
    double getLeftRightDistance() const;
    double getInOutDistance() const;
    bool isLookAtCenter() const;

private:
    friend class StoryboardItem;
    using SimpleAnimationItem::SimpleAnimationItem;
};

} // namespace kvon
