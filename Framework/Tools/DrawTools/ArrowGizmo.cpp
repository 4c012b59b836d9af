/*
 * Computes a seven-cornered arrow outline from centre, direction and sizes and turns it into two
 * shapes, a triangulated fill and a stroked border. The setters only store values unless told to
 * update, so several can be changed for one rebuild by updateScene. A rebuild clears the shapes
 * and adds the fill before the border; that order matters because shapes are later replaced by
 * index. Between rebuilds each frame re-strokes the border alone from the kept outline.
 */
#include "ArrowGizmo.h"

#include "PlaygroundGenerator.h"
#include "PolylineGizmo.h"

#include <Framework/Common/EffectNames.h>

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/Shape.h>

namespace kvon {

ArrowGizmo::ArrowGizmo(ICanvas* canvas, const LocalCS* localCS, PlaygroundGenerator* generator, bool flag)
    : Gizmo3D(canvas, localCS, Vec3f(0.0f, 0.0f, 0.0f), flag, 0)
    , m_generator(generator)
    , m_style(PolylineGizmo::DefaultStyle())
{
}

ArrowGizmo::~ArrowGizmo()
{
    // The outline is owned through a raw pointer, which is why the class cannot be copied.
    delete m_outline;
}

void ArrowGizmo::setArrow(const Vec3d& centre, const Vec3d& direction, double length, double headLength,
                          double width, bool update)
{
    m_centre = centre;
    m_direction = direction;
    m_length = length;
    // With length 8 a head of 7.95 reaches the limit of 7.9 and becomes 4, while a head of 2 is
    // kept; the shaft thus never shrinks to nothing.
    m_headLength = headLength >= length - 0.1 ? length * 0.5 : headLength;
    m_width = width;
    if (update)
        updateScene();
}

void ArrowGizmo::setFillColor(const Vec<4, float>& color, bool update)
{
    m_fillColor = color;
    if (update)
        updateScene();
}

void ArrowGizmo::setBorderColor(const Vec<4, float>& color, bool update)
{
    m_borderColor = color;
    if (update)
        updateScene();
}

void ArrowGizmo::setBorderScale(double scale, bool update)
{
    m_borderScale = scale;
    if (update)
        updateScene();
}

void ArrowGizmo::updateScene()
{
    clearShapes();
    if (!m_outline)
        m_outline = new GeometryBuffer(8, 1, false);
    m_outline->Reset(1, false);
    const Vec3d d = m_direction;
    // The direction turned a quarter to the left in the xy plane, with z dropped, so the width is
    // laid out level even on a sloping arrow.
    const Vec3d n(-d.y, d.x, 0.0);
    const double L = m_length, H = m_headLength, W = m_width;
    // For centre 0, direction (1, 0, 0), length 8, head 2 and width 8 the corners are (4, 0), (2,
    // 4), (2, 2), (-4, 2), (-4, -2), (2, -2) and (2, -4): the shaft is half as wide as the head.
    const Vec3d tip = m_centre + d * (L / 2.0);
    const Vec3d p1 = tip - d * H + n * (W / 2.0);
    const Vec3d p2 = p1 - n * (W / 4.0);
    const Vec3d p3 = p2 - d * (L - H);
    const Vec3d p4 = p3 - n * (W / 2.0);
    const Vec3d p5 = p4 + d * (L - H);
    const Vec3d p6 = p5 - n * (W / 4.0);
    m_outline->MoveTo(tip);
    for (const Vec3d& p : {p1, p2, p3, p4, p5, p6})
        m_outline->LineTo(p);
    m_outline->Close();
    updateFill();
    updateBorder();
}

void ArrowGizmo::updateFill()
{
    auto shape = std::make_shared<Shape>();
    const double lift = PlaygroundGenerator::markupHeighOffset();
    // Stops one short of the closed outline's last point; the indices below need just the corners
    // 0 to 6.
    for (size_t i = 0; i + 1 < m_outline->point_count(); ++i) {
        const Vec3d p = m_outline->GetPoint(i);
        shape->positions.push_back(Vec3f(float(p.x), float(p.y), float(p.z + lift)));
    }
    // The head, then the two halves of the shaft.
    shape->indices = {0, 1, 6, 2, 3, 5, 5, 3, 4};
    shape->color = Color::fromFloats(m_fillColor);
    shape->effectName = Effects::SolidColorEffect;
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(std::move(shape));
    placeShape(0, std::move(graph));
}

void ArrowGizmo::updateBorder()
{
    // Lets frames that come before the first updateScene pass without a border.
    if (!m_outline || !m_generator)
        return;
    m_style.drawControlPolyline = false;
    m_style.auxiliaryFlag = true;
    m_style.heightOffset = PlaygroundGenerator::markupHeighOffset();
    m_style.strokeFile = L"styles/symboldef/Solid_Centerline.sd";
    m_style.color = Color::fromFloats(m_borderColor);
    float scale = m_generator->ComputeGizmoScreenScale(*m_outline);
    // A scale of 0 would cancel the border scale in the product below, so 1 takes its place.
    if (scale == 0.0f)
        scale = 1.0f;
    placeShape(1, m_generator->stylizePolygonMarkup(*m_outline, m_style, float(scale * m_borderScale)));
}

void ArrowGizmo::placeShape(size_t index, std::shared_ptr<SceneGraph> graph)
{
    // After clearShapes there are fewer than two shapes, so the fill and then the border are
    // appended; on later frames both exist and the border replaces its own.
    const std::vector<int> shapes = getShapes();
    if (shapes.size() >= 2)
        setShape(shapes[index], std::move(graph));
    else
        addShape(std::move(graph), 0, std::string());
}

bool ArrowGizmo::onGizmoUpdate(float, float, double)
{
    updateBorder();
    return true;
}

} // namespace kvon
