#pragma once

// The view's colour adjustments in GLSL, shared by the fragment shaders that
// draw in colour: its uniforms `brightness`, `contrast` and `colorize` and,
// where ADJUST is on, `colorized(rgb)` (grey or sepia) and `adjusted(rgb)`
// (brightness and contrast). Goes after the #defines, before the shader.

namespace kvon {

const char* colourAdjustGlsl();

} // namespace kvon
