#include "AmbientOcclusionPass.h"

#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/GlslProgram.h>

#include <QOpenGLFunctions_3_3_Core>

#include <algorithm>
#include <cmath>
#include <string>

namespace kvon {

namespace {

constexpr int ambientOcclusionMaxSamples = 16;

const char* const ambientOcclusionVertex = R"(#version 330 core
void main()
{
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1));
    gl_Position = vec4(corner - 1.0, 0.0, 1.0);
}
)";

// Eye-space positions from the depth copy, through the view's perspective
// (x and y scale and shift, z from the third row): a few operations where a
// 4 x 4 inverse took sixteen, for the five points each pixel reads. The
// normal from the nearer of the two neighbours on each axis, so an edge
// does not bend it.
const char* const ambientOcclusionCommon = R"(
uniform sampler2D depthImage;
uniform ivec2 lastPixel;
// The depth image's pixel of this target's pixel (0, 0).
uniform ivec2 origin;
uniform vec4 viewport;
// The perspective's x and y scale and shift (P00, P11, P02, P12) and its
// third row (A, B): clip x = P00 x + P02 z, clip w = -z.
uniform vec4 perspective;
uniform vec2 depthToZ;
float eyeZ(float depth)
{
    return -depthToZ.y / (depth * 2.0 - 1.0 + depthToZ.x);
}
vec3 eyeAt(ivec2 pixel, float depth)
{
    vec2 ndc = (vec2(pixel) + 0.5 - viewport.xy) / viewport.zw * 2.0 - 1.0;
    float z = eyeZ(depth);
    return vec3(-z * (ndc + perspective.zw) / perspective.xy, z);
}
float depthAt(ivec2 pixel)
{
    return texelFetch(depthImage, clamp(pixel, ivec2(0), lastPixel), 0).r;
}
)";

const char* const ambientOcclusionFragment = R"(
uniform vec3 kernel[16];
// The pattern's turn for each pixel of a 4 x 4 block (cos, sin).
uniform vec2 turns[16];
// The occlusion and the pixel's eye-space z (0: nothing drawn), which the
// smoothing compares, so it reads one texel where it read two and worked
// out a depth.
out vec2 occlusion;
void main()
{
    ivec2 px = ivec2(gl_FragCoord.xy) + origin;
    float depth = depthAt(px);
    if (depth >= 1.0) {
        occlusion = vec2(1.0, 0.0);
        return;
    }
    vec3 p = eyeAt(px, depth);
    vec3 left = eyeAt(px - ivec2(1, 0), depthAt(px - ivec2(1, 0)));
    vec3 right = eyeAt(px + ivec2(1, 0), depthAt(px + ivec2(1, 0)));
    vec3 down = eyeAt(px - ivec2(0, 1), depthAt(px - ivec2(0, 1)));
    vec3 up = eyeAt(px + ivec2(0, 1), depthAt(px + ivec2(0, 1)));
    vec3 dx = abs(right.z - p.z) < abs(p.z - left.z) ? right - p : p - left;
    vec3 dy = abs(up.z - p.z) < abs(p.z - down.z) ? up - p : p - down;
    vec3 n = normalize(cross(dx, dy));
    if (dot(n, p) > 0.0)
        n = -n;
    // The hemisphere about a twentieth of the distance wide: the same share
    // of the picture near and far.
    float radius = max(0.25, 0.05 * -p.z);
    // A turn of the pattern per pixel of a 4 x 4 block, which the smoothing
    // averages out.
    vec3 r = vec3(turns[(px.x & 3) * 4 + (px.y & 3)], 0.0);
    vec3 t = r - n * dot(r, n);
    t = dot(t, t) > 1e-6 ? normalize(t) : normalize(cross(n, vec3(0.0, 1.0, 0.0)) + vec3(1e-3, 0.0, 0.0));
    vec3 b = cross(n, t);
    vec2 size = vec2(lastPixel + 1);
    float hidden = 0.0;
    // A count fixed when the program is built, so the loop unrolls.
    for (int i = 0; i < SAMPLES; ++i) {
        vec3 s = p + (t * kernel[i].x + b * kernel[i].y + n * kernel[i].z) * radius;
        if (s.z >= 0.0)
            continue;
        vec2 ndc = (perspective.xy * s.xy + perspective.zw * s.z) / -s.z;
        vec2 pixel = (ndc * 0.5 + 0.5) * viewport.zw + viewport.xy;
        if (any(lessThan(pixel, vec2(0.0))) || any(greaterThanEqual(pixel, size)))
            continue;
        ivec2 at = ivec2(pixel);
        float d = depthAt(at);
        if (d >= 1.0)
            continue;
        float sceneZ = eyeZ(d);
        // Only what lies within reach hems the point in.
        float near = clamp(radius / max(abs(p.z - sceneZ), 1e-6), 0.0, 1.0);
        hidden += (sceneZ >= s.z + 0.02 * radius ? 1.0 : 0.0) * near;
    }
    occlusion = vec2(1.0 - hidden / float(SAMPLES), min(p.z, -1e-30));
}
)";

