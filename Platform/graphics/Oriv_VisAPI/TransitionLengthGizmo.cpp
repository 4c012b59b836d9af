#include "TransitionLengthGizmo.h"

#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// A press this close to a handle's centre on the screen takes it, whatever
// the shape's size at that distance.
constexpr float kHandlePickPixels = 12.0f;
constexpr float kDragPixels = 3.0f;

float segmentLength(const Vec3f& a, const Vec3f& b)
{
    const Vec3f d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

const Color kTransitionColour(255, 170, 0, 200);
const Color kHandleColour(255, 120, 0, 255);
const Color kSelectedHandleColour(255, 255, 0, 255);

} // namespace

TransitionLengthGizmo::TransitionLengthGizmo(ICanvas* canvas, const LocalCS* localCS)
    : Gizmo3D(canvas, localCS, Vec3f())
{
}

TransitionLengthGizmo::~TransitionLengthGizmo() = default;

void TransitionLengthGizmo::initGeometry(const std::vector<Vec3f>& road, const std::vector<Vec3f>& adjoiningStart,
                                         const std::vector<Vec3f>& adjoiningEnd, bool hasHeights,
                                         const std::pair<float, float>& lengths,
                                         const std::pair<float, float>& adjoiningLengths, float styleWidth)
{
    m_road = road;
    m_adjoiningStart = adjoiningStart;
    m_adjoiningEnd = adjoiningEnd;
    m_hasHeights = hasHeights;
    const float total = roadLength();
    m_lengths = {std::clamp(lengths.first, 0.0f, total), std::clamp(lengths.second, 0.0f, total)};
    m_adjoiningLengths = adjoiningLengths;
    m_styleWidth = styleWidth;
    rebuildShapes();
}

float TransitionLengthGizmo::roadLength() const
{
    float total = 0.0f;
    for (std::size_t i = 1; i < m_road.size(); ++i)
        total += segmentLength(m_road[i - 1], m_road[i]);
    return total;
}

Vec3f TransitionLengthGizmo::pointAlong(const std::vector<Vec3f>& line, float length)
{
    if (line.empty())
        return Vec3f();
    float left = std::max(0.0f, length);
    for (std::size_t i = 1; i < line.size(); ++i) {
        const float step = segmentLength(line[i - 1], line[i]);
        if (left <= step && step > 0.0f)
            return line[i - 1] + (line[i] - line[i - 1]) * (left / step);
        left -= step;
    }
    return line.back();
}

std::vector<Vec3f> TransitionLengthGizmo::cropped(const std::vector<Vec3f>& line, float length)
{
    std::vector<Vec3f> out;
    if (line.empty())
        return out;
    out.push_back(line.front());
    float left = std::max(0.0f, length);
    for (std::size_t i = 1; i < line.size() && left > 0.0f; ++i) {
        const float step = segmentLength(line[i - 1], line[i]);
        if (left < step) {
            out.push_back(line[i - 1] + (line[i] - line[i - 1]) * (left / step));
            break;
        }
        out.push_back(line[i]);
        left -= step;
    }
    return out;
}

Vec3f TransitionLengthGizmo::getCylinderCenter(int type) const
{
    if (type == Start)
        return pointAlong(m_road, m_lengths.first);
    std::vector<Vec3f> reversed(m_road.rbegin(), m_road.rend());
    return pointAlong(reversed, m_lengths.second);
}

Vec3f TransitionLengthGizmo::getStartPoint() const
{
    return m_road.empty() ? Vec3f() : m_road.front();
}

Vec3f TransitionLengthGizmo::getEndPoint() const
{
    return m_road.empty() ? Vec3f() : m_road.back();
}

std::vector<Vec3f> TransitionLengthGizmo::getCroppedPolylineStart() const
{
    return cropped(m_adjoiningStart, m_adjoiningLengths.first);
}

std::vector<Vec3f> TransitionLengthGizmo::getCroppedPolylineEnd() const
{
    return cropped(m_adjoiningEnd, m_adjoiningLengths.second);
}

void TransitionLengthGizmo::setSelectedTransition(int type)
{
    const int next = (type == Start || type == End) && hasTransition(type) ? type : -1;
    if (next == m_selected)
        return;
    m_selected = next;
    rebuildShapes();
    onSelectedTransitionChanged();
}

void TransitionLengthGizmo::changeTransitionLengths(int type, float length)
{
    if ((type != Start && type != End) || !std::isfinite(length))
        return;
    const float clamped = std::clamp(length, 0.0f, roadLength());
    (type == Start ? m_lengths.first : m_lengths.second) = clamped;
    rebuildShapes();
    onTransitionLengthChanged(type, clamped);
}

bool TransitionLengthGizmo::hasTransition(int type)
{
    if (m_road.size() < 2)
        return false;
    return type == Start ? hasTransitionAtStart() : hasTransitionAtEnd();
}

