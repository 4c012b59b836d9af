// Measuring, fitting and placing the toolbar and its items, keeping clear
// of the cube and the reserved top strip, dragging and docking.

#include <GyrantUI/GyrantOriv/Widgets/Toolbar.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>

#include <algorithm>
#include <cmath>

namespace Gyrant {

namespace {

// A value at or below the lower end takes the lower end.
double layoutClamp(double value, double low, double high)
{
    if (value <= low)
        return low;
    if (value > high)
        return high;
    return value;
}

// Corner docks give false here, although they are laid out vertically.
bool layoutVerticalSide(int side)
{
    return side == Toolbar::Left || side == Toolbar::Right;
}

// A tween sequence is only seen to end when it is read.
bool layoutRunning(TweenSequence& sequence)
{
    sequence.Value();
    return sequence.IsRunning();
}

// Reading the value also updates the sequence, so an IsRunning call after this one is current.
bool layoutDiffers(TweenSequence& sequence, double target)
{
    return std::fabs(target - sequence.Value()) > LengthTolerance;
}

// Each differing coordinate that is not already gliding gets a 0.2 s glide.
bool layoutGlidePair(TweenSequence& first, TweenSequence& second, double a, double b)
{
    bool started = false;
    TweenSequence* sequences[2] = {&first, &second};
    const double targets[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        TweenSequence& sequence = *sequences[i];
        // A coordinate already gliding keeps its old target until that glide ends. The difference
        // is tested first because that read brings IsRunning up to date.
        if (!layoutDiffers(sequence, targets[i]) || sequence.IsRunning())
            continue;
        // The start value has to be taken before Clear empties the sequence.
        const double from = sequence.Value();
        sequence.Clear();
        sequence.Append(Tween(from, targets[i], 0.2, 0));
        sequence.Play();
        started = true;
    }
    return started;
}

// Starts glides where allowed, then sets directly whatever is not running. A glide just started
// counts as running and is not overwritten; without animation, coordinates at rest jump to the
// target.
void layoutTargetPair(bool animate, TweenSequence& first, TweenSequence& second, double a, double b)
{
    if (animate && (layoutDiffers(first, a) || layoutDiffers(second, b)))
        layoutGlidePair(first, second, a, b);
    if (!first.IsRunning())
        first.SetValue(a);
    if (!second.IsRunning())
        second.SetValue(b);
}

} // namespace

// Sides run Left, Top, Right, Bottom and then the corners up to BottomLeft. Anything outside that
// range, or the present side, is ignored without a notification.
void Toolbar::SetDockSide(int side)
{
    if (side == m_dockSide || side < 0 || side > BottomLeft)
        return;
    // Only Top and Bottom lay the bar out horizontally; corner docks are vertical.
    m_horizontal = (side == Top || side == Bottom) ? 1 : 0;
    m_dockSide = side;
    // Side and orientation are already stored, so a listener reads the new values.
    NotifyDockSideChanged(side);
    RequestRedraw();
}

void Toolbar::SetViewportSize(int width, int height)
{
    m_viewportWidth = width;
    m_viewportHeight = height;
    // The offset is brought within the new view before the refresh.
    ClampToView();
    Refresh();
}

// A negative length means no maximum; see the fit step in Relayout.
void Toolbar::SetMaximumLengths(int horizontal, int vertical)
{
    if (horizontal == m_maxLengthHorizontal && vertical == m_maxLengthVertical)
        return;
    m_maxLengthHorizontal = horizontal;
    m_maxLengthVertical = vertical;
    RequestRedraw();
}

// The margins place corner docks at the next Relayout and become the offset when UndockFromCorner
// runs.
void Toolbar::SetCornerMargins(double x, double y)
{
    m_marginX = x;
    m_marginY = y;
}

// ClampToView takes the strip into account only when width and height are both positive.
void Toolbar::SetReservedTopStrip(int width, int height)
{
    m_stripWidth = width;
    m_stripHeight = height;
    RequestRedraw();
}

// The box as it is at this moment, part way through a glide if one runs. Reading the four
// sequences also advances them, which is why this is not const.
Box2 Toolbar::CurrentBox()
{
    return Box2{Vector2(m_centreX.Value(), m_centreY.Value()), Vector2(m_halfWidth.Value(), m_halfHeight.Value())};
}

bool Toolbar::SettlePlacement()
{
    // Items are placed in the box's current (gliding) extent. A glide can
    // end between two layouts, when no frame came to run the last one: the
    // items would stay where the box was, drawn and hit outside it.
    if (!m_placedWhileGliding)
        return false;
    CurrentBox(); // brings the glides up to date
    if (m_centreX.IsRunning() || m_centreY.IsRunning() || m_halfWidth.IsRunning() || m_halfHeight.IsRunning())
        return false;
    // Relayout works out m_placedWhileGliding anew, so this happens once per finished glide.
    Relayout();
    return true;
}

// Turns a corner dock into the matching Left or Right dock without moving the bar, by expressing
// the margins as an offset. Returns false when the bar is not in a corner.
bool Toolbar::UndockFromCorner()
{
    if (m_dockSide < TopLeft)
        return false;
    const double hy = m_halfHeight.Value();
    const double halfView = m_viewportHeight / 2.0;
    // Side docks measure y from the middle of the view. With height 600, half height 100 and
    // margin 10 the offset is 190, and 300 + 190 = 490 is the centre the corner dock had.
    if (m_dockSide == TopLeft || m_dockSide == TopRight)
        m_offset.y = halfView - (hy + m_marginY);
    else
        m_offset.y = (hy + m_marginY) - halfView;
    if (m_dockSide == TopLeft || m_dockSide == BottomLeft) {
        m_dockSide = Left;
        m_offset.x = m_marginX;
    } else {
        m_dockSide = Right;
        // A right dock counts its offset from the right edge, so moving inwards is negative.
        m_offset.x = -m_marginX;
    }
    m_horizontal = 0;
    return true;
}

// Measures the items, drops those that do not fit, moves the box, places the items in it and
// finally reports changed overflow flags. The order matters: each step uses the extents left by
// the one before.
void Toolbar::Relayout()
{
    // The old overflow flags, kept to find out at the end which items changed.
    std::vector<char> saved(m_items.size());
    for (size_t i = 0; i < m_items.size(); ++i) {
        saved[i] = m_items[i].overflow;
        m_items[i].overflow = false;
    }
    const bool horizontal = m_horizontal != 0;

    // Measure.
    Extents found;
    // Outer width and height of the bar. They grow item by item, with the running direction summed
    // and the other one taken as a maximum.
    double W = 0.0;
    double H = 0.0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        ToolbarItem& item = m_items[i];
        if (item.hidden)
            continue;
        int64_t* single = nullptr;
        switch (item.kind) {
        case ToolbarItem::CloseButton: single = &found.close; break;
        case ToolbarItem::CustomizeButton: single = &found.customize; break;
        case ToolbarItem::Grip: single = &found.grip; break;
        case ToolbarItem::MoreButton: single = &found.more; break;
        default: break;
        }
        if (single) {
            if (*single >= 0) {
                item.hidden = true; // only the first of these kinds takes part, for good
                continue;
            }
            *single = int64_t(i);
        }
        // The arrow adds to the length in the running direction only.
        const int arrow = item.kind == ToolbarItem::FlyoutButton ? item.arrowLength : 0;
        if (!horizontal) {
            W = std::max(W, double(item.width));
            // The More button counts towards the length only once something overflows, so it is
            // left out here and added in the fit step.
            if (item.kind != ToolbarItem::MoreButton)
                H += item.height + arrow;
            continue;
        }
        // In a horizontal bar the grip is turned, so its height counts as width and its width as
        // height.
        if (item.kind == ToolbarItem::Grip) {
            W += item.height;
            H = std::max(H, double(item.width));
        } else if (item.kind == ToolbarItem::MoreButton) {
            H = std::max(H, double(item.height));
        } else if ((item.kind == ToolbarItem::CloseButton && found.customize >= 0) ||
                   (item.kind == ToolbarItem::CustomizeButton && found.close >= 0)) {
            // The close and the customise button share one column.
            const ToolbarItem& first =
                m_items[size_t(item.kind == ToolbarItem::CloseButton ? found.customize : found.close)];
            // Only the excess over the first of the two adds width: 16 followed by 20 adds 4. The
            // column must be high enough for both, one above the other.
            W += std::max(0, item.width - first.width);
            H = std::max(H, double(first.height + item.height));
        } else {
            W += item.width + arrow;
            H = std::max(H, double(item.height));
        }
    }
    // In a vertical bar the grip shares the top row with the close button, so its height is taken
    // out again.
    if (!horizontal && found.close >= 0 && found.grip >= 0)
        H -= m_items[size_t(found.grip)].height;

