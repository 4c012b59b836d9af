/*
 * Draws the navigation widgets with OpenGL 3.3 core inside a context that belongs to someone else.
 * ForCurrentContext creates or reuses the state for the current context; a frame then runs from
 * SaveState through the Set and Draw calls to RestoreState, which gives the host its settings
 * back. Meshes and textures go up on first use. When the context is about to be destroyed the
 * state lets go of it, and IsCurrent is false from then on.
 */
#include "NavigationGL.h"

#include <GyrantUI/GyrantOriv/Core/NavigationMeshes.h>
#include <GyrantUI/GyrantOriv/Core/NavigationTexture.h>

#include <Oriv_Platform/Log.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QPointer>
#include <QSurface>

namespace Gyrant {

namespace {

// Locations 0 and 1 must match the attribute indices that Draw and buildMesh set up.
const char* const kNavigationVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texCoord;
uniform mat4 mvp;
out vec2 uv;
void main()
{
    uv = texCoord;
    gl_Position = mvp * vec4(position, 1.0);
}
)";

// Textures hold premultiplied colour; the colour is premultiplied too where
// the blend expects it, so the product stays consistent.
const char* const kNavigationFragmentShader = R"(#version 330 core
in vec2 uv;
uniform vec4 colour;
uniform bool textured;
uniform sampler2D image;
out vec4 fragColour;
void main()
{
    fragColour = textured ? texture(image, uv) * colour : colour;
}
)";

} // namespace

