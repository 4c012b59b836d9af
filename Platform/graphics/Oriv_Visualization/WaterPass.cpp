#include "WaterPass.h"

#include <Oriv_Visualization/VisOptions.h>

#include <QOpenGLFunctions_3_3_Core>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// The waves repeat every 240 m in plan (their wave vectors are whole
// multiples of 2 pi / 240 m), so a mesh's origin goes in modulo that and the
// phases stay exact in single precision far from the scene's origin.
constexpr double kWaterPeriod = 240.0;

// The mesh's vertex layout (the renderer's): position 0, colour 1.
const char* const waterPassVertex = R"(#version 330 core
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
    gl_Position = modelViewProjection * vec4(position, 1.0);
}
)";

// Deep-water waves (angular frequency sqrt(g k)); each train's slope fades
// out where its wavelength shrinks below a few pixels, so distant water
// does not shimmer.
const char* const waterPassFragment = R"(#version 330 core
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
    colour += sunColor * glint * (reflections != 0 ? 0.9 : 0.45);
    fragColor = vec4(colour, 1.0);
}
)";

} // namespace

bool WaterPass::draws(const VisOptions& options)
{
    return options.realisticWater;
}

bool WaterPass::initialize(QOpenGLFunctions_3_3_Core* gl, const Compile& compile)
{
    m_program = compile(waterPassVertex, waterPassFragment);
    if (!m_program)
        return false;
    const auto at = [&](const char* name) { return gl->glGetUniformLocation(m_program, name); };
    m_mvp = at("modelViewProjection");
    m_toEye = at("toEye");
    m_planOffset = at("planOffset");
    m_up = at("up");
    m_east = at("east");
    m_north = at("north");
    m_time = at("time");
    m_eyeToSky = at("eyeToSky");
    m_sky = at("sky");
    m_hasSky = at("hasSky");
    m_background = at("background");
    m_reflections = at("reflections");
    m_sunDirection = at("sunDirection");
    m_sunColor = at("sunColor");
    m_lightScale = at("lightScale");
    return true;
}

void WaterPass::beginFrame(QOpenGLFunctions_3_3_Core* gl, const VisOptions& options, double seconds,
                           const Mat4d& eyeToSky, unsigned skyTexture, const Vec3d& background, bool geocentric)
{
    m_geocentric = geocentric;
    gl->glUseProgram(m_program);
    // The waves' phase repeats: wrap the time so it keeps its precision.
    const double wrapped = std::isfinite(seconds) ? std::fmod(seconds, 3600.0) : 0.0;
    gl->glUniform1f(m_time, float(wrapped));
    float matrix[16];
    ToFloats(eyeToSky, matrix);
    gl->glUniformMatrix4fv(m_eyeToSky, 1, GL_FALSE, matrix);
    gl->glUniform1i(m_sky, 5); // unit 3 holds the shadow map, 4 the material textures
    gl->glUniform1i(m_hasSky, skyTexture != 0 ? 1 : 0);
    gl->glActiveTexture(GL_TEXTURE5);
    gl->glBindTexture(GL_TEXTURE_2D, skyTexture);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glUniform3f(m_background, float(background.x), float(background.y), float(background.z));
    gl->glUniform1i(m_reflections, options.waterReflections ? 1 : 0);
    const double altitude = double(Finite(options.sunAltitude, 60.0f)) * M_PI / 180.0;
    const double azimuth = double(Finite(options.sunAzimuth, 0.0f)) * M_PI / 180.0;
    gl->glUniform3f(m_sunDirection, float(std::sin(azimuth) * std::cos(altitude)),
                    float(std::cos(azimuth) * std::cos(altitude)), float(std::sin(altitude)));
    // A sun under the horizon gives no glint.
    const float over = altitude > 0.0 ? 1.0f : 0.0f;
    gl->glUniform3f(m_sunColor, std::clamp(Finite(options.sunColor[0], 1.0f), 0.0f, 1.0f) * over,
                    std::clamp(Finite(options.sunColor[1], 1.0f), 0.0f, 1.0f) * over,
                    std::clamp(Finite(options.sunColor[2], 1.0f), 0.0f, 1.0f) * over);
    // As the colour programs: the default light intensity keeps the colours.
    gl->glUniform1f(m_lightScale, std::isfinite(options.lightIntensity) ? std::max(0.0f, options.lightIntensity) / 1.5f
                                                                         : 1.0f);
}

void WaterPass::prepareMesh(QOpenGLFunctions_3_3_Core* gl, const float modelViewProjection[16], const Vec3d& origin,
                            const Vec3d& eye)
{
    Vec3d up, east, north;
    LocalFrame(origin, m_geocentric, up, east, north);
    const Vec3d toEye = eye - origin;
    gl->glUniformMatrix4fv(m_mvp, 1, GL_FALSE, modelViewProjection);
    gl->glUniform3f(m_toEye, float(toEye.x), float(toEye.y), float(toEye.z));
    gl->glUniform2f(m_planOffset, Wrapped(origin.dot(east), kWaterPeriod), Wrapped(origin.dot(north), kWaterPeriod));
    gl->glUniform3f(m_up, float(up.x), float(up.y), float(up.z));
    gl->glUniform3f(m_east, float(east.x), float(east.y), float(east.z));
    gl->glUniform3f(m_north, float(north.x), float(north.y), float(north.z));
}

} // namespace kvon
