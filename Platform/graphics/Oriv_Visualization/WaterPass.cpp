#include "WaterPass.h"

#include <Oriv_Visualization/ShadowPass.h>
#include <Oriv_Visualization/VisOptions.h>

#include <QOpenGLFunctions_3_3_Core>

#include <algorithm>
#include <cmath>
#include <string>

namespace kvon {

namespace {

// The waves repeat every 240 m in plan (their wave vectors are whole
// multiples of 2 pi / 240 m), so a mesh's origin goes in modulo that and the
// phases stay exact in single precision far from the scene's origin.
constexpr double kWaterPeriod = 240.0;

// The mesh's vertex layout (the renderer's): position 0, colour 1.
const char* const waterPassVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
uniform mat4 modelViewProjection;
uniform vec3 toEye;      // the eye from the mesh's origin
uniform vec3 east;
uniform vec3 north;
uniform vec2 planOffset; // the origin in plan, modulo the waves' period
out vec3 fromEye;
out vec2 plan;
out vec4 waterColor;
void main()
{
    fromEye = position - toEye;
    plan = planOffset + vec2(dot(position, east), dot(position, north));
    waterColor = color;
#if SHADOWS
    shadowCoord = shadowMatrix * vec4(position, 1.0);
#endif
    gl_Position = modelViewProjection * vec4(position, 1.0);
}
)";

// Deep-water waves (angular frequency sqrt(g k)); each train's slope fades
// out where its wavelength shrinks below a few pixels, so distant water
// does not shimmer.
const char* const waterPassFragment = R"(
in vec3 fromEye;
in vec2 plan;
in vec4 waterColor;
uniform vec3 up;
uniform vec3 east;
uniform vec3 north;
uniform float time;
uniform mat4 eyeToSky;
uniform sampler2D sky;
uniform int hasSky;
uniform vec3 background;
uniform int reflections;
uniform vec3 sunDirection; // east, north, up
uniform vec3 sunColor;
uniform float lightScale;
out vec4 fragColor;

const float period = 240.0;
const vec2 trains[4] = vec2[4](vec2(40.0, 12.0), vec2(-18.0, 30.0), vec2(60.0, -25.0), vec2(8.0, 22.0));
const float slopes[4] = float[4](0.16, 0.12, 0.08, 0.10);

void main()
{
    float pixel = max(length(fwidth(plan)), 1e-4);
    vec2 slope = vec2(0.0);
    for (int i = 0; i < 4; ++i) {
        vec2 k = trains[i] * (6.2831853 / period);
        float wavelength = 6.2831853 / length(k);
        float keep = clamp(wavelength / (6.0 * pixel) - 0.5, 0.0, 1.0);
        float omega = sqrt(9.81 * length(k));
        float phase = dot(k, plan) - omega * time;
        slope += normalize(k) * (slopes[i] * keep * cos(phase));
    }
    vec3 n = normalize(up - slope.x * east - slope.y * north);
    vec3 view = normalize(fromEye);
    if (dot(n, view) > 0.0)
        n = -n; // seen from below
    float facing = clamp(-dot(n, view), 0.0, 1.0);
    vec3 sun = normalize(sunDirection.x * east + sunDirection.y * north + sunDirection.z * up);
    // The sun lights the waves' faces while it is up; else, as the rest of
    // the scene, the light along the view.
    float sunLit = dot(sunColor, vec3(1.0)) > 0.0 ? 0.8 : 0.0;
    float light = mix(facing, max(dot(n, sun), 0.0), sunLit);
    vec3 lit = waterColor.rgb * (0.35 + 0.65 * light) * lightScale;
    vec3 colour = lit;
    vec3 r = reflect(view, n);
    if (reflections != 0) {
        vec3 skyColour = background;
        if (hasSky != 0) {
            // Where the sky background shows that direction; above the
            // view's top edge, its top row.
            vec4 c = eyeToSky * vec4(r, 0.0);
            vec2 ndc = c.w > 1e-6 ? c.xy / c.w : vec2(0.0, 1.0);
            vec2 uv = clamp(vec2(ndc.x * 0.5 + 0.5, 0.5 - ndc.y * 0.5), 0.0, 1.0);
            skyColour = texture(sky, uv).rgb;
        }
        // Brighter towards the horizon, as a sky is.
        skyColour *= 1.1 - 0.25 * clamp(dot(r, up), 0.0, 1.0);
        float fresnel = 0.02 + 0.98 * pow(1.0 - facing, 5.0);
        colour = mix(lit, skyColour, clamp(0.3 + fresnel, 0.0, 0.92));
    }
    float glint = pow(max(dot(r, sun), 0.0), 160.0);
#if SHADOWS
    // In shade as the other surfaces are, and without the sun's glint.
    float inSun = sunLight();
    colour *= 1.0 - shadowStrength * (1.0 - inSun);
    glint *= inSun;
#endif
    colour += sunColor * glint * (reflections != 0 ? 0.9 : 0.45);
    fragColor = vec4(colour, 1.0);
}
)";

} // namespace