struct NavigationGL::Impl {
    // Clears itself when the context is destroyed, so current() cannot mistake a new context at
    // the same address for the old one.
    QPointer<QOpenGLContext> context;
    // Null once the context has gone; release, IsCurrent and DeleteTexture test it before touching
    // OpenGL.
    QOpenGLFunctions_3_3_Core* gl = nullptr;
    QMetaObject::Connection contextGone;
    // Draw refills these three buffers on each call, so they hold nothing worth keeping between
    // calls.
    GLuint program = 0, vao = 0, positions = 0, texCoords = 0, indices = 0;
    GLint mvpLoc = -1, colourLoc = -1, texturedLoc = -1, imageLoc = -1;
    // Built-in meshes: vertex array, vertex buffer, index buffer, index count.
    struct Mesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei count = 0;
    } meshes[2];
    // Names whose deletion was asked for while the context was not current. They wait here until
    // SaveState or release can delete them.
    std::vector<GLuint> orphanTextures;

    // There is room for one set of host settings: a second SaveState before RestoreState would
    // overwrite the first.
    struct Saved {
        GLint viewport[4] = {0, 0, 0, 0};
        GLboolean cull = GL_FALSE, depthTest = GL_FALSE, depthWrite = GL_TRUE, blend = GL_FALSE;
        GLint cullMode = GL_BACK, frontFace = GL_CCW, depthFunc = GL_LESS;
        GLint blendSrcRgb = GL_ONE, blendDstRgb = GL_ZERO, blendSrcAlpha = GL_ONE, blendDstAlpha = GL_ZERO;
        GLint program = 0, vao = 0, arrayBuffer = 0, activeTexture = GL_TEXTURE0, texture = 0;
    } saved;

    bool current() const { return context && QOpenGLContext::currentContext() == context.data(); }

    // Returns 0 on failure, after logging at most 511 characters of the compiler's message; the
    // zeroed buffer keeps the text terminated.
    GLuint compile(GLenum kind, const char* source)
    {
        const GLuint shader = gl->glCreateShader(kind);
        gl->glShaderSource(shader, 1, &source, nullptr);
        gl->glCompileShader(shader);
        GLint ok = GL_FALSE;
        gl->glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char text[512] = {};
            gl->glGetShaderInfoLog(shader, sizeof(text) - 1, nullptr, text);
            KVON_LOG(kvon::Log::Error, "navigation renderer: shader does not compile: " << text);
            gl->glDeleteShader(shader);
            return 0;
        }
        return shader;
    }

    bool build()
    {
        const GLuint vs = compile(GL_VERTEX_SHADER, kNavigationVertexShader);
        const GLuint fs = compile(GL_FRAGMENT_SHADER, kNavigationFragmentShader);
        if (!vs || !fs) {
            // One of the two may be 0, which glDeleteShader ignores.
            gl->glDeleteShader(vs);
            gl->glDeleteShader(fs);
            return false;
        }
        program = gl->glCreateProgram();
        gl->glAttachShader(program, vs);
        gl->glAttachShader(program, fs);
        gl->glLinkProgram(program);
        // Shaders attached to a program are only marked here; OpenGL frees them when the program
        // goes. On a failed link the program itself is left for the caller's release.
        gl->glDeleteShader(vs);
        gl->glDeleteShader(fs);
        GLint ok = GL_FALSE;
        gl->glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            KVON_LOG(kvon::Log::Error, "navigation renderer: shader does not link");
            return false;
        }
        mvpLoc = gl->glGetUniformLocation(program, "mvp");
        colourLoc = gl->glGetUniformLocation(program, "colour");
        texturedLoc = gl->glGetUniformLocation(program, "textured");
        imageLoc = gl->glGetUniformLocation(program, "image");
        gl->glGenVertexArrays(1, &vao);
        gl->glGenBuffers(1, &positions);
        gl->glGenBuffers(1, &texCoords);
        gl->glGenBuffers(1, &indices);
        return true;
    }

    // Uploads a mesh the first time it is drawn; a nonzero vertex array marks it as done. The
    // index must be 0 or 1, which DrawMesh checks.
    void buildMesh(int index)
    {
        Mesh& m = meshes[index];
        if (m.vao)
            return;
        const NavigationMesh& source = index == 0 ? SphereMesh() : RingsMesh();
        gl->glGenVertexArrays(1, &m.vao);
        gl->glGenBuffers(1, &m.vertices);
        gl->glGenBuffers(1, &m.indices);
        // The vertex array has to be bound first, because it records the attribute layout and the
        // index buffer bound below. DrawMesh then needs to bind nothing else.
        gl->glBindVertexArray(m.vao);
        gl->glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        static_assert(sizeof(Vector3f) == 3 * sizeof(float), "a vertex goes up as three floats");
        gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(source.vertices.size() * sizeof(Vector3f)),
                         source.vertices.data(), GL_STATIC_DRAW);
        gl->glEnableVertexAttribArray(0);
        gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        gl->glDisableVertexAttribArray(1);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(source.indices.size() * sizeof(uint32_t)),
                         source.indices.data(), GL_STATIC_DRAW);
        m.count = GLsizei(source.indices.size());
    }

    // Returns the texture name for one level, creating it on first use. A cached name comes back
    // without being bound, so the caller binds the result in either case.
    GLuint upload(NavigationTexture& texture, int level, const std::shared_ptr<NavigationGL>& self)
    {
        // A texture uploaded to another context (or one that is gone) goes
        // up again here.
        if (texture.m_owner.lock() != self) {
            // The old names are forgotten, not deleted: in this context the same numbers may
            // belong to other textures.
            for (NavigationTexture::Lod& l : texture.m_levels)
                l.name = 0;
            texture.m_owner = self;
        }
        NavigationTexture::Lod& l = texture.m_levels[size_t(level)];
        if (l.name)
            return l.name;
        gl->glGenTextures(1, &l.name);
        gl->glBindTexture(GL_TEXTURE_2D, l.name);
        // The host may have left other unpack settings. At 4 bytes a pixel each row is already a
        // multiple of 4, so a row 3 pixels wide takes 12 bytes with no padding.
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, l.image.width(), l.image.height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, l.image.constBits());
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Each level of detail is a texture of its own with a single image, so there are no
        // smaller mipmaps to sample.
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        return l.name;
    }

    void freeOrphans()
    {
        if (!orphanTextures.empty()) {
            gl->glDeleteTextures(GLsizei(orphanTextures.size()), orphanTextures.data());
            orphanTextures.clear();
        }
    }

    // Needs the context to be current. OpenGL ignores the name 0 in these deletes and the names
    // are zeroed afterwards, so this also works after a build that stopped halfway, or when called
    // twice.
    void release()
    {
        if (!gl)
            return;
        freeOrphans();
        for (Mesh& m : meshes) {
            gl->glDeleteVertexArrays(1, &m.vao);
            gl->glDeleteBuffers(1, &m.vertices);
            gl->glDeleteBuffers(1, &m.indices);
            m = Mesh();
        }
        gl->glDeleteVertexArrays(1, &vao);
        gl->glDeleteBuffers(1, &positions);
        gl->glDeleteBuffers(1, &texCoords);
        gl->glDeleteBuffers(1, &indices);
        gl->glDeleteProgram(program);
        vao = positions = texCoords = indices = program = 0;
    }
};

