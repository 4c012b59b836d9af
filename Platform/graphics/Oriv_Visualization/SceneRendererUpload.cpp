// SceneRenderer's meshes on the GPU: their buffers made and shared, their highlights, and their release.

#include <Oriv_Visualization/SceneRendererImpl.h>

#include <Oriv_Visualization/FacingGroups.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

namespace kvon {

namespace {

uint32_t sceneRendererPackNormal(const Vec3d& n)
{
    const auto pack = [](double c) {
        const int v = static_cast<int>(std::lround(std::clamp(c, -1.0, 1.0) * 511.0));
        return static_cast<uint32_t>(v) & 0x3FFu;
    };
    return pack(n.x) | pack(n.y) << 10 | pack(n.z) << 20;
}

} // namespace

uint8_t SceneRenderer::Impl::highlightSlot(const ObjectInfo& object) const
{
    auto it = highlights->find(object);
    if (it == highlights->end() && object.featurePartID() != -1)
        it = highlights->find(object.getParentFeature());
    if (it == highlights->end())
        return 0;
    const auto colour = std::find(highlightPalette.begin(), highlightPalette.end(), it->second);
    return uint8_t(1 + std::min<ptrdiff_t>(colour - highlightPalette.begin(), sceneRendererHighlightColours - 2));
}

bool SceneRenderer::Impl::prepareHighlight(GpuMesh& gpu, const SceneMesh& mesh)
{
    if (!highlights || highlights->empty())
        return false;
    if (gpu.highlightRevision == highlightRevision)
        return gpu.highlighted;
    gpu.highlightRevision = highlightRevision;
    std::vector<uint8_t> slots(std::max<size_t>(1, mesh.objects.size()), 0);
    bool any = false;
    for (size_t i = 0; i < mesh.objects.size(); ++i) {
        slots[i] = highlightSlot(mesh.objects[i]);
        any = any || slots[i] != 0;
    }
    // A mesh keeps its buffer once made: what was highlighted once is
    // likely to be again.
    gpu.highlighted = any;
    if (!any && !gpu.highlightBuffer)
        return false;
    if (!gpu.highlightBuffer) {
        gl->glGenBuffers(1, &gpu.highlightBuffer);
        gl->glGenTextures(1, &gpu.highlightTexture);
    }
    gl->glBindBuffer(GL_TEXTURE_BUFFER, gpu.highlightBuffer);
    gl->glBufferData(GL_TEXTURE_BUFFER, GLsizeiptr(slots.size()), slots.data(), GL_DYNAMIC_DRAW);
    gl->glBindBuffer(GL_TEXTURE_BUFFER, 0);
    gl->glActiveTexture(GL_TEXTURE1);
    gl->glBindTexture(GL_TEXTURE_BUFFER, gpu.highlightTexture);
    gl->glTexBuffer(GL_TEXTURE_BUFFER, GL_R8UI, gpu.highlightBuffer);
    gl->glBindTexture(GL_TEXTURE_BUFFER, 0);
    gl->glActiveTexture(GL_TEXTURE0);
    return any;
}

SceneRenderer::Impl::GpuMesh& SceneRenderer::Impl::upload(const std::shared_ptr<const SceneMesh>& mesh, bool& made)
{
    made = false;
    auto it = meshes.find(mesh.get());
    if (it != meshes.end()) {
        if (it->second.mesh.lock() == mesh)
            return it->second;
        release(it->second); // the address of a freed mesh, now another one
        meshes.erase(it);
    }
    GpuMesh m;
    m.mesh = mesh;
    gl->glGenVertexArrays(1, &m.vao);
    gl->glBindVertexArray(m.vao);
    if (meshShare) {
        m.buffers = meshShare->obtain(mesh, [&] { return makeBuffers(*mesh); }, made);
        // Another context's buffers: their data is there once it says so.
        if (!made)
            gl->glWaitSync(meshShare->awaitReady(*m.buffers, [this] { fenceMade(true); })->sync, 0,
                           GL_TIMEOUT_IGNORED);
    } else {
        m.buffers = makeBuffers(*mesh);
        made = true;
    }
    bindVertexLayout(m.buffers->vbo, m.buffers->ibo, m.buffers->textureVbo);
    gl->glBindVertexArray(0);
    for (const std::wstring& image : mesh->textures)
        m.textureLayers.push_back(materialTextures.layerOf(image));
    if (std::all_of(m.textureLayers.begin(), m.textureLayers.end(), [](GLint layer) { return layer < 0; }))
        m.textureLayers.clear();
    return meshes.emplace(mesh.get(), std::move(m)).first->second;
}

// With a vertex array bound: its attributes from `vbo`, its indices `ibo`.
void SceneRenderer::Impl::bindVertexLayout(GLuint vbo, GLuint ibo, GLuint textureVbo)
{
    if (textureVbo) {
        const GLsizei stride = sizeof(SceneRendererTextureVertex);
        gl->glBindBuffer(GL_ARRAY_BUFFER, textureVbo);
        gl->glEnableVertexAttribArray(4);
        gl->glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(SceneRendererTextureVertex, uv)));
        gl->glEnableVertexAttribArray(5);
        gl->glVertexAttribIPointer(5, 1, GL_UNSIGNED_INT, stride,
                                   reinterpret_cast<const void*>(offsetof(SceneRendererTextureVertex, slot)));
    }
    gl->glBindBuffer(GL_ARRAY_BUFFER, vbo);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const GLsizei stride = sizeof(SceneRendererVertex);
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(SceneRendererVertex, position)));
    gl->glEnableVertexAttribArray(1);
    gl->glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(SceneRendererVertex, color)));
    gl->glEnableVertexAttribArray(2);
    gl->glVertexAttribPointer(2, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(SceneRendererVertex, normal)));
    gl->glEnableVertexAttribArray(3);
    gl->glVertexAttribIPointer(3, 1, GL_UNSIGNED_INT, stride,
                               reinterpret_cast<const void*>(offsetof(SceneRendererVertex, object)));
}

