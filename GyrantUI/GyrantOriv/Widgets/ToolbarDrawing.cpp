// The toolbar's frame: translucent background, frame lines, item fills,
// images and outlines by state, and the opacity that follows the pointer.

#include <GyrantUI/GyrantOriv/Widgets/Toolbar.h>

#include <GyrantUI/GyrantOriv/Core/ApplicationParameters.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>

#include <algorithm>
#include <cmath>

namespace Gyrant {

namespace {

// Multiplies the bar's smaller half extent in TargetOpacity. It has file scope, so one value
// serves all toolbars.
double drawingFadeDistanceFactor = 2.0;
// Smallest change of opacity that UpdateOpacity acts on; a smaller difference is left as it is.
double drawingOpacityThreshold = 0.01;

// Rises from 0 at a to 1 at b along half a sine wave. Midway gives 0.5 and a quarter of the way
// about 0.146. The two early returns also keep the division away from a == b, where one of them
// applies to any number.
double drawingSmoothstep(double v, double a, double b)
{
    if (v <= a)
        return 0.0;
    if (v >= b)
        return 1.0;
    return (std::sin(((v - a) / (b - a) - 0.5) * 3.141592653589793) + 1.0) / 2.0;
}

// 1 inside [low, high], easing to 0 over `ramp` beyond either end.
double drawingAxisFactor(double v, double low, double high, double ramp)
{
    // With low = 100 and ramp = 40, v = 80 lies halfway down the slope and gives 0.5, and v = 60
    // or less gives 0.
    if (v < low)
        return drawingSmoothstep(v, low - ramp, low);
    if (v > high)
        return 1.0 - drawingSmoothstep(v, high, high + ramp);
    return 1.0;
}

// Indices into Toolbar::Colours, so the order here and the order of that table must change
// together.
enum : int {
    toolbarBackgroundColour = 0,
    toolbarOuterLineColour,
    toolbarInnerLineColour,
    toolbarHoverColour,
    toolbarPressedColour,
    toolbarOutlineColour,
    toolbarCheckedColour,
    toolbarSegmentColour,
    toolbarSeparatorColour,
};

} // namespace

// Red, green, blue and alpha. The alpha is the colour's own share; RenderQuad and RenderLine
// multiply it by the bar's current opacity, so 0.65 at opacity 0.5 is drawn at 0.325.
const Toolbar::Colour Toolbar::Colours[9] = {
    {225 / 255.0, 225 / 255.0, 225 / 255.0, 0.65},
    {0.0, 0.0, 0.0, 0.5},
    {1.0, 1.0, 1.0, 0.25},
    {double(0.71f), double(0.84f), double(0.95f), 1.0},
    {184 / 255.0, 214 / 255.0, 242 / 255.0, 1.0},
    {1 / 255.0, 96 / 255.0, 191 / 255.0, 1.0},
    {185 / 255.0, 215 / 255.0, 243 / 255.0, 1.0},
    {187 / 255.0, 187 / 255.0, 187 / 255.0, 1.0},
    {0.0, 0.0, 0.0, 0.2},
};

// A factor of zero or less leaves the old one in place. The argument is returned either way, so
// the result does not tell whether it was taken.
double Toolbar::SetFadeDistanceFactor(double factor)
{
    if (factor > 0.0)
        drawingFadeDistanceFactor = factor;
    return factor;
}

double Toolbar::SetOpacityThreshold(double threshold)
{
    // Both ends are accepted; at 0 any difference at all counts as a change of opacity.
    if (threshold >= 0.0 && threshold <= 1.0)
        drawingOpacityThreshold = threshold;
    return threshold;
}

// Brings the layout up to date, draws background and items, sets the cursor and then advances the
// animations. Advancing last means this frame shows the state laid out before it, and another
// frame is requested while something still moves.
void Toolbar::Draw()
{
    if (m_viewportWidth <= 0 || m_viewportHeight <= 0 || !m_operations || !m_renderer)
        return;
    // A requested redraw goes through Refresh; otherwise the items may still need one last
    // placement after a glide that ended between frames.
    if (m_redrawRequested)
        Refresh();
    else
        SettlePlacement();
    // A bar that has been made invisible is still drawn while its opacity animation runs, so that
    // it can fade out.
    if ((!m_visible && !m_opacityAnimating) || m_items.empty())
        return;
    // During navigation UpdateOpacity aims for the minimum opacity, whatever the pointer does.
    if (m_operations->GetApplicationParameters().navigationActive)
        UpdateOpacity();

    // Centre and half size of the whole viewport, so one drawing unit is one viewport unit, with
    // the origin at the lower left and y pointing up.
    const Box2 view{Vector2(m_viewportWidth / 2.0, m_viewportHeight / 2.0),
                    Vector2(m_viewportWidth / 2.0, m_viewportHeight / 2.0)};
    if (m_renderer->BeginRender(view, m_operations->GetCurrentCamera(), Renderer::Overlay2D)) {
        DrawBackground();
        // While position and size both animate, the bare background is drawn without its items.
        if (!(m_positionAnimating && m_sizeAnimating)) {
            for (ToolbarItem& item : m_items) {
                if (!item.hidden && !item.overflow)
                    DrawItem(item);
            }
        }
        m_renderer->EndRender();
    }

    // The drag cursor wins over the hover one. With the button held after a press that was not on
    // an item, the cursor is left alone.
    if (m_dragging)
        m_renderer->SetCursor(CursorID(3));
    else if (m_inHoverZone && (!m_buttonHeld || m_pressedOnItem))
        m_renderer->SetCursor(CursorArrow);

    // The three updates are stored first and combined afterwards; calling them inside the || would
    // skip the later ones as soon as one returned true.
    const bool fading = UpdateOpacityAnimation();
    // Read before UpdatePositionAnimation, which clears the flag on the frame where the glide
    // ends.
    const bool wasGliding = m_positionAnimating;
    const bool moving = UpdatePositionAnimation();
    const bool resizing = UpdateSizeAnimation();
    if (fading || moving || resizing)
        m_operations->RequestApplicationUpdate();
    // The bar has come to rest under a pointer that may not have moved, so the last pointer
    // position is played again against the final layout.
    if (moving && wasGliding && !m_positionAnimating)
        OnMouseMove(m_pointerX, m_pointerY);
}

// Tells whether a close button and a grip are both on show, in which case the close button gets a
// segment of its own in the background. Disabled, hidden and overflowed items do not count.
bool Toolbar::CloseAndGripSplit() const
{
    bool close = false;
    bool grip = false;
    for (const ToolbarItem& item : m_items) {
        const bool shown = item.enabled && !item.hidden && !item.overflow;
        if (item.kind == ToolbarItem::CloseButton && shown)
            close = true;
        if (item.kind == ToolbarItem::Grip && shown)
            grip = true;
    }
    return close && grip;
}

// Floors the centre but keeps the half sizes, so the edges move in whole units during a glide. A
// centre of 100.7 with half size 50 gives edges at 50 and 150.
Toolbar::Frame Toolbar::FlooredFrame()
{
    Box2 box = CurrentBox();
    box.centre = Vector2(std::floor(box.centre.x), std::floor(box.centre.y));
    return Frame{box.centre.x - box.halfSize.x, box.centre.x + box.halfSize.x, box.centre.y - box.halfSize.y,
                 box.centre.y + box.halfSize.y};
}

// Takes two opposite corners and passes the four points round the rectangle, starting at (x0, y0).
// drawMode arrives as an int and is cast back to Renderer::DrawMode.
void Toolbar::RenderQuad(double x0, double y0, double x1, double y1, const Colour& colour, int drawMode)
{
    const float positions[12] = {float(x0), float(y0), 0.0f, float(x0), float(y1), 0.0f,
                                 float(x1), float(y1), 0.0f, float(x1), float(y0), 0.0f};
    Renderer::MaterialParams material;
    material.red = float(colour.red);
    material.green = float(colour.green);
    material.blue = float(colour.blue);
    material.opacity = float(colour.alpha * m_opacity.Value());
    material.drawMode = Renderer::DrawMode(drawMode);
    m_renderer->RenderGeometry(4, positions, nullptr, &material);
}

// Pulled in by half a unit on each side, so that a line one unit wide stays inside the box: 10 to
// 30 becomes 10.5 to 29.5.
void Toolbar::RenderOutline(const Box2& box, const Colour& colour)
{
    const Vector2 low = box.Min();
    const Vector2 high = box.Max();
    RenderQuad(low.x + 0.5, low.y + 0.5, high.x - 0.5, high.y - 0.5, colour, Renderer::WireframeOnTop);
}

// The line width travels in the material's spare field.
void Toolbar::RenderLine(double x0, double y0, double x1, double y1, const Colour& colour, double width)
{
    const float positions[6] = {float(x0), float(y0), 0.0f, float(x1), float(y1), 0.0f};
    Renderer::MaterialParams material;
    material.red = float(colour.red);
    material.green = float(colour.green);
    material.blue = float(colour.blue);
    material.opacity = float(colour.alpha * m_opacity.Value());
    material.drawMode = Renderer::WireframeOnTop;
    material.extra = float(width);
    m_renderer->RenderGeometry(2, positions, nullptr, &material);
}

// Writes position and opacity into the image itself. Shared images such as the flyout arrow are
// drawn several times a frame, so both must be set before each render.
void Toolbar::RenderImage(ResourceIcon2D& image, double x, double y, double opacity)
{
    image.SetPosition(Vector2(x, y));
    image.SetOpacity(opacity);
    m_renderer->Render(&image);
}

// Corner images first, then flat quads between them, then the frame lines. The quads abut without
// overlapping, because the background is translucent and a doubled area would look denser.
void Toolbar::DrawBackground()
{
    const Frame box = FlooredFrame();
    const bool split = CloseAndGripSplit();
    const bool horizontal = m_horizontal != 0;
    const double opacity = m_opacity.Value();
    const double border = m_border;
    // The first corner's size stands for all corners, including the split set, so the images need
    // equal sizes.
    const double cw = m_corners[0].Width();
    const double ch = m_corners[0].Height();

    ResourceIcon2D* topLeft = &m_corners[0];
    ResourceIcon2D* topRight = &m_corners[1];
    ResourceIcon2D* bottomLeft = &m_corners[2];
    ResourceIcon2D* bottomRight = &m_corners[3];
    if (split) {
        for (ResourceIcon2D& image : m_splitCorners)
            image.SetOpacity(opacity);
        // The close segment lies at the left end of a horizontal bar and at the top of a vertical
        // one, so the two corners at that end are exchanged.
        topLeft = &m_splitCorners[0];
        if (horizontal)
            bottomLeft = &m_splitCorners[2];
        else
            topRight = &m_splitCorners[1];
    }
    // Images are positioned by their centre, hence half a corner inwards from the edges.
    RenderImage(*topLeft, box.left + cw / 2, box.top - ch / 2, opacity);
    RenderImage(*topRight, box.right - cw / 2, box.top - ch / 2, opacity);
    RenderImage(*bottomLeft, box.left + cw / 2, box.bottom + ch / 2, opacity);
    RenderImage(*bottomRight, box.right - cw / 2, box.bottom + ch / 2, opacity);

    double closeWidth = 0.0;
    double closeHeight = 0.0;
    for (const ToolbarItem& item : m_items) {
        if (item.kind == ToolbarItem::CloseButton) {
            closeWidth = item.width;
            closeHeight = item.height;
            break;
        }
    }
    const Colour& closeEnd = Colours[split ? toolbarSegmentColour : toolbarBackgroundColour];
    const Colour& background = Colours[toolbarBackgroundColour];
    if (horizontal) {
        // With left = 100, border = 1 and a close button 16 wide, the main body starts at 118. The
        // extra unit holds the separator line drawn in DrawFrame.
        const double start = split ? box.left + border + closeWidth + 1 : box.left + cw;
        RenderQuad(start, box.bottom + border, box.right - cw, box.top - border, background,
                   Renderer::SolidNoDepthTest);
        // The two end strips fill the height between the corner images.
        RenderQuad(box.left + border, box.bottom + ch, box.left + cw, box.top - ch, closeEnd, Renderer::Solid);
        RenderQuad(box.right - cw, box.bottom + ch, box.right - border, box.top - ch, background, Renderer::Solid);
        // Fills the rest of the close segment, from the corner column to where the main body
        // starts.
        if (split)
            RenderQuad(box.left + cw, box.bottom + border, box.left + border + closeWidth + 1, box.top - border,
                       Colours[toolbarSegmentColour], Renderer::Solid);
    } else {
        // The same scheme turned upright: the main body ends below the close segment, or below the
        // corners when there is none.
        const double end = split ? box.top - (closeHeight + border + 1) : box.top - ch;
        RenderQuad(box.left + border, box.bottom + ch, box.right - border, end, background,
                   Renderer::SolidNoDepthTest);
        RenderQuad(box.left + cw, box.top - ch, box.right - cw, box.top - border, closeEnd, Renderer::Solid);
        RenderQuad(box.left + cw, box.bottom + border, box.right - cw, box.bottom + ch, background, Renderer::Solid);
        if (split)
            RenderQuad(box.left + border, box.top - (closeHeight + border + 1), box.right - border, box.top - ch,
                       Colours[toolbarSegmentColour], Renderer::Solid);
    }
    DrawFrame();
}

void Toolbar::DrawFrame()
{
    if (m_border < 1)
        return;
    const Frame box = FlooredFrame();
    const double border = m_border;
    const double inner = m_outerLineWidth;
    const double cw = m_corners[0].Width();
    const double ch = m_corners[0].Height();
    if (CloseAndGripSplit()) {
        for (const ToolbarItem& item : m_items) {
            if (item.kind != ToolbarItem::CloseButton)
                continue;
            if (m_horizontal) {
                // Centre of the one-unit gap that DrawBackground leaves after the close button:
                // 100 + 1 + 16 + 0.5 = 117.5, so the line covers 117 to 118.
                const double x = box.left + border + item.width + 0.5;
                RenderLine(x, box.bottom + border, x, box.top - border, Colours[toolbarSeparatorColour], 1.0);
            } else {
                const double y = box.top - border - item.height - 0.5;
                RenderLine(box.left + border, y, box.right - border, y, Colours[toolbarSeparatorColour], 1.0);
            }
            break;
        }
    }
    const Colour& outer = Colours[toolbarOuterLineColour];
    const Colour& light = Colours[toolbarInnerLineColour];
    // Lines are placed by their centre. With border = 2 and inner = 1 the outer line is centred at
    // 1 and covers 0 to 2, and the inner one is centred at 2.5 and covers 2 to 3.
    const double o = border / 2;
    const double i = border + inner / 2;
    // The lines stop at the corner images, which take over from there.
    RenderLine(box.left + cw, box.bottom + o, box.right - cw, box.bottom + o, outer, border);
    RenderLine(box.left + cw, box.bottom + i, box.right - cw, box.bottom + i, light, inner);
    RenderLine(box.left + cw, box.top - o, box.right - cw, box.top - o, outer, border);
    RenderLine(box.left + cw, box.top - i, box.right - cw, box.top - i, light, inner);
    RenderLine(box.left + o, box.bottom + ch, box.left + o, box.top - ch, outer, border);
    RenderLine(box.left + i, box.bottom + ch, box.left + i, box.top - ch, light, inner);
    RenderLine(box.right - o, box.bottom + ch, box.right - o, box.top - ch, outer, border);
    RenderLine(box.right - i, box.bottom + ch, box.right - i, box.top - ch, light, inner);
}

// Paints fill, then image, then outline, so the outline ends up on top. State and rectangles must
// already have been set by hit test and layout.
void Toolbar::DrawItem(ToolbarItem& item)
{
    const double opacity = m_opacity.Value();
    const bool horizontal = m_horizontal != 0;
    const auto fill = [this](const Box2& box, int colour) {
        const Vector2 low = box.Min();
        const Vector2 high = box.Max();
        RenderQuad(low.x, low.y, high.x, high.y, Colours[colour], Renderer::Solid);
    };

    // Fill.
    if (item.kind == ToolbarItem::FlyoutButton) {
        // A checked flyout button takes the hover colour, not the checked colour that other
        // buttons use.
        if (item.state == ToolbarItem::Checked || item.state == ToolbarItem::Hovered ||
            item.state == ToolbarItem::HoveredArrow) {
            fill(item.rectangle, toolbarHoverColour);
        } else if (item.state == ToolbarItem::Pressed) {
            // The pressed half gets the pressed colour and the other half the hover colour, so
            // both read as one active button.
            fill(item.mainPart, toolbarPressedColour);
            fill(item.arrowPart, toolbarHoverColour);
        } else if (item.state == ToolbarItem::PressedArrow) {
            fill(item.arrowPart, toolbarPressedColour);
            fill(item.mainPart, toolbarHoverColour);
        }
        if (m_flyoutArrow.visible)
            RenderImage(m_flyoutArrow, item.arrowPart.centre.x - 0.5, item.arrowPart.centre.y, opacity);
    } else if (item.kind != ToolbarItem::Grip) {
        // Disabled and Normal items get no fill and show the bar's background.
        if (item.state == ToolbarItem::Pressed)
            fill(item.rectangle, toolbarPressedColour);
        else if (item.state == ToolbarItem::Hovered)
            fill(item.rectangle, toolbarHoverColour);
        else if (item.state == ToolbarItem::Checked)
            fill(item.rectangle, toolbarCheckedColour);
    }

    // Image.
    if (item.icon.GetTexture() != NoTexture) {
        // Drawn from a copy, so the combined opacity is not written back into the item's icon,
        // where the next frame would multiply it again.
        ResourceIcon2D image(item.icon);
        // The icon's own value times the bar's: 1.0 at bar opacity 0.6 gives 0.6, and 0.3 when
        // disabled.
        double own = image.AnimatedValue() * opacity;
        if (item.state == ToolbarItem::Disabled)
            own /= 2.0;
        image.SetOpacity(own);
        m_renderer->Render(&image);
    } else if (item.kind == ToolbarItem::Grip || item.kind == ToolbarItem::MoreButton) {
        // Reached when the item has no texture of its own; the toolbar's shared image for the
        // current orientation is used instead.
        ResourceIcon2D& image = item.kind == ToolbarItem::Grip ? (horizontal ? m_gripHorizontal : m_gripVertical)
                                                              : (horizontal ? m_moreHorizontal : m_moreVertical);
        if (image.visible)
            RenderImage(image, item.rectangle.centre.x, item.rectangle.centre.y, opacity);
    } else if (item.kind == ToolbarItem::Separator) {
        const Box2& r = item.rectangle;
        if (horizontal) {
            // Centres the line on a whole unit to keep it sharp: 40.7 becomes 40.5.
            const double x = std::floor(r.centre.x) + 0.5;
            // The line runs on into the padding and stops 3 units short of the border.
            const double reach = r.halfSize.y + (m_padding - 3);
            RenderLine(x, r.centre.y - reach, x, r.centre.y + reach, Colours[toolbarSeparatorColour], 1.0);
        } else {
            const double y = std::floor(r.centre.y) + 0.5;
            const double reach = r.halfSize.x + (m_padding - 3);
            RenderLine(r.centre.x - reach, y, r.centre.x + reach, y, Colours[toolbarSeparatorColour], 1.0);
        }
    }

    // Outline.
    if (item.kind != ToolbarItem::Grip && item.state >= ToolbarItem::Hovered) {
        RenderOutline(item.rectangle, Colours[toolbarOutlineColour]);
        if (item.kind == ToolbarItem::FlyoutButton)
            RenderOutline(item.arrowPart, Colours[toolbarOutlineColour]);
    }
}

// Full opacity over the bar or while an item is pressed, otherwise falling with distance. For half
// sizes 200 by 20 and factor 2, d is 40: the opacity stays at its maximum up to 40 units from the
// box, is halfway at 120 and reaches the minimum at 200.
double Toolbar::TargetOpacity()
{
    if (m_pressedOnItem || m_pointerOverBox)
        return m_maximumOpacity;
    const Box2 box = CurrentBox();
    const double d = drawingFadeDistanceFactor * std::min(box.halfSize.x, box.halfSize.y);
    const Vector2 low = box.Min();
    const Vector2 high = box.Max();
    const double fx = drawingAxisFactor(m_pointerX, low.x - d, high.x + d, 4 * d);
    const double fy = drawingAxisFactor(m_pointerY, low.y - d, high.y + d, 4 * d);
    // The smaller factor decides, so being far away along one axis is enough to fade the bar.
    return m_minimumOpacity + (double(m_maximumOpacity) - m_minimumOpacity) * std::min(fx, fy);
}

// Returns true while an opacity animation runs or when a new value was set. A running animation is
// not disturbed.
bool Toolbar::UpdateOpacity()
{
    if (m_opacity.IsRunning())
        return true;
    const bool interacting = m_operations && m_operations->GetApplicationParameters().navigationActive;
    const double target = (m_inputSuspended || interacting) ? double(m_minimumOpacity) : TargetOpacity();
    if (std::fabs(target - m_opacity.Value()) > drawingOpacityThreshold) {
        m_opacity.SetValue(target);
        return true;
    }
    return false;
}

bool Toolbar::UpdateOpacityAnimation()
{
    // Read for its side effect: a sequence notices its end when its value is read, so IsRunning
    // would otherwise be out of date.
    m_opacity.Value();
    if (m_opacity.IsRunning())
        return true;
    if (!m_opacityAnimating)
        return false;
    // The end of the fade is reported as true one last time, so that Draw requests a frame showing
    // the final state.
    m_opacityAnimating = false;
    return true;
}

} // namespace Gyrant
