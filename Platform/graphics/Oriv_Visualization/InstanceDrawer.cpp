#include "InstanceDrawer.h"

#include "BrivoCamera.h"
#include "ModelInstances.h"
#include "SceneMesh.h"

#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/BBox.h>

#include <QOpenGLFunctions_3_3_Core>

#include <algorithm>
#include <array>
#include <map>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace kvon {

namespace {

// Per place: the placement's first three rows (relative to the places'
// origin) and its highlight (alpha 0: none). The model's normal goes by the
// placement's cofactors, so a place scaled unevenly is still lit right.
const char* const instanceDrawerColourVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec3 normal;
layout(location = 4) in vec4 row0;
layout(location = 5) in vec4 row1;
layout(location = 6) in vec4 row2;
layout(location = 7) in vec4 highlight;
uniform mat4 modelViewProjection;
uniform vec3 viewAxis;
out vec4 vertexColor;
flat out vec4 placeHighlight;
out float shade;
void main()
{
    vec3 a = vec3(row0.x, row1.x, row2.x), b = vec3(row0.y, row1.y, row2.y), c = vec3(row0.z, row1.z, row2.z);
    vec3 n = cross(b, c) * normal.x + cross(c, a) * normal.y + cross(a, b) * normal.z;
    float len = length(n);
    // Light along the view axis, both faces lit alike, as every mesh is.
    shade = 0.35 + 0.65 * (len > 0.0 ? abs(dot(n, viewAxis)) / len : 1.0);
    vertexColor = color;
    placeHighlight = highlight;
    vec4 p = vec4(position, 1.0);
    gl_Position = modelViewProjection * vec4(dot(row0, p), dot(row1, p), dot(row2, p), 1.0);
}
)";

const char* const instanceDrawerColourFragment = R"(#version 330 core
in vec4 vertexColor;
flat in vec4 placeHighlight;
in float shade;
uniform float lightScale;
uniform float brightness;
uniform float contrast;
uniform int colorize;
out vec4 fragColor;
void main()
{
    vec3 rgb = vertexColor.rgb * shade * lightScale;
    if (colorize == 1) {
        rgb = vec3(dot(rgb, vec3(0.299, 0.587, 0.114)));
    } else if (colorize == 2) {
        rgb = vec3(dot(rgb, vec3(0.393, 0.769, 0.189)), dot(rgb, vec3(0.349, 0.686, 0.168)),
                   dot(rgb, vec3(0.272, 0.534, 0.131)));
    }
    rgb = mix(rgb, placeHighlight.rgb * (0.55 + 0.45 * shade), placeHighlight.a);
    rgb = (rgb - 0.5) * (1.0 + contrast) + 0.5 + 0.5 * brightness;
    fragColor = vec4(clamp(rgb, 0.0, 1.0), 1.0);
}
)";

const char* const instanceDrawerIdVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 4) in vec4 row0;
layout(location = 5) in vec4 row1;
layout(location = 6) in vec4 row2;
uniform mat4 modelViewProjection;
uniform uint objectBase;
flat out uint objectId;
void main()
{
    objectId = objectBase + uint(gl_InstanceID) + 1u;
    vec4 p = vec4(position, 1.0);
    gl_Position = modelViewProjection * vec4(dot(row0, p), dot(row1, p), dot(row2, p), 1.0);
}
)";

const char* const instanceDrawerIdFragment = R"(#version 330 core
flat in uint objectId;
layout(location = 0) out uint fragId;
void main()
{
    fragId = objectId;
}
)";

struct InstanceDrawerVertex {
    float position[3];
    uint8_t color[4];
    float normal[3];
};

} // namespace

// What goes up per place (named outside the anonymous namespace: the
// drawer's private part holds a list of them).
struct SceneInstanceDrawerPlace {
    float rows[12];
    uint8_t highlight[4];
};
static_assert(sizeof(SceneInstanceDrawerPlace) == 52, "packed as the shader reads it");

// A closed level of few planes (a coarse box) goes up with its triangles
// by plane, and each subset of planes has its run of indices: a place draws
// only the planes whose front its eye sees (a box at most 3 of 6), as the
// features' facing groups leave their back faces out before the GPU.
constexpr size_t instanceDrawerMaxPlanes = 6;

struct InstanceDrawerPlane {
    Vec3d normal; // unit, outwards
    double offset = 0.0; // normal . x on the plane
};