const char* const ambientOcclusionComposite = R"(
uniform sampler2D occlusionImage;
// The depth image's pixel of the occlusion image's texel (0, 0).
uniform ivec2 occlusionOrigin;
uniform float strength;
out vec4 fragColor;
void main()
{
    ivec2 px = ivec2(gl_FragCoord.xy) + origin;
    float z = texelFetch(occlusionImage, px - occlusionOrigin, 0).g;
    if (z >= 0.0) {
        fragColor = vec4(1.0);
        return;
    }
    ivec2 last = lastPixel;
    float reach = 0.05 * -z;
    float sum = 0.0, weight = 0.0;
    for (int dy = -2; dy < 2; ++dy)
        for (int dx = -2; dx < 2; ++dx) {
            vec2 o = texelFetch(occlusionImage, clamp(px + ivec2(dx, dy), ivec2(0), last) - occlusionOrigin, 0).rg;
            float w = o.g < 0.0 && abs(o.g - z) < reach ? 1.0 : 0.0;
            sum += w * o.r;
            weight += w;
        }
    float a = weight > 0.0 ? sum / weight : 1.0;
    fragColor = vec4(vec3(1.0 - strength * (1.0 - a)), 1.0);
}
)";

// The depth format a framebuffer's depth attachment has, to copy it into a
// texture of the same (glBlitFramebuffer copies depth only between equal
// formats); 0 where it has none.
GLenum ambientOcclusionDepthFormat(QOpenGLFunctions_3_3_Core* gl, GLint framebuffer)
{
    const GLenum depthAttachment = framebuffer ? GL_DEPTH_ATTACHMENT : GL_DEPTH;
    const GLenum stencilAttachment = framebuffer ? GL_STENCIL_ATTACHMENT : GL_STENCIL;
    GLint type = GL_NONE;
    gl->glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, depthAttachment,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    if (type == GL_NONE)
        return 0;
    GLint depthBits = 0, stencilBits = 0, component = GL_NONE;
    gl->glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, depthAttachment,
                                              GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    gl->glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, depthAttachment,
                                              GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, &component);
    GLint stencilType = GL_NONE;
    gl->glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, stencilAttachment,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &stencilType);
    if (stencilType != GL_NONE)
        gl->glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, stencilAttachment,
                                                  GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencilBits);
    const bool floating = component == GL_FLOAT;
    if (stencilBits > 0)
        return floating ? GL_DEPTH32F_STENCIL8 : depthBits == 24 ? GL_DEPTH24_STENCIL8 : 0;
    if (floating)
        return GL_DEPTH_COMPONENT32F;
    switch (depthBits) {
    case 16: return GL_DEPTH_COMPONENT16;
    case 24: return GL_DEPTH_COMPONENT24;
    case 32: return GL_DEPTH_COMPONENT32;
    default: return 0;
    }
}

} // namespace

