#pragma once

// A GLSL program built from its two stages in the current context, with
// what does not compile or link logged; 0 then.

class QOpenGLFunctions_3_3_Core;

namespace kvon {

unsigned int buildGlslProgram(QOpenGLFunctions_3_3_Core* gl, const char* vertex, const char* fragment);

} // namespace kvon