struct SceneInstanceDrawer::Impl {
    struct GpuLevel {
        std::weak_ptr<const SceneMesh> mesh;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indices = 0;
        bool closed = false; // seen from outside only
        // Closed and of few planes: for each subset of them (bit k: plane
        // k) its first index and count; empty otherwise.
        std::vector<InstanceDrawerPlane> planes;
        std::vector<std::pair<GLsizei, GLsizei>> subsets;
        std::vector<GLint> subsetBase; // each subset's first vertex: its own block
    };
    QOpenGLFunctions_3_3_Core* gl = nullptr;
    GLuint colourProgram = 0, idProgram = 0;
    GLint colourMvp = -1, viewAxis = -1, lightScale = -1, brightness = -1, contrast = -1, colorize = -1;
    GLint idMvp = -1, objectBase = -1;
    GLuint placeBuffer = 0; // the places of one call, streamed
    std::unordered_map<const SceneMesh*, GpuLevel> levels;
    std::vector<SceneInstanceDrawerPlace> places;
    ModelInstances::Selection selection;
    std::vector<uint32_t> ordered; // places of one level, by the planes they see
    std::vector<uint8_t> seen;

    GpuLevel& upload(const std::shared_ptr<const SceneMesh>& mesh);
    static void splitByPlane(GpuLevel& level, std::vector<InstanceDrawerVertex>& vertices,
                             std::vector<uint32_t>& indices);
    void free(GpuLevel& level);
    void pointPlaces(size_t first);
};

SceneInstanceDrawer::SceneInstanceDrawer(QOpenGLFunctions_3_3_Core* gl, const Compile& compile)
    : d(std::make_unique<Impl>())
{
    d->gl = gl;
    d->colourProgram = compile(instanceDrawerColourVertex, instanceDrawerColourFragment);
    d->idProgram = compile(instanceDrawerIdVertex, instanceDrawerIdFragment);
    if (!isValid()) {
        KVON_LOG(Log::Error, "renderer: placed models are not drawn: their shaders do not build");
        return;
    }
    d->colourMvp = gl->glGetUniformLocation(d->colourProgram, "modelViewProjection");
    d->viewAxis = gl->glGetUniformLocation(d->colourProgram, "viewAxis");
    d->lightScale = gl->glGetUniformLocation(d->colourProgram, "lightScale");
    d->brightness = gl->glGetUniformLocation(d->colourProgram, "brightness");
    d->contrast = gl->glGetUniformLocation(d->colourProgram, "contrast");
    d->colorize = gl->glGetUniformLocation(d->colourProgram, "colorize");
    d->idMvp = gl->glGetUniformLocation(d->idProgram, "modelViewProjection");
    d->objectBase = gl->glGetUniformLocation(d->idProgram, "objectBase");
    gl->glGenBuffers(1, &d->placeBuffer);
}

SceneInstanceDrawer::~SceneInstanceDrawer() = default;

bool SceneInstanceDrawer::isValid() const
{
    return d->colourProgram != 0 && d->idProgram != 0;
}

