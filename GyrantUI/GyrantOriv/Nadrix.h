#pragma once

// The navigation cube: a small bevelled cube in a corner of the 3-D view
// that shows the scene's orientation. Its 26 regions (faces, edges,
// corners) are standard views; a click turns the camera there, a drag
// orbits, the optional compass ring turns about the up axis, and 2-D
// buttons beside it go home, show the selection lock and open its menu.
//
// The cube never moves the camera itself: it starts the core's shots and
// orbit through CameraOperations, and draws and hit-tests only through the
// Renderer. Pointer positions are view pixels with y up from the bottom,
// except SetPointer, which takes y from the top.
//
// Main thread only.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>
#include <GyrantUI/GyrantOriv/NadrixParameters.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Gyrant {

class CameraOperations;
class DynamicIcon2D;
class NadrixObserver;
class NadrixTransitionShotObserver;
class Renderer;
class RewindHistory;

class Nadrix {
public:
    static constexpr int RegionCount = 26;
    static constexpr int EntryCount = 58;   // regions, compass letters, ring segments
    static constexpr int FirstLetter = 26;
    static constexpr int FirstSegment = 30;
    static constexpr int ButtonCount = 6;   // roll ccw, roll cw, home, lock, menu, label
    enum Button { RollCcwButton = 0, RollCwButton, HomeButton, LockButton, MenuButton, LabelButton };

    Nadrix();
    virtual ~Nadrix();

    virtual void SetCameraOperations(CameraOperations* operations);
    virtual void SetRenderer(Renderer* renderer);
    virtual void SetRewindHistory(RewindHistory* history);
    // Takes the textures and texts; false without a renderer.
    virtual bool Create();
    virtual bool Destroy();
    virtual void Render();
    virtual bool OnMouseMove(int32_t x, int32_t y);
    virtual bool OnLeftButtonDown(int32_t x, int32_t y);
    virtual bool OnLeftButtonUp(int32_t x, int32_t y);
    virtual bool IsOverCube();
    virtual bool OnRightButtonUp();
    virtual bool ShowContextMenu();
    virtual void ShowUCSMenu();
    virtual void GoHome();
    virtual void UpdateHover(bool requestRedraw);
    virtual void RecordRewind();
    virtual void FinishRewind();

    bool AddObserver(NadrixObserver* observer);
    void RemoveObserver(NadrixObserver* observer);
    // y from the top of the view. With requestRedraw, a changed hover asks
    // the application for a frame (a view that draws only on demand).
    void SetPointer(int32_t x, int32_t y, bool requestRedraw = false);
    void SetViewportSize(int32_t width, int32_t height);
    // The screen area of the cube and its decorations from its corner.
    void ComputeSize(int& width, int& height);
    const std::wstring& GetTooltip();
    void SetLabelText(const wchar_t* text, bool requestRedraw);
    const std::wstring& GetLabelText() const { return labelText; }

    bool IsDragging() const { return dragging; }
    bool IsNear() const { return near; }
    bool IsOverCompass() const { return hoveredRegion >= FirstLetter && hoveredRegion < EntryCount; }
    bool IsOverRegionOrLetter() const { return hoveredRegion >= 0 && hoveredRegion < FirstSegment; }
    bool IsOverButton() const { return parameters.showButtons && hoveredButton >= 0 && hoveredButton < ButtonCount; }
    bool IsPointerOnButton() const
    {
        return parameters.showButtons && pointedButton >= 0 && pointedButton < ButtonCount;
    }
    int32_t GetHoveredRegion() const { return hoveredRegion; }
    int32_t GetHoveredButton() const { return parameters.showButtons ? hoveredButton : -1; }
    int32_t GetActiveRegion() const { return activeRegion; }
    Vector3 GetHoveredDirection() const;
    std::string GetHoveredName() const;
    int32_t GetViewRegion() const { return viewRegion; }
    Vector3 GetViewRegionDirection() const;
    Vector3 GetRegionDirection(int index) const;
    int FindRegion(const Vector3& direction) const;
    bool IsAlignedWithRegion() const;
    bool IsAlignedWithFace() const;
    bool IsOverMenuButton() const { return parameters.showButtons && hoveredButton == MenuButton; }
    bool IsOverLabel() const { return parameters.showButtons && hoveredButton == LabelButton; }
    bool IsOverCubeOrButton() const { return IsOverRegionOrLetter() || IsOverButton(); }
    // Both hit tests at (x, y), y from the bottom, against the current camera.
    bool HitTest(int32_t x, int32_t y);
    int32_t GetBaseSize() const { return baseSize; }
    // The cube's anchored corner and the sign into the view on each axis.
    float GetAnchorX() const { return anchorX; }
    float GetAnchorY() const { return anchorY; }

