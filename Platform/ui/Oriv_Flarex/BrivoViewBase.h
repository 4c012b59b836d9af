#pragma once

// The base widget of a 3-D view: an OpenGL widget that implements IView and
// owns the graphics context of its canvas. Initialize creates the canvas and
// calls the derived view's PostInitialize; UnInitialize releases it. Each
// frame draws the canvas's render list with the scene renderer, through the
// canvas camera at the widget's size, and the canvas's overlay painters last.
//
// The view is the OpenGL widget itself rather than a parent of one: its own
// paint events drive the derived view's frame loop, and its input, focus and
// size events stay the view's (a child drawing surface would take them, and
// Qt need not repaint a parent under an opaque child).
//
// Render callbacks run around the world of each frame: before it, and after
// it before the overlay painters (see ICanvasCallback.h).
//
// While the canvas's gizmo layer holds the scene (a gizmo dragged), a frame
// whose scene is the one drawn before copies its kept colour and depth back
// (BrivoViewSceneImage) and draws only the gizmo layer, the callbacks after
// the world, the overlay and the labels over it.
//
// Screenshots of the canvas get the view's background for their own camera
// and size (screenShotBackground), as the live frame gets backgroundImage.
//
// Where no OpenGL context exists (the offscreen platform, no display) or it
// is lost, the log says so once and nothing is drawn; the canvas keeps its
// state and answers picks from the render list as before.
//
// Main thread only (a widget).

#include <Oriv_Flarex/BrivoViewSceneImage.h>
#include <Oriv_Flarex/IView.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Visualization/HitTestFilter.h>

#include <QImage>
#include <QOpenGLWidget>
#include <QRect>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class QTimer;

namespace kvon {

class BrivoCamera;
class BrivoGraphicsContext;
class ICanvasCallback;
class ObjectInfo;
class SceneParts;
class SceneRenderer;
struct ViewPoint;

class BrivoViewBase : public QOpenGLWidget, public IView {
    Q_OBJECT

public:
    explicit BrivoViewBase(QWidget* parent = nullptr);
    ~BrivoViewBase() override;

    // Creates the canvas over the resources in `resourceFolder` and calls
    // PostInitialize. False when initialised already or the folder is empty.
    virtual bool Initialize(const wchar_t* resourceFolder, bool flag);
    virtual void UnInitialize();
    bool IsInitialized() const;
    const std::wstring& ResourceFolder() const;

    // What the canvas shows at a widget pixel (see ICanvas::hitTest); false
    // without canvas.
    virtual bool hitTest(const Vec<2, int>& pixel, HitTestFilter filter, Vec<3, double>* world,
                         ObjectInfo* object) const;

    // Frames drawn into the widget so far (not those only presented again).
    int framesDrawn() const;
    // What draws the frames (its level of detail and what it drew last);
    // null before the OpenGL context exists.
    SceneRenderer* sceneRenderer() const { return m_renderer.get(); }
    // What draws the scene's colour image in strips at once, where it is
    // (its counts are then the frame's); null otherwise.
    SceneParts* sceneParts() const { return m_parts.get(); }
    // Strips of the frame drawn at once, each by its own context and thread
    // (1: the frame in one), for the current context (SceneParts::countFor);
    // ORIV_FRAME_PARTS sets it where given. Takes effect with the next
    // OpenGL context.
    static int framePartsWanted();
    // False once the widget found it has no usable OpenGL context.
    bool graphicsAvailable() const;
    // The last frame left out new meshes over its upload budget: the view
    // draws again soon, so a model's tiles appear over a few frames while
    // the view stays responsive.
    bool drawingIncomplete() const;
    // The last frame drew clouds or water that move with time (the
    // animation on): the loop draws again now and then for them.
    bool effectsMoving() const;
    // Frames that drew the canvas's scene (render list), and whether the
    // last frame put the kept image of the scene in its place.
    int scenesDrawn() const { return m_scenesDrawn; }
    bool lastFrameKeptScene() const { return m_keptScene; }
    // The triangles of new meshes one frame brings up to the GPU at most.
    static constexpr size_t kFrameUploadTriangles = 200000;
    // While the camera moves (its view point changed since the frame
    // before), frames draw the tiles' moving levels (SceneRenderer::
    // setCameraMoving); once it has rested this long, a frame in full
    // follows. Screenshots and the id image are drawn by the canvas's
    // offscreen renderer and never take moving levels.
    static constexpr int kSettleMilliseconds = 250;
    // Whether the last frame was drawn as the camera moves.
    bool cameraMoving() const;
    // The factor on the still frame's allowed error while moving; 1 draws
    // moving frames as still ones.
    void setMovingLevelBias(double bias);

