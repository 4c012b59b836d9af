#pragma once

// Screen-space ambient occlusion over a colour image drawn: from a copy of
// the bound framebuffer's depth, each pixel's surface (its normal from the
// depths beside it) tests points of the hemisphere over it against the
// depth image, and what is hemmed in (inner corners, the foot of a wall)
// is darkened by the share of points hidden, smoothed over 4 x 4 pixels of
// like depth. Only the colour changes: depth, stencil and alpha stay. Made,
// used and destroyed with its context current.

#include <Oriv_Platform/Math/Mat.h>

class QOpenGLFunctions_3_3_Core;

namespace kvon {

class AmbientOcclusionPass {
public:
    // Points tested per pixel for an ambient-occlusion level: 0 off, 2
    // high (16), 3 medium and any other level above 0 (8).
    static int Samples(int level);

    explicit AmbientOcclusionPass(QOpenGLFunctions_3_3_Core* gl);
    ~AmbientOcclusionPass();
    AmbientOcclusionPass(const AmbientOcclusionPass&) = delete;
    AmbientOcclusionPass& operator=(const AmbientOcclusionPass&) = delete;
    // Its context is gone with its objects: nothing left to free.
    void abandon();

    // Darkens the bound draw framebuffer's colour, `width` x `height`
    // pixels, drawn through `projection` and the current viewport (which
    // may reach beyond it: one part of a larger view). False, with the
    // image unchanged, where its depth cannot be read (none, or a format
    // not copied; logged once).
    bool apply(const Mat4d& projection, int width, int height, int level);
    // The same for the columns x0 .. x0 + partWidth of a view `width` x
    // `height` drawn through `projection`, whose depth (all of it) another
    // context left in `depthTexture`: the bound draw framebuffer holds
    // those columns, its pixel (0, 0) the view's (x0, 0). The parts of a
    // view put together are the whole view's picture, without seams.
    bool applyPart(const Mat4d& projection, unsigned int depthTexture, int width, int height, int x0, int partWidth,
                   int level);
    // The bound draw framebuffer's depth, `width` x `height` pixels, copied
    // into this pass's own depth texture, which it returns (0 where the
    // depth cannot be read, logged once): the depth applyPart reads in
    // contexts that share this one's textures.
    unsigned int copyDepth(int width, int height);

private:
    // The occlusion program for a count of points (built again when the
    // level asks for another), the smoothing once.
    bool build(int samples);
    bool ready(int level);
    bool draw(const Mat4d& projection, unsigned int depthTexture, int width, int height, const int view[4], int x0,
              int partWidth, int level);
    QOpenGLFunctions_3_3_Core* gl;
    unsigned int m_occlusionProgram = 0, m_compositeProgram = 0, m_vao = 0;
    unsigned int m_depthFramebuffer = 0, m_depthTexture = 0, m_occlusionFramebuffer = 0, m_occlusionTexture = 0;
    unsigned int m_depthFormat = 0;
    int m_occlusionSamples = 0;
    int m_width = 0, m_height = 0, m_occlusionWidth = 0, m_occlusionHeight = 0;
    bool m_failed = false;
    bool m_reportedFormat = false;
};

} // namespace kvon
