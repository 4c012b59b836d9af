#pragma once

// The textures of materials as one renderer draws them: image files read
// through Qt's image readers (PNG, JPEG, ...), each squared to one layer of a
// mip-mapped texture array, so any triangle of a mesh may take any of them in
// one draw. The layers' memory on the GPU (mipmaps included) stays within a
// limit. A file that is missing, unreadable, claims more pixels than
// ImageIO::MaxPixels or is over the limit gets no layer:
// its triangles keep their material's colour, and the log says so once per
// file for the whole process.
//
// The images are plain data (`layerOf`, `layerImage`); `bind` brings them up
// into the context current, which must be the one of every call to `bind`
// and `release`.

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QOpenGLFunctions_3_3_Core;

namespace kvon {

class MaterialTextures {
public:
    // Each image is scaled to this many pixels square.
    static constexpr int LayerSize = 512;
    static constexpr size_t DefaultMemoryLimit = size_t(96) << 20;
    // The GPU bytes of one layer with its mipmaps.
    static size_t LayerBytes();

    // True the first time the process asks about `file`: a texture's failure
    // is logged once, whichever renderer or generator meets it.
    static bool FirstWarning(const std::wstring& file);

    explicit MaterialTextures(size_t memoryLimit = DefaultMemoryLimit);
    ~MaterialTextures();
    MaterialTextures(const MaterialTextures&) = delete;
    MaterialTextures& operator=(const MaterialTextures&) = delete;

    // The layer of an image file, read on first use; -1 where it cannot be
    // drawn (asked again, it is not read again).
    int layerOf(const std::wstring& path);
    int layerCount() const { return int(m_layers.size()); }
    const QImage& layerImage(int layer) const { return m_layers[size_t(layer)]; }
    size_t memoryLimit() const { return m_limit; }
    // What the layers take on the GPU, mipmaps included.
    size_t memoryUsed() const { return m_layers.size() * LayerBytes(); }

    // With a context current: the array (GL_TEXTURE_2D_ARRAY) holding every
    // layer, on texture unit `unit` (GL_TEXTURE0 + n); false, nothing bound,
    // while there are none.
    bool bind(QOpenGLFunctions_3_3_Core* gl, unsigned unit);
    // True while a layer read since the last `bind` is not on the GPU yet.
    bool hasLayersToUpload() const { return m_uploadedLayers != int(m_layers.size()); }
    // Frees the GPU array (the images stay); with its context current.
    void release(QOpenGLFunctions_3_3_Core* gl);

private:
    size_t m_limit;
    std::vector<QImage> m_layers;             // RGBA8888, LayerSize square
    std::map<std::wstring, int> m_known;      // path -> layer, or -1
    unsigned m_texture = 0;
    int m_uploadedLayers = 0, m_capacity = 0; // of the GPU array
};

} // namespace kvon
