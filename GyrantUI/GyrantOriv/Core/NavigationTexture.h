#pragma once

// A texture of the navigation renderer: its image and, for images with
// levels of detail, the smaller levels. The pixels stay in memory
// (premultiplied RGBA) and go up to the OpenGL context that draws them on
// first use; NavigationGL keeps those copies. Reference counted: a new
// texture has no reference, and the last ReleaseRef deletes it.
//
// Main thread only.

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

namespace Gyrant {

class NavigationGL;

class NavigationTexture {
public:
    // A null image makes a texture without pixels (IsNull).
    explicit NavigationTexture(const QImage& image);
    ~NavigationTexture();
    NavigationTexture(const NavigationTexture&) = delete;
    NavigationTexture& operator=(const NavigationTexture&) = delete;

    void AddRef();
    void ReleaseRef();
    int RefCount() const { return m_refs; }

    bool IsNull() const { return m_levels.empty(); }
    int Width() const;
    int Height() const;
    // A further level; null images are skipped. Each level is drawn when
    // an icon shows at about its size (see SizeToLOD).
    void AddLOD(const QImage& image);
    int LODCount() const { return int(m_levels.size()); }
    const QImage& Level(int index) const { return m_levels[size_t(index)].image; }
    // The level to draw at a level-of-detail value: the smallest level at
    // least that large, else the largest.
    int LevelFor(int lod) const;

    // The level of detail of a size in pixels: the exponent of the largest
    // power of two not above it (0 for sizes up to 1).
    static int SizeToLOD(int size);

private:
    friend class NavigationGL;
    struct Lod {
        QImage image;
        int lod = 0;
        uint32_t name = 0; // OpenGL texture of `owner`, 0 before upload
    };
    std::vector<Lod> m_levels;
    std::weak_ptr<NavigationGL> m_owner;
    int m_refs = 0;
};

} // namespace Gyrant