SceneInstanceDrawer::Impl::GpuLevel& SceneInstanceDrawer::Impl::upload(const std::shared_ptr<const SceneMesh>& mesh)
{
    auto it = levels.find(mesh.get());
    if (it != levels.end()) {
        if (it->second.mesh.lock() == mesh)
            return it->second;
        free(it->second); // a freed mesh's address, now another's
        levels.erase(it);
    }
    // Each triangle's corners carry its (unit) normal; corners alike in
    // position, colour and normal are one vertex, so each place shades as
    // few as the model has (a box 24, not 36).
    std::vector<InstanceDrawerVertex> vertices;
    std::vector<uint32_t> indices;
    indices.reserve(mesh->indices.size());
    std::map<std::array<uint32_t, 7>, uint32_t> welded;
    for (size_t t = 0; t < mesh->triangleCount(); ++t) {
        const Vec3f& a = mesh->positions[mesh->indices[3 * t]];
        const Vec3f& b = mesh->positions[mesh->indices[3 * t + 1]];
        const Vec3f& c = mesh->positions[mesh->indices[3 * t + 2]];
        Vec3f n = cross(b - a, c - a);
        const float length = n.length();
        if (length > 0.0f)
            n = n / length;
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = mesh->indices[3 * t + size_t(k)];
            const Color& colour = mesh->colors[v];
            InstanceDrawerVertex out{{mesh->positions[v].x, mesh->positions[v].y, mesh->positions[v].z},
                                     {colour.r, colour.g, colour.b, colour.a},
                                     {n.x, n.y, n.z}};
            std::array<uint32_t, 7> key;
            std::memcpy(key.data(), out.position, 12);
            std::memcpy(key.data() + 3, out.color, 4);
            std::memcpy(key.data() + 4, out.normal, 12);
            const auto found = welded.emplace(key, uint32_t(vertices.size()));
            if (found.second)
                vertices.push_back(out);
            indices.push_back(found.first->second);
        }
    }
    GpuLevel level;
    level.mesh = mesh;
    level.indices = GLsizei(indices.size());
    level.closed = mesh->closed;
    if (level.closed)
        splitByPlane(level, vertices, indices);
    gl->glGenVertexArrays(1, &level.vao);
    gl->glGenBuffers(1, &level.vbo);
    gl->glGenBuffers(1, &level.ibo);
    gl->glBindVertexArray(level.vao);
    gl->glBindBuffer(GL_ARRAY_BUFFER, level.vbo);
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(InstanceDrawerVertex)), vertices.data(),
                     GL_STATIC_DRAW);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, level.ibo);
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    const GLsizei stride = sizeof(InstanceDrawerVertex);
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(InstanceDrawerVertex, position)));
    gl->glEnableVertexAttribArray(1);
    gl->glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(InstanceDrawerVertex, color)));
    gl->glEnableVertexAttribArray(2);
    gl->glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(InstanceDrawerVertex, normal)));
    gl->glBindBuffer(GL_ARRAY_BUFFER, placeBuffer);
    for (GLuint a = 4; a <= 7; ++a) {
        gl->glEnableVertexAttribArray(a);
        gl->glVertexAttribDivisor(a, 1);
    }
    pointPlaces(0);
    gl->glBindVertexArray(0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    return levels.emplace(mesh.get(), level).first->second;
}

// The triangles of a closed level by plane, and after the whole level's
// indices each subset's run; the level left whole where its triangles lie
// on more planes than a box has.
void SceneInstanceDrawer::Impl::splitByPlane(GpuLevel& level, std::vector<InstanceDrawerVertex>& vertices,
                                             std::vector<uint32_t>& indices)
{
    const size_t triangles = indices.size() / 3;
    if (triangles == 0)
        return;
    BBox3d box;
    for (const InstanceDrawerVertex& v : vertices)
        box.extend(Vec3d(v.position[0], v.position[1], v.position[2]));
    const double tolerance = 1e-5 * std::max(1.0, (box.max - box.min).length());
    std::vector<InstanceDrawerPlane> planes;
    std::vector<size_t> planeOf(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        const InstanceDrawerVertex& a = vertices[indices[3 * t]];
        const InstanceDrawerVertex& b = vertices[indices[3 * t + 1]];
        const InstanceDrawerVertex& c = vertices[indices[3 * t + 2]];
        const Vec3d pa(a.position[0], a.position[1], a.position[2]);
        const Vec3d pb(b.position[0], b.position[1], b.position[2]);
        const Vec3d pc(c.position[0], c.position[1], c.position[2]);
        Vec3d n = cross(pb - pa, pc - pa);
        const double length = n.length();
        if (!(length > 0.0))
            return; // a sliver faces nowhere: drawn whole
        n = n / length;
        const double offset = dot(n, pa);
        size_t k = 0;
        while (k < planes.size()
               && !((planes[k].normal - n).length() < 1e-5 && std::abs(planes[k].offset - offset) < tolerance))
            ++k;
        if (k == planes.size()) {
            if (planes.size() == instanceDrawerMaxPlanes)
                return;
            planes.push_back({n, offset});
        }
        planeOf[t] = k;
    }
    std::vector<std::vector<uint32_t>> byPlane(planes.size());
    for (size_t t = 0; t < triangles; ++t)
        byPlane[planeOf[t]].insert(byPlane[planeOf[t]].end(), indices.begin() + GLsizei(3 * t),
                                   indices.begin() + GLsizei(3 * t + 3));
    // Each subset draws from a block of only its own vertices, so a place
    // shades no vertex of a plane it leaves out.
    const size_t whole = indices.size();
    const size_t wholeVertices = vertices.size();
    level.subsets.assign(size_t(1) << planes.size(), {0, 0});
    level.subsetBase.assign(level.subsets.size(), 0);
    std::vector<int64_t> renumbered(wholeVertices);
    for (size_t mask = 1; mask < level.subsets.size(); ++mask) {
        const GLsizei first = GLsizei(indices.size());
        const uint32_t base = uint32_t(vertices.size());
        std::fill(renumbered.begin(), renumbered.end(), -1);
        for (size_t k = 0; k < planes.size(); ++k)
            if (mask & (size_t(1) << k))
                for (uint32_t v : byPlane[k]) {
                    if (renumbered[v] < 0) {
                        renumbered[v] = int64_t(vertices.size() - base);
                        const InstanceDrawerVertex copy = vertices[v];
                        vertices.push_back(copy);
                    }
                    indices.push_back(uint32_t(renumbered[v]));
                }
        level.subsets[mask] = {first, GLsizei(indices.size()) - first};
        level.subsetBase[mask] = GLint(base);
    }
    level.subsets[0] = {0, 0};
    level.planes = std::move(planes);
    level.indices = GLsizei(whole);
}

