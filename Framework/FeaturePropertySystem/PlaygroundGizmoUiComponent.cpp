/*
 * Draws named line elements and tracks which one the mouse has selected. The drawing overrides
 * keep m_names in step with the elements, and pickedElement turns a hit under the pointer back
 * into one of those names. A left press selects and arms a drag, a move with the button down marks
 * it as dragged, and the release reports whether that happened and resets both flags.
 */
#include "PlaygroundGizmoUiComponent.h"

#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_VisAPI/MouseEvent.h>

#include <QString>
#include <Qt>

#include <cmath>

namespace kvon {
namespace DesignGeometry {

PlaygroundGizmoUiComponent::PlaygroundGizmoUiComponent(DrawToolBase* tool, ICanvas* canvas, const LocalCS* localCS)
    : PlaygroundSceneGraphicsGizmo(tool, canvas, localCS)
{
    setSelectionColor(Color(0xA5, 0x2A, 0x2A, 0xFF));
}

PlaygroundGizmoUiComponent::PlaygroundGizmoUiComponent(DrawToolBase* tool, const LocalCS* localCS)
    : PlaygroundSceneGraphicsGizmo(tool, localCS)
{
    setSelectionColor(Color(0xA5, 0x2A, 0x2A, 0xFF));
}

PlaygroundGizmoUiComponent::~PlaygroundGizmoUiComponent() = default;

int PlaygroundGizmoUiComponent::getShapeIndex(const std::wstring& name) const
{
    // A negative index from elementShape becomes 0, so a result of 0 alone does not tell whether
    // the name was drawn.
    const int shape = elementShape(name);
    return shape < 0 ? 0 : shape;
}

bool PlaygroundGizmoUiComponent::setShapeSelected(int id, bool selected)
{
    // Keeps m_selectedShape in step with selection changes. Deselecting some other shape must
    // leave the current one alone, hence the id test.
    if (selected)
        m_selectedShape = id;
    else if (id == m_selectedShape)
        m_selectedShape = -1;
    return Gizmo3D::setShapeSelected(id, selected);
}

void PlaygroundGizmoUiComponent::createElementLines(const std::wstring& name, const GeometryBuffer& geometry,
                                                    const Color& color, bool dashed, double zOffset, double lineWidth,
                                                    bool styleFlag, const std::wstring& symbolDefinition,
                                                    bool shapeTypeFlag)
{
    PlaygroundSceneGraphicsGizmo::createElementLines(name, geometry, color, dashed, zOffset, lineWidth, styleFlag,
                                                     symbolDefinition, shapeTypeFlag);
    m_names.insert(name);
}

void PlaygroundGizmoUiComponent::updateElementLines(const std::wstring& name, const GeometryBuffer& geometry,
                                                    const Color& color, bool dashed, double zOffset, double lineWidth,
                                                    bool styleFlag, const std::wstring& symbolDefinition,
                                                    bool shapeTypeFlag)
{
    PlaygroundSceneGraphicsGizmo::updateElementLines(name, geometry, color, dashed, zOffset, lineWidth, styleFlag,
                                                     symbolDefinition, shapeTypeFlag);
    m_names.insert(name);
}

std::shared_ptr<SceneGraph> PlaygroundGizmoUiComponent::stylizeLines(const GeometryBuffer& geometry,
                                                                    const MarkupStyle& style, double lineWidth)
{
    // The negated comparisons also catch NaN. Without a positive plain width and a usable line
    // width, the base styling applies.
    if (!(m_plainLineWidth > 0.0) || !std::isfinite(lineWidth) || !(lineWidth > 0.0))
        return PlaygroundSceneGraphicsGizmo::stylizeLines(geometry, style, lineWidth);
    const float scale = computeScreenScale();
    // The width is relative to the plain one: with plain 2, given 4 and screen scale 1.5 the
    // result is 1.5 * 4 / 2 = 3, twice a plain line's 1.5. A scale of zero or less counts as 1.
    return stylizeLinesAt(geometry, style, float((scale > 0.0f ? scale : 1.0f) * lineWidth / m_plainLineWidth));
}

void PlaygroundGizmoUiComponent::removeElement(const std::wstring& name)
{
    // The index is looked up before the base removes the element, and the selection is dropped so
    // that m_selectedShape does not go on naming a removed shape.
    const int shape = elementShape(name);
    if (shape >= 0 && shape == m_selectedShape) {
        m_selectedShape = -1;
        m_dragged = false;
    }
    PlaygroundSceneGraphicsGizmo::removeElement(name);
    m_names.erase(name);
}

std::wstring PlaygroundGizmoUiComponent::pickedElement(const MouseEvent& event, int filter)
{
    ObjectInfo picked;
    // Fractions are cut off, so 10.7 is tested at 10.
    if (!hitTest(Vec2f(std::trunc(event.x), std::trunc(event.y)), filter, picked))
        return std::wstring();
    // The hit gives a selection id, not a name, so the names are searched for the shape that
    // carries it.
    for (const std::wstring& name : m_names) {
        const int shape = elementShape(name);
        if (shape >= 0 && shapeValid(shape) && shapeSelectionID(shape) == picked)
            return name;
    }
    return std::wstring();
}

bool PlaygroundGizmoUiComponent::onLeftMouseButtonDown(const MouseEvent& event, Dom& out)
{
    const std::wstring name = pickedElement(event, 2);
    if (name.empty())
        return false;
    const int shape = elementShape(name);
    // The name is written to out only when the selection changes; a press on the element already
    // selected leaves out untouched but still arms the drag and returns true.
    if (shape != m_selectedShape) {
        if (shapeValid(m_selectedShape))
            setShapeSelected(m_selectedShape, false);
        setShapeSelected(shape, true);
        out = Dom(QString::fromStdWString(name).toStdString());
    }
    m_mouseButtonDown = true;
    return true;
}

bool PlaygroundGizmoUiComponent::onRightMouseButtonDown(const MouseEvent& event, Dom& out)
{
    const std::wstring name = pickedElement(event, -1);
    if (name.empty())
        return false;
    out = Dom(QString::fromStdWString(name).toStdString());
    return true;
}

bool PlaygroundGizmoUiComponent::onMousePosition(const MouseEvent&)
{
    if (m_mouseButtonDown && shapeValid(m_selectedShape)) {
        m_dragged = true;
        return true;
    }
    return false;
}

bool PlaygroundGizmoUiComponent::onLeftMouseButtonUp(const MouseEvent&)
{
    if (m_dragged) {
        m_dragged = false;
        m_mouseButtonDown = false;
        return true;
    }
    m_mouseButtonDown = false;
    return false;
}

bool PlaygroundGizmoUiComponent::onKeyDown(int key)
{
    if (key != Qt::Key_Escape || !shapeValid(m_selectedShape))
        return false;
    setShapeSelected(m_selectedShape, false);
    m_dragged = false;
    m_selectedShape = -1;
    return true;
}

} // namespace DesignGeometry
} // namespace kvon