NavigationGL::NavigationGL() : d(std::make_unique<Impl>()) {}

NavigationGL::~NavigationGL()
{
    // Disconnecting first keeps the context's signal from calling back for a state that is going
    // away.
    QObject::disconnect(d->contextGone);
    if (d->current())
        d->release();
    // Otherwise the objects go with the context.
}

// Returns null when no context is current, when the 3.3 core functions are not available or when
// the shaders fail to build. Pass the last result as previous, so that programs and meshes are
// built again only after a change of context.
std::shared_ptr<NavigationGL> NavigationGL::ForCurrentContext(const std::shared_ptr<NavigationGL>& previous)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return nullptr;
    if (previous && previous->d->context == context)
        return previous;
    auto* functions = context->versionFunctions<QOpenGLFunctions_3_3_Core>();
    if (!functions || !functions->initializeOpenGLFunctions())
        return nullptr;
    std::shared_ptr<NavigationGL> state(new NavigationGL());
    state->d->context = context;
    state->d->gl = functions;
    if (!state->d->build()) {
        state->d->release();
        return nullptr;
    }
    // The connection holds a weak pointer: a shared one would keep the state alive until the
    // context died, and the destructor would not get to disconnect.
    const std::weak_ptr<NavigationGL> weak = state;
    state->d->contextGone = QObject::connect(context, &QOpenGLContext::aboutToBeDestroyed, [weak] {
        if (const std::shared_ptr<NavigationGL> gone = weak.lock()) {
            if (gone->d->current())
                gone->d->release();
            // This is done even if the context could not be used for the release, since its
            // objects are about to vanish with it.
            gone->d->gl = nullptr;
            gone->d->context = nullptr;
        }
    });
    return state;
}

bool NavigationGL::IsCurrent() const
{
    return d->gl && d->current();
}

// Takes the far corner of the current viewport as the size: an origin of (10, 20) with 300 by 200
// gives 310 by 220. Call it before SetViewport changes what it reads.
void NavigationGL::TargetSize(int& width, int& height) const
{
    GLint viewport[4] = {0, 0, 0, 0};
    d->gl->glGetIntegerv(GL_VIEWPORT, viewport);
    width = viewport[0] + viewport[2];
    height = viewport[1] + viewport[3];
}

