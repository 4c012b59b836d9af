#include "RegionListener.h"

namespace Gyrant {

RegionListener::~RegionListener() = default;

void RegionListener::OnMouseMove(int x, int y)
{
    pointerX = x;
    pointerY = y;
    if (pressed)
        moved = true;
}

void RegionListener::OnMouseDown(int x, int y)
{
    pointerX = pressX = x;
    pointerY = pressY = y;
    pressed = true;
    moved = false;
}

void RegionListener::OnMouseUp(int x, int y)
{
    pointerX = x;
    pointerY = y;
    pressed = false;
}

} // namespace Gyrant
