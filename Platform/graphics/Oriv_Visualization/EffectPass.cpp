/*
 * Deletes an effect's program and turns world positions, matrices and numbers into forms its
 * uniforms can take.
 */
#include "EffectPass.h"

#include <QOpenGLFunctions_3_3_Core>

#include <cmath>

namespace kvon {

void EffectPass::release(QOpenGLFunctions_3_3_Core* gl)
{
    if (m_program && gl)
        gl->glDeleteProgram(m_program);
    m_program = 0;
}

void EffectPass::LocalFrame(const Vec3d& at, bool geocentric, Vec3d& up, Vec3d& east, Vec3d& north)
{
    up = Vec3d(0.0, 0.0, 1.0);
    east = Vec3d(1.0, 0.0, 0.0);
    north = Vec3d(0.0, 1.0, 0.0);
    // Written as a negation so that a NaN length also keeps the world's axes.
    if (!geocentric || !(at.length() > 1.0))
        return;
    up = at.normalized();
    east = Vec3d(0.0, 0.0, 1.0).cross(up);
    // At the poles up is parallel to z and the cross product vanishes, so x serves as east.
    east = east.length() > 1e-9 ? east.normalized() : Vec3d(1.0, 0.0, 0.0);
    north = up.cross(east);
}

void EffectPass::ToFloats(const Mat4d& matrix, float out[16])
{
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            out[column * 4 + row] = float(matrix(row, column));
}

float EffectPass::Wrapped(double value, double period)
{
    const double r = std::fmod(value, period);
    // fmod keeps the sign: -1 with period 4 gives -1, raised here to 3.
    return std::isfinite(r) ? float(r < 0.0 ? r + period : r) : 0.0f;
}

float EffectPass::Finite(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace kvon
