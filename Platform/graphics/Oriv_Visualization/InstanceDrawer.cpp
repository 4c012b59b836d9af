#include "InstanceDrawer.h"

#include "BrivoCamera.h"
#include "ColourAdjustGlsl.h"
#include "MaterialTextures.h"
#include "ModelInstances.h"
#include "SceneMesh.h"
#include "ShadowPass.h"

#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/BBox.h>

#include <QOpenGLFunctions_3_3_Core>

#include <algorithm>
#include <array>
#include <map>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

namespace kvon {

namespace {

// The places of a call are read from a uniform block of four vectors
// each (uniforms cost llvmpipe a load, a buffer texture a texture fetch):
// the placement's first three rows (relative to the places' origin) and
// its highlight (alpha 0: none). A call draws a batch of copies of the
// model's vertices, each vertex with the number of its copy. The model's
// normal goes by the placement's cofactors, so a place scaled
// unevenly is still lit right.
const char* const instanceDrawerPlaceGlsl = R"(
layout(location = 0) in vec3 position;
layout(std140) uniform Places {
    vec4 places[1024];
};
uniform int placeBase;
// The vertex's copy in its batch (no integer division per vertex).
layout(location = 3) in float copy;
uniform mat4 modelViewProjection;
int placeIndex()
{
    return placeBase + int(copy);
}
vec4 placed(int place, out vec4 row0, out vec4 row1, out vec4 row2)
{
    row0 = places[4 * place];
    row1 = places[4 * place + 1];
    row2 = places[4 * place + 2];
    vec4 p = vec4(position, 1.0);
    return modelViewProjection * vec4(dot(row0, p), dot(row1, p), dot(row2, p), 1.0);
}
)";

// As the scene's programs, each feature a frame does not use is compiled
// out (llvmpipe runs every branch of a fragment shader): a level whose
// triangles each have one colour is lit per vertex and not interpolated
// (FLAT_COLOUR), highlights (HIGHLIGHT), colourising, brightness and
// contrast (ADJUST), material textures (TEXTURE). A triangle's corners
// share its normal: its shade is flat.
const char* const instanceDrawerColourVertex = R"(
layout(location = 1) in vec4 color;
layout(location = 2) in vec3 normal;
uniform float lightScale;
#if FLAT_COLOUR
flat out vec4 vertexColor;
#else
out vec4 vertexColor;
#endif
#if HIGHLIGHT
flat out vec4 placeHighlight;
#endif
#if TEXTURE
// The triangle's layer in the material textures (-1: its colour).
layout(location = 4) in vec2 texCoord;
layout(location = 5) in float texLayer;
out vec2 surfaceUv;
flat out float textureLayer;
#endif
flat out vec3 shade;
void main()
{
    int place = placeIndex();
    vec4 row0, row1, row2;
    gl_Position = placed(place, row0, row1, row2);
    vec3 a = vec3(row0.x, row1.x, row2.x), b = vec3(row0.y, row1.y, row2.y), c = vec3(row0.z, row1.z, row2.z);
    vec3 n = cross(b, c) * normal.x + cross(c, a) * normal.y + cross(a, b) * normal.z;
    float len = length(n);
    // Lit as every mesh is.
    shade = litBy(len > 0.0 ? n / len : vec3(0.0));
#if FLAT_COLOUR
    vertexColor = vec4(color.rgb * shade * lightScale, color.a);
#else
    vertexColor = color;
#endif
#if HIGHLIGHT
    placeHighlight = places[4 * place + 3];
#endif
#if TEXTURE
    surfaceUv = texCoord;
    textureLayer = texLayer;
#endif
#if SHADOWS
    vec4 model = vec4(position, 1.0);
    shadowCoord = shadowMatrix * vec4(dot(row0, model), dot(row1, model), dot(row2, model), 1.0);
#endif
}
)";

const char* const instanceDrawerColourFragment = R"(
#if FLAT_COLOUR
flat in vec4 vertexColor;
#else
in vec4 vertexColor;
#endif
#if HIGHLIGHT
flat in vec4 placeHighlight;
#endif
#if TEXTURE
in vec2 surfaceUv;
flat in float textureLayer;
uniform sampler2DArray materialTextures;
#endif
flat in vec3 shade;
uniform float lightScale;
out vec4 fragColor;
void main()
{
#if FLAT_COLOUR
    vec3 rgb = vertexColor.rgb;
#else
    vec3 rgb = vertexColor.rgb * shade * lightScale;
#endif
#if TEXTURE
    // The texture takes the place of the material's colour, lit alike.
    if (textureLayer >= 0.0)
        rgb = texture(materialTextures, vec3(surfaceUv, textureLayer)).rgb * shade * lightScale;
#endif
#if SHADOWS
    rgb *= 1.0 - shadowStrength * (1.0 - sunLight());
#endif
#if ADJUST
    rgb = colorized(rgb);
#endif
#if HIGHLIGHT
    rgb = mix(rgb, placeHighlight.rgb * (0.55 + 0.45 * shade), placeHighlight.a);
#endif
#if ADJUST
    rgb = adjusted(rgb);
#endif
    fragColor = vec4(clamp(rgb, 0.0, 1.0), 1.0);
}
)";

