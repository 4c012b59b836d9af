#pragma once

// What the renderer's benchmarks share: an OpenGL 3.3 core context made
// current on an offscreen surface (under xvfb-run), the median of a run's
// times and a clock's CPU time. Header-only, for the programs in tools/.

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace kvon {

inline double benchMedian(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

inline double benchCpuMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// False, said on stderr (naming `script`, which runs the benchmark under
// xvfb-run), where no such context can be made current.
inline bool benchOffscreenContext(QOpenGLContext& context, QOffscreenSurface& surface, const char* script)
{
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    context.setFormat(format);
    if (!context.create()) {
        std::fprintf(stderr, "no OpenGL context: run under xvfb-run (%s)\n", script);
        return false;
    }
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface)) {
        std::fprintf(stderr, "the OpenGL context cannot draw offscreen\n");
        return false;
    }
    return true;
}

} // namespace kvon