int AmbientOcclusionPass::Samples(int level)
{
    if (level <= 0)
        return 0;
    return level == 2 ? 16 : 8;
}

AmbientOcclusionPass::AmbientOcclusionPass(QOpenGLFunctions_3_3_Core* functions) : gl(functions) {}

AmbientOcclusionPass::~AmbientOcclusionPass()
{
    for (GLuint program : {m_occlusionProgram, m_compositeProgram})
        if (program)
            gl->glDeleteProgram(program);
    for (GLuint fb : {m_depthFramebuffer, m_occlusionFramebuffer})
        if (fb)
            gl->glDeleteFramebuffers(1, &fb);
    for (GLuint texture : {m_depthTexture, m_occlusionTexture})
        if (texture)
            gl->glDeleteTextures(1, &texture);
    if (m_vao)
        gl->glDeleteVertexArrays(1, &m_vao);
}

void AmbientOcclusionPass::abandon()
{
    m_occlusionProgram = m_compositeProgram = m_vao = 0;
    m_occlusionSamples = 0;
    m_depthFramebuffer = m_depthTexture = m_occlusionFramebuffer = m_occlusionTexture = 0;
}

bool AmbientOcclusionPass::build(int samples)
{
    if (m_occlusionProgram)
        gl->glDeleteProgram(m_occlusionProgram);
    const std::string head = "#version 330 core\n#define SAMPLES " + std::to_string(samples) + "\n";
    const std::string occlusion = head + ambientOcclusionCommon + ambientOcclusionFragment;
    m_occlusionProgram = buildGlslProgram(gl, ambientOcclusionVertex, occlusion.c_str());
    m_occlusionSamples = samples;
    if (!m_compositeProgram) {
        const std::string composite = head + ambientOcclusionCommon + ambientOcclusionComposite;
        m_compositeProgram = buildGlslProgram(gl, ambientOcclusionVertex, composite.c_str());
    }
    if (!m_occlusionProgram || !m_compositeProgram) {
        KVON_LOG(Log::Error, "renderer: no ambient occlusion drawn");
        return false;
    }
    // Points of the hemisphere (z up), more of them near its centre, where
    // what hems a surface in counts most; fixed, so frames do not flicker.
    float kernel[3 * ambientOcclusionMaxSamples];
    for (int i = 0; i < ambientOcclusionMaxSamples; ++i) {
        const double golden = 2.399963229728653; // radians between successive points
        const double u = (i + 0.5) / ambientOcclusionMaxSamples;
        const double z = std::sqrt(1.0 - u) * 0.9 + 0.1, ring = std::sqrt(std::max(0.0, 1.0 - z * z));
        const double scale = 0.2 + 0.8 * u * u;
        kernel[3 * i] = float(ring * std::cos(golden * i) * scale);
        kernel[3 * i + 1] = float(ring * std::sin(golden * i) * scale);
        kernel[3 * i + 2] = float(z * scale);
    }
    gl->glUseProgram(m_occlusionProgram);
    gl->glUniform3fv(gl->glGetUniformLocation(m_occlusionProgram, "kernel[0]"), ambientOcclusionMaxSamples, kernel);
    float turns[2 * 16];
    for (int i = 0; i < 16; ++i) {
        const double angle = 6.283185307179586 * (i + 0.5) / 16.0;
        turns[2 * i] = float(std::cos(angle));
        turns[2 * i + 1] = float(std::sin(angle));
    }
    gl->glUniform2fv(gl->glGetUniformLocation(m_occlusionProgram, "turns[0]"), 16, turns);
    gl->glUniform1i(gl->glGetUniformLocation(m_occlusionProgram, "depthImage"), 0);
    gl->glUseProgram(m_compositeProgram);
    gl->glUniform1i(gl->glGetUniformLocation(m_compositeProgram, "depthImage"), 0);
    gl->glUniform1i(gl->glGetUniformLocation(m_compositeProgram, "occlusionImage"), 1);
    gl->glUseProgram(0);
    if (m_vao)
        return true;
    gl->glGenVertexArrays(1, &m_vao);
    gl->glGenFramebuffers(1, &m_occlusionFramebuffer);
    gl->glGenTextures(1, &m_occlusionTexture);
    return true;
}