const char* const instanceDrawerIdVertex = R"(
uniform uint objectBase;
flat out uint objectId;
void main()
{
    int place = placeIndex();
    vec4 row0, row1, row2;
    gl_Position = placed(place, row0, row1, row2);
    objectId = objectBase + uint(place) + 1u;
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

// The places' depth seen from the sun.
const char* const instanceDrawerDepthVertex = R"(
void main()
{
    vec4 row0, row1, row2;
    gl_Position = placed(placeIndex(), row0, row1, row2);
}
)";

const char* const instanceDrawerDepthFragment = R"(#version 330 core
void main()
{
}
)";

} // namespace

// A corner of a model as it goes up (named outside the anonymous
// namespace, as the next: the drawer's private part holds lists of them).
struct SceneInstanceDrawerVertex {
    float position[3];
    uint8_t color[4];
    float normal[3];
    float uv[2];
    float layer; // in the material textures; -1: drawn in its colour
};

// What goes up per place (named outside the anonymous namespace: the
// drawer's private part holds lists of them): four vectors of the block.
struct SceneInstanceDrawerPlace {
    float rows[12];
    float highlight[4];
};
static_assert(sizeof(SceneInstanceDrawerPlace) == 64, "packed as the shader reads it");

// llvmpipe runs its whole vertex pipeline once per instance of an
// instanced call, so a model of a few triangles placed thousands of times
// cost that set-up each time. The places go instead in batches: a buffer
// holds up to this many copies of a run's vertices and indices, and one
// plain call draws as many places as the batch holds.
constexpr size_t instanceDrawerMaxBatch = 256;
// The places the shaders' block holds (16 KiB, what every device allows).
constexpr size_t instanceDrawerBlockPlaces = 256;
// The uniform-block binding point of the places, one the renderer leaves free.
constexpr GLuint instanceDrawerPlaceBinding = 3;

// The colour programs' features.
constexpr int instanceDrawerFlatColour = 1, instanceDrawerHighlight = 2, instanceDrawerAdjust = 4,
              instanceDrawerShadow = 8, instanceDrawerTexture = 16;
constexpr size_t instanceDrawerColourPrograms = 32;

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
    // Copies of one run of a level (its whole indices or a subset's), each
    // copy's vertices a block of their own.
    struct Batch {
        GLuint vao = 0, vbo = 0, ibo = 0, copies = 0;
        GLsizei places = 0, indicesPerPlace = 0;
    };
    struct GpuLevel {
        std::weak_ptr<const SceneMesh> mesh;
        GLuint vao = 0, vbo = 0, ibo = 0, copies = 0;
        GLsizei indices = 0;
        bool closed = false; // seen from outside only
        // Closed and of few planes: for each subset of them (bit k: plane
        // k) its first index and count; empty otherwise.
        std::vector<InstanceDrawerPlane> planes;
        std::vector<std::pair<GLsizei, GLsizei>> subsets;
        std::vector<GLint> subsetBase; // each subset's first vertex: its own block
        std::vector<GLint> subsetVertices; // and its number of vertices
        // The model's vertices and indices as they went up, for the batches.
        std::vector<SceneInstanceDrawerVertex> vertices;
        std::vector<uint32_t> indexList;
        std::unordered_map<size_t, Batch> batches; // by subset
        bool flatColour = false; // each triangle in one colour
        bool textured = false;   // some triangle has a texture layer
    };
    QOpenGLFunctions_3_3_Core* gl = nullptr;
    // The colour programs by feature (instanceDrawerFlatColour, ...), made
    // when first used; the one of every feature made at once.
    struct ColourProgram {
        GLuint program = 0;
        bool tried = false;
        GLint mvp = -1, viewAxis = -1, sunDirection = -1, sunColour = -1, lightScale = -1, brightness = -1, contrast = -1, colorize = -1;
        GLint placeBase = -1, materialTextures = -1;
        GLint shadowMatrix = -1, shadowMap = -1, shadowBias = -1, shadowTexel = -1, shadowStrength = -1,
              sunBelow = -1;
    };
    std::array<ColourProgram, instanceDrawerColourPrograms> colour;
    // The depth program of the shadow map, made when first cast.
    GLuint depthProgram = 0;
    bool depthTried = false;
    GLint depthMvp = -1, depthPlaceBase = -1;
    std::vector<std::vector<uint32_t>> castByLevel; // places cast, by level
    Compile compile;
    MaterialTextures* textures = nullptr;
    GLuint colourProgram = 0, idProgram = 0; // colourProgram: that of every feature
    GLint idMvp = -1, objectBase = -1;
    GLint idPlaceBase = -1;
    GLuint placeBuffer = 0; // the places of one level, streamed
    size_t alignPlaces = 1; // a block's range starts at a multiple of these
    std::unordered_map<const SceneMesh*, GpuLevel> levels;
    std::vector<SceneInstanceDrawerPlace> places;
    ModelInstances::Selection selection;
    std::vector<uint32_t> ordered; // places of one level, by the planes they see
    std::vector<uint8_t> seen;

    GpuLevel& upload(const std::shared_ptr<const SceneMesh>& mesh, int flushTriangles);
    static void splitByPlane(GpuLevel& level, std::vector<SceneInstanceDrawerVertex>& vertices,
                             std::vector<uint32_t>& indices);
    Batch& batch(GpuLevel& level, size_t subset, int flushTriangles);
    ColourProgram* colourFor(int features);
    void drawBatch(const GpuLevel& level, const Batch& batch, size_t subset, size_t count);
    void setShadowUniforms(const ColourProgram& program, const Shadows& shadows, const Vec3d& placesOrigin);
    bool depthProgramMade();
    void makeBuffers(GLuint& vao, GLuint& vbo, GLuint& ibo, GLuint& copies,
                     const std::vector<SceneInstanceDrawerVertex>& vertices, const std::vector<uint32_t>& indices,
                     const std::vector<float>& copyOf, bool textured);
    void free(GpuLevel& level);
};

