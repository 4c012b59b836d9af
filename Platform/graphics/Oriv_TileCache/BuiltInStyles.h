#pragma once

// Style ids that the renderer knows without a style item: colour ids
// ("x" + RRGGBBAA or RRGGBB in hexadecimal) and built-in effect ids.

#include <string>

namespace kvon {

class BuiltInStyles {
public:
    static bool IsColor(const std::wstring& id);
    // The built-in effects (water, terrain texture).
    static bool IsBuiltIn(const std::wstring& id);
    static std::wstring WaterEffectID();
    static std::wstring TerrainTextureEffectID();
};

} // namespace kvon