    // Frame.
    const int frame = 2 * m_border + 2 * m_padding;
    // An empty extent stays 0 and gets no frame, so a bar without visible items does not turn into
    // an empty box.
    if (W > 0.0)
        W += frame;
    if (H > 0.0)
        H += frame;
    // A reference to the running direction, so the additions below and the overflow step change W
    // or H directly.
    double& length = horizontal ? W : H;
    if (found.grip >= 0 || found.close >= 0)
        length += m_gap;
    if (found.customize >= 0)
        length += m_gap;

    // Fit.
    double limit = horizontal ? AvailableLengthHorizontal() : AvailableLengthVertical(int(W));
    const int maximum = horizontal ? m_maxLengthHorizontal : m_maxLengthVertical;
    // A negative maximum leaves the view's limit in force.
    if (maximum >= 0 && maximum < limit)
        limit = maximum;
    bool morePresent = found.more >= 0;
    if (length > limit) {
        if (morePresent) {
            const ToolbarItem& more = m_items[size_t(found.more)];
            // Now that the More button will be shown, its own size has to fit as well.
            length += horizontal ? more.width : more.height;
        }
        if (found.customize >= 0) {
            ToolbarItem& customize = m_items[size_t(found.customize)];
            // The customise button is the first to go; only a vertical bar gives its height back.
            customize.overflow = true;
            if (!horizontal)
                length -= customize.height;
        }
        // Drops items from the end until the rest fits. With five items of 24, limit 100 and a
        // More button of 16, the length goes 136, 112, 88, so the last two overflow. Close button,
        // grip and More button are not dropped here, so the length can stay above the limit.
        for (size_t i = m_items.size(); i-- > 0 && length > limit;) {
            ToolbarItem& item = m_items[i];
            if (item.hidden)
                continue;
            if (item.kind == ToolbarItem::Button || item.kind == ToolbarItem::FlyoutButton ||
                item.kind == ToolbarItem::OtherButton || item.kind == ToolbarItem::Separator) {
                item.overflow = true;
                const int arrow = item.kind == ToolbarItem::FlyoutButton ? item.arrowLength : 0;
                length -= (horizontal ? item.width : item.height) + arrow;
            }
        }
    } else if (morePresent) {
        // All items fit, so the More button is hidden through its own overflow flag.
        m_items[size_t(found.more)].overflow = true;
        morePresent = false;
    }