SceneInstanceDrawer::SceneInstanceDrawer(QOpenGLFunctions_3_3_Core* gl, const Compile& compile,
                                         MaterialTextures* textures)
    : d(std::make_unique<Impl>())
{
    d->gl = gl;
    d->compile = compile;
    d->textures = textures;
    const std::string idVertex = std::string("#version 330 core\n") + instanceDrawerPlaceGlsl + instanceDrawerIdVertex;
    const Impl::ColourProgram* every = d->colourFor(instanceDrawerHighlight | instanceDrawerAdjust);
    d->colourProgram = every ? every->program : 0;
    d->idProgram = compile(idVertex.c_str(), instanceDrawerIdFragment);
    if (!isValid()) {
        KVON_LOG(Log::Error, "renderer: placed models are not drawn: their shaders do not build");
        return;
    }
    d->idMvp = gl->glGetUniformLocation(d->idProgram, "modelViewProjection");
    d->objectBase = gl->glGetUniformLocation(d->idProgram, "objectBase");
    d->idPlaceBase = gl->glGetUniformLocation(d->idProgram, "placeBase");
    gl->glUniformBlockBinding(d->idProgram, gl->glGetUniformBlockIndex(d->idProgram, "Places"),
                              instanceDrawerPlaceBinding);
    GLint alignment = 1;
    gl->glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    // The fewest places whose bytes are a multiple of the alignment.
    const size_t placeBytes = sizeof(SceneInstanceDrawerPlace);
    while (alignment > 0 && (d->alignPlaces * placeBytes) % size_t(alignment) != 0
           && d->alignPlaces < instanceDrawerBlockPlaces)
        ++d->alignPlaces;
    gl->glGenBuffers(1, &d->placeBuffer);
}

SceneInstanceDrawer::~SceneInstanceDrawer() = default;

bool SceneInstanceDrawer::isValid() const
{
    return d->colourProgram != 0 && d->idProgram != 0;
}

SceneInstanceDrawer::Impl::GpuLevel& SceneInstanceDrawer::Impl::upload(const std::shared_ptr<const SceneMesh>& mesh,
                                                                      int flushTriangles)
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
    std::vector<SceneInstanceDrawerVertex> vertices;
    std::vector<uint32_t> indices;
    indices.reserve(mesh->indices.size());
    // The layer of each of the mesh's textures (-1: none can be drawn).
    std::vector<float> layers;
    if (textures && mesh->textured() && mesh->texCoords.size() == mesh->positions.size()
        && mesh->triangleTextures.size() == mesh->triangleCount())
        for (const std::wstring& image : mesh->textures)
            layers.push_back(float(textures->layerOf(image)));
    const auto layerOf = [&](size_t triangle) {
        const size_t slot = layers.empty() ? 0 : mesh->triangleTextures[triangle];
        return slot > 0 && slot <= layers.size() ? layers[slot - 1] : -1.0f;
    };
    bool textured = false;
    std::map<std::array<uint32_t, 10>, uint32_t> welded;
    for (size_t t = 0; t < mesh->triangleCount(); ++t) {
        const Vec3f& a = mesh->positions[mesh->indices[3 * t]];
        const Vec3f& b = mesh->positions[mesh->indices[3 * t + 1]];
        const Vec3f& c = mesh->positions[mesh->indices[3 * t + 2]];
        Vec3f n = cross(b - a, c - a);
        const float length = n.length();
        if (length > 0.0f)
            n = n / length;
        const float layer = layerOf(t);
        textured = textured || layer >= 0.0f;
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = mesh->indices[3 * t + size_t(k)];
            const Color& colour = mesh->colors[v];
            const Vec2f uv = layer >= 0.0f ? mesh->texCoords[v] : Vec2f();
            SceneInstanceDrawerVertex out{{mesh->positions[v].x, mesh->positions[v].y, mesh->positions[v].z},
                                          {colour.r, colour.g, colour.b, colour.a},
                                          {n.x, n.y, n.z},
                                          {uv.x, uv.y},
                                          layer};
            std::array<uint32_t, 10> key;
            std::memcpy(key.data(), out.position, 12);
            std::memcpy(key.data() + 3, out.color, 4);
            std::memcpy(key.data() + 4, out.normal, 12);
            std::memcpy(key.data() + 7, out.uv, 8);
            std::memcpy(key.data() + 9, &out.layer, 4);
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
    level.textured = textured;
    // A texture is looked up per pixel: the colour is not flat.
    level.flatColour = !textured;
    for (size_t t = 0; t < mesh->triangleCount() && level.flatColour; ++t) {
        const Color& c0 = mesh->colors[mesh->indices[3 * t]];
        level.flatColour = c0 == mesh->colors[mesh->indices[3 * t + 1]] && c0 == mesh->colors[mesh->indices[3 * t + 2]];
    }
    if (level.closed)
        splitByPlane(level, vertices, indices);
    makeBuffers(level.vao, level.vbo, level.ibo, level.copies, vertices, indices,
                std::vector<float>(vertices.size(), 0.0f), textured);
    // Kept for the batches where two copies or more make a flush; a larger
    // level is drawn from its own buffers.
    if (size_t(level.indices / 3) * 2 <= size_t(std::max(1, flushTriangles))) {
        level.vertices = std::move(vertices);
        level.indexList = std::move(indices);
    }
    return levels.emplace(mesh.get(), level).first->second;
}

