#pragma once

// Fixed render states for code that draws straight into a view's frame
// between the passes of the scene (the storyboard fade), and a Scope that
// saves the OpenGL state they change and puts it back.
//
// The device is the OpenGL context the frame is drawn with; it must be
// current on the calling thread. A device that is not current (or offers
// no OpenGL 3.3) has none of the states: the setters then log a warning
// and change nothing, and a Scope saves and restores nothing.
//
// Presets:
// - blend "BlendMultOver": premultiplied colour over the frame
//   (ONE, ONE_MINUS_SRC_ALPHA, added);
// - depth-stencil "ZOff": no depth test, no depth writes, no stencil test;
// - rasteriser "FillNoCull": filled polygons, no face culling.

class QOpenGLContext;

namespace kvon {

class BrivoDefaultStates {
public:
    BrivoDefaultStates() = delete;

    static void SetBlendState(QOpenGLContext* device);
    static void SetDepthStencilState(QOpenGLContext* device);
    static void SetRasterizerState(QOpenGLContext* device);

    // Saves the rasteriser, blend and depth-stencil state of the device and
    // restores them when it ends, on every path out of the drawing code.
    // The caller keeps the device alive and current until then.
    class Scope {
    public:
        explicit Scope(QOpenGLContext* device);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        struct Saved {
            // Rasteriser.
            bool cullFace = false;
            int cullFaceMode = 0;
            int polygonMode[2] = {0, 0};
            // Blend.
            bool blend = false;
            int blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
            int blendEquationRgb = 0, blendEquationAlpha = 0;
            // Depth-stencil.
            bool depthTest = false;
            unsigned char depthMask = 1;
            int depthFunc = 0;
            bool stencilTest = false;
        };

        QOpenGLContext* m_device;
        bool m_saved = false;
        Saved m_state;
    };
};

} // namespace kvon