    // Place the bar.
    const double e = W / 2.0;
    const double f = H / 2.0;
    const double Vw = m_viewportWidth;
    const double Vh = m_viewportHeight;
    double x = 0.0;
    double y = 0.0;
    // Edge docks add the offset to the edge and, along it, to the middle of the view, floored to
    // whole units. Corner docks use the margins and ignore the offset.
    switch (m_dockSide) {
    case Left: x = e + m_offset.x; y = std::floor(Vh / 2.0 + m_offset.y); break;
    case Top: x = std::floor(Vw / 2.0 + m_offset.x); y = Vh - f + m_offset.y; break;
    case Right: x = Vw - e + m_offset.x; y = std::floor(Vh / 2.0 + m_offset.y); break;
    case Bottom: x = std::floor(Vw / 2.0 + m_offset.x); y = f + m_offset.y; break;
    case TopLeft: x = e + m_marginX; y = Vh - f - m_marginY; break;
    case TopRight: x = Vw - e - m_marginX; y = Vh - f - m_marginY; break;
    case BottomRight: x = Vw - e - m_marginX; y = f + m_marginY; break;
    default: x = e + m_marginX; y = f + m_marginY; break;
    }
    SetTargetCentre(x, y);
    SetTargetHalfSize(e, f);
    // The hover zone is taken from the box after its new targets are set, and reaches 4 units
    // further on each side.
    m_hoverCentreX = m_centreX;
    m_hoverCentreY = m_centreY;
    m_hoverHalfWidth = m_halfWidth + 4.0;
    m_hoverHalfHeight = m_halfHeight + 4.0;