// With the mesh's vertex array bound (the element buffer binds to it).
std::shared_ptr<SceneRendererMeshBuffers> SceneRenderer::Impl::makeBuffers(const SceneMesh& mesh)
{
    // Each triangle's last vertex carries its flat attributes (normal and
    // feature). Triangles with equal attributes may share that vertex, the
    // corners are rotated (keeping the winding) to put a free one last, and
    // only where none is left is a vertex duplicated.
    //
    // Corners that repeat a position and colour (a tessellated polygon lists
    // each triangle's own) become one vertex first: the driver then shades
    // each once.
    std::vector<SceneRendererVertex>& vertices = scratch.vertices;
    vertices.clear();
    vertices.reserve(mesh.positions.size());
    std::vector<uint32_t>& welded = scratch.welded;
    welded.resize(mesh.positions.size());
    const bool textured = mesh.textured();
    std::vector<SceneRendererTextureVertex>& textureVertices = scratch.textureVertices;
    textureVertices.clear();
    {
        auto& seen = scratch.seen;
        // Clearing empties every bucket: a table grown for a large mesh goes
        // rather than be cleared again for each small one after it.
        if (seen.bucket_count() > 4 * mesh.positions.size() + 1024)
            decltype(scratch.seen)().swap(seen);
        else
            seen.clear();
        seen.reserve(mesh.positions.size());
        for (size_t v = 0; v < mesh.positions.size(); ++v) {
            const Vec3f& p = mesh.positions[v];
            const Color& c = mesh.colors[v];
            const Vec2f uv = textured && v < mesh.texCoords.size() ? mesh.texCoords[v] : Vec2f();
            SceneRendererCorner key{{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
            const auto found = seen.emplace(key, static_cast<uint32_t>(vertices.size()));
            if (found.second) {
                vertices.push_back(SceneRendererVertex{{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a}, 0, 0});
                if (textured)
                    textureVertices.push_back(SceneRendererTextureVertex{{uv.x, uv.y}, 0});
            }
            welded[v] = found.first->second;
        }
    }
    std::vector<uint8_t>& provoking = scratch.provoking;
    provoking.assign(vertices.size(), 0);
    std::vector<uint32_t>& indices = scratch.indices;
    indices.resize(mesh.indices.size());
    std::vector<uint32_t>& order = scratch.order;
    std::vector<FacingGroup> facing = FacingGroups::Sort(mesh, order);
    bool flatColour = true;
    for (size_t drawn = 0; drawn < mesh.triangleCount(); ++drawn) {
        const size_t t = order[drawn];
        const uint32_t* original = &mesh.indices[3 * t];
        const Color& c0 = mesh.colors[original[0]];
        flatColour = flatColour && c0 == mesh.colors[original[1]] && c0 == mesh.colors[original[2]];
        const uint32_t corner[3] = {welded[original[0]], welded[original[1]], welded[original[2]]};
        const Vec3d a(mesh.positions[original[0]]), b(mesh.positions[original[1]]), c(mesh.positions[original[2]]);
        const Vec3d n = cross(b - a, c - a);
        const double length = n.length();
        const uint32_t normal = length > 0.0 ? sceneRendererPackNormal(n / length) : 0u;
        const uint32_t object = mesh.triangleObjects[t];
        const uint32_t slot = textured && t < mesh.triangleTextures.size() ? mesh.triangleTextures[t] : 0u;
        int chosen = -1;
        for (int k = 2; k >= 0 && chosen < 0; --k) {
            const SceneRendererVertex& v = vertices[corner[k]];
            if (provoking[corner[k]] && v.normal == normal && v.object == object
                && (!textured || textureVertices[corner[k]].slot == slot))
                chosen = k;
        }
        for (int k = 2; k >= 0 && chosen < 0; --k)
            if (!provoking[corner[k]])
                chosen = k;
        uint32_t last = 0;
        if (chosen >= 0) {
            last = corner[chosen];
        } else {
            chosen = 2;
            last = static_cast<uint32_t>(vertices.size());
            vertices.push_back(vertices[corner[2]]);
            if (textured)
                textureVertices.push_back(textureVertices[corner[2]]);
            provoking.push_back(0);
        }
        vertices[last].normal = normal;
        vertices[last].object = object;
        if (textured)
            textureVertices[last].slot = slot;
        provoking[last] = 1;
        indices[3 * drawn] = corner[(chosen + 1) % 3];
        indices[3 * drawn + 1] = corner[(chosen + 2) % 3];
        indices[3 * drawn + 2] = last;
    }

    auto m = std::make_shared<SceneRendererMeshBuffers>();
    m->group = context->shareGroup();
    m->indexCount = static_cast<GLsizei>(indices.size());
    m->flatColour = flatColour;
    m->facing = std::move(facing);
    gl->glGenBuffers(1, &m->vbo);
    gl->glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
    gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SceneRendererVertex)),
                     vertices.data(), GL_STATIC_DRAW);
    gl->glGenBuffers(1, &m->ibo);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ibo);
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    if (textured) {
        m->flatColour = false; // a texture is lit per fragment
        gl->glGenBuffers(1, &m->textureVbo);
        gl->glBindBuffer(GL_ARRAY_BUFFER, m->textureVbo);
        gl->glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(textureVertices.size() * sizeof(SceneRendererTextureVertex)),
                         textureVertices.data(), GL_STATIC_DRAW);
    }
    if (meshShare) {
        m->fenceWanted = fenceWanted;
        unfenced.push_back(m);
    }
    return m;
}

void SceneRenderer::Impl::fenceMade(bool onlyIfAsked)
{
    const bool asked = fenceWanted->exchange(false);
    if (unfenced.empty() || (onlyIfAsked && !asked))
        return;
    auto fence = std::make_shared<SceneRendererFence>();
    fence->group = context->shareGroup();
    fence->sync = gl->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    gl->glFlush();
    meshShare->setReady(unfenced, fence);
}

bool SceneRenderer::Impl::isUploaded(const std::shared_ptr<const SceneMesh>& mesh) const
{
    const auto it = meshes.find(mesh.get());
    return it != meshes.end() && it->second.mesh.lock() == mesh;
}

void SceneRenderer::Impl::release(GpuMesh& m)
{
    gl->glDeleteVertexArrays(1, &m.vao);
    if (m.highlightBuffer) {
        gl->glDeleteTextures(1, &m.highlightTexture);
        gl->glDeleteBuffers(1, &m.highlightBuffer);
    }
    m = GpuMesh();
}

} // namespace kvon
