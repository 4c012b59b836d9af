#pragma once

// The camera holds its view.

#include <Oriv_Chronell/SimpleAnimationItem.h>

namespace kvon {

class StillAnimation : public SimpleAnimationItem {
public:
private:
    friend class StoryboardItem;
    using SimpleAnimationItem::SimpleAnimationItem;
};

} // namespace kvon
