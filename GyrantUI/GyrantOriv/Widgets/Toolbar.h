#pragma once

// A toolbar the navigation core draws itself over the 3-D view through its
// renderer (not a window-system widget): items, the pointer's hover and
// press over them, placement along a side or in a corner of the view with
// dragging and docking, and a fade that follows the pointer.
//
// Pixels have y up from the view's bottom-left corner. The camera
// operations and the renderer are not owned. Main thread only.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>
#include <GyrantUI/GyrantOriv/Core/ResourceIcon2D.h>
#include <GyrantUI/GyrantOriv/Core/TweenSequence.h>
#include <GyrantUI/GyrantOriv/Widgets/ToolbarItem.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Gyrant {

class CameraOperations;
class Renderer;
class ToolbarObserver;

class Toolbar {
public:
    // Dock sides: along an edge (centred plus an offset) or in a corner.
    enum DockSide : int32_t {
        Left = 0,
        Top = 1,
        Right = 2,
        Bottom = 3,
        TopLeft = 4,
        TopRight = 5,
        BottomRight = 6,
        BottomLeft = 7,
    };
    struct Colour {
        double red, green, blue, alpha;
    };

    Toolbar();
    virtual ~Toolbar();

    virtual void ReloadResources();
    virtual bool CreateResources();
    virtual bool DestroyResources();
    // Lays out again and updates the hover (when the resources exist).
    virtual void Refresh();
    virtual void Draw();
    virtual bool OnMouseMove(int x, int y);
    virtual bool OnLeftButtonDown(int x, int y);
    virtual bool OnLeftButtonUp(int x, int y);
    virtual bool OnRightButtonDown(int x, int y);
    virtual bool OnRightButtonUp(int x, int y);
    virtual void NotifyItemClicked(ToolbarItem& item);
    virtual void NotifyItemPressed(ToolbarItem& item);
    virtual void NotifyItemHoverEnter(ToolbarItem& item);
    virtual void NotifyItemHoverLeave(ToolbarItem& item);
    virtual void NotifyFlyoutPressed(ToolbarItem& item);
    virtual void NotifyItemContextMenu(ToolbarItem& item);
    virtual void NotifyItemOverflowChanged(ToolbarItem& item);
    virtual void NotifyDockSideChanged(int side);
    virtual void NotifyMoved();

    void SetCameraOperations(CameraOperations* operations) { m_operations = operations; }
    void SetRenderer(Renderer* renderer) { m_renderer = renderer; }
    CameraOperations* GetCameraOperations() const { return m_operations; }
    Renderer* GetRenderer() const { return m_renderer; }

    bool AddObserver(ToolbarObserver* observer);
    void RemoveObserver(ToolbarObserver* observer);

    // Item operations look among the top-level items first, then among the
    // sub-items, where an id acts on the flyout button holding it. True
    // after a change (a redraw is requested), false otherwise.
    bool SetItemEnabled(int id, bool enabled);
    bool SetItemHidden(int id, bool hidden);
    bool SetItemChecked(int id, bool checked);
    bool IsItemEnabled(int id);
    bool IsItemHidden(int id);
    bool IsItemOverflowed(int id);
    bool HasItem(int id) const;
    bool IsItemChecked(int id) const;
    // Shows a sub-item on its flyout button; false for a top-level id.
    bool SelectItem(int id);

    std::wstring GetTooltipText() const;
    int GetHoveredItemId() const;

    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    void SetInputSuspended(bool suspended);
    bool IsItemPressed() const { return m_pressedOnItem; }
    bool IsMouseOverBar() const { return m_pointerOverBox; }
    bool IsMouseInHoverZone() const { return m_inHoverZone; }
    bool IsDragging() const { return m_dragging; }
    bool ContainsPoint(int x, int y);

    void SetFlyoutArrowImage(TextureID texture, int width, int height);
    void SetGripImage(int horizontal, TextureID texture, int width, int height);
    void SetMoreImage(int horizontal, TextureID texture, int width, int height);
    void SetCornerImages(TextureID topLeft, TextureID topRight, TextureID bottomLeft, TextureID bottomRight,
                         int width, int height);
    void SetSplitCornerImages(TextureID topLeft, TextureID topRight, TextureID bottomLeft, TextureID bottomRight,
                              int width, int height);
    static void SetItemIcon(ToolbarItem& item, TextureID texture, int width, int height);

    std::vector<ToolbarItem>& Items() { return m_items; }
    const std::vector<ToolbarItem>& Items() const { return m_items; }

    void SetHorizontal(int horizontal);
    int IsHorizontal() const { return m_horizontal; }
    void SetAnimationsEnabled(bool enabled) { m_animationsEnabled = enabled; }

    // Placement (ToolbarLayout.cpp).
    void SetDockSide(int side);
    int GetDockSide() const { return m_dockSide; }
    void SetViewportSize(int width, int height);
    void SetMaximumLengths(int horizontal, int vertical);
    void SetNadrixBounds(const Box2& rectangle) { m_cubeRectangle = rectangle; }
    // 0 top-right, 1 bottom-right, 2 top-left, 3 bottom-left.
    void SetNadrixCorner(int corner) { m_cubeCorner = corner; }
    void SetCornerMargins(double x, double y);
    void SetReservedTopStrip(int width, int height);
    void SetOffset(const Vector2& offset) { m_offset = offset; }
    Vector2 GetOffset() const { return m_offset; }
    // The bar's current (animated) box.
    Box2 CurrentBox();
    bool UndockFromCorner();
    void Relayout();
    // Places the items again when they were placed in a box that has since
    // finished gliding (see PlaceItems); true when it did.
    bool SettlePlacement();
    void ClampToView();
    int AvailableLengthVertical(int barWidth) const;
    int AvailableLengthHorizontal() const;
    void SetTargetCentre(double x, double y);
    void SetTargetHalfSize(double halfWidth, double halfHeight);
    bool AnimateCentreTo(double x, double y);
    bool AnimateHalfSizeTo(double halfWidth, double halfHeight);
    bool UpdatePositionAnimation();
    bool UpdateSizeAnimation();

