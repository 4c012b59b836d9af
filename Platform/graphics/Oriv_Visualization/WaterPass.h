#pragma once

// Realistic water: the meshes marked as water (SceneMesh::water) drawn in
// the colour image by a shader of their own instead of the plain lit
// colour. Their normals are moved by a few trains of waves running with
// the effects' time; with water reflections the surface mirrors the sky
// background (and the plain background colour where there is none) more
// the flatter it is seen, with the sun's glint. The renderer binds the
// mesh's vertex array and draws as for any mesh; this pass gives it the
// program and its uniforms. With the sun's shadows on, a second program
// darkens the surface in shade as the colour programs do (made when first
// needed). The id image draws water as any mesh.

#include <Oriv_Visualization/EffectPass.h>

namespace kvon {

struct VisOptions;

class WaterPass : public EffectPass {
public:
    // Whether the options draw water by this pass (realistic water on).
    static bool draws(const VisOptions& options);

    bool initialize(QOpenGLFunctions_3_3_Core* gl, const Compile& compile);

    // The frame's shadow map (ShadowPass, on texture unit 3).
    struct Shadows {
        float bias = 0.0f, texel = 0.0f, strength = 0.0f;
        bool sunBelow = false;
    };
    // The program of a frame with or without shadows: the plain one where
    // the shaded one does not build (logged by the compiler).
    unsigned programFor(QOpenGLFunctions_3_3_Core* gl, bool shadows);

    // The frame's uniforms, with the program current (that of `shadows`,
    // null: none). `eyeToSky` takes a direction seen from the eye to the
    // whole view's clip coordinates (where the sky background shows it);
    // `skyTexture` the background's texture (0: none, the plain colour
    // `background` stands in).
    void beginFrame(QOpenGLFunctions_3_3_Core* gl, const VisOptions& options, double seconds,
                    const Mat4d& eyeToSky, unsigned skyTexture, const Vec3d& background, bool geocentric,
                    const Shadows* shadows = nullptr);
    // One mesh's uniforms: its transform, its origin and the eye, and with
    // shadows its map coordinates (ShadowPass::ShadowMatrix).
    void prepareMesh(QOpenGLFunctions_3_3_Core* gl, const float modelViewProjection[16], const Vec3d& origin,
                     const Vec3d& eye, const float* shadowMatrix = nullptr);

    void release(QOpenGLFunctions_3_3_Core* gl);

private:
    struct Uniforms {
        int mvp = -1, toEye = -1, planOffset = -1, up = -1, east = -1, north = -1, time = -1, eyeToSky = -1,
            sky = -1, hasSky = -1, background = -1, reflections = -1, sunDirection = -1, sunColor = -1,
            lightScale = -1;
        int shadowMatrix = -1, shadowMap = -1, shadowBias = -1, shadowTexel = -1, shadowStrength = -1,
            sunBelow = -1;
    };
    unsigned build(QOpenGLFunctions_3_3_Core* gl, bool shadows, Uniforms& at);

    Compile m_compile;
    unsigned m_shadowProgram = 0;
    bool m_shadowTried = false;
    Uniforms m_plain, m_shaded;
    const Uniforms* m_at = &m_plain; // the frame's program's
    bool m_geocentric = false;
};

} // namespace kvon
