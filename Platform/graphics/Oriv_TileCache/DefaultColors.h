#pragma once

// The lighting a material has unless its style says otherwise: no glow,
// a dark grey highlight and a low gloss.

#include <Oriv_Platform/Math/Color.h>

namespace kvon {

struct DefaultColors {
    static constexpr Color Emissive = Color(0, 0, 0, 255);
    static constexpr Color Specular = Color(51, 51, 51, 255);
    static constexpr float Glossiness = 0.1f;
};

} // namespace kvon