    // Called around the world of every frame from now on, in the order
    // added (once each); not owned. Whoever adds one removes it before it goes.
    void addRenderCallback(ICanvasCallback* callback);
    void removeRenderCallback(ICanvasCallback* callback);
    bool hasRenderCallback(const ICanvasCallback* callback) const;

    // --- IView ---
    void SetFocus(bool focus) override;
    bool HasFocus() const override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    void Update() override;
    ICanvas* canvas() const override;

protected:
    // Called by Initialize once the canvas exists.
    virtual void PostInitialize();
    // A graphics resource failure was reported during a frame
    // (BrivoGraphicsShare::ResourceFailureOccured); the GPU memory figures
    // are those of getGpuMemoryStats where `statsObtained`. The base logs it.
    virtual void handleResourceFailure(bool statsObtained, long long used, long long budget);
    // Makes the canvas in Initialize; a view that draws through a context
    // of its own returns it here.
    virtual std::unique_ptr<BrivoGraphicsContext> createGraphicsContext();

    // Draws a frame now (within a paint event); `time` and `slow` are the
    // frame loop's, for views that draw differently when in the background.
    virtual void Render(double time, bool slow);
    // Shows the last drawn frame again: the drawing surface keeps it.
    virtual void Present();
    // Drawn behind the scene, stretched over the view (a sky); a null image
    // (the default) clears to the plain background colour.
    virtual QImage backgroundImage() const;
    // The background of a screenshot through `camera` of width x height
    // pixels; the base gives backgroundImage.
    virtual QImage screenShotBackground(const BrivoCamera& camera, int width, int height) const;

    // Without a frame loop of a derived view, every paint draws.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void initializeGL() override;
    void paintGL() override;

private:
    void reportNoGraphics(const char* why);
    // The scene just drawn kept for the frames of a drag.
    void keepScene(const BrivoViewSceneImage::Key& key);
    // What the driver said of this frame: GL_OUT_OF_MEMORY is reported as a
    // resource failure; the other errors are left to whoever checks them.
    void checkResourceErrors();
    // Reads the driver's error flags; true when one was set. An out of
    // memory among them is reported by checkResourceErrors.
    bool readErrors();
    bool gpuMemoryStats(long long& used, long long& budget);
    void releaseRenderer();
    void callBeforeRenderWorld();
    void callAfterRenderWorld();

    std::unique_ptr<BrivoGraphicsContext> m_context;
    std::wstring m_resourceFolder;
    std::unique_ptr<SceneRenderer> m_renderer;
    std::unique_ptr<SceneParts> m_parts; // null: the scene drawn by m_renderer alone
    std::unique_ptr<BrivoViewSceneImage> m_sceneImage; // made while the scene is held
    // The overlay painters' image, kept from frame to frame through a drag,
    // and what of it the last frame painted.
    QImage m_overlay;
    QRect m_overlayPainted;
    int m_scenesDrawn = 0;
    bool m_keptScene = false;
    bool m_outOfMemory = false;
    int m_framesDrawn = 0;
    bool m_graphicsAvailable = true;
    bool m_drawingIncomplete = false;
    bool m_effectsMoving = false;
    bool m_noGraphicsReported = false;
    bool m_hadContext = false; // a context drew here once: losing it is a failure
    bool m_lostReported = false;
    std::vector<ICanvasCallback*> m_renderCallbacks;
    // The camera of the last frame, and the rest after its last change.
    std::unique_ptr<ViewPoint> m_frameViewPoint;
    QTimer* m_settleTimer = nullptr;
    bool m_cameraMoving = false;
    double m_movingLevelBias;
    // The frame being drawn: its time, and whether its callbacks ran.
    double m_frameTime = 0.0;
    bool m_callbacksRan = false;
};

} // namespace kvon
