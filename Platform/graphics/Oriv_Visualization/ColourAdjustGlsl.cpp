/*
 * Keeps the shared colour functions as one GLSL text, whose uniforms are declared whether or not
 * ADJUST is on.
 */
#include "ColourAdjustGlsl.h"

namespace kvon {

namespace {

// Contrast pivots on 0.5; brightness and contrast of 0 leave the colour unchanged, and nothing is
// clamped here.
const char* const colourAdjustSource = R"(
uniform float brightness;
uniform float contrast;
uniform int colorize;
#if ADJUST
vec3 colorized(vec3 rgb)
{
    if (colorize == 1) {
        rgb = vec3(dot(rgb, vec3(0.299, 0.587, 0.114)));
    } else if (colorize == 2) {
        rgb = vec3(dot(rgb, vec3(0.393, 0.769, 0.189)), dot(rgb, vec3(0.349, 0.686, 0.168)),
                   dot(rgb, vec3(0.272, 0.534, 0.131)));
    }
    return rgb;
}
vec3 adjusted(vec3 rgb)
{
    return (rgb - 0.5) * (1.0 + contrast) + 0.5 + 0.5 * brightness;
}
#endif
)";

} // namespace

const char* colourAdjustGlsl()
{
    return colourAdjustSource;
}

} // namespace kvon
