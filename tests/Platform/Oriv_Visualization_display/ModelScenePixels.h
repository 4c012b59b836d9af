#pragma once

// Reading a drawn model's pixels: a pixel's colour, and which of a few
// colours it shows.

#include <Oriv_Image/IImage.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cmath>
#include <initializer_list>

inline kvon::Color modelSceneColor(const kvon::IImage& image, const kvon::Vec2i& at)
{
    const uint8_t* p = image.lineData(uint32_t(at.y)) + 4 * at.x;
    return kvon::Color(p[0], p[1], p[2], p[3]);
}

// Which of `of` a colour is, told by its hue (the light scales all alike).
inline int modelSceneNearestHue(const kvon::Color& c, std::initializer_list<kvon::Color> of)
{
    int best = -1, i = 0;
    double least = 1e9;
    for (const kvon::Color& o : of) {
        const double sc = c.r + c.g + c.b + 1.0, so = o.r + o.g + o.b + 1.0;
        const double d = std::abs(c.r / sc - o.r / so) + std::abs(c.g / sc - o.g / so) + std::abs(c.b / sc - o.b / so);
        if (d < least) {
            least = d;
            best = i;
        }
        ++i;
    }
    return best;
}