void NavigationGL::SaveState()
{
    QOpenGLFunctions_3_3_Core* gl = d->gl;
    Impl::Saved& s = d->saved;
    gl->glGetIntegerv(GL_VIEWPORT, s.viewport);
    s.cull = gl->glIsEnabled(GL_CULL_FACE);
    s.depthTest = gl->glIsEnabled(GL_DEPTH_TEST);
    s.blend = gl->glIsEnabled(GL_BLEND);
    gl->glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthWrite);
    gl->glGetIntegerv(GL_CULL_FACE_MODE, &s.cullMode);
    gl->glGetIntegerv(GL_FRONT_FACE, &s.frontFace);
    gl->glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
    gl->glGetIntegerv(GL_BLEND_SRC_RGB, &s.blendSrcRgb);
    gl->glGetIntegerv(GL_BLEND_DST_RGB, &s.blendDstRgb);
    gl->glGetIntegerv(GL_BLEND_SRC_ALPHA, &s.blendSrcAlpha);
    gl->glGetIntegerv(GL_BLEND_DST_ALPHA, &s.blendDstAlpha);
    gl->glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
    gl->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &s.vao);
    gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.arrayBuffer);
    // The active unit must be read before switching to unit 0, and the texture binding after it,
    // because that query answers for the active unit only.
    gl->glGetIntegerv(GL_ACTIVE_TEXTURE, &s.activeTexture);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
    // The context is in use at this point, so textures that could not be deleted earlier can go
    // now.
    d->freeOrphans();
    // The widgets' quads face the viewer when they run clockwise on the
    // screen (the order of an icon's corners).
    gl->glFrontFace(GL_CW);
    gl->glCullFace(GL_BACK);
}

void NavigationGL::RestoreState()
{
    QOpenGLFunctions_3_3_Core* gl = d->gl;
    const Impl::Saved& s = d->saved;
    gl->glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    const auto enable = [gl](GLenum cap, GLboolean on) { on ? gl->glEnable(cap) : gl->glDisable(cap); };
    enable(GL_CULL_FACE, s.cull);
    enable(GL_DEPTH_TEST, s.depthTest);
    enable(GL_BLEND, s.blend);
    gl->glDepthMask(s.depthWrite);
    gl->glCullFace(GLenum(s.cullMode));
    gl->glFrontFace(GLenum(s.frontFace));
    gl->glDepthFunc(GLenum(s.depthFunc));
    gl->glBlendFuncSeparate(GLenum(s.blendSrcRgb), GLenum(s.blendDstRgb), GLenum(s.blendSrcAlpha),
                            GLenum(s.blendDstAlpha));
    gl->glUseProgram(GLuint(s.program));
    // The index buffer binding is part of the vertex array, so it comes back with this call and
    // has no field of its own in Saved.
    gl->glBindVertexArray(GLuint(s.vao));
    gl->glBindBuffer(GL_ARRAY_BUFFER, GLuint(s.arrayBuffer));
    // The saved texture belongs to unit 0, so it is bound there before the host's active unit is
    // selected again.
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, GLuint(s.texture));
    gl->glActiveTexture(GLenum(s.activeTexture));
}

void NavigationGL::SetViewport(int x, int y, int width, int height)
{
    d->gl->glViewport(x, y, width, height);
}