// The triangles of a closed level by plane, and after the whole level's
// indices each subset's run; the level left whole where its triangles lie
// on more planes than a box has.
void SceneInstanceDrawer::Impl::splitByPlane(GpuLevel& level, std::vector<SceneInstanceDrawerVertex>& vertices,
                                             std::vector<uint32_t>& indices)
{
    const size_t triangles = indices.size() / 3;
    if (triangles == 0)
        return;
    BBox3d box;
    for (const SceneInstanceDrawerVertex& v : vertices)
        box.extend(Vec3d(v.position[0], v.position[1], v.position[2]));
    const double tolerance = 1e-5 * std::max(1.0, (box.max - box.min).length());
    std::vector<InstanceDrawerPlane> planes;
    std::vector<size_t> planeOf(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        const SceneInstanceDrawerVertex& a = vertices[indices[3 * t]];
        const SceneInstanceDrawerVertex& b = vertices[indices[3 * t + 1]];
        const SceneInstanceDrawerVertex& c = vertices[indices[3 * t + 2]];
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
    level.subsetVertices.assign(level.subsets.size(), 0);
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
                        const SceneInstanceDrawerVertex copy = vertices[v];
                        vertices.push_back(copy);
                    }
                    indices.push_back(uint32_t(renumbered[v]));
                }
        level.subsets[mask] = {first, GLsizei(indices.size()) - first};
        level.subsetBase[mask] = GLint(base);
        level.subsetVertices[mask] = GLint(vertices.size() - base);
    }
    level.subsets[0] = {0, 0};
    level.planes = std::move(planes);
    level.indices = GLsizei(whole);
}

