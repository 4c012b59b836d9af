#include "SceneRenderer.h"

#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/BrivoCamera.h>

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <unordered_map>

namespace kvon {

namespace {

const char* const sceneRendererMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 2) in uint objectIndex;
uniform mat4 modelView;
uniform mat4 projection;
uniform uint objectBase;
out vec3 eyePosition;
out vec4 vertexColor;
flat out uint objectId;
void main()
{
    vec4 eye = modelView * vec4(position, 1.0);
    eyePosition = eye.xyz;
    vertexColor = color;
    objectId = objectBase + objectIndex + 1u;
    gl_Position = projection * eye;
}
)";

const char* const sceneRendererMeshFragment = R"(#version 330 core
in vec3 eyePosition;
in vec4 vertexColor;
flat in uint objectId;
uniform int idPass;
out vec4 fragColor;
void main()
{
    if (idPass != 0) {
        fragColor = vec4(float(objectId & 255u), float((objectId >> 8) & 255u),
                         float((objectId >> 16) & 255u), 255.0) / 255.0;
        return;
    }
    // Flat normal from the screen derivatives; light along the view axis,
    // both faces lit alike.
    vec3 n = normalize(cross(dFdx(eyePosition), dFdy(eyePosition)));
    float diffuse = abs(n.z);
    fragColor = vec4(vertexColor.rgb * (0.35 + 0.65 * diffuse), vertexColor.a);
}
)";

const char* const sceneRendererOverlayVertex = R"(#version 330 core
out vec2 uv;
void main()
{
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    uv = vec2(corner.x, 1.0 - corner.y); // image rows run downwards
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const sceneRendererOverlayFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D overlay;
out vec4 fragColor;
void main()
{
    fragColor = texture(overlay, uv);
}
)";

struct SceneRendererVertex {
    float position[3];
    uint8_t color[4];
    uint32_t object;
};

void sceneRendererToFloats(const Mat4d& m, float* out)
{
    for (int i = 0; i < 16; ++i)
        out[i] = static_cast<float>(m[i]);
}

} // namespace

struct SceneRenderer::Impl {
    struct GpuMesh {
        std::weak_ptr<const SceneMesh> mesh;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };

    QOpenGLContext* context = nullptr; // the one whose objects these are
    QOpenGLFunctions_3_3_Core* gl = nullptr;
    GLuint meshProgram = 0, overlayProgram = 0;
    GLint modelViewLoc = -1, projectionLoc = -1, objectBaseLoc = -1, idPassLoc = -1, overlayLoc = -1;
    GLuint overlayTexture = 0, emptyVao = 0;
    QSize overlaySize;
    std::unordered_map<const SceneMesh*, GpuMesh> meshes;

    GLuint compile(const char* vertex, const char* fragment);
    GpuMesh& upload(const std::shared_ptr<const SceneMesh>& mesh);
    void release(GpuMesh& m);
    void draw(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter, const BrivoCamera& camera,
              const Region& region, bool idPass, std::vector<ObjectInfo>* objects);
};

GLuint SceneRenderer::Impl::compile(const char* vertex, const char* fragment)
{
    const auto stage = [this](GLenum type, const char* source) -> GLuint {
        const GLuint shader = gl->glCreateShader(type);
        gl->glShaderSource(shader, 1, &source, nullptr);
        gl->glCompileShader(shader);
        GLint ok = 0;
        gl->glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char text[1024] = {};
            gl->glGetShaderInfoLog(shader, sizeof(text) - 1, nullptr, text);
            KVON_LOG(Log::Error, "renderer: shader does not compile: " << text);
            gl->glDeleteShader(shader);
            return 0;
        }
        return shader;
    };
    const GLuint vs = stage(GL_VERTEX_SHADER, vertex);
    const GLuint fs = stage(GL_FRAGMENT_SHADER, fragment);
    GLuint program = 0;
    if (vs && fs) {
        program = gl->glCreateProgram();
        gl->glAttachShader(program, vs);
        gl->glAttachShader(program, fs);
        gl->glLinkProgram(program);
        GLint ok = 0;
        gl->glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            KVON_LOG(Log::Error, "renderer: shader program does not link");
            gl->glDeleteProgram(program);
            program = 0;
        }
    }
    if (vs)
        gl->glDeleteShader(vs);
    if (fs)
        gl->glDeleteShader(fs);
    return program;
}