bool WaterPass::draws(const VisOptions& options)
{
    return options.realisticWater;
}

unsigned WaterPass::build(QOpenGLFunctions_3_3_Core* gl, bool shadows, Uniforms& at)
{
    const std::string header = std::string("#version 330 core\n#define SHADOWS ") + (shadows ? "1\n" : "0\n");
    const std::string vertex = header + (shadows ? ShadowPass::VertexGlsl() : "") + waterPassVertex;
    const std::string fragment = header + (shadows ? ShadowPass::FragmentGlsl() : "") + waterPassFragment;
    const unsigned program = m_compile(vertex.c_str(), fragment.c_str());
    if (!program)
        return 0;
    const auto location = [&](const char* name) { return gl->glGetUniformLocation(program, name); };
    at.mvp = location("modelViewProjection");
    at.toEye = location("toEye");
    at.planOffset = location("planOffset");
    at.up = location("up");
    at.east = location("east");
    at.north = location("north");
    at.time = location("time");
    at.eyeToSky = location("eyeToSky");
    at.sky = location("sky");
    at.hasSky = location("hasSky");
    at.background = location("background");
    at.reflections = location("reflections");
    at.sunDirection = location("sunDirection");
    at.sunColor = location("sunColor");
    at.lightScale = location("lightScale");
    at.shadowMatrix = location("shadowMatrix");
    at.shadowMap = location("shadowMap");
    at.shadowBias = location("shadowBias");
    at.shadowTexel = location("shadowTexel");
    at.shadowStrength = location("shadowStrength");
    at.sunBelow = location("sunBelow");
    return program;
}

bool WaterPass::initialize(QOpenGLFunctions_3_3_Core* gl, const Compile& compile)
{
    m_compile = compile;
    m_program = build(gl, false, m_plain);
    return m_program != 0;
}

unsigned WaterPass::programFor(QOpenGLFunctions_3_3_Core* gl, bool shadows)
{
    if (!shadows || !m_program)
        return m_program;
    if (!m_shadowTried) {
        m_shadowTried = true;
        m_shadowProgram = build(gl, true, m_shaded);
    }
    return m_shadowProgram ? m_shadowProgram : m_program;
}

void WaterPass::release(QOpenGLFunctions_3_3_Core* gl)
{
    if (m_shadowProgram && gl)
        gl->glDeleteProgram(m_shadowProgram);
    m_shadowProgram = 0;
    m_shadowTried = false;
    m_at = &m_plain;
    EffectPass::release(gl);
}