    // Content extents.
    if (!horizontal && found.close >= 0)
        H -= m_items[size_t(found.close)].height;
    if (found.grip >= 0) {
        if (horizontal)
            W -= m_items[size_t(found.grip)].height;
        else
            H -= m_items[size_t(found.grip)].height;
    }
    W -= frame;
    H -= frame;
    PlaceItems(W, H, found, morePresent);
    // Has to follow PlaceItems, which used the box as it stood then. SettlePlacement reads the
    // flag to place the items once more when the glide is over.
    m_placedWhileGliding = m_centreX.IsRunning() || m_centreY.IsRunning() || m_halfWidth.IsRunning() ||
                           m_halfHeight.IsRunning();

    if (saved.size() != m_items.size())
        return;
    // The count is checked on every pass, so the loop ends if the item list changes size during a
    // notification.
    for (size_t i = 0; i < m_items.size() && saved.size() == m_items.size(); ++i) {
        if (!m_items[i].hidden && bool(saved[i]) != m_items[i].overflow)
            NotifyItemOverflowChanged(m_items[i]);
    }
}

// Gives visible items their rectangles inside the current box. W and H are local copies that
// shrink with every ordinary item, so the order of m_items is the order on the bar.
void Toolbar::PlaceItems(double W, double H, const Extents& found, bool morePresent)
{
    const bool horizontal = m_horizontal != 0;
    const Box2 box = CurrentBox();
    const double inset = m_border + m_padding;
    // The four inner edges, inside border and padding.
    const double L = box.centre.x - (box.halfSize.x - inset);
    const double R = box.centre.x + (box.halfSize.x - inset);
    const double B = box.centre.y - (box.halfSize.y - inset);
    const double T = box.centre.y + (box.halfSize.y - inset);
    const double Cx = box.centre.x;
    const double Cy = box.centre.y;
    const double p = m_padding;
    const bool closePresent = found.close >= 0;
    const bool gripPresent = found.grip >= 0;
    // Parts that are absent count as 0, so the formulas below need no further tests.
    const double closeWidth = closePresent ? m_items[size_t(found.close)].width : 0.0;
    const double gripHeight = gripPresent ? m_items[size_t(found.grip)].height : 0.0;
    const double moreWidth = morePresent ? m_items[size_t(found.more)].width : 0.0;
    const double moreHeight = morePresent ? m_items[size_t(found.more)].height : 0.0;

    for (ToolbarItem& item : m_items) {
        if (item.hidden || item.overflow)
            continue;
        const bool flyout = item.kind == ToolbarItem::FlyoutButton;
        const double a = flyout ? item.arrowLength : 0.0;
        double w = item.width;
        double h = item.height;
        // Other items fill the bar across its direction, so their fills and hit areas have equal
        // depth; these two keep their own size.
        if (item.kind != ToolbarItem::CloseButton && item.kind != ToolbarItem::CustomizeButton) {
            if (horizontal) {
                w = (item.kind == ToolbarItem::Grip ? item.height : item.width) + a;
                h = H;
            } else {
                w = W;
                h = item.height + a;
            }
        }
        double x = 0.0;
        double y = 0.0;
        switch (item.kind) {
        case ToolbarItem::CloseButton:
            // The padding is added back to push the button out against the border.
            x = horizontal ? L + w / 2 - p : R - w / 2 + p - 1;
            y = horizontal ? T - h / 2 + p - 1 : T - h / 2 + p;
            break;
        case ToolbarItem::CustomizeButton:
            x = R - w / 2 + p - 1;
            y = B + h / 2 - (p - 1);
            // Makes room for the More button, which takes the far end of the bar.
            if (horizontal)
                x -= moreWidth;
            else
                y += moreHeight;
            break;
        case ToolbarItem::Grip:
            x = horizontal ? L + w / 2 - (p - 1) : Cx;
            y = horizontal ? Cy : T - h / 2 + p - 1;
            break;
        case ToolbarItem::MoreButton:
            x = horizontal ? R - w / 2 : Cx;
            y = horizontal ? Cy : B + h / 2;
            break;
        default:
            if (horizontal) {
                // The run starts W before the right edge. With R = 300, W = 200, gap 4 and items
                // 24 wide, the first centre is 116; W then drops to 176 and the next centre is
                // 140.
                x = R - W + w / 2 + m_gap;
                y = Cy;
                W -= w;
                // Here W still includes the close button, so the run is moved past it.
                if (closePresent && !gripPresent)
                    x += closeWidth;
            } else {
                x = Cx;
                // Runs from the top down: with B = 10, H = 100, gap 4 and items 24 high, the
                // centres are 94, then 70.
                y = B + H - h / 2 - m_gap;
                H -= h;
                if (closePresent && gripPresent)
                    y += gripHeight;
            }
            break;
        }
        item.rectangle = Box2{Vector2(x, y), Vector2(w / 2, h / 2)};
        if (flyout) {
            const double left = x - w / 2;
            const double right = x + w / 2;
            const double bottom = y - h / 2;
            const double top = y + h / 2;
            // w already includes the arrow. For x = 100, w = 34 and an arrow of 10, the main part
            // covers 83 to 107 and the arrow 107 to 117, without gap or overlap.
            if (horizontal) {
                item.arrowPart = Box2{Vector2(right - a / 2, y), Vector2(a / 2, h / 2)};
                item.mainPart = Box2{Vector2(left + w / 2 - a / 2, y), Vector2(w / 2 - a / 2, h / 2)};
            } else {
                item.arrowPart = Box2{Vector2(x, bottom + a / 2), Vector2(w / 2, a / 2)};
                item.mainPart = Box2{Vector2(x, top - (h / 2 - a / 2)), Vector2(w / 2, h / 2 - a / 2)};
            }
            // Centred on the main part, so the arrow does not push the image off centre.
            item.icon.SetPosition(item.mainPart.centre);
        } else {
            item.icon.SetPosition(item.rectangle.centre);
        }
    }
}

