#include "TriadGizmo.h"

#include "SceneGraph.h"
#include "Shape.h"
#include "SimpleShapes.h"

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Visualization/GizmoManager.h>

namespace kvon {

namespace {

constexpr float kTriadArrowLength = 3.0f;

std::shared_ptr<SceneGraph> triadArrow(const Vec3f& direction, const Color& color)
{
    const Vec3f neck = direction * (0.75f * kTriadArrowLength);
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(SimpleShapes::CreateCylinder(Vec3f(0, 0, 0), neck, 0.08f, color, 12));
    graph->addShape(SimpleShapes::CreateCone(neck, direction * kTriadArrowLength, 0.25f, color, 16));
    graph->setEffectName(L"SolidColorEffect");
    return graph;
}

} // namespace

TriadGizmo::TriadGizmo(ICanvas* canvas, const LocalCS* localCS, int parts, const Vec3f& position)
    : Gizmo3D(canvas, localCS, position, false, 0)
    , m_parts(parts & AllParts)
{
    m_partList[0].mask = PlanePart;
    m_partList[1].mask = XPart;
    m_partList[2].mask = YPart;
    m_partList[3].mask = ZPart;
    if (m_parts & PlanePart) {
        auto graph = std::make_shared<SceneGraph>();
        graph->addShape(SimpleShapes::CreateBox(Vec3f(1.0f, 1.0f, 0.0f), Vec3f(0.8f, 0.8f, 0.04f),
                                                Color(255, 220, 0, 160)));
        graph->setEffectName(L"SolidColorEffect");
        m_partList[0].shape = addShape(std::move(graph), 0, "Plane");
    }
    if (m_parts & XPart)
        m_partList[1].shape = addShape(triadArrow(Vec3f(1, 0, 0), Color(220, 40, 40, 255)), 0, "X");
    if (m_parts & YPart)
        m_partList[2].shape = addShape(triadArrow(Vec3f(0, 1, 0), Color(40, 200, 40, 255)), 0, "Y");
    if (m_parts & ZPart)
        m_partList[3].shape = addShape(triadArrow(Vec3f(0, 0, 1), Color(40, 80, 230, 255)), 0, "Z");
}

TriadGizmo::~TriadGizmo() = default;

int TriadGizmo::hitPart(const ObjectInfo& info, int mask) const
{
    if (!IsGizmo(info) || info.featureID() != SelectionID())
        return NoPart;
    for (const Part& p : m_partList)
        if (p.shape >= 0 && p.shape == info.featurePartID())
            return p.mask & mask;
    return NoPart;
}

const TriadGizmo::Part* TriadGizmo::part(int mask) const
{
    for (const Part& p : m_partList)
        if (p.mask == mask && p.shape >= 0)
            return &p;
    return nullptr;
}

void TriadGizmo::selectPart(int mask)
{
    for (Part& p : m_partList) {
        if (p.shape < 0)
            continue;
        p.selected = p.mask == mask;
        setShapeSelected(p.shape, p.selected);
    }
}

} // namespace kvon
