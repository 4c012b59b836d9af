#pragma once

// What the renderer's effects (CloudLayer, WaterPass) have in common: their
// program, its release with the renderer's context current, and the small
// conversions their uniforms need.

#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>

#include <functional>

class QOpenGLFunctions_3_3_Core;

namespace kvon {

class EffectPass {
public:
    // The renderer's shader compiler: a linked program, or 0 (logged).
    using Compile = std::function<unsigned(const char* vertex, const char* fragment)>;

    unsigned program() const { return m_program; }
    void release(QOpenGLFunctions_3_3_Core* gl);

    // The local frame at a point: up, east and north (the world's axes in a
    // model's own coordinates; in an earth-centred scene, those of the
    // ellipsoid's sphere at the point).
    static void LocalFrame(const Vec3d& at, bool geocentric, Vec3d& up, Vec3d& east, Vec3d& north);
    // A matrix as OpenGL takes it (column-major floats).
    static void ToFloats(const Mat4d& matrix, float out[16]);
    // `value` modulo `period`, in [0, period); 0 where it is not finite.
    static float Wrapped(double value, double period);
    // `value`, or `fallback` where it is not finite.
    static float Finite(float value, float fallback);

protected:
    unsigned m_program = 0;
};

} // namespace kvon