// Works out the range the offset may take for the present dock, narrows it for the strip and the
// cube, and clamps the offset. Corner docks keep ranges of 0, so their offset is cleared.
void Toolbar::ClampToView()
{
    const double hx = m_halfWidth.Value();
    const double hy = m_halfHeight.Value();
    const double Vw = m_viewportWidth;
    const double Vh = m_viewportHeight;
    double xLow = 0.0, xHigh = 0.0, yLow = 0.0, yHigh = 0.0;
    switch (m_dockSide) {
    case Left:
    case Right:
        // Measured from the docked edge inwards. In a view 800 wide, a bar of half width 20 may go
        // from 0 to 760 when docked left and from -760 to 0 when docked right.
        xLow = m_dockSide == Left ? 0.0 : 2 * hx - Vw;
        xHigh = m_dockSide == Left ? Vw - 2 * hx : 0.0;
        yLow = -(Vh / 2 - hy);
        yHigh = Vh / 2 - hy;
        break;
    case Top:
    case Bottom:
        xLow = -(Vw / 2 - hx);
        xHigh = Vw / 2 - hx;
        yLow = m_dockSide == Top ? 2 * hy - Vh : 0.0;
        yHigh = m_dockSide == Top ? 0.0 : Vh - 2 * hy;
        break;
    default: break;
    }
    // Clamped here already, because the strip test below works out the bar's left edge from it.
    m_offset.x = layoutClamp(m_offset.x, xLow, xHigh);

    if (m_stripWidth > 0 && m_stripHeight > 0 && m_dockSide <= Bottom) {
        double reserved = m_stripWidth;
        // A cube whose lower edge is clear of the bottom of the view takes up width next to the
        // strip.
        if (!(m_cubeRectangle.centre.y - m_cubeRectangle.halfSize.y < LengthTolerance))
            reserved += 2 * std::trunc(m_cubeRectangle.halfSize.x);
        // In a view 800 wide, a strip of 200 and a cube 100 wide leave 500, so a bar of 520 does
        // not fit beside them.
        const bool fitsBeside = Vw - reserved > 2 * hx;
        double leftEdge = m_offset.x;
        if (m_dockSide == Top || m_dockSide == Bottom)
            leftEdge = Vw / 2 + m_offset.x - hx;
        else if (m_dockSide == Right)
            leftEdge = Vw - 2 * hx + m_offset.x;
        // The strip starts at the left of the view. A bar that begins within its width, or has no
        // room beside it, must stay below it.
        if (!fitsBeside || leftEdge <= m_stripWidth)
            yHigh -= m_stripHeight;
    }
    // Comes after the strip, so both reductions add up; x is clamped a second time because its
    // range may have become narrower.
    AvoidCubeRectangle(xLow, xHigh, yLow, yHigh);
    m_offset.x = layoutClamp(m_offset.x, xLow, xHigh);
    m_offset.y = layoutClamp(m_offset.y, yLow, yHigh);
    // At rest the bar is pushed flat against its edge, or against the strip or cube that narrowed
    // the range. During a drag it may float freely.
    if (!m_dragging) {
        switch (m_dockSide) {
        case Left: m_offset.x = xLow; break;
        case Top: m_offset.y = yHigh; break;
        case Right: m_offset.x = xHigh; break;
        case Bottom: m_offset.y = yLow; break;
        default: break;
        }
    }
}