SceneRenderer::Impl::GpuMesh& SceneRenderer::Impl::upload(const std::shared_ptr<const SceneMesh>& mesh)
{
    auto it = meshes.find(mesh.get());
    if (it != meshes.end()) {
        if (it->second.mesh.lock() == mesh)
            return it->second;
        release(it->second); // the address of a freed mesh, now another one
        meshes.erase(it);
    }
    // A vertex carries its triangle's feature; a vertex shared by triangles
    // of two features is duplicated, so each triangle keeps its own.
    std::vector<SceneRendererVertex> vertices(mesh->positions.size());
    std::vector<uint32_t> owner(mesh->positions.size(), UINT32_MAX);
    for (size_t v = 0; v < vertices.size(); ++v) {
        const Vec3f& p = mesh->positions[v];
        const Color& c = mesh->colors[v];
        vertices[v] = SceneRendererVertex{{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a}, 0};
    }
    std::vector<uint32_t> indices = mesh->indices;
    std::unordered_map<uint64_t, uint32_t> copies;
    for (size_t t = 0; t < mesh->triangleCount(); ++t) {
        const uint32_t object = mesh->triangleObjects[t];
        for (int k = 0; k < 3; ++k) {
            uint32_t& index = indices[3 * t + k];
            if (owner[index] == UINT32_MAX || owner[index] == object) {
                owner[index] = object;
                vertices[index].object = object;
                continue;
            }
            const uint64_t key = uint64_t(index) << 32 | object;
            auto copy = copies.find(key);
            if (copy == copies.end()) {
                SceneRendererVertex duplicate = vertices[index];
                duplicate.object = object;
                vertices.push_back(duplicate);
                copy = copies.emplace(key, static_cast<uint32_t>(vertices.size() - 1)).first;
            }
            index = copy->second;
        }
    }

    GpuMesh m;
    m.mesh = mesh;
    m.indexCount = static_cast<GLsizei>(indices.size());
    gl->glGenVertexArrays(1, &m.vao);
    gl->glBindVertexArray(m.vao);
    gl->glGenBuffers(1, &m.vbo);
    gl->glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SceneRendererVertex)),
                     vertices.data(), GL_STATIC_DRAW);
    gl->glGenBuffers(1, &m.ibo);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(SceneRendererVertex);
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(SceneRendererVertex, position)));
    gl->glEnableVertexAttribArray(1);
    gl->glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(SceneRendererVertex, color)));
    gl->glEnableVertexAttribArray(2);
    gl->glVertexAttribIPointer(2, 1, GL_UNSIGNED_INT, stride,
                               reinterpret_cast<const void*>(offsetof(SceneRendererVertex, object)));
    gl->glBindVertexArray(0);
    return meshes.emplace(mesh.get(), m).first->second;
}

void SceneRenderer::Impl::release(GpuMesh& m)
{
    gl->glDeleteVertexArrays(1, &m.vao);
    gl->glDeleteBuffers(1, &m.vbo);
    gl->glDeleteBuffers(1, &m.ibo);
    m = GpuMesh();
}

void SceneRenderer::Impl::draw(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                               const BrivoCamera& camera, const Region& region, bool idPass,
                               std::vector<ObjectInfo>* objects)
{
    gl->glViewport(0, 0, std::max(1, region.subWidth), std::max(1, region.subHeight));
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_DITHER);
    gl->glEnable(GL_DEPTH_TEST);
    // Equal depths: the later drawn wins, as in a pick.
    gl->glDepthFunc(GL_LEQUAL);
    gl->glDepthMask(GL_TRUE);
    if (idPass)
        gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    else
        gl->glClearColor(0.62f, 0.74f, 0.86f, 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera.hasView() || region.width <= 0 || region.height <= 0)
        return;

    float projection[16];
    sceneRendererToFloats(camera.projectionMatrix(region.width, region.height, region.x0, region.y0,
                                                  region.subWidth, region.subHeight),
                          projection);
    gl->glUseProgram(meshProgram);
    gl->glUniformMatrix4fv(projectionLoc, 1, GL_FALSE, projection);
    gl->glUniform1i(idPassLoc, idPass ? 1 : 0);
    BrivoCamera viewCamera = camera; // the frustum of the whole view
    viewCamera.setViewportSize(region.width, region.height);
    const Frustum frustum = viewCamera.frustum();
    uint32_t objectBase = 0;
    for (const auto& entry : entries) {
        if ((filter && !filter(entry->layer, entry->ground)) || !frustum.intersects(entry->bounds))
            continue;
        for (const auto& tree : entry->meshes) {
            const auto& mesh = tree->sharedMesh();
            if (!frustum.intersects(tree->bounds()))
                continue;
            GpuMesh& gpu = upload(mesh);
            float modelView[16];
            sceneRendererToFloats(camera.viewMatrix(mesh->origin), modelView);
            gl->glUniformMatrix4fv(modelViewLoc, 1, GL_FALSE, modelView);
            gl->glUniform1ui(objectBaseLoc, objectBase);
            if (mesh->closed)
                gl->glEnable(GL_CULL_FACE);
            else
                gl->glDisable(GL_CULL_FACE);
            gl->glBindVertexArray(gpu.vao);
            gl->glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
            if (objects)
                objects->insert(objects->end(), mesh->objects.begin(), mesh->objects.end());
            objectBase += static_cast<uint32_t>(mesh->objects.size());
        }
    }
    gl->glBindVertexArray(0);
    gl->glDisable(GL_CULL_FACE);
    gl->glUseProgram(0);
}