void NavigationGL::ClearDepth()
{
    // glClear leaves the depth buffer alone while depth writes are masked, as they are after
    // DepthLessEqualNoWrite. Colour is not cleared, so the scene underneath stays.
    d->gl->glDepthMask(GL_TRUE);
    d->gl->glClearDepth(1.0);
    d->gl->glClearStencil(0);
    d->gl->glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void NavigationGL::SetCulling(bool cullBackFaces)
{
    cullBackFaces ? d->gl->glEnable(GL_CULL_FACE) : d->gl->glDisable(GL_CULL_FACE);
}

void NavigationGL::SetDepth(Depth depth)
{
    QOpenGLFunctions_3_3_Core* gl = d->gl;
    // With the depth test disabled OpenGL writes no depth either, so the mask can stay as it is.
    // DepthAlways differs in that everything passes but depth is still written.
    if (depth == DepthOff) {
        gl->glDisable(GL_DEPTH_TEST);
        return;
    }
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(depth == DepthAlways ? GL_ALWAYS : GL_LEQUAL);
    gl->glDepthMask(depth == DepthLessEqualNoWrite ? GL_FALSE : GL_TRUE);
}

void NavigationGL::SetBlend(Blend blend)
{
    QOpenGLFunctions_3_3_Core* gl = d->gl;
    if (blend == BlendOff) {
        gl->glDisable(GL_BLEND);
        return;
    }
    gl->glEnable(GL_BLEND);
    // BlendOver expects colour already multiplied by alpha: (0.5, 0, 0) at alpha 0.5 over pure
    // blue gives half red and half blue. The other mode multiplies the colour itself but adds
    // alpha unscaled, so 0.5 over 0.5 gives 0.75 in both.
    if (blend == BlendOver)
        gl->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Expects three floats per position, two per texture coordinate and indices below count.
// glBufferData copies the arrays, so the caller may free them on return. The level must exist in
// the texture when there is one to show.
void NavigationGL::Draw(Primitive primitive, const float* positions, unsigned count, const float* texCoords,
                        const uint32_t* indices, unsigned indexCount, const QMatrix4x4& mvp, const float colour[4],
                        NavigationTexture* texture, int level)
{
    QOpenGLFunctions_3_3_Core* gl = d->gl;
    gl->glUseProgram(d->program);
    gl->glBindVertexArray(d->vao);
    gl->glBindBuffer(GL_ARRAY_BUFFER, d->positions);
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * 3 * sizeof(float)), positions, GL_STREAM_DRAW);
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    if (texCoords) {
        gl->glBindBuffer(GL_ARRAY_BUFFER, d->texCoords);
        gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * 2 * sizeof(float)), texCoords, GL_STREAM_DRAW);
        gl->glEnableVertexAttribArray(1);
        gl->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    } else {
        // The vertex array remembers attribute 1 from an earlier textured call, whose buffer may
        // hold fewer vertices than this one needs.
        gl->glDisableVertexAttribArray(1);
    }
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d->indices);
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCount * sizeof(uint32_t)), indices, GL_STREAM_DRAW);
    // A null or empty texture falls back to the plain colour.
    const bool textured = texture && !texture->IsNull();
    // QMatrix4x4 stores its values by column, as OpenGL expects, so no transpose is asked for.
    gl->glUniformMatrix4fv(d->mvpLoc, 1, GL_FALSE, mvp.constData());
    gl->glUniform4fv(d->colourLoc, 1, colour);
    gl->glUniform1i(d->texturedLoc, textured ? 1 : 0);
    gl->glUniform1i(d->imageLoc, 0);
    // Unit 0 is the one the sampler was pointed at, and it must be active before upload, which
    // binds the new texture to the active unit.
    gl->glActiveTexture(GL_TEXTURE0);
    if (textured)
        gl->glBindTexture(GL_TEXTURE_2D, d->upload(*texture, level, shared_from_this()));
    gl->glDrawElements(primitive == Lines ? GL_LINES : GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_INT, nullptr);
}

void NavigationGL::DrawMesh(int mesh, const QMatrix4x4& mvp, const float colour[4])
{
    // 0 is the sphere and 1 the rings; other numbers draw nothing.
    if (mesh < 0 || mesh > 1)
        return;
    QOpenGLFunctions_3_3_Core* gl = d->gl;
    d->buildMesh(mesh);
    gl->glUseProgram(d->program);
    gl->glBindVertexArray(d->meshes[mesh].vao);
    gl->glUniformMatrix4fv(d->mvpLoc, 1, GL_FALSE, mvp.constData());
    gl->glUniform4fv(d->colourLoc, 1, colour);
    gl->glUniform1i(d->texturedLoc, 0);
    // The meshes are wound counter-clockwise seen from outside.
    gl->glFrontFace(GL_CCW);
    gl->glDrawElements(GL_TRIANGLES, d->meshes[mesh].count, GL_UNSIGNED_INT, nullptr);
    // Back to the clockwise order that SaveState set for the quads; otherwise culling would hide
    // the next ones.
    gl->glFrontFace(GL_CW);
}

// Can be called whether or not the context is current. Once the context is gone there is nothing
// to delete, and the name 0 stands for a level that was not uploaded.
void NavigationGL::DeleteTexture(uint32_t name)
{
    if (!d->gl || !name)
        return;
    if (d->current())
        d->gl->glDeleteTextures(1, &name);
    else
        d->orphanTextures.push_back(name);
}

} // namespace Gyrant
