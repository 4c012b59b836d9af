#pragma once

// Draws a 2-D icon of either kind the renderer knows; false for null or
// another kind.

namespace Gyrant {

class Icon2D;
class Renderer;

bool RenderIcon(Renderer* renderer, Icon2D* icon);

} // namespace Gyrant