    NadrixParameters parameters;

    // The frame's camera in cube space, as the drawing and hit tests use it.
    struct CubeView {
        Vector3 direction; // viewing direction, unit
        Vector3 up;        // camera up, unit
    };

protected:
    struct Quad {
        float p[12];
    };
    // World direction into cube space and back; reference-frame vectors into
    // cube space.
    Vector3 toCube(const Vector3& world) const;
    Vector3 fromReference(const Vector3& reference) const;
    bool queryCubeView(CubeView& view);
    bool queryCamera(CameraParameters& camera) const;
    void updateLocation();
    void updateBaseSize();
    void rebuildLabel();
    void setupViewports(Box2& cubeViewport, CameraParameters& cubeCamera, Box2& overlayViewport,
                        CameraParameters& overlayCamera) const;
    float outer() const;
    // The outward sides of a region's box, optionally enlarged for picking.
    std::vector<Quad> regionQuads(int index, bool enlarge) const;
    // The arrow of a face region while the camera looks straight at a face;
    // hit = the larger pick quad. Empty otherwise.
    bool faceArrow(int index, bool hit, Quad& quad);
    std::vector<Quad> compassEntryQuads(int entry) const;
    std::vector<Quad> compassSquare(float reach, float drop) const;
    void regionTexCoords(const std::vector<Quad>& quads, std::vector<float>& uv) const;
    bool buttonsShown() const;
    // Pixel geometry of a 2-D button; false when it is not there.
    bool buttonQuad(int button, Quad& quad, float uv[8]) const;
    int pickRegion(const Vector2& point);
    int pickButton(const Vector2& point);
    int observerCode() const;
    void startViewAlign(int entry);
    void toggleLock();
    void clearHover();
    void drawQuads(const std::vector<Quad>& quads, const float* uv, const NadrixColor& color, float opacity,
                   int32_t texture, int32_t drawMode);
    void prepareCompassFlips();

public:
    CameraOperations* cameraOperations = nullptr;
    Renderer* renderer = nullptr;
    RewindHistory* rewindHistory = nullptr;
    int32_t hoveredRegion = -1;
    int32_t activeRegion = -1;
    int32_t hoveredButton = -1;
    int32_t pointedButton = -1;
    int32_t pressedButton = -1;
    int32_t viewRegion = -1;
    float viewAlignment = -1.0f;
    float proximity = 0.0f;
    float opacity = 1.0f;
    bool near = false;
    bool menuOpen = false;
    bool dragging = false;
    bool pressed = false;
    bool pressActive = false;
    bool consumed = false;
    int32_t pressX = 0, pressY = 0;
    int32_t lastX = 0, lastY = 0;
    int32_t compassX = 0, compassY = 0;
    bool compassFlipX = false, compassFlipY = false;
    int32_t pointerX = 0, pointerY = 0;
    int32_t baseSize = 0;
    int32_t viewWidth = 0, viewHeight = 0;
    float anchorX = 0.0f, anchorY = 0.0f, signX = 1.0f, signY = 1.0f;
    float savedOrbitSpeed = 5.0f;
    bool savedKeepUpright = true;
    bool savedLevelLook = true;
    bool faceArrowFlags[6] = {};
    bool rollArrowsShown = false;
    int32_t lastToldLocation = -1;
    std::set<NadrixObserver*> observers;
    NadrixTransitionShotObserver* shotObserver = nullptr;
    DynamicIcon2D* labelIcon = nullptr;
    DynamicIcon2D* labelIconHighlighted = nullptr;
    std::wstring labelText;
    std::wstring worldText;
    std::wstring tooltipHome, tooltipLock, tooltipRegion, tooltipCompass, tooltipMenu, tooltipNone;
    Vector3 directions[EntryCount];
    const char* names[32] = {};

private:
    Nadrix(const Nadrix&) = delete;
    Nadrix& operator=(const Nadrix&) = delete;

    CubeView m_view;
    int32_t m_labelBaseSize = -1;
    bool m_labelCompass = false;
};

} // namespace Gyrant
