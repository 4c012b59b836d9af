/*
 * Keeps the target camera position as an integer in the item's stored object, with 0 as fallback.
 */
#include "SimpleAnimationItem.h"

namespace kvon {

int SimpleAnimationItem::getTargetCameraPosition() const
{
    return int(data()["targetCameraPosition"].asInt(0));
}

void SimpleAnimationItem::setTargetCameraPosition(int position)
{
    store("targetCameraPosition", position);
}

} // namespace kvon