void TransitionLengthGizmo::rebuildShapes()
{
    clearShapes();
    m_handles[0] = m_handles[1] = m_spans[0] = m_spans[1] = -1;
    if (m_road.size() < 2)
        return;
    const float radius = std::max(0.3f, m_styleWidth * 0.08f);
    const float height = std::max(1.0f, m_styleWidth * 0.25f);
    for (const int type : {int(Start), int(End)}) {
        if (!hasTransition(type))
            continue;
        const Vec3f centre = getCylinderCenter(type);
        auto handle = std::make_shared<SceneGraph>();
        handle->addShape(SimpleShapes::CreateCylinder(centre, centre + Vec3f(0.0f, 0.0f, height), radius,
                                                      type == m_selected ? kSelectedHandleColour : kHandleColour,
                                                      12));
        m_handles[type] = addShape(handle, 0, type == Start ? "TransitionStart" : "TransitionEnd");
        // The transition's stretch along the road.
        std::vector<Vec3f> span = type == Start ? cropped(m_road, m_lengths.first)
                                                : cropped(std::vector<Vec3f>(m_road.rbegin(), m_road.rend()),
                                                          m_lengths.second);
        if (span.size() >= 2) {
            auto stretch = std::make_shared<SceneGraph>();
            stretch->addShape(SimpleShapes::CreatePolylineQuadStripe(span, std::max(0.5f, m_styleWidth), false));
            stretch->setColor(kTransitionColour);
            m_spans[type] = addShape(stretch, 1, type == Start ? "TransitionSpanStart" : "TransitionSpanEnd");
        }
    }
}

float TransitionLengthGizmo::lengthAtPixel(float x, float y) const
{
    float best = -1.0f, bestDistance = 0.0f, walked = 0.0f;
    for (std::size_t i = 1; i < m_road.size(); ++i) {
        const float step = segmentLength(m_road[i - 1], m_road[i]);
        const Vec3d a = local2Screen(m_road[i - 1]);
        const Vec3d b = local2Screen(m_road[i]);
        if (a.z >= 0.0 && b.z >= 0.0) {
            const double ex = b.x - a.x, ey = b.y - a.y;
            const double ee = ex * ex + ey * ey;
            const double t = ee > 0.0 ? std::clamp(((x - a.x) * ex + (y - a.y) * ey) / ee, 0.0, 1.0) : 0.0;
            const double px = a.x + t * ex - x, py = a.y + t * ey - y;
            const float distance = float(std::sqrt(px * px + py * py));
            if (best < 0.0f || distance < bestDistance) {
                bestDistance = distance;
                best = walked + float(t) * step;
            }
        }
        walked += step;
    }
    return best;
}

int TransitionLengthGizmo::transitionAt(float x, float y)
{
    int found = -1;
    float nearest = kHandlePickPixels;
    for (const int type : {int(Start), int(End)}) {
        if (m_handles[type] < 0)
            continue;
        const Vec3d at = local2Screen(getCylinderCenter(type));
        if (at.z < 0.0)
            continue;
        const float d = float(std::hypot(at.x - x, at.y - y));
        if (d <= nearest) {
            nearest = d;
            found = type;
        }
    }
    return found;
}

bool TransitionLengthGizmo::OnMouseButtonDown(const MouseEvent& event)
{
    if (IsDone() || event.button != 1)
        return false;
    const int type = transitionAt(event.x, event.y);
    if (type < 0)
        return false;
    setSelectedTransition(type);
    m_dragging = true;
    m_moved = false;
    m_dragLength = type == Start ? m_lengths.first : m_lengths.second;
    m_pressAt = Vec2f(event.x, event.y);
    return true;
}

bool TransitionLengthGizmo::OnMousePosition(const MouseEvent& event)
{
    if (!m_dragging) {
        const int hovered = transitionAt(event.x, event.y);
        if (hovered != m_hovered)
            m_hovered = hovered;
        return false;
    }
    if (!m_moved && std::hypot(event.x - m_pressAt.x, event.y - m_pressAt.y) <= kDragPixels)
        return true;
    const float along = lengthAtPixel(event.x, event.y);
    if (along < 0.0f)
        return true;
    m_moved = true;
    m_dragLength = m_selected == Start ? along : roadLength() - along;
    // The handle follows the pointer; the length is reported at the release.
    (m_selected == Start ? m_lengths.first : m_lengths.second) = std::clamp(m_dragLength, 0.0f, roadLength());
    rebuildShapes();
    return true;
}

bool TransitionLengthGizmo::OnMouseButtonUp(const MouseEvent& event)
{
    (void)event;
    if (!m_dragging)
        return false;
    m_dragging = false;
    if (m_moved && m_selected >= 0)
        changeTransitionLengths(m_selected, m_dragLength);
    m_moved = false;
    return true;
}

bool TransitionLengthGizmo::onGizmoUpdate(float mouseX, float mouseY, double time)
{
    updateMiniToolBar();
    return Gizmo3D::onGizmoUpdate(mouseX, mouseY, time);
}

void TransitionLengthGizmo::onTransitionLengthChanged(int, float) {}

void TransitionLengthGizmo::onSelectedTransitionChanged() {}

void TransitionLengthGizmo::updateMiniToolBar() {}

bool TransitionLengthGizmo::hasTransitionAtStart()
{
    return false;
}

bool TransitionLengthGizmo::hasTransitionAtEnd()
{
    return false;
}

} // namespace kvon
