#pragma once

// The renderer benchmark's scene as a plain file, so that another drawing
// program (scripts/render-anchor-benchmark) draws exactly the same meshes
// from the same camera. Header-only and free of the renderer's types:
// little-endian binary, a magic word, the frame's size and clear colour, the
// camera's view (about the world's zero) and projection matrices (16 doubles
// each, column by column, as OpenGL takes them), then each mesh: its flags,
// origin, positions (relative to it), one RGBA colour per position and three
// indices a triangle (counter-clockwise from the front).

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace benchscene {

struct Mesh {
    bool closed = false; // no back faces shown: culled
    bool ground = false;
    double origin[3] = {0, 0, 0};
    std::vector<float> positions; // x, y, z a vertex
    std::vector<uint8_t> colors;  // r, g, b, a a vertex
    std::vector<uint32_t> indices;
};

struct Scene {
    int width = 0, height = 0;
    float clear[4] = {0, 0, 0, 1};
    double view[16] = {}, projection[16] = {};
    std::vector<Mesh> meshes;
};

constexpr char Magic[8] = {'O', 'R', 'V', 'S', 'C', 'N', '0', '1'};

namespace detail {
template <typename T>
bool put(std::FILE* f, const T* data, size_t count)
{
    return count == 0 || std::fwrite(data, sizeof(T), count, f) == count;
}
template <typename T>
bool get(std::FILE* f, T* data, size_t count)
{
    return count == 0 || std::fread(data, sizeof(T), count, f) == count;
}
} // namespace detail

inline bool write(const Scene& scene, const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    using detail::put;
    const int32_t size[2] = {scene.width, scene.height};
    const uint32_t count = uint32_t(scene.meshes.size());
    bool ok = put(f, Magic, 8) && put(f, size, 2) && put(f, scene.clear, 4) && put(f, scene.view, 16)
              && put(f, scene.projection, 16) && put(f, &count, 1);
    for (const Mesh& m : scene.meshes) {
        const uint8_t flags = uint8_t((m.closed ? 1 : 0) | (m.ground ? 2 : 0));
        const uint32_t vertices = uint32_t(m.positions.size() / 3), indices = uint32_t(m.indices.size());
        ok = ok && put(f, &flags, 1) && put(f, m.origin, 3) && put(f, &vertices, 1) && put(f, &indices, 1)
             && put(f, m.positions.data(), m.positions.size()) && put(f, m.colors.data(), m.colors.size())
             && put(f, m.indices.data(), m.indices.size());
    }
    return std::fclose(f) == 0 && ok;
}

// False on a file that is not whole, or whose indices name no vertex.
inline bool read(Scene& scene, const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    using detail::get;
    char magic[8] = {};
    int32_t size[2] = {};
    uint32_t count = 0;
    bool ok = get(f, magic, 8) && std::string(magic, 8) == std::string(Magic, 8) && get(f, size, 2)
              && get(f, scene.clear, 4) && get(f, scene.view, 16) && get(f, scene.projection, 16) && get(f, &count, 1)
              && size[0] > 0 && size[1] > 0 && count < 1000000;
    scene.width = size[0];
    scene.height = size[1];
    scene.meshes.clear();
    for (uint32_t i = 0; ok && i < count; ++i) {
        Mesh m;
        uint8_t flags = 0;
        uint32_t vertices = 0, indices = 0;
        ok = get(f, &flags, 1) && get(f, m.origin, 3) && get(f, &vertices, 1) && get(f, &indices, 1)
             && vertices < (1u << 28) && indices < (1u << 28);
        if (!ok)
            break;
        m.closed = flags & 1;
        m.ground = flags & 2;
        m.positions.resize(size_t(vertices) * 3);
        m.colors.resize(size_t(vertices) * 4);
        m.indices.resize(indices);
        ok = get(f, m.positions.data(), m.positions.size()) && get(f, m.colors.data(), m.colors.size())
             && get(f, m.indices.data(), m.indices.size());
        for (uint32_t index : m.indices)
            ok = ok && index < vertices;
        scene.meshes.push_back(std::move(m));
    }
    std::fclose(f);
    return ok;
}

} // namespace benchscene
