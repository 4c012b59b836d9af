#pragma once

// The camera moves straight in or out.

#include <Oriv_Chronell/SimpleAnimationItem.h>

namespace kvon {

class ZoomAnimation : public SimpleAnimationItem {
public:
    void setSettings(bool out, double distance);
    bool isOut() const;
    double getDistance() const;

private:
    friend class StoryboardItem;
    using SimpleAnimationItem::SimpleAnimationItem;
};

} // namespace kvon
