#pragma once

// Label icons of wheel regions, taken from the renderer while a region's
// resources are loaded.

namespace Gyrant {

class DynamicIcon2D;
class Renderer;

// Takes (load) or gives back the renderer's shared icon of a string id;
// id 109 or no renderer leaves the pointer null.
void LoadRegionIcon(Renderer* renderer, DynamicIcon2D*& icon, int stringId, bool load);

} // namespace Gyrant