void WaterPass::beginFrame(QOpenGLFunctions_3_3_Core* gl, const VisOptions& options, double seconds,
                           const Mat4d& eyeToSky, unsigned skyTexture, const Vec3d& background, bool geocentric,
                           const Shadows* shadows)
{
    m_geocentric = geocentric;
    const unsigned program = programFor(gl, shadows != nullptr);
    const bool shaded = shadows && program == m_shadowProgram;
    m_at = shaded ? &m_shaded : &m_plain;
    const Uniforms& at = *m_at;
    gl->glUseProgram(program);
    if (shaded) {
        gl->glUniform1i(at.shadowMap, 3);
        gl->glUniform1f(at.shadowBias, shadows->bias);
        gl->glUniform1f(at.shadowTexel, shadows->texel);
        gl->glUniform1f(at.shadowStrength, shadows->strength);
        gl->glUniform1i(at.sunBelow, shadows->sunBelow ? 1 : 0);
    }
    // The waves' phase repeats: wrap the time so it keeps its precision.
    const double wrapped = std::isfinite(seconds) ? std::fmod(seconds, 3600.0) : 0.0;
    gl->glUniform1f(at.time, float(wrapped));
    float matrix[16];
    ToFloats(eyeToSky, matrix);
    gl->glUniformMatrix4fv(at.eyeToSky, 1, GL_FALSE, matrix);
    gl->glUniform1i(at.sky, 5); // unit 3 holds the shadow map, 4 the material textures
    gl->glUniform1i(at.hasSky, skyTexture != 0 ? 1 : 0);
    gl->glActiveTexture(GL_TEXTURE5);
    gl->glBindTexture(GL_TEXTURE_2D, skyTexture);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glUniform3f(at.background, float(background.x), float(background.y), float(background.z));
    gl->glUniform1i(at.reflections, options.waterReflections ? 1 : 0);
    const double altitude = double(Finite(options.sunAltitude, 60.0f)) * M_PI / 180.0;
    const double azimuth = double(Finite(options.sunAzimuth, 0.0f)) * M_PI / 180.0;
    gl->glUniform3f(at.sunDirection, float(std::sin(azimuth) * std::cos(altitude)),
                    float(std::cos(azimuth) * std::cos(altitude)), float(std::sin(altitude)));
    // A sun under the horizon gives no glint.
    const float over = altitude > 0.0 ? 1.0f : 0.0f;
    gl->glUniform3f(at.sunColor, std::clamp(Finite(options.sunColor[0], 1.0f), 0.0f, 1.0f) * over,
                    std::clamp(Finite(options.sunColor[1], 1.0f), 0.0f, 1.0f) * over,
                    std::clamp(Finite(options.sunColor[2], 1.0f), 0.0f, 1.0f) * over);
    // As the colour programs: the default light intensity keeps the colours.
    gl->glUniform1f(at.lightScale, std::isfinite(options.lightIntensity) ? std::max(0.0f, options.lightIntensity) / 1.5f
                                                                         : 1.0f);
}

void WaterPass::prepareMesh(QOpenGLFunctions_3_3_Core* gl, const float modelViewProjection[16], const Vec3d& origin,
                            const Vec3d& eye, const float* shadowMatrix)
{
    const Uniforms& at = *m_at;
    Vec3d up, east, north;
    LocalFrame(origin, m_geocentric, up, east, north);
    const Vec3d toEye = eye - origin;
    gl->glUniformMatrix4fv(at.mvp, 1, GL_FALSE, modelViewProjection);
    gl->glUniform3f(at.toEye, float(toEye.x), float(toEye.y), float(toEye.z));
    gl->glUniform2f(at.planOffset, Wrapped(origin.dot(east), kWaterPeriod), Wrapped(origin.dot(north), kWaterPeriod));
    gl->glUniform3f(at.up, float(up.x), float(up.y), float(up.z));
    gl->glUniform3f(at.east, float(east.x), float(east.y), float(east.z));
    gl->glUniform3f(at.north, float(north.x), float(north.y), float(north.z));
    if (shadowMatrix && m_at == &m_shaded)
        gl->glUniformMatrix4fv(at.shadowMatrix, 1, GL_FALSE, shadowMatrix);
}

} // namespace kvon