SceneRenderer::SceneRenderer() : d(std::make_unique<Impl>()) {}

SceneRenderer::~SceneRenderer()
{
    if (!d->gl || QOpenGLContext::currentContext() != d->context)
        return; // the context went first and took its objects with it
    for (auto& m : d->meshes)
        d->release(m.second);
    d->gl->glDeleteProgram(d->meshProgram);
    d->gl->glDeleteProgram(d->overlayProgram);
    d->gl->glDeleteTextures(1, &d->overlayTexture);
    d->gl->glDeleteVertexArrays(1, &d->emptyVao);
}

bool SceneRenderer::initialize()
{
    if (d->meshProgram)
        return true;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context) {
        KVON_LOG(Log::Error, "renderer: no current OpenGL context");
        return false;
    }
    d->context = context;
    d->gl = context->versionFunctions<QOpenGLFunctions_3_3_Core>();
    if (!d->gl || !d->gl->initializeOpenGLFunctions()) {
        d->gl = nullptr;
        KVON_LOG(Log::Error, "renderer: the OpenGL context offers no 3.3 core profile");
        return false;
    }
    d->meshProgram = d->compile(sceneRendererMeshVertex, sceneRendererMeshFragment);
    d->overlayProgram = d->compile(sceneRendererOverlayVertex, sceneRendererOverlayFragment);
    if (!d->meshProgram || !d->overlayProgram)
        return false;
    d->modelViewLoc = d->gl->glGetUniformLocation(d->meshProgram, "modelView");
    d->projectionLoc = d->gl->glGetUniformLocation(d->meshProgram, "projection");
    d->objectBaseLoc = d->gl->glGetUniformLocation(d->meshProgram, "objectBase");
    d->idPassLoc = d->gl->glGetUniformLocation(d->meshProgram, "idPass");
    d->overlayLoc = d->gl->glGetUniformLocation(d->overlayProgram, "overlay");
    d->gl->glGenVertexArrays(1, &d->emptyVao);
    d->gl->glGenTextures(1, &d->overlayTexture);
    return true;
}

bool SceneRenderer::isValid() const
{
    return d->meshProgram != 0 && d->overlayProgram != 0;
}

void SceneRenderer::fitClipRange(BrivoCamera& camera, const RenderList::Snapshot& entries)
{
    BBox3d box;
    for (const auto& entry : entries)
        box.extend(entry->bounds);
    if (box.isEmpty() || !camera.hasView())
        return;
    const Vec3d eye = camera.viewPoint().eye;
    double farthest = 0.0, nearest = std::numeric_limits<double>::max();
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3d p((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                      (corner & 4) ? box.max.z : box.min.z);
        const double depth = dot(p - eye, camera.forward());
        farthest = std::max(farthest, depth);
        nearest = std::min(nearest, depth);
    }
    const double farDistance = std::max(farthest * 1.01, 1.0);
    // A 24-bit depth buffer resolves about 1 : 10^5 between near and far.
    const double nearDistance = std::max(nearest * 0.99, farDistance * 1e-5);
    camera.setClipRange(nearDistance, farDistance);
}

void SceneRenderer::drawColour(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                               const BrivoCamera& camera, const Region& region)
{
    if (isValid())
        d->draw(entries, filter, camera, region, false, nullptr);
}

void SceneRenderer::drawIds(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                            const BrivoCamera& camera, const Region& region, std::vector<ObjectInfo>& objects)
{
    if (isValid())
        d->draw(entries, filter, camera, region, true, &objects);
}

void SceneRenderer::drawOverlay(const QImage& overlay)
{
    if (!isValid() || overlay.isNull())
        return;
    const QImage image = overlay.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QOpenGLFunctions_3_3_Core* gl = d->gl;
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, d->overlayTexture);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (d->overlaySize != image.size()) { // storage once per size, then only the pixels
        d->overlaySize = image.size();
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         image.constBits());
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                            image.constBits());
    }
    gl->glViewport(0, 0, image.width(), image.height());
    gl->glDisable(GL_DEPTH_TEST);
    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl->glUseProgram(d->overlayProgram);
    gl->glUniform1i(d->overlayLoc, 0);
    gl->glBindVertexArray(d->emptyVao);
    gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl->glBindVertexArray(0);
    gl->glUseProgram(0);
    gl->glDisable(GL_BLEND);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

void SceneRenderer::collectGarbage()
{
    if (!d->gl)
        return;
    for (auto it = d->meshes.begin(); it != d->meshes.end();) {
        if (it->second.mesh.expired()) {
            d->release(it->second);
            it = d->meshes.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace kvon