// A vertex array of the vertices (locations 0 to 2, with their texture
// coordinates and layer at 4 and 5 when textured), their copy numbers
// (location 3) and the indices, each in a buffer of its own.
void SceneInstanceDrawer::Impl::makeBuffers(GLuint& vao, GLuint& vbo, GLuint& ibo, GLuint& copies,
                                            const std::vector<SceneInstanceDrawerVertex>& vertices,
                                            const std::vector<uint32_t>& indices, const std::vector<float>& copyOf,
                                            bool textured)
{
    gl->glGenVertexArrays(1, &vao);
    gl->glGenBuffers(1, &vbo);
    gl->glGenBuffers(1, &ibo);
    gl->glGenBuffers(1, &copies);
    gl->glBindVertexArray(vao);
    gl->glBindBuffer(GL_ARRAY_BUFFER, vbo);
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(SceneInstanceDrawerVertex)), vertices.data(),
                     GL_STATIC_DRAW);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    const GLsizei stride = sizeof(SceneInstanceDrawerVertex);
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(SceneInstanceDrawerVertex, position)));
    gl->glEnableVertexAttribArray(1);
    gl->glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(SceneInstanceDrawerVertex, color)));
    gl->glEnableVertexAttribArray(2);
    gl->glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(SceneInstanceDrawerVertex, normal)));
    if (textured) {
        gl->glEnableVertexAttribArray(4);
        gl->glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(SceneInstanceDrawerVertex, uv)));
        gl->glEnableVertexAttribArray(5);
        gl->glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(SceneInstanceDrawerVertex, layer)));
    }
    gl->glBindBuffer(GL_ARRAY_BUFFER, copies);
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(copyOf.size() * sizeof(float)), copyOf.data(), GL_STATIC_DRAW);
    gl->glEnableVertexAttribArray(3);
    gl->glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(float), nullptr);
    gl->glBindVertexArray(0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

SceneInstanceDrawer::Impl::ColourProgram* SceneInstanceDrawer::Impl::colourFor(int features)
{
    ColourProgram& p = colour[size_t(features) % instanceDrawerColourPrograms];
    if (!p.tried) {
        p.tried = true;
        const auto on = [features](int feature) { return (features & feature) ? "1\n" : "0\n"; };
        const bool shadows = (features & instanceDrawerShadow) != 0;
        const std::string header = std::string("#version 330 core\n#define FLAT_COLOUR ") + on(instanceDrawerFlatColour)
                                   + "#define HIGHLIGHT " + on(instanceDrawerHighlight) + "#define ADJUST "
                                   + on(instanceDrawerAdjust) + "#define SHADOWS " + on(instanceDrawerShadow)
                                   + "#define TEXTURE " + on(instanceDrawerTexture);
        const std::string vertex =
            header + instanceDrawerPlaceGlsl + (shadows ? ShadowPass::VertexGlsl() : "") + ShadowPass::LightGlsl()
            + instanceDrawerColourVertex;
        const std::string fragment = header + (shadows ? ShadowPass::FragmentGlsl() : "") + colourAdjustGlsl()
                                     + instanceDrawerColourFragment;
        p.program = compile(vertex.c_str(), fragment.c_str());
        if (p.program) {
            const auto at = [&](const char* name) { return gl->glGetUniformLocation(p.program, name); };
            p.mvp = at("modelViewProjection");
            p.viewAxis = at("viewAxis");
            p.sunDirection = at("sunDirection");
            p.sunColour = at("sunColour");
            p.lightScale = at("lightScale");
            p.brightness = at("brightness");
            p.contrast = at("contrast");
            p.colorize = at("colorize");
            p.placeBase = at("placeBase");
            p.materialTextures = at("materialTextures");
            p.shadowMatrix = at("shadowMatrix");
            p.shadowMap = at("shadowMap");
            p.shadowBias = at("shadowBias");
            p.shadowTexel = at("shadowTexel");
            p.shadowStrength = at("shadowStrength");
            p.sunBelow = at("sunBelow");
            gl->glUniformBlockBinding(p.program, gl->glGetUniformBlockIndex(p.program, "Places"),
                                      instanceDrawerPlaceBinding);
        }
    }
    return p.program ? &p : nullptr;
}

// The batch of a level's run (0: the whole level), made on first use: as
// many copies as make about a flush's triangles, at most
// instanceDrawerMaxBatch; a level that alone makes a flush or more is
// drawn from its own buffers, a place a call.
SceneInstanceDrawer::Impl::Batch& SceneInstanceDrawer::Impl::batch(GpuLevel& level, size_t subset, int flushTriangles)
{
    auto found = level.batches.find(subset);
    if (found != level.batches.end())
        return found->second;
    const bool split = !level.planes.empty();
    const GLint base = split ? level.subsetBase[subset] : 0;
    const GLsizei vertexCount = split ? level.subsetVertices[subset] : GLsizei(level.vertices.size());
    const GLsizei firstIndex = split ? level.subsets[subset].first : 0;
    const GLsizei indexCount = split ? level.subsets[subset].second : level.indices;
    Batch made;
    made.indicesPerPlace = indexCount;
    const size_t perPlace = std::max<size_t>(1, size_t(indexCount / 3));
    const size_t copies = level.vertices.empty()
                              ? 1
                              : std::clamp<size_t>(size_t(std::max(1, flushTriangles)) / perPlace, 1,
                                                   instanceDrawerMaxBatch);
    made.places = GLsizei(copies);
    if (copies > 1) {
        std::vector<SceneInstanceDrawerVertex> vertices;
        std::vector<uint32_t> indices;
        std::vector<float> copyOf;
        copyOf.reserve(copies * size_t(vertexCount));
        vertices.reserve(copies * size_t(vertexCount));
        indices.reserve(copies * size_t(indexCount));
        for (size_t c = 0; c < copies; ++c) {
            vertices.insert(vertices.end(), level.vertices.begin() + base,
                            level.vertices.begin() + base + vertexCount);
            copyOf.insert(copyOf.end(), size_t(vertexCount), float(c));
            const uint32_t offset = uint32_t(c * size_t(vertexCount));
            for (GLsizei i = 0; i < indexCount; ++i)
                indices.push_back(level.indexList[size_t(firstIndex + i)] + offset);
        }
        makeBuffers(made.vao, made.vbo, made.ibo, made.copies, vertices, indices, copyOf, level.textured);
    }
    return level.batches.emplace(subset, made).first->second;
}

// One call of `count` places of a run, with the block's range bound.
void SceneInstanceDrawer::Impl::drawBatch(const GpuLevel& level, const Batch& batch, size_t subset, size_t count)
{
    if (batch.vao) {
        gl->glBindVertexArray(batch.vao);
        gl->glDrawElements(GL_TRIANGLES, GLsizei(count) * batch.indicesPerPlace, GL_UNSIGNED_INT, nullptr);
        return;
    }
    // One place a call from the level's own buffers, whose vertices are all
    // of copy 0.
    gl->glBindVertexArray(level.vao);
    const GLsizei firstIndex = level.planes.empty() ? 0 : level.subsets[subset].first;
    const GLint baseVertex = level.planes.empty() ? 0 : level.subsetBase[subset];
    gl->glDrawElementsBaseVertex(GL_TRIANGLES, batch.indicesPerPlace, GL_UNSIGNED_INT,
                                 reinterpret_cast<const void*>(size_t(firstIndex) * sizeof(uint32_t)), baseVertex);
}

void SceneInstanceDrawer::Impl::free(GpuLevel& level)
{
    gl->glDeleteVertexArrays(1, &level.vao);
    gl->glDeleteBuffers(1, &level.vbo);
    gl->glDeleteBuffers(1, &level.ibo);
    gl->glDeleteBuffers(1, &level.copies);
    level.vao = level.vbo = level.ibo = level.copies = 0;
    for (auto& [subset, batch] : level.batches) {
        gl->glDeleteVertexArrays(1, &batch.vao);
        gl->glDeleteBuffers(1, &batch.vbo);
        gl->glDeleteBuffers(1, &batch.ibo);
        gl->glDeleteBuffers(1, &batch.copies);
    }
    level.batches.clear();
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
    }
    const int frameFeatures = (frame.highlight ? instanceDrawerHighlight : 0)
                              | (frame.colorize != 0 || frame.brightness != 0.0f || frame.contrast != 0.0f
                                     ? instanceDrawerAdjust
                                     : 0)
                              | (frame.shadows ? instanceDrawerShadow : 0);
    const Impl::ColourProgram* current = nullptr;
    const auto& levels = placed.model().levels();
    for (size_t l = 0; l < levels.size() && l < d->selection.byLevel.size(); ++l) {
        const std::vector<uint32_t>& selected = d->selection.byLevel[l];
        if (selected.empty())
            continue;
        Impl::GpuLevel& gpu = d->upload(levels[l].mesh, frame.flushTriangles);
        const Impl::ColourProgram* program = nullptr;
        if (!frame.idPass) {
            const bool textured = gpu.textured && frame.bindTextures && frame.bindTextures();
            program = d->colourFor(frameFeatures | (gpu.flatColour ? instanceDrawerFlatColour : 0)
                                   | (textured ? instanceDrawerTexture : 0));
            if (!program)
                program = d->colourFor(instanceDrawerHighlight | instanceDrawerAdjust);
            if (!program)
                continue;
            if (program != current) {
                current = program;
                gl->glUseProgram(program->program);
                gl->glUniformMatrix4fv(program->mvp, 1, GL_FALSE, mvp);
                gl->glUniform3f(program->viewAxis, float(frame.viewBack.x), float(frame.viewBack.y),
                                float(frame.viewBack.z));
                // A frame given no sun is lit along the view axis.
                const bool sunGiven = frame.sunDirection.length() > 0.0;
                const Vec3d sun = sunGiven ? frame.sunDirection : frame.viewBack;
                const Vec3d sunColour = sunGiven ? frame.sunColour : Vec3d(1.0, 1.0, 1.0);
                gl->glUniform3f(program->sunDirection, float(sun.x), float(sun.y), float(sun.z));
                gl->glUniform3f(program->sunColour, float(sunColour.x), float(sunColour.y), float(sunColour.z));
                gl->glUniform1f(program->lightScale, frame.lightScale);
                gl->glUniform1f(program->brightness, frame.brightness);
                gl->glUniform1f(program->contrast, frame.contrast);
                gl->glUniform1i(program->colorize, frame.colorize);
                if (frame.shadows)
                    d->setShadowUniforms(*program, *frame.shadows, placed.origin());
                if (program->materialTextures >= 0)
                    gl->glUniform1i(program->materialTextures, 4);
            }
        }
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
                out.highlight[0] = lit.r / 255.0f;
                out.highlight[1] = lit.g / 255.0f;
                out.highlight[2] = lit.b / 255.0f;
                out.highlight[3] = lit.a / 255.0f;
            } else {
                std::fill(std::begin(out.highlight), std::end(out.highlight), 0.0f);
            }
            if (objects)
                objects->push_back(placed.object(chosen[k]));
        }
        if (chosen.empty()) {
            counts.culled += selected.size();
            continue;
        }
        // A whole block's worth past the last, so every range bound is as
        // long as the block.
        d->places.resize(chosen.size() + instanceDrawerBlockPlaces, SceneInstanceDrawerPlace{});
        gl->glBindBuffer(GL_UNIFORM_BUFFER, d->placeBuffer);
        gl->glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(d->places.size() * sizeof(SceneInstanceDrawerPlace)),
                         d->places.data(), GL_STREAM_DRAW);
        gl->glBindBuffer(GL_UNIFORM_BUFFER, 0);
        // A model file need not be closed; its coarse box is, and loses
        // its back faces unless a place mirrors it.
        if (gpu.closed && !placed.mirrors())
            gl->glEnable(GL_CULL_FACE);
        else
            gl->glDisable(GL_CULL_FACE);
        // In batches of about a flush each, flushed between.
        const GLint placeBase = frame.idPass ? d->idPlaceBase : program->placeBase;
        size_t runFirst = 0, unflushed = 0;
        for (const auto& [subset, runCount] : runs) {
            Impl::Batch& batch = d->batch(gpu, subset, frame.flushTriangles);
            for (size_t done = 0; done < runCount;) {
                const size_t first = runFirst + done;
                // The block's range from the aligned place at or before the first.
                const size_t from = first - first % d->alignPlaces;
                const size_t held = instanceDrawerBlockPlaces;
                const size_t count = std::min({size_t(batch.places), runCount - done, from + held - first});
                done += count;
                gl->glBindBufferRange(GL_UNIFORM_BUFFER, instanceDrawerPlaceBinding, d->placeBuffer,
                                      GLintptr(from * sizeof(SceneInstanceDrawerPlace)),
                                      GLsizeiptr(held * sizeof(SceneInstanceDrawerPlace)));
                if (frame.idPass)
                    gl->glUniform1ui(d->objectBase, objectBase + uint32_t(from));
                gl->glUniform1i(placeBase, GLint(first - from));
                d->drawBatch(gpu, batch, subset, count);
                ++counts.drawCalls;
                unflushed += count * size_t(batch.indicesPerPlace / 3);
                if (unflushed >= size_t(std::max(1, frame.flushTriangles)) && first + count < chosen.size()) {
                    gl->glFlush();
                    unflushed = 0;
                }
            }
            counts.triangles += runCount * size_t(batch.indicesPerPlace / 3);
            runFirst += runCount;
        }
        counts.instances += chosen.size();
        counts.culled += selected.size() - chosen.size();
        objectBase += uint32_t(chosen.size());
    }
    gl->glDisable(GL_CULL_FACE);
    gl->glBindVertexArray(0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glBindBufferBase(GL_UNIFORM_BUFFER, instanceDrawerPlaceBinding, 0);
    gl->glUseProgram(0);
}