    // Fading (ToolbarDrawing.cpp).
    double TargetOpacity();
    bool UpdateOpacity();
    bool UpdateOpacityAnimation();
    double CurrentOpacity() { return m_opacity.Value(); }
    // Shared by all toolbars; each returns its argument.
    static double SetFadeDistanceFactor(double factor);
    static double SetOpacityThreshold(double threshold);

    static const Colour Colours[9];

protected:
    void RequestRedraw();
    bool UpdateResources(bool release);
    bool UpdateItemState(size_t index);
    void UpdateHover();
    void DrawBackground();
    void DrawFrame();
    void DrawItem(ToolbarItem& item);

private:
    struct Frame {
        double left, right, bottom, top;
    };
    struct Extents {
        int64_t close = -1, customize = -1, grip = -1, more = -1;
    };

    ToolbarItem* FindItem(int id, ToolbarItem** subItem);
    const ToolbarItem* FindTopLevel(int id) const;
    static void CopyAppearance(ToolbarItem& button, const ToolbarItem& subItem);
    int64_t HoveredIndex() const;
    void SendHoverChanges(int64_t previous);
    void EndDrag();
    bool UpdateBoxAnimation(TweenSequence& first, TweenSequence& second, bool& animating, bool& animate);
    void AvoidCubeRectangle(double& xLow, double& xHigh, double& yLow, double& yHigh);
    void PlaceItems(double W, double H, const Extents& found, bool morePresent);
    bool CloseAndGripSplit() const;
    void RenderQuad(double x0, double y0, double x1, double y1, const Colour& colour, int drawMode);
    void RenderOutline(const Box2& box, const Colour& colour);
    void RenderLine(double x0, double y0, double x1, double y1, const Colour& colour, double width);
    void RenderImage(ResourceIcon2D& image, double x, double y, double opacity);
    Frame FlooredFrame();

    CameraOperations* m_operations = nullptr;
    Renderer* m_renderer = nullptr;

    ResourceIcon2D m_flyoutArrow{NoTexture};
    ResourceIcon2D m_gripHorizontal{NoTexture};
    ResourceIcon2D m_gripVertical{NoTexture};
    ResourceIcon2D m_moreHorizontal{NoTexture};
    ResourceIcon2D m_moreVertical{NoTexture};
    ResourceIcon2D m_corners[4] = {ResourceIcon2D(NoTexture), ResourceIcon2D(NoTexture), ResourceIcon2D(NoTexture),
                                   ResourceIcon2D(NoTexture)};
    ResourceIcon2D m_splitCorners[4] = {ResourceIcon2D(NoTexture), ResourceIcon2D(NoTexture),
                                        ResourceIcon2D(NoTexture), ResourceIcon2D(NoTexture)};

    int32_t m_dockSide = Right;
    int32_t m_horizontal = 0;
    double m_marginX = 0.0;
    double m_marginY = 0.0;
    Vector2 m_offset;
    int32_t m_viewportWidth = 0;
    int32_t m_viewportHeight = 0;
    int32_t m_stripWidth = 0;
    int32_t m_stripHeight = 0;
    int32_t m_maxLengthHorizontal = -1;
    int32_t m_maxLengthVertical = -1;
    Box2 m_cubeRectangle;
    int32_t m_cubeCorner = 0;

    float m_minimumOpacity = 0.3f;
    float m_maximumOpacity = 1.0f;
    int32_t m_border = 2;
    int32_t m_outerLineWidth = 1;
    int32_t m_padding = 2;
    int32_t m_gap = 5;

    bool m_resourcesCreated = false;
    bool m_visible = false;
    bool m_inputSuspended = false;
    bool m_redrawRequested = false;
    bool m_pointerOverBox = false;
    bool m_inHoverZone = false;
    bool m_buttonHeld = false;
    bool m_pressedOnItem = false;
    bool m_hoverValid = false;
    bool m_dragging = false;
    bool m_positionAnimating = false;
    bool m_placedWhileGliding = false;
    bool m_opacityAnimating = false;
    bool m_sizeAnimating = false;
    bool m_animationsEnabled = false;
    bool m_animatePosition = false;
    bool m_animateSize = false;

    TweenSequence m_centreX{0.0};
    TweenSequence m_centreY{0.0};
    TweenSequence m_halfWidth{0.0};
    TweenSequence m_halfHeight{0.0};
    TweenSequence m_hoverCentreX{0.0};
    TweenSequence m_hoverCentreY{0.0};
    TweenSequence m_hoverHalfWidth{0.0};
    TweenSequence m_hoverHalfHeight{0.0};
    TweenSequence m_opacity{1.0};

    int32_t m_pointerX = 0;
    int32_t m_pointerY = 0;
    int32_t m_pressX = 0;
    int32_t m_pressY = 0;
    int64_t m_pressedIndex = -1;
    int64_t m_hoverIndex = -1;
    Vector2 m_dragStartOffset;

    std::vector<ToolbarItem> m_items;
    std::vector<TextureID> m_textureReferences;
    std::wstring m_emptyText;
    std::set<ToolbarObserver*> m_observers;
};

} // namespace Gyrant
