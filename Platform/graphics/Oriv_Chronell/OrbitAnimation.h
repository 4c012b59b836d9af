#pragma once

// The camera circles its centre of interest (angles in degrees). Its settings
// are those of LookAnimation; only the stored type tells the two apart.

#include <Oriv_Chronell/LookAnimation.h>

namespace kvon {

class OrbitAnimation : public LookAnimation {
private:
    friend class StoryboardItem;
    using LookAnimation::LookAnimation;
};

} // namespace kvon
