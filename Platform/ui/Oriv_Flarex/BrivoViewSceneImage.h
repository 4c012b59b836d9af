#pragma once

// The scene of a view kept as an image, colour and depth, while a gizmo is
// dragged: the frames of a drag then copy it back and draw only the gizmo
// layer, the overlays and the labels over it, instead of the whole scene.
// It is used only while its key, everything the scene's image depends on,
// is the frame's: any other change (the camera, the size, the tiles, what
// is shown or highlighted, the options) draws the scene again.
//
// The copies are framebuffer blits, so the depth the gizmos drawn in the
// scene's depth meet is the scene's own, bit for bit. Views whose
// framebuffer is multisampled keep no image. Needs the view's OpenGL
// context current in every call but the key's.

#include <Oriv_Visualization/ViewPoint.h>

#include <cstdint>
#include <memory>

class QOpenGLFramebufferObject;

namespace kvon {

class BrivoViewSceneImage {
public:
    struct Key {
        uint64_t scene = 0;      // the feature scene's revision (tiles, render list, display)
        uint64_t highlights = 0; // the features' highlights (a gizmo's own colours are not the scene's)
        ViewPoint viewPoint;
        double horizontalFov = 0.0, verticalFov = 0.0;
        double nearDistance = 0.0, farDistance = 0.0;
        int width = 0, height = 0; // pixels
        int64_t background = 0;    // the background image's cache key
        bool operator==(const Key& other) const;
        bool operator!=(const Key& other) const { return !(*this == other); }
    };

    BrivoViewSceneImage();
    ~BrivoViewSceneImage();
    BrivoViewSceneImage(const BrivoViewSceneImage&) = delete;
    BrivoViewSceneImage& operator=(const BrivoViewSceneImage&) = delete;

    // Whether the kept image is the scene of `key`.
    bool holds(const Key& key) const;
    // Copies the framebuffer's colour, depth and stencil into the image,
    // which then holds `key`; false (and no image) where it cannot.
    bool keep(unsigned int framebuffer, const Key& key);
    // Copies the image into the framebuffer; false where it holds none.
    bool restore(unsigned int framebuffer);
    // Frees the image.
    void release();
    // A copy failed in this context: no image is kept from now on.
    void markBroken()
    {
        m_broken = true;
        release();
    }
    bool broken() const { return m_broken; }

private:
    bool blit(unsigned int from, unsigned int to);

    std::unique_ptr<QOpenGLFramebufferObject> m_image;
    Key m_key;
    bool m_valid = false;
    bool m_broken = false;
};

} // namespace kvon
