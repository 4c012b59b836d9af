#include "CloudLayer.h"

#include <Oriv_Visualization/VisOptions.h>

#include <QOpenGLFunctions_3_3_Core>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// Cloud cells of this many metres on the plane; the noise repeats every
// 256 cells, so the eye's place goes in modulo that and stays exact in
// single precision wherever the model lies.
constexpr double kCloudCell = 900.0;
constexpr double kCloudPeriodCells = 256.0;
// Metres a second the layer drifts at cloud speed 1.
constexpr double kCloudFastest = 60.0;
constexpr double kCloudEarthRadius = 6378137.0;

// The part of the screen whose rays rise, as a fan of up to five corners.
const char* const cloudLayerVertex = R"(#version 330 core
uniform vec2 corners[5];
out vec2 ndc;
void main()
{
    ndc = corners[gl_VertexID];
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// Value noise over cells hashed modulo 256, five octaves; the cover is a
// threshold on it that falls as the cloudiness rises.
const char* const cloudLayerFragment = R"(#version 330 core
in vec2 ndc;
uniform mat4 clipToEye;
uniform vec3 up;
uniform vec3 east;
uniform vec3 north;
uniform vec2 planeOffset; // the eye and the drift, in cells modulo 256
uniform float height;     // of the plane over the eye, in cells
uniform float cover;
uniform vec3 light;
out vec4 fragColor;

float hash(vec2 cell)
{
    cell = mod(cell, 256.0);
    return fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453);
}

float noise(vec2 p)
{
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 s = f * f * (3.0 - 2.0 * f);
    float a = hash(i), b = hash(i + vec2(1.0, 0.0)), c = hash(i + vec2(0.0, 1.0)), d = hash(i + vec2(1.0, 1.0));
    return mix(mix(a, b, s.x), mix(c, d, s.x), s.y);
}

void main()
{
    vec4 nearPoint = clipToEye * vec4(ndc, -1.0, 1.0);
    vec4 farPoint = clipToEye * vec4(ndc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float rise = dot(dir, up);
    if (rise <= 0.01)
        discard;
    vec3 onPlane = dir * (height / rise);
    vec2 p = planeOffset + vec2(dot(onPlane, east), dot(onPlane, north));
    float n = 0.0, amplitude = 0.5;
    for (int octave = 0; octave < 5; ++octave) {
        n += amplitude * noise(p);
        p = p * 2.0 + vec2(17.0, 31.0);
        amplitude *= 0.5;
    }
    float threshold = 1.0 - cover;
    float density = smoothstep(threshold - 0.05, threshold + 0.2, n);
    // Far off, towards the horizon, the layer thins out rather than shimmer.
    // An overcast layer is one closed sheet, to the horizon.
    float overcast = cover * cover * cover * cover;
    float alpha = density * mix(smoothstep(0.01, 0.18, rise) * 0.92, 1.0, overcast);
    if (alpha <= 0.0)
        discard;
    // Thick parts are greyer underneath.
    vec3 shade = mix(vec3(1.0), vec3(0.72, 0.73, 0.75), density * cover);
    fragColor = vec4(shade * light, alpha);
}
)";

} // namespace

bool CloudLayer::shows(const VisOptions& options)
{
    return std::isfinite(options.cloudiness) && options.cloudiness > 0.0f;
}

Vec2d CloudLayer::drift(const VisOptions& options, double seconds)
{
    const double speed = std::clamp(double(Finite(options.cloudSpeed, 0.0f)), 0.0, 1.0);
    const double angle = double(Finite(options.cloudAngle, 0.0f)) * M_PI / 180.0;
    const double along = std::isfinite(seconds) ? speed * kCloudFastest * seconds : 0.0;
    // Degrees clockwise from north, as the sun's azimuth.
    return Vec2d(std::sin(angle) * along, std::cos(angle) * along);
}

int CloudLayer::RisingArea(const Mat4d& clipToEye, const Vec3d& up, Vec2d corners[5])
{
    // How far the ray through a point of the screen rises, unnormalised:
    // affine over the screen for a perspective or parallel projection.
    const auto rise = [&](const Vec2d& ndc) {
        const Vec<4, double> nearPoint = clipToEye * Vec<4, double>(ndc.x, ndc.y, -1.0, 1.0);
        const Vec<4, double> farPoint = clipToEye * Vec<4, double>(ndc.x, ndc.y, 1.0, 1.0);
        if (nearPoint.w == 0.0 || farPoint.w == 0.0)
            return std::nan("");
        const Vec3d direction = Vec3d(farPoint.x, farPoint.y, farPoint.z) / farPoint.w
                                - Vec3d(nearPoint.x, nearPoint.y, nearPoint.z) / nearPoint.w;
        return dot(direction, up);
    };
    const Vec2d screen[4] = {Vec2d(-1, -1), Vec2d(1, -1), Vec2d(1, 1), Vec2d(-1, 1)};
    double value[4];
    for (int i = 0; i < 4; ++i)
        value[i] = rise(screen[i]);
    const double centre = rise(Vec2d(0, 0)), mean = (value[0] + value[1] + value[2] + value[3]) / 4.0;
    const double scale = std::abs(value[0]) + std::abs(value[1]) + std::abs(value[2]) + std::abs(value[3]);
    // Where the rise is not affine after all, the whole screen, as the
    // shader finds the rays that rise by itself.
    if (!std::isfinite(centre) || !std::isfinite(mean) || std::abs(centre - mean) > 1e-6 * scale) {
        std::copy(screen, screen + 4, corners);
        return 4;
    }
    // The screen's square cut by the line where the rays turn level.
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        if (value[i] >= 0.0)
            corners[count++] = screen[i];
        if ((value[i] >= 0.0) != (value[j] >= 0.0)) {
            const double t = value[i] / (value[i] - value[j]);
            corners[count++] = screen[i] + (screen[j] - screen[i]) * t;
        }
    }
    return count >= 3 ? count : 0;
}