// The map's lookup as the scene's programs make it (ShadowPass), for places
// around `placesOrigin`; the map is on unit 3. A program built without
// shadows has none of these and takes none.
void SceneInstanceDrawer::Impl::setShadowUniforms(const ColourProgram& program, const Shadows& shadows,
                                                  const Vec3d& placesOrigin)
{
    if (program.shadowMatrix < 0)
        return;
    const Mat4d m = ShadowPass::ShadowMatrix(shadows.lightViewProjection, shadows.lightOrigin, placesOrigin);
    float values[16];
    for (int i = 0; i < 16; ++i)
        values[i] = float(m[i]);
    gl->glUniformMatrix4fv(program.shadowMatrix, 1, GL_FALSE, values);
    gl->glUniform1i(program.shadowMap, 3);
    gl->glUniform1f(program.shadowBias, shadows.bias);
    gl->glUniform1f(program.shadowTexel, shadows.texel);
    gl->glUniform1f(program.shadowStrength, shadows.strength);
    gl->glUniform1i(program.sunBelow, shadows.sunBelow ? 1 : 0);
}

bool SceneInstanceDrawer::Impl::depthProgramMade()
{
    if (!depthTried) {
        depthTried = true;
        const std::string vertex = std::string("#version 330 core\n") + instanceDrawerPlaceGlsl + instanceDrawerDepthVertex;
        depthProgram = compile(vertex.c_str(), instanceDrawerDepthFragment);
        if (depthProgram) {
            depthMvp = gl->glGetUniformLocation(depthProgram, "modelViewProjection");
            depthPlaceBase = gl->glGetUniformLocation(depthProgram, "placeBase");
            gl->glUniformBlockBinding(depthProgram, gl->glGetUniformBlockIndex(depthProgram, "Places"),
                                      instanceDrawerPlaceBinding);
        } else {
            KVON_LOG(Log::Error, "renderer: placed models cast no shadows: their depth shader does not build");
        }
    }
    return depthProgram != 0;
}

