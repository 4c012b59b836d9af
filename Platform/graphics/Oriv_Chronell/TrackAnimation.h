#pragma once

// The camera travels sideways, to the right or to the left.

#include <Oriv_Chronell/SimpleAnimationItem.h>

namespace kvon {

class TrackAnimation : public SimpleAnimationItem {
public:
    void setSettings(bool right, double distance, bool lookAtCenter);
    bool isRight() const;
    double getDistance() const;
    bool isLookAtCenter() const;

private:
    friend class StoryboardItem;
    using SimpleAnimationItem::SimpleAnimationItem;
};

} // namespace kvon