bool CloudLayer::initialize(QOpenGLFunctions_3_3_Core* gl, const Compile& compile)
{
    m_program = compile(cloudLayerVertex, cloudLayerFragment);
    if (!m_program)
        return false;
    const auto at = [&](const char* name) { return gl->glGetUniformLocation(m_program, name); };
    m_clipToEye = at("clipToEye");
    m_up = at("up");
    m_east = at("east");
    m_north = at("north");
    m_planeOffset = at("planeOffset");
    m_height = at("height");
    m_cover = at("cover");
    m_light = at("light");
    m_corners = at("corners");
    return true;
}

void CloudLayer::draw(QOpenGLFunctions_3_3_Core* gl, const VisOptions& options, const Mat4d& clipToEye,
                      const Vec3d& eye, bool geocentric, double seconds, unsigned emptyVertexArray)
{
    if (!m_program || !shows(options))
        return;
    Vec3d up, east, north;
    LocalFrame(eye, geocentric, up, east, north);
    // Only where the rays rise can the layer show: below the horizon (most
    // of a view looking down) its costly noise is not worked out at all.
    Vec2d area[5];
    const int corners = RisingArea(clipToEye, up, area);
    if (corners == 0)
        return;
    float cornerValues[10];
    for (int i = 0; i < corners; ++i) {
        cornerValues[2 * i] = float(area[i].x);
        cornerValues[2 * i + 1] = float(area[i].y);
    }
    Vec2d place(eye.x, eye.y);
    double above = eye.z;
    if (geocentric && eye.length() > 1.0) {
        // The plane over the point under the eye; it keeps to the eye.
        place = Vec2d(0.0, 0.0);
        above = eye.length() - kCloudEarthRadius;
    }
    // A camera at or over the clouds still sees a layer a little above it.
    const double height = std::max(PlaneHeight - above, 300.0);
    const Vec2d shifted = (place + drift(options, seconds)) * (1.0 / kCloudCell);
    // Lit by the sun: its colour, dimmed as it sinks; a little light at night.
    // The more of the sky they cover, the less of the sun's colour reaches
    // them: an overcast sky is grey.
    const float altitude = Finite(options.sunAltitude, 60.0f);
    const float day = std::clamp((altitude + 4.0f) / 24.0f, 0.12f, 1.0f);
    const float cover = std::clamp(Finite(options.cloudiness, 0.0f), 0.0f, 1.0f);
    float light[3];
    float mean = 0.0f;
    for (int c = 0; c < 3; ++c) {
        const float sun = std::clamp(Finite(options.sunColor[size_t(c)], 1.0f), 0.0f, 1.0f);
        light[c] = std::max(0.08f, (0.3f + 0.7f * sun) * day);
        mean += light[c] / 3.0f;
    }
    for (float& c : light)
        c += (mean - c) * cover;
    float matrix[16];
    ToFloats(clipToEye, matrix);

    gl->glDisable(GL_DEPTH_TEST);
    gl->glDepthMask(GL_FALSE);
    gl->glEnable(GL_BLEND);
    // Only the colour: the picture stays opaque.
    gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    gl->glUseProgram(m_program);
    gl->glUniformMatrix4fv(m_clipToEye, 1, GL_FALSE, matrix);
    gl->glUniform3f(m_up, float(up.x), float(up.y), float(up.z));
    gl->glUniform3f(m_east, float(east.x), float(east.y), float(east.z));
    gl->glUniform3f(m_north, float(north.x), float(north.y), float(north.z));
    gl->glUniform2f(m_planeOffset, Wrapped(shifted.x, kCloudPeriodCells), Wrapped(shifted.y, kCloudPeriodCells));
    gl->glUniform1f(m_height, float(height / kCloudCell));
    gl->glUniform1f(m_cover, std::clamp(options.cloudiness, 0.0f, 1.0f));
    gl->glUniform3f(m_light, light[0], light[1], light[2]);
    gl->glUniform2fv(m_corners, corners, cornerValues);
    gl->glBindVertexArray(emptyVertexArray);
    gl->glDrawArrays(GL_TRIANGLE_FAN, 0, corners);
    gl->glBindVertexArray(0);
    gl->glDisable(GL_BLEND);
    gl->glDepthMask(GL_TRUE);
    gl->glEnable(GL_DEPTH_TEST);
}

} // namespace kvon