void SceneInstanceDrawer::drawShadowCasters(const ModelInstances& placed, const Mat4d& lightViewProjection,
                                            const Vec3d& lightOrigin, const Vec3d& eye, int flushTriangles)
{
    if (!isValid() || placed.count() == 0 || !d->depthProgramMade())
        return;
    const int whole = ShadowPass::BoxInLight(placed.bounds(), lightViewProjection, lightOrigin);
    if (whole < 0)
        return;
    const auto& levels = placed.model().levels();
    d->castByLevel.resize(levels.size());
    for (auto& list : d->castByLevel)
        list.clear();
    for (size_t i = 0; i < placed.count(); ++i) {
        if (whole == 0 && ShadowPass::BoxInLight(placed.bounds(i), lightViewProjection, lightOrigin) < 0)
            continue;
        const size_t level = std::min(placed.levelOf(i, eye), levels.size() - 1);
        d->castByLevel[level].push_back(uint32_t(i));
    }
    QOpenGLFunctions_3_3_Core* gl = d->gl;
    gl->glUseProgram(d->depthProgram);
    const Mat4d m = lightViewProjection * Mat4d::translation(placed.origin() - lightOrigin);
    float mvp[16];
    for (int i = 0; i < 16; ++i)
        mvp[i] = float(m[i]);
    gl->glUniformMatrix4fv(d->depthMvp, 1, GL_FALSE, mvp);
    // Towards the sun: against the light's depth axis.
    const Vec3d towardsSun = -Vec3d(m(2, 0), m(2, 1), m(2, 2)).normalized();
    size_t unflushed = 0;
    for (size_t l = 0; l < levels.size(); ++l) {
        std::vector<uint32_t>& cast = d->castByLevel[l];
        if (cast.empty())
            continue;
        Impl::GpuLevel& gpu = d->upload(levels[l].mesh, flushTriangles);
        // A closed level of few planes casts the planes facing the sun: the
        // nearest depth is theirs, and half the corners go.
        std::vector<std::pair<size_t, size_t>> runs; // subset, places
        if (!gpu.planes.empty()) {
            d->seen.resize(cast.size());
            std::vector<size_t> perSubset(gpu.subsets.size(), 0);
            for (size_t k = 0; k < cast.size(); ++k) {
                const Vec3d local = placed.inverse(cast[k]).transformVector(towardsSun);
                uint8_t mask = 0;
                for (size_t p = 0; p < gpu.planes.size(); ++p)
                    if (dot(gpu.planes[p].normal, local) > 0.0)
                        mask = uint8_t(mask | (1u << p));
                if (mask == 0) // edge-on to every plane: cast them all
                    mask = uint8_t(gpu.subsets.size() - 1);
                d->seen[k] = mask;
                ++perSubset[mask];
            }
            std::vector<size_t> start(gpu.subsets.size(), 0);
            for (size_t mask = 1; mask < gpu.subsets.size(); ++mask)
                start[mask] = start[mask - 1] + perSubset[mask - 1];
            d->ordered.resize(cast.size());
            for (size_t k = 0; k < cast.size(); ++k)
                d->ordered[start[d->seen[k]]++] = cast[k];
            cast.swap(d->ordered);
            for (size_t mask = 1; mask < gpu.subsets.size(); ++mask)
                if (perSubset[mask])
                    runs.emplace_back(mask, perSubset[mask]);
        } else {
            runs.emplace_back(0, cast.size());
        }
        d->places.assign(cast.size() + instanceDrawerBlockPlaces, SceneInstanceDrawerPlace{});
        for (size_t k = 0; k < cast.size(); ++k)
            std::memcpy(d->places[k].rows, placed.rows(cast[k]).data(), sizeof d->places[k].rows);
        gl->glBindBuffer(GL_UNIFORM_BUFFER, d->placeBuffer);
        gl->glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(d->places.size() * sizeof(SceneInstanceDrawerPlace)),
                         d->places.data(), GL_STREAM_DRAW);
        gl->glBindBuffer(GL_UNIFORM_BUFFER, 0);
        size_t runFirst = 0;
        for (const auto& [subset, runCount] : runs) {
            Impl::Batch& batch = d->batch(gpu, subset, flushTriangles);
            for (size_t done = 0; done < runCount;) {
                const size_t first = runFirst + done;
                const size_t from = first - first % d->alignPlaces;
                const size_t count =
                    std::min({size_t(batch.places), runCount - done, from + instanceDrawerBlockPlaces - first});
                gl->glBindBufferRange(GL_UNIFORM_BUFFER, instanceDrawerPlaceBinding, d->placeBuffer,
                                      GLintptr(from * sizeof(SceneInstanceDrawerPlace)),
                                      GLsizeiptr(instanceDrawerBlockPlaces * sizeof(SceneInstanceDrawerPlace)));
                gl->glUniform1i(d->depthPlaceBase, GLint(first - from));
                d->drawBatch(gpu, batch, subset, count);
                done += count;
                unflushed += count * size_t(batch.indicesPerPlace / 3);
                if (unflushed >= size_t(std::max(1, flushTriangles))) {
                    gl->glFlush();
                    unflushed = 0;
                }
            }
            runFirst += runCount;
        }
    }
    gl->glBindVertexArray(0);
    gl->glBindBufferBase(GL_UNIFORM_BUFFER, instanceDrawerPlaceBinding, 0);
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
    for (auto& p : d->colour) {
        if (p.program)
            d->gl->glDeleteProgram(p.program);
        p = Impl::ColourProgram();
        p.tried = true; // none made again once released
    }
    if (d->idProgram)
        d->gl->glDeleteProgram(d->idProgram);
    if (d->depthProgram)
        d->gl->glDeleteProgram(d->depthProgram);
    d->depthProgram = 0;
    d->depthTried = true;
    d->colourProgram = d->idProgram = 0;
    if (d->placeBuffer)
        d->gl->glDeleteBuffers(1, &d->placeBuffer);
    d->placeBuffer = 0;
}

} // namespace kvon