// Shortens the range along the docked edge by the cube's size when bar and cube meet. Skipped
// while the button is held, so the cube does not hinder a drag, and for corner docks.
void Toolbar::AvoidCubeRectangle(double& xLow, double& xHigh, double& yLow, double& yHigh)
{
    if (m_buttonHeld || m_dockSide > Bottom)
        return;
    const Box2 box = CurrentBox();
    const Box2& cube = m_cubeRectangle;
    const double dx = std::floor(cube.centre.x - box.centre.x);
    const double dy = std::floor(cube.centre.y - box.centre.y);
    // Boxes that merely touch still count as meeting.
    if (std::fabs(dx) > box.halfSize.x + cube.halfSize.x || std::fabs(dy) > box.halfSize.y + cube.halfSize.y)
        return;
    const double cubeWidth = 2 * std::trunc(cube.halfSize.x);
    const double cubeHeight = 2 * std::trunc(cube.halfSize.y);
    // As tested here, corner 0 is top right, 1 bottom right, 2 top left and 3 bottom left.
    const bool cubeOnTop = m_cubeCorner == 0 || m_cubeCorner == 2;
    const bool cubeOnRight = m_cubeCorner == 0 || m_cubeCorner == 1;
    if (layoutVerticalSide(m_dockSide)) {
        if (cubeOnTop) {
            yHigh -= cubeHeight;
            // Keeps the range from turning inside out. With -100 to 100 and a cube 250 high, both
            // ends become -150, leaving a single position.
            yLow = std::min(yLow, yHigh);
        } else {
            yLow += cubeHeight;
            yHigh = std::max(yHigh, yLow);
        }
    } else if (cubeOnRight) {
        xHigh -= cubeWidth;
        xLow = std::min(xLow, xHigh);
    } else {
        xLow += cubeWidth;
        xHigh = std::max(xHigh, xLow);
    }
}