bool AmbientOcclusionPass::ready(int level)
{
    const int samples = Samples(level);
    if (samples == 0 || m_failed)
        return false;
    if (samples != m_occlusionSamples && !build(samples)) {
        m_failed = true;
        return false;
    }
    return true;
}

unsigned int AmbientOcclusionPass::copyDepth(int width, int height)
{
    if (m_failed || width <= 0 || height <= 0)
        return 0;
    if (!m_depthFramebuffer) {
        gl->glGenFramebuffers(1, &m_depthFramebuffer);
        gl->glGenTextures(1, &m_depthTexture);
    }
    GLint target = 0;
    gl->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const GLenum format = ambientOcclusionDepthFormat(gl, target);
    if (!format) {
        if (!m_reportedFormat)
            KVON_LOG(Log::Warning, "renderer: the view's depth cannot be read: no ambient occlusion drawn");
        m_reportedFormat = true;
        return 0;
    }
    if (format != m_depthFormat || width != m_width || height != m_height) {
        const bool stencil = format == GL_DEPTH24_STENCIL8 || format == GL_DEPTH32F_STENCIL8;
        gl->glBindTexture(GL_TEXTURE_2D, m_depthTexture);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0,
                         stencil ? GL_DEPTH_STENCIL : GL_DEPTH_COMPONENT,
                         format == GL_DEPTH32F_STENCIL8 ? GL_FLOAT_32_UNSIGNED_INT_24_8_REV
                         : stencil                    ? GL_UNSIGNED_INT_24_8
                         : format == GL_DEPTH_COMPONENT32F ? GL_FLOAT
                                                           : GL_UNSIGNED_INT,
                         nullptr);
        for (GLenum p : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
            gl->glTexParameteri(GL_TEXTURE_2D, p, GL_NEAREST);
        gl->glBindTexture(GL_TEXTURE_2D, 0);
        gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_depthFramebuffer);
        gl->glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                   GL_TEXTURE_2D, m_depthTexture, 0);
        gl->glDrawBuffer(GL_NONE);
        const bool depthComplete = gl->glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(target));
        if (!depthComplete) {
            KVON_LOG(Log::Error, "renderer: no framebuffer for ambient occlusion: none drawn");
            m_failed = true;
            return 0;
        }
        m_depthFormat = format;
        m_width = width;
        m_height = height;
    }
    GLint readFramebuffer = 0;
    gl->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(target));
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_depthFramebuffer);
    gl->glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(target));
    return m_depthTexture;
}

bool AmbientOcclusionPass::apply(const Mat4d& projection, int width, int height, int level)
{
    if (width <= 0 || height <= 0 || !ready(level))
        return false;
    GLint viewport[4] = {0, 0, 0, 0};
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    const unsigned int depth = copyDepth(width, height);
    return depth && draw(projection, depth, width, height, viewport, 0, width, level);
}

bool AmbientOcclusionPass::applyPart(const Mat4d& projection, unsigned int depthTexture, int width, int height,
                                     int x0, int partWidth, int level)
{
    if (width <= 0 || height <= 0 || partWidth <= 0 || x0 < 0 || x0 + partWidth > width || !depthTexture
        || !ready(level))
        return false;
    const GLint view[4] = {0, 0, width, height};
    return draw(projection, depthTexture, width, height, view, x0, partWidth, level);
}