// With a level's vertex array and the place buffer bound: the per-place
// attributes from place `first` on.
void SceneInstanceDrawer::Impl::pointPlaces(size_t first)
{
    const GLsizei stride = sizeof(SceneInstanceDrawerPlace);
    const size_t base = first * sizeof(SceneInstanceDrawerPlace);
    for (GLuint r = 0; r < 3; ++r)
        gl->glVertexAttribPointer(4 + r, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + offsetof(SceneInstanceDrawerPlace, rows) + 16 * r));
    gl->glVertexAttribPointer(7, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(base + offsetof(SceneInstanceDrawerPlace, highlight)));
}

void SceneInstanceDrawer::Impl::free(GpuLevel& level)
{
    gl->glDeleteVertexArrays(1, &level.vao);
    gl->glDeleteBuffers(1, &level.vbo);
    gl->glDeleteBuffers(1, &level.ibo);
    level.vao = level.vbo = level.ibo = 0;
}

void SceneInstanceDrawer::draw(const ModelInstances& placed, const Frame& frame, uint32_t& objectBase,
                               std::vector<ObjectInfo>* objects, Counts& counts)
{
    if (!isValid() || !frame.camera)
        return;
    QOpenGLFunctions_3_3_Core* gl = d->gl;
    placed.select(frame.frustum, frame.camera->viewPoint().eye, d->selection);
    counts.culled += d->selection.culled;
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_STENCIL_TEST);
    gl->glDisable(GL_POLYGON_OFFSET_FILL);
    gl->glDisable(GL_POLYGON_OFFSET_LINE);
    float mvp[16];
    const Mat4d m = frame.projection * frame.camera->viewMatrix(placed.origin());
    for (int i = 0; i < 16; ++i)
        mvp[i] = float(m[i]);
    if (frame.idPass) {
        gl->glUseProgram(d->idProgram);
        gl->glUniformMatrix4fv(d->idMvp, 1, GL_FALSE, mvp);
    } else {
        gl->glUseProgram(d->colourProgram);
        gl->glUniformMatrix4fv(d->colourMvp, 1, GL_FALSE, mvp);
        gl->glUniform3f(d->viewAxis, float(frame.viewBack.x), float(frame.viewBack.y), float(frame.viewBack.z));
        gl->glUniform1f(d->lightScale, frame.lightScale);
        gl->glUniform1f(d->brightness, frame.brightness);
        gl->glUniform1f(d->contrast, frame.contrast);
        gl->glUniform1i(d->colorize, frame.colorize);
    }
    const auto& levels = placed.model().levels();
    for (size_t l = 0; l < levels.size() && l < d->selection.byLevel.size(); ++l) {
        const std::vector<uint32_t>& selected = d->selection.byLevel[l];
        if (selected.empty())
            continue;
        Impl::GpuLevel& gpu = d->upload(levels[l].mesh);
        // Runs of places that see the same planes, each drawn with those
        // alone; one run of the whole level where it is not split.
        std::vector<std::pair<size_t, size_t>> runs; // subset, places
        const std::vector<uint32_t>* order = &selected;
        if (!gpu.planes.empty()) {
            const Vec3d eye = frame.camera->viewPoint().eye;
            d->seen.resize(selected.size());
            std::vector<size_t> perSubset(gpu.subsets.size(), 0);
            for (size_t k = 0; k < selected.size(); ++k) {
                const Vec3d local = placed.inverse(selected[k]).transformPoint(eye);
                uint8_t mask = 0;
                for (size_t p = 0; p < gpu.planes.size(); ++p)
                    if (dot(gpu.planes[p].normal, local) > gpu.planes[p].offset)
                        mask = uint8_t(mask | (1u << p));
                d->seen[k] = mask;
                ++perSubset[mask];
            }
            std::vector<size_t> start(gpu.subsets.size(), 0);
            for (size_t m = 1; m < gpu.subsets.size(); ++m)
                start[m] = start[m - 1] + perSubset[m - 1];
            d->ordered.resize(selected.size());
            for (size_t k = 0; k < selected.size(); ++k)
                d->ordered[start[d->seen[k]]++] = selected[k];
            order = &d->ordered;
            // Places that see no front (the eye inside the box) draw nothing.
            const size_t hidden = perSubset[0];
            d->ordered.erase(d->ordered.begin(), d->ordered.begin() + GLsizei(hidden));
            for (size_t m = 1; m < gpu.subsets.size(); ++m)
                if (perSubset[m])
                    runs.emplace_back(m, perSubset[m]);
        } else {
            runs.emplace_back(0, selected.size());
        }
        const std::vector<uint32_t>& chosen = *order;
        d->places.resize(chosen.size());
        for (size_t k = 0; k < chosen.size(); ++k) {
            SceneInstanceDrawerPlace& out = d->places[k];
            std::memcpy(out.rows, placed.rows(chosen[k]).data(), sizeof out.rows);
            Color lit(0, 0, 0, 0);
            if (!frame.idPass && frame.highlight && frame.highlight(placed.object(chosen[k]), lit)) {
                out.highlight[0] = lit.r;
                out.highlight[1] = lit.g;
                out.highlight[2] = lit.b;
                out.highlight[3] = lit.a;
            } else {
                std::memset(out.highlight, 0, sizeof out.highlight);
            }
            if (objects)
                objects->push_back(placed.object(chosen[k]));
        }
        gl->glBindBuffer(GL_ARRAY_BUFFER, d->placeBuffer);
        gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d->places.size() * sizeof(SceneInstanceDrawerPlace)), d->places.data(),
                         GL_STREAM_DRAW);
        gl->glBindVertexArray(gpu.vao);
        // A model file need not be closed; its coarse box is, and loses
        // its back faces unless a place mirrors it.
        if (gpu.closed && !placed.mirrors())
            gl->glEnable(GL_CULL_FACE);
        else
            gl->glDisable(GL_CULL_FACE);
        // In pieces of about a flush each, flushed between.
        size_t runFirst = 0;
        for (const auto& [subset, runCount] : runs) {
            const GLsizei firstIndex = gpu.planes.empty() ? 0 : gpu.subsets[subset].first;
            const GLsizei indexCount = gpu.planes.empty() ? gpu.indices : gpu.subsets[subset].second;
            const GLint baseVertex = gpu.planes.empty() ? 0 : gpu.subsetBase[subset];
            const size_t perPlace = std::max<size_t>(1, size_t(indexCount / 3));
            const size_t piece = std::max<size_t>(1, size_t(std::max(1, frame.flushTriangles)) / perPlace);
            for (size_t done = 0; done < runCount; done += piece) {
                const size_t first = runFirst + done;
                const size_t count = std::min(piece, runCount - done);
                d->pointPlaces(first);
                if (frame.idPass)
                    gl->glUniform1ui(d->objectBase, objectBase + uint32_t(first));
                gl->glDrawElementsInstancedBaseVertex(
                    GL_TRIANGLES, indexCount, GL_UNSIGNED_INT,
                    reinterpret_cast<const void*>(size_t(firstIndex) * sizeof(uint32_t)), GLsizei(count), baseVertex);
                ++counts.drawCalls;
                if (first + count < chosen.size())
                    gl->glFlush();
            }
            counts.triangles += runCount * size_t(indexCount / 3);
            runFirst += runCount;
        }
        d->pointPlaces(0);
        counts.instances += chosen.size();
        counts.culled += selected.size() - chosen.size();
        objectBase += uint32_t(chosen.size());
    }
    gl->glDisable(GL_CULL_FACE);
    gl->glBindVertexArray(0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glUseProgram(0);
}

void SceneInstanceDrawer::collectGarbage()
{
    for (auto it = d->levels.begin(); it != d->levels.end();) {
        if (it->second.mesh.expired()) {
            d->free(it->second);
            it = d->levels.erase(it);
        } else {
            ++it;
        }
    }
}

void SceneInstanceDrawer::release()
{
    for (auto& level : d->levels)
        d->free(level.second);
    d->levels.clear();
    for (GLuint program : {d->colourProgram, d->idProgram})
        if (program)
            d->gl->glDeleteProgram(program);
    d->colourProgram = d->idProgram = 0;
    if (d->placeBuffer)
        d->gl->glDeleteBuffers(1, &d->placeBuffer);
    d->placeBuffer = 0;
}

} // namespace kvon