// Length a vertical bar may take at its dock. Strip and cube cost height where the bar cannot
// stand beside them. Docks not handled here get the full view height.
int Toolbar::AvailableLengthVertical(int barWidth) const
{
    const int Vw = m_viewportWidth;
    const int Vh = m_viewportHeight;
    const int cubeWidth = 2 * int(std::trunc(m_cubeRectangle.halfSize.x));
    const int cubeHeight = 2 * int(std::trunc(m_cubeRectangle.halfSize.y));
    const bool cubeOnLeft = m_cubeCorner == 2 || m_cubeCorner == 3;
    if (m_dockSide == Left) {
        int length = Vh - m_stripHeight;
        if (cubeOnLeft || Vw - cubeWidth < barWidth)
            length -= cubeHeight;
        return length;
    }
    if (m_dockSide == Right || m_dockSide == BottomRight) {
        if (!cubeOnLeft) {
            // With the cube at the top right, the question is whether strip and cube fit side by
            // side; otherwise it is whether strip and bar do.
            const int needed = m_cubeCorner == 0 ? cubeWidth : barWidth;
            return Vw - m_stripWidth >= needed ? Vh - cubeHeight : Vh - cubeHeight - m_stripHeight;
        }
        int length = Vh;
        if (Vw - m_stripWidth < barWidth)
            length -= m_stripHeight;
        if (Vw - cubeWidth < barWidth)
            length -= cubeHeight;
        return length;
    }
    return Vh;
}

// Length a horizontal bar may take. The cube costs its width unless it sits at the opposite edge
// and there is room for it below the strip.
int Toolbar::AvailableLengthHorizontal() const
{
    const int cubeWidth = 2 * int(std::trunc(m_cubeRectangle.halfSize.x));
    const int cubeHeight = 2 * int(std::trunc(m_cubeRectangle.halfSize.y));
    const bool cubeAtBottom = m_cubeCorner == 1 || m_cubeCorner == 3;
    const bool roomAbove = m_viewportHeight - m_stripHeight >= cubeHeight;
    if (m_dockSide != Top && m_dockSide != Bottom)
        return m_viewportWidth;
    if (m_dockSide == Top && cubeAtBottom && roomAbove)
        return m_viewportWidth;
    if (m_dockSide == Bottom && !cubeAtBottom && roomAbove)
        return m_viewportWidth;
    return m_viewportWidth - cubeWidth;
}

