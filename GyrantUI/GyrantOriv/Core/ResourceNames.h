#pragma once

// The names of the navigation UI's resources: the texture image of each
// TextureID (a name ending in "@" has smaller levels of detail, stored
// under the stem, "_" and the level's width), the cursor image of each
// CursorID with its hot spot (x, y) in pixels, and the translation key of
// each numbered UI string (translation context "Gyrant"). Null for values
// out of range (negative ones included).

#include <cstdint>

namespace Gyrant {

const char* GetTextureName(int32_t texture);  // 0 to 191
const char* GetCursorName(int32_t cursor);    // 0 to 24
const int32_t* GetCursorHotSpot(int32_t cursor); // 0 to 24: {x, y}
const char* GetStringKey(int32_t stringId);   // 0 to 107

} // namespace Gyrant
