/*
 * Turns a polyline into cylinders, end cones and annotation labels, and keeps these in step with
 * its own copy of the data. update() clones the input and calls updateSceneAndLabels(), which
 * drops the old shapes, builds new ones together with the label slots, then writes the texts and
 * finally the positions. The slots have to come first, because the text and position passes skip
 * ids that are not valid. Shapes are rebuilt on each update, while label ids are carried over and
 * reused. Shapes stay in local coordinates; label positions go through toWorld().
 */
#include <Framework/Tools/Measurement/PathGizmo.h>

#include <Framework/Tools/Measurement/MeasurementData.h>

#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>
#include <Oriv_Visualization/ICanvas.h>

#include <QCoreApplication>
#include <QString>

#include <cmath>

namespace kvon {

namespace {

bool pathGizmoFinite(const Vec3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

PathGizmo::PathGizmo(ICanvas* canvas, const LocalCS* localCS, const std::shared_ptr<const PolylineMeasurementData>& data,
                     const SymbolConfig& startSymbol, const SymbolConfig& endSymbol, const AnnoConfig& segmentLabel,
                     const AnnoConfig& totalLabel)
    : Gizmo3D(canvas, localCS, Vec3f(0.0f, 0.0f, 0.0f), true, 0), m_startSymbol(startSymbol), m_endSymbol(endSymbol),
      m_segmentConfig(segmentLabel), m_totalConfig(totalLabel)
{
    // Both configurations get these values whatever the caller passed in, so a caller cannot
    // choose its own range or integerSetting.
    for (AnnoConfig* config : {&m_segmentConfig, &m_totalConfig}) {
        config->integerSetting = 0;
        config->rangeMin = 0.0;
        config->rangeMax = 10000.0;
    }
    // Virtual calls made from here reach the PathGizmo versions, as no derived part exists yet. A
    // subclass that overrides the scene or label methods has to rebuild once in its own
    // constructor.
    update(data);
}

PathGizmo::~PathGizmo()
{
    clearShapes();
    // Not virtual here: the derived labels are gone already.
    PathGizmo::clearLabels();
}

AnnoConfig PathGizmo::SegmentLabelConfig()
{
    AnnoConfig config;
    config.name = "segment label";
    config.alignmentMode = 2;
    return config;
}

AnnoConfig PathGizmo::EndLabelConfig()
{
    AnnoConfig config = SegmentLabelConfig();
    config.name = "end label";
    config.scalar = 30.0;
    return config;
}

PathGizmo* PathGizmo::CreateDistanceGizmo(ICanvas* canvas, const LocalCS* localCS,
                                          const std::shared_ptr<const PolylineMeasurementData>& data)
{
    const Color white = Color::fromPacked(0xFFFFFFFF);
    return new PathGizmo(canvas, localCS, data, SymbolConfig{0.0f, white}, SymbolConfig{0.4f, white},
                         SegmentLabelConfig(), EndLabelConfig());
}

AnnoAPI* PathGizmo::annoAPI() const
{
    // Null without a canvas too, so callers test the result before using it.
    return canvas() ? canvas()->getAnnoAPI() : nullptr;
}

Vec3d PathGizmo::toWorld(const Vec3d& local) const
{
    return localCS() ? localCS()->local2WorldPoint(local) : local;
}

void PathGizmo::Show()
{
    Gizmo3D::Show();
    showOrHideLabels(true);
}

void PathGizmo::Hide()
{
    Gizmo3D::Hide();
    showOrHideLabels(false);
}

void PathGizmo::update(const std::shared_ptr<const PolylineMeasurementData>& data)
{
    if (!data)
        return;
    // The copy has to keep the dynamic type of the source: RangeFinderPersistentGizmo casts data()
    // back to RangeData to write its label.
    m_data.reset(static_cast<PolylineMeasurementData*>(data->clone()));
    updateSceneAndLabels();
}

void PathGizmo::updateSceneAndLabels()
{
    clearShapes();
    // With labels hidden, a path of fewer than two points goes on to createSceneAndLabels(), which
    // trims the slots to none itself.
    if (!m_data || (m_data->size() < 2 && m_labelsShown)) {
        clearLabels();
        return;
    }
    createSceneAndLabels();
    updateLabelsText();
    updateLabelsPos();
    OnGeomChanged();
}

std::shared_ptr<SceneGraph> PathGizmo::symbolScene(const SymbolConfig& symbol, const Vec3f& tip, const Vec3f& direction)
{
    auto graph = std::make_shared<SceneGraph>();
    const float length = direction.length();
    if (symbol.size <= 0.0f || !pathGizmoFinite(tip) || !pathGizmoFinite(direction) || length <= 0.0f)
        return graph;
    // The base lies size behind the tip against the direction. Size 0.4, tip (10, 0, 0) and
    // direction (5, 0, 0) give a factor of 0.08, a base at (9.6, 0, 0) and a radius of 0.1. The
    // length test above also keeps this division from dividing by zero.
    const Vec3f base = tip - direction * (symbol.size / length);
    graph->addShape(SimpleShapes::CreateCone(base, tip, symbol.size * 0.25f, symbol.color, 10));
    return graph;
}

void PathGizmo::createSceneAndLabels()
{
    const unsigned count = m_data ? m_data->size() : 0;
    // n points make n - 1 segments, so four points need three slots. The test for zero keeps the
    // unsigned subtraction from wrapping round to a huge count.
    const size_t segments = count > 0 ? count - 1 : 0;
    AnnoAPI* anno = annoAPI();
    // Surplus annotations are removed before their ids are dropped; once an id is gone, nothing
    // here could remove its label from the canvas.
    while (m_segmentLabels.size() > segments) {
        if (anno)
            anno->removeAnno(m_segmentLabels.back());
        m_segmentLabels.pop_back();
    }
    // New slots start as InvalidID and get a real annotation in the loop below; existing ids keep
    // their place.
    m_segmentLabels.resize(segments, AnnoAPI::InvalidID);
    // A path that shrank below three points keeps no total, shown or hidden.
    if (segments < 2 && anno)
        anno->removeAnno(m_totalLabel);
    if (segments == 0)
        return;
    for (size_t i = 0; i < segments; ++i) {
        const Vec3d& a = m_data->pointAt(unsigned(i));
        const Vec3d& b = m_data->pointAt(unsigned(i + 1));
        const Vec3f from(float(a.x), float(a.y), float(a.z)), to(float(b.x), float(b.y), float(b.z));
        const Vec3f d = to - from;
        // Points that coincide once narrowed to float get no line and no label. The slot stays in
        // the vector as InvalidID, so index i still means segment i in the text and position
        // passes.
        if (d.length() == 0.0f) {
            if (anno)
                anno->removeAnno(m_segmentLabels[i]);
            m_segmentLabels[i] = AnnoAPI::InvalidID;
            continue;
        }
        if (anno && !anno->isValid(m_segmentLabels[i])) {
            m_segmentLabels[i] = anno->addAnno(m_segmentConfig, Vec3d(), Vec3d(), true);
            // A label made while the gizmo or its labels are hidden starts hidden, so an update
            // cannot bring it into view.
            anno->showOrHideAnno(m_segmentLabels[i], m_labelsShown && IsShown());
        }
        addShape(segmentScene(from, to), 0, std::string());
        // The reversed direction puts the cone's tip on the first point with its base towards the
        // second, so the arrow points out of the path.
        if (i == 0)
            addShape(symbolScene(m_startSymbol, from, -d), 0, std::string());
        if (i == segments - 1) {
            // With two points the total would only repeat the single segment's length.
            if (m_data->size() > 2 && anno && !anno->isValid(m_totalLabel)) {
                m_totalLabel = anno->addAnno(m_totalConfig, Vec3d(), Vec3d(), true);
                anno->showOrHideAnno(m_totalLabel, m_labelsShown && IsShown());
            }
            addShape(symbolScene(m_endSymbol, to, d), 0, std::string());
        }
    }
}

float PathGizmo::LineRadius(float length)
{
    // The radius is 0.2 percent of the length but at least 0.03. The two meet at a length of 15; a
    // length of 100 gives 0.2.
    return std::max(0.03f, length * 0.002f);
}

std::shared_ptr<SceneGraph> PathGizmo::segmentScene(const Vec3f& from, const Vec3f& to) const
{
    auto line = std::make_shared<SceneGraph>();
    // Lines take the colour of the end symbol, even when its size is 0 and no cone is drawn.
    line->addShape(SimpleShapes::CreateCylinder(from, to, LineRadius((to - from).length()), m_endSymbol.color, 6));
    return line;
}

void PathGizmo::updateLabelsText()
{
    AnnoAPI* anno = annoAPI();
    if (!m_data || m_data->empty() || !anno)
        return;
    for (size_t i = 0; i < m_segmentLabels.size(); ++i)
        if (anno->isValid(m_segmentLabels[i]))
            updateSegmentLabelText(int(i));
    if (anno->isValid(m_totalLabel)) {
        std::wstring length;
        m_data->lengthStr(length);
        anno->updateContent(m_totalLabel, QCoreApplication::translate("PathGizmo", "Total: ").toStdWString() + length);
    }
}

void PathGizmo::updateSegmentLabelText(int segment)
{
    AnnoAPI* anno = annoAPI();
    // There is one slot for each segment, so a valid slot index also keeps segment + 1 inside the
    // points.
    if (!anno || !m_data || segment < 0 || size_t(segment) >= m_segmentLabels.size())
        return;
    const LineMeasurementData line(m_data->pointAt(unsigned(segment)), m_data->pointAt(unsigned(segment + 1)));
    std::wstring text;
    line.lengthStr(text);
    anno->updateContent(m_segmentLabels[size_t(segment)], text);
}

void PathGizmo::updateLabelsPos()
{
    AnnoAPI* anno = annoAPI();
    if (!m_data || m_data->empty() || !anno)
        return;
    for (size_t i = 0; i < m_segmentLabels.size(); ++i)
        if (anno->isValid(m_segmentLabels[i]))
            updateSegmentLabelPos(int(i));
    if (anno->isValid(m_totalLabel)) {
        // The total label is given the whole path in order, whereas a segment label gets just its
        // two ends.
        std::vector<Vec3d> world;
        for (unsigned i = 0; i < m_data->size(); ++i)
            world.push_back(toWorld(m_data->pointAt(i)));
        anno->updatePosition(m_totalLabel, world);
    }
}

void PathGizmo::updateSegmentLabelPos(int segment)
{
    AnnoAPI* anno = annoAPI();
    if (!anno || !m_data || segment < 0 || size_t(segment) >= m_segmentLabels.size())
        return;
    anno->updatePosition(m_segmentLabels[size_t(segment)],
                         std::vector<Vec3d>{toWorld(m_data->pointAt(unsigned(segment))),
                                            toWorld(m_data->pointAt(unsigned(segment + 1)))});
}

void PathGizmo::clearLabels()
{
    if (AnnoAPI* anno = annoAPI()) {
        for (AnnoID& id : m_segmentLabels)
            anno->removeAnno(id);
        anno->removeAnno(m_totalLabel);
    }
    // The ids are forgotten even without an annotation API, so the next build starts from empty
    // slots.
    m_segmentLabels.clear();
    m_totalLabel = AnnoAPI::InvalidID;
}

void PathGizmo::showOrHideLabels(bool show)
{
    if (show == m_labelsShown)
        return;
    // Recorded before the API is looked up, because labels created later take their visibility
    // from this flag.
    m_labelsShown = show;
    if (AnnoAPI* anno = annoAPI()) {
        for (AnnoID id : m_segmentLabels)
            anno->showOrHideAnno(id, show);
        anno->showOrHideAnno(m_totalLabel, show);
    }
}

} // namespace kvon