bool AmbientOcclusionPass::draw(const Mat4d& projection, unsigned int depthTexture, int width, int height,
                                const int view[4], int x0, int partWidth, int level)
{
    GLint target = 0, viewport[4] = {0, 0, 0, 0};
    gl->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    // The occlusion of the part's columns and of the two beside it on each
    // side that its smoothing reads.
    const int first = std::max(0, x0 - 2), last = std::min(width, x0 + partWidth + 2);
    // A part's width moves a little from frame to frame: the texture only
    // grows, with room to spare, so it is not made again each frame.
    if (last - first > m_occlusionWidth || height != m_occlusionHeight) {
        const int allocated = std::min(width, (last - first + 127) / 64 * 64);
        gl->glBindTexture(GL_TEXTURE_2D, m_occlusionTexture);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RG32F, allocated, height, 0, GL_RG, GL_FLOAT, nullptr);
        for (GLenum p : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
            gl->glTexParameteri(GL_TEXTURE_2D, p, GL_NEAREST);
        gl->glBindTexture(GL_TEXTURE_2D, 0);
        gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_occlusionFramebuffer);
        gl->glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_occlusionTexture, 0);
        const bool complete = gl->glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(target));
        if (!complete) {
            KVON_LOG(Log::Error, "renderer: no framebuffer for ambient occlusion: none drawn");
            m_failed = true;
            return false;
        }
        m_occlusionWidth = allocated;
        m_occlusionHeight = height;
    }

    float proj[16];
    for (int i = 0; i < 16; ++i)
        proj[i] = float(projection[i]);
    gl->glDisable(GL_DEPTH_TEST);
    gl->glDisable(GL_STENCIL_TEST);
    gl->glDisable(GL_CULL_FACE);
    gl->glDepthMask(GL_FALSE);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, depthTexture);
    gl->glBindVertexArray(m_vao);
    // The occlusion of each pixel of those columns.
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_occlusionFramebuffer);
    gl->glDisable(GL_BLEND);
    gl->glUseProgram(m_occlusionProgram);
    gl->glUniform4f(gl->glGetUniformLocation(m_occlusionProgram, "viewport"), float(view[0]), float(view[1]),
                    float(view[2]), float(view[3]));
    gl->glUniform4f(gl->glGetUniformLocation(m_occlusionProgram, "perspective"), proj[0], proj[5], proj[8], proj[9]);
    gl->glUniform2f(gl->glGetUniformLocation(m_occlusionProgram, "depthToZ"), proj[10], proj[14]);
    gl->glUniform2i(gl->glGetUniformLocation(m_occlusionProgram, "lastPixel"), width - 1, height - 1);
    gl->glUniform2i(gl->glGetUniformLocation(m_occlusionProgram, "origin"), first, 0);
    gl->glViewport(0, 0, last - first, height);
    gl->glDrawArrays(GL_TRIANGLES, 0, 3);
    // Smoothed and multiplied into the colour; alpha stays.
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(target));
    gl->glEnable(GL_BLEND);
    gl->glBlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE);
    gl->glActiveTexture(GL_TEXTURE1);
    gl->glBindTexture(GL_TEXTURE_2D, m_occlusionTexture);
    gl->glUseProgram(m_compositeProgram);
    gl->glUniform2i(gl->glGetUniformLocation(m_compositeProgram, "lastPixel"), width - 1, height - 1);
    gl->glUniform2i(gl->glGetUniformLocation(m_compositeProgram, "origin"), x0, 0);
    gl->glUniform2i(gl->glGetUniformLocation(m_compositeProgram, "occlusionOrigin"), first, 0);
    gl->glUniform1f(gl->glGetUniformLocation(m_compositeProgram, "strength"), level == 2 ? 0.8f : 0.65f);
    gl->glViewport(0, 0, partWidth, height);
    gl->glDrawArrays(GL_TRIANGLES, 0, 3);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glBindVertexArray(0);
    gl->glUseProgram(0);
    gl->glDisable(GL_BLEND);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthMask(GL_TRUE);
    gl->glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return true;
}

} // namespace kvon
