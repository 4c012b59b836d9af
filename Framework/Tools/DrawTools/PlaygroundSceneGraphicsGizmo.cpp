#include "PlaygroundSceneGraphicsGizmo.h"

#include <cmath>

#include <Framework/Common/EffectNames.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/GizmoScreenScale.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>

#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>
#include <Oriv_Visualization/ICanvas.h>

namespace kvon::Gizmos {

namespace {

std::shared_ptr<SceneGraph> playgroundGraph(std::shared_ptr<Shape> shape, const Mat4f& matrix)
{
    shape->effectName = Effects::SolidColorEffect;
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(std::move(shape), matrix);
    return graph;
}

Mat4f playgroundLift(double zOffset)
{
    return Mat4f::translation(Vec3f(0.0f, 0.0f, float(zOffset)));
}

} // namespace

PlaygroundSceneGraphicsGizmo::PlaygroundSceneGraphicsGizmo(DrawToolBase* tool, ICanvas* canvas,
                                                           const LocalCS* localCS)
    : Gizmo3D(canvas, localCS, Vec3f(), true, 0)
    , m_tool(tool)
{
    setAutoHighlightEnabled(false);
}

PlaygroundSceneGraphicsGizmo::PlaygroundSceneGraphicsGizmo(DrawToolBase* tool, const LocalCS* localCS)
    : PlaygroundSceneGraphicsGizmo(tool, tool ? tool->canvas() : nullptr, localCS)
{
}

PlaygroundSceneGraphicsGizmo::~PlaygroundSceneGraphicsGizmo() = default;

void PlaygroundSceneGraphicsGizmo::beginUpdate()
{
    ++m_updateDepth;
}

void PlaygroundSceneGraphicsGizmo::endUpdate()
{
    if (m_updateDepth > 0)
        --m_updateDepth;
    checkAndUpdate();
}

void PlaygroundSceneGraphicsGizmo::checkAndUpdate()
{
    if (!IsDone() && m_updateDepth == 0)
        OnGeomChanged();
}

MarkupStyle PlaygroundSceneGraphicsGizmo::LineStyle(const Color& color, bool dashed, bool styleFlag,
                                                    const std::wstring& symbolDefinition)
{
    MarkupStyle style(L"", L"", L"", 1.0, 1.0, 1.0, 0.0, GeometryBuffer::CornerCurveType(0), Color(), 0.5);
    style.drawControlPolyline = false;
    style.auxiliaryFlag = styleFlag;
    style.heightOffset = 0.0;
    style.strokeFile = dashed ? L"styles/symboldef/2d_dash.sd" : L"styles/symboldef/Solid_Centerline.sd";
    if (!symbolDefinition.empty())
        style.strokeFile = symbolDefinition;
    style.color = color;
    return style;
}

std::shared_ptr<SceneGraph> PlaygroundSceneGraphicsGizmo::stylizeLines(const GeometryBuffer& geometry,
                                                                      const MarkupStyle& style,
                                                                      double generationValue)
{
    // The caller's value (a line width) styles the lines; a caller without
    // one gets lines of the gizmo's own scale on screen.
    if (std::isfinite(generationValue) && generationValue > 0.0)
        return stylizeLinesAt(geometry, style, float(generationValue));
    const float scale = computeScreenScale();
    return stylizeLinesAt(geometry, style, scale > 0.0f ? scale : 1.0f);
}

std::shared_ptr<SceneGraph> PlaygroundSceneGraphicsGizmo::stylizeLinesAt(const GeometryBuffer& geometry,
                                                                        const MarkupStyle& style, float width)
{
    // The tool's generator styles markup; without one the outline alone.
    if (PlaygroundGenerator* gen = m_tool ? m_tool->Gen() : nullptr)
        return gen->stylizePolygonMarkup(geometry, style, width);
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(SimpleShapes::CreateOutlines(geometry, style.color, 0.1f * width));
    return graph;
}

std::shared_ptr<SceneGraph> PlaygroundSceneGraphicsGizmo::linesGraph(const GeometryBuffer& geometry,
                                                                     const Color& color, bool dashed, double zOffset,
                                                                     double generationValue, bool styleFlag,
                                                                     const std::wstring& symbolDefinition)
{
    const MarkupStyle style = LineStyle(color, dashed, styleFlag, symbolDefinition);
    std::shared_ptr<SceneGraph> graph = stylizeLines(geometry, style, generationValue);
    if (!graph)
        graph = std::make_shared<SceneGraph>();
    graph->setTransform(graph->transform() * playgroundLift(zOffset));
    graph->setEffectName(Effects::SolidColorEffect);
    graph->setColor(color);
    return graph;
}

void PlaygroundSceneGraphicsGizmo::createElementLines(const std::wstring& name, const GeometryBuffer& geometry,
                                                      const Color& color, bool dashed, double zOffset,
                                                      double generationValue, bool styleFlag,
                                                      const std::wstring& symbolDefinition, bool shapeTypeFlag)
{
    auto graph = linesGraph(geometry, color, dashed, zOffset, generationValue, styleFlag, symbolDefinition);
    const int id = addShape(std::move(graph), shapeTypeFlag ? 1 : 0, std::string());
    // A recorded name keeps its first shape; the new one is drawn beside it.
    m_elements.emplace(name, id);
    setShapePicked(id, shapeTypeFlag);
    checkAndUpdate();
}

void PlaygroundSceneGraphicsGizmo::updateElementLines(const std::wstring& name, const GeometryBuffer& geometry,
                                                      const Color& color, bool dashed, double zOffset,
                                                      double generationValue, bool styleFlag,
                                                      const std::wstring& symbolDefinition, bool shapeTypeFlag)
{
    replaceElement(name, linesGraph(geometry, color, dashed, zOffset, generationValue, styleFlag, symbolDefinition),
                   shapeTypeFlag ? 1 : 0);
    setShapePicked(elementShape(name), shapeTypeFlag);
    checkAndUpdate();
}

void PlaygroundSceneGraphicsGizmo::updateLines(const std::wstring& name, const GeometryBuffer& geometry,
                                               const Color& color, bool shapeTypeFlag, float width, bool inPlace)
{
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(SimpleShapes::CreateOutlines(geometry, color, width));
    if (inPlace)
        placeElement(name, std::move(graph), shapeTypeFlag ? 1 : 0);
    else
        replaceElement(name, std::move(graph), shapeTypeFlag ? 1 : 0);
    checkAndUpdate();
}

void PlaygroundSceneGraphicsGizmo::updateStyledLines(const std::wstring& name, const GeometryBuffer& geometry,
                                                     const MarkupStyle& style, float width, bool shapeTypeFlag)
{
    placeElement(name, stylizeLinesAt(geometry, style, width), shapeTypeFlag ? 1 : 0);
    checkAndUpdate();
}

void PlaygroundSceneGraphicsGizmo::updateElementMesh(const std::wstring& name, const std::vector<Vec3f>& vertices,
                                                     const Color& color, double zOffset)
{
    placeElement(name, playgroundGraph(SimpleShapes::CreateTriangles(vertices, color, 0), playgroundLift(zOffset)), 0);
    checkAndUpdate();
}

void PlaygroundSceneGraphicsGizmo::updateElementArrow(const std::wstring& name, const Vec3f& tail, const Vec3f& head,
                                                      const Vec3f& up, float shaftWidth, float headLength,
                                                      float headWidth, float thickness, const Color& color,
                                                      double zOffset)
{
    auto arrow = SimpleShapes::CreateArrow(tail, head, up, shaftWidth, headLength, headWidth, thickness, color);
    placeElement(name, playgroundGraph(std::move(arrow), playgroundLift(zOffset)), 0);
    checkAndUpdate();
}

void PlaygroundSceneGraphicsGizmo::updateElementDisc(const std::wstring& name, const Vec3f& centre, const Vec2f& size,
                                                     const Color& color, bool keepScreenSize, double)
{
    const float height = size.y;
    auto cylinder = SimpleShapes::CreateCylinder(Vec3f(0, 0, -height / 2), Vec3f(0, 0, height / 2), size.x / 2,
                                                 color, 10);
    // The first call decides the centre and the flag.
    m_screenScaled.emplace(name, keepScreenSize);
    m_baseMatrices.emplace(name, Mat4f::translation(centre));
    placeElement(name, playgroundGraph(std::move(cylinder), Mat4f()), 0);
    // One that keeps its screen size is placed by the next gizmo update;
    // the others stand at their centre at once.
    if (!m_screenScaled[name])
        setShapeMatrix(m_elements[name], m_baseMatrices[name]);
    checkAndUpdate();
}

bool PlaygroundSceneGraphicsGizmo::hasElement(const std::wstring& name) const
{
    return m_elements.count(name) > 0;
}

int PlaygroundSceneGraphicsGizmo::elementShape(const std::wstring& name) const
{
    auto it = m_elements.find(name);
    return it == m_elements.end() ? -1 : it->second;
}

void PlaygroundSceneGraphicsGizmo::showElement(const std::wstring& name)
{
    auto it = m_elements.find(name);
    if (it == m_elements.end())
        return;
    setShapeVisible(it->second, true);
    checkAndUpdate();
}

void PlaygroundSceneGraphicsGizmo::hideElement(const std::wstring& name)
{
    auto it = m_elements.find(name);
    if (it == m_elements.end())
        return;
    setShapeVisible(it->second, false);
    checkAndUpdate();
}

void PlaygroundSceneGraphicsGizmo::removeElement(const std::wstring& name)
{
    auto it = m_elements.find(name);
    if (it == m_elements.end())
        return;
    const int id = it->second;
    m_elements.erase(it);
    m_screenScaled.erase(name);
    m_baseMatrices.erase(name);
    removeShape(id);
    checkAndUpdate();
}

bool PlaygroundSceneGraphicsGizmo::onGizmoUpdate(float, float, double)
{
    scaleGizmo(computeScreenScale());
    SetSize(1.0f, 1.0f, 1.0f);
    return true;
}

float PlaygroundSceneGraphicsGizmo::computeScreenScale() const
{
    if (!m_tool)
        return 1.0f;
    const ICanvas* view = canvas();
    if (!view)
        return 0.0f;
    const ViewPoint vp = viewPoint();
    return GizmoScreenScale(*view, vp, {vp.target});
}

void PlaygroundSceneGraphicsGizmo::scaleGizmo(float scale)
{
    for (const auto& [name, id] : m_elements) {
        auto flag = m_screenScaled.find(name);
        auto base = m_baseMatrices.find(name);
        if (flag == m_screenScaled.end() || !flag->second || base == m_baseMatrices.end())
            continue;
        // The scale applies first, then the placement.
        setShapeMatrix(id, base->second * Mat4f::scaling(Vec3f(scale, scale, scale)));
    }
}

void PlaygroundSceneGraphicsGizmo::placeElement(const std::wstring& name, std::shared_ptr<SceneGraph> graph, int type)
{
    auto it = m_elements.find(name);
    if (it == m_elements.end())
        m_elements.emplace(name, addShape(std::move(graph), type, std::string()));
    else
        setShape(it->second, std::move(graph));
}

void PlaygroundSceneGraphicsGizmo::replaceElement(const std::wstring& name, std::shared_ptr<SceneGraph> graph,
                                                  int type)
{
    auto it = m_elements.find(name);
    if (it != m_elements.end())
        removeShape(it->second);
    m_elements[name] = addShape(std::move(graph), type, std::string());
}

} // namespace kvon::Gizmos