// Picks the edge nearest to where the bar was dropped, docks there and lets the bar glide from the
// drop point into place.
void Toolbar::EndDrag()
{
    // The new shape is taken at once; only the position glides.
    m_animateSize = false;
    const Box2 box = CurrentBox();
    const Vector2 low = box.Min();
    const Vector2 high = box.Max();
    // Rounds the centre to the nearest whole unit, so that equal distances compare exactly below.
    const double cx = std::floor((low.x + high.x + 1) / 2);
    const double cy = std::floor((low.y + high.y + 1) / 2);
    const double left = cx;
    const double right = m_viewportWidth - cx;
    const double bottom = cy;
    double top = m_viewportHeight - cy;
    // A bar starting under the strip is measured from the strip's lower edge instead of the top of
    // the view.
    if (m_stripWidth >= low.x)
        top -= m_stripHeight;

    // In the order of the sides Left, Top, Right, Bottom, so the index found is the side itself.
    const double distances[4] = {left, top, right, bottom};
    const double nearest = *std::min_element(distances, distances + 4);
    int side = -1;
    for (int i = 0; i < 4; ++i) {
        // Accepts an edge only if it is nearer than the other three.
        bool strict = distances[i] == nearest;
        for (int j = 0; j < 4 && strict; ++j)
            strict = j == i || distances[j] > nearest;
        if (strict)
            side = i;
    }
    if (side < 0) {
        // Ties are settled among the nearest edges only.
        const auto tied = [&](double a, double b) { return a == nearest && b == nearest; };
        const int current = m_dockSide;
        // A tie keeps a bar already docked at the tied top or bottom edge there, and otherwise
        // prefers the side edge. In a view of 800 by 600, a drop at (300, 300) ties left, top and
        // bottom: a bar docked at the top stays, any other goes left.
        if (tied(left, top))
            side = current == Top ? Top : Left;
        else if (tied(left, right))
            side = Right;
        else if (tied(left, bottom))
            side = current == Bottom ? Bottom : Left;
        else if (tied(top, right))
            side = current == Top ? Top : Right;
        else if (tied(top, bottom))
            side = Top;
        else if (tied(right, bottom))
            side = current == Bottom ? Bottom : Right;
        else
            side = current;
    }
    SetDockSide(side);
    // Keeps the dropped position along the edge and drops the distance from it. The box was read
    // before the dock changed, so it still holds the drop point.
    if (m_horizontal) {
        m_offset = Vector2(box.centre.x - m_viewportWidth / 2.0, 0.0);
    } else {
        m_offset = Vector2(0.0, box.centre.y - m_viewportHeight / 2.0);
    }

    // This first pass, without a glide, gives the bar its size in the new orientation, which
    // ClampToView needs for its ranges.
    m_animatePosition = false;
    Relayout();
    ClampToView();
    m_dragging = false;
    NotifyMoved();
    // Back to the drop point, so the second Relayout has a distance to glide over.
    m_centreX.SetValue(box.centre.x);
    m_centreY.SetValue(box.centre.y);
    m_animatePosition = true;
    Relayout();
    if (m_renderer)
        m_renderer->SetCursor(CursorArrow);
    if (m_operations)
        m_operations->RequestApplicationUpdate();
}

// Glides only if both the bar's animation setting and the position flag allow it.
void Toolbar::SetTargetCentre(double x, double y)
{
    layoutTargetPair(m_animatePosition && m_animationsEnabled, m_centreX, m_centreY, x, y);
}

void Toolbar::SetTargetHalfSize(double halfWidth, double halfHeight)
{
    layoutTargetPair(m_animateSize && m_animationsEnabled, m_halfWidth, m_halfHeight, halfWidth, halfHeight);
}

// Unlike SetTargetCentre this ignores the animation settings, and reports whether a glide was
// started.
bool Toolbar::AnimateCentreTo(double x, double y)
{
    return layoutGlidePair(m_centreX, m_centreY, x, y);
}

bool Toolbar::AnimateHalfSizeTo(double halfWidth, double halfHeight)
{
    return layoutGlidePair(m_halfWidth, m_halfHeight, halfWidth, halfHeight);
}

// Shares its logic with the size; the flags go by reference so that UpdateBoxAnimation can change
// them.
bool Toolbar::UpdatePositionAnimation()
{
    return UpdateBoxAnimation(m_centreX, m_centreY, m_positionAnimating, m_animatePosition);
}

bool Toolbar::UpdateSizeAnimation()
{
    return UpdateBoxAnimation(m_halfWidth, m_halfHeight, m_sizeAnimating, m_animateSize);
}

// True while the glide runs (so frames keep coming) and once more on the
// frame it ends, when the flags are cleared.
bool Toolbar::UpdateBoxAnimation(TweenSequence& first, TweenSequence& second, bool& animating, bool& animate)
{
    // Both sequences are read before the test, so the second is brought up to date even while the
    // first still runs.
    const bool running = layoutRunning(first);
    const bool alsoRunning = layoutRunning(second);
    if (!running && !alsoRunning && !animating)
        return false;
    // Repeated for each frame of the glide, because items are placed in the box's current extent
    // and would otherwise lag behind it.
    Relayout();
    ClampToView();
    animating = running || alsoRunning;
    // With the flag cleared, later layouts jump to their target until it is set again.
    if (!animating)
        animate = false;
    return true;
}

} // namespace Gyrant
