/*
 * Compiles both stages, links them and hands the caller a program it must delete; each failure
 * path frees what it made and ends in 0.
 */
#include "GlslProgram.h"

#include <Oriv_Platform/Log.h>

#include <QOpenGLFunctions_3_3_Core>

namespace kvon {

unsigned int buildGlslProgram(QOpenGLFunctions_3_3_Core* gl, const char* vertex, const char* fragment)
{
    const auto stage = [gl](GLenum type, const char* source) -> GLuint {
        const GLuint shader = gl->glCreateShader(type);
        gl->glShaderSource(shader, 1, &source, nullptr);
        gl->glCompileShader(shader);
        GLint ok = 0;
        gl->glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            // Zeroed, so the log line gets an empty string if the driver writes no text; longer
            // logs are cut to fit.
            char text[1024] = {};
            gl->glGetShaderInfoLog(shader, sizeof(text) - 1, nullptr, text);
            KVON_LOG(Log::Error, "renderer: shader does not compile: " << text);
            gl->glDeleteShader(shader);
            return 0;
        }
        return shader;
    };
    const GLuint vs = stage(GL_VERTEX_SHADER, vertex);
    // Compiled even when the vertex stage failed, so one run logs the errors of both.
    const GLuint fs = stage(GL_FRAGMENT_SHADER, fragment);
    GLuint program = 0;
    if (vs && fs) {
        program = gl->glCreateProgram();
        gl->glAttachShader(program, vs);
        gl->glAttachShader(program, fs);
        gl->glLinkProgram(program);
        GLint ok = 0;
        gl->glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            KVON_LOG(Log::Error, "renderer: shader program does not link");
            gl->glDeleteProgram(program);
            program = 0;
        }
    }
    // After a successful link the shaders are still attached, so this only marks them and they go
    // with the program.
    if (vs)
        gl->glDeleteShader(vs);
    if (fs)
        gl->glDeleteShader(fs);
    return program;
}

} // namespace kvon
