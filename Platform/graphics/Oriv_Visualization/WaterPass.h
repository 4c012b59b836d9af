#pragma once

// Realistic water: the meshes marked as water (SceneMesh::water) drawn in
// the colour image by a shader of their own instead of the plain lit
// colour. Their normals are moved by a few trains of waves running with
// the effects' time; with water reflections the surface mirrors the sky
// background (and the plain background colour where there is none) more
// the flatter it is seen, with the sun's glint. The renderer binds the
// mesh's vertex array and draws as for any mesh; this pass gives it the
// program and its uniforms. The id image draws water as any mesh.

#include <Oriv_Visualization/EffectPass.h>

namespace kvon {

struct VisOptions;

class WaterPass : public EffectPass {
public:
    // Whether the options draw water by this pass (realistic water on).
    static bool draws(const VisOptions& options);

    bool initialize(QOpenGLFunctions_3_3_Core* gl, const Compile& compile);

    // The frame's uniforms, with the program current. `eyeToSky` takes a
    // direction seen from the eye to the whole view's clip coordinates
    // (where the sky background shows it); `skyTexture` the background's
    // texture (0: none, the plain colour `background` stands in).
    void beginFrame(QOpenGLFunctions_3_3_Core* gl, const VisOptions& options, double seconds,
                    const Mat4d& eyeToSky, unsigned skyTexture, const Vec3d& background, bool geocentric);
    // One mesh's uniforms: its transform, its origin and the eye.
    void prepareMesh(QOpenGLFunctions_3_3_Core* gl, const float modelViewProjection[16], const Vec3d& origin,
                     const Vec3d& eye);

private:
    bool m_geocentric = false;
    int m_mvp = -1, m_toEye = -1, m_planOffset = -1, m_up = -1, m_east = -1, m_north = -1, m_time = -1,
        m_eyeToSky = -1, m_sky = -1, m_hasSky = -1, m_background = -1, m_reflections = -1, m_sunDirection = -1,
        m_sunColor = -1, m_lightScale = -1;
};

} // namespace kvon
