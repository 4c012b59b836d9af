/*
 * Draws one side of a slope triangle by choosing which two points the path gizmo beneath it gets.
 * update derives the triangle from the measurement and passes on either a leg or the original
 * line, so the inherited length label fits the side drawn. The slope line alone adds an annotation
 * for the percentage, whose lifetime follows the base's create, update and clear steps.
 */
#include <Framework/Tools/Measurement/P2PSlopeGizmo.h>

#include <Framework/Tools/Measurement/MeasurementData.h>

namespace kvon {

P2PSlopeGizmo::P2PSlopeGizmo(ICanvas* canvas, const LocalCS* localCS,
                             const std::shared_ptr<const LineMeasurementData>& data, SlopeElement element,
                             const SymbolConfig& startSymbol, const SymbolConfig& endSymbol)
    : PathGizmo(canvas, localCS, data, startSymbol, endSymbol, SegmentLabelConfig(), EndLabelConfig()),
      m_element(element)
{
    // Called in the body because overrides of this class are not reachable from the base
    // constructor, and m_element must be set before a side is chosen.
    update(data);
}

// The label is removed here because the base destructor can no longer reach this class's
// clearLabels.
P2PSlopeGizmo::~P2PSlopeGizmo()
{
    if (AnnoAPI* anno = annoAPI())
        anno->removeAnno(m_slopeLabel);
}

// The result is remembered, since createSceneAndLabels runs later without the measurement at hand
// and must know whether m_triangle is current.
bool P2PSlopeGizmo::getSlopeTriangle(const std::shared_ptr<const PolylineMeasurementData>& data)
{
    m_hasTriangle = data && SlopeTriangle::fromData(*data, m_triangle);
    return m_hasTriangle;
}

// For a leg, the base receives a new two-point line, so data() then returns the leg and not the
// measurement. Slope values must therefore come from m_triangle.
void P2PSlopeGizmo::update(const std::shared_ptr<const PolylineMeasurementData>& data)
{
    if (!getSlopeTriangle(data)) {
        PathGizmo::update(data);
        return;
    }
    switch (m_element) {
    case VerticalLeg:
        PathGizmo::update(std::make_shared<LineMeasurementData>(m_triangle.element(SlopeTriangle::VerticalLeg)));
        break;
    case HorizontalLeg:
        PathGizmo::update(std::make_shared<LineMeasurementData>(m_triangle.element(SlopeTriangle::HorizontalLeg)));
        break;
    case SlopeLine:
        PathGizmo::update(data);
        break;
    }
}

void P2PSlopeGizmo::createSceneAndLabels()
{
    PathGizmo::createSceneAndLabels();
    AnnoAPI* anno = annoAPI();
    // The validity check keeps repeated calls from adding a second label. Coinciding end points
    // have no direction to span an arc, so they get none.
    if (m_element != SlopeLine || !m_hasTriangle || !anno || anno->isValid(m_slopeLabel)
        || m_triangle.start() == m_triangle.end())
        return;
    AnnoConfig config = segmentLabelConfig();
    config.name = "slope label";
    config.style = 0;
    config.alignmentMode = 1;
    config.verticalTextOffsetMode = 0;
    config.horizontalTextOffsetMode = 0;
    config.scalar = 0.0;
    config.offset = Vec3d();
    // The unit arc is only a starting position; updateLabelsPos sets the real one.
    m_slopeLabel = anno->addAnno(config, ArcDef(Vec3d(0, 0, 0), Vec3d(1, 0, 0), Vec3d(0, 1, 0), Vec3d(0, 0, 0)));
    anno->showOrHideAnno(m_slopeLabel, labelsShown());
}

void P2PSlopeGizmo::updateLabelsText()
{
    PathGizmo::updateLabelsText();
    AnnoAPI* anno = annoAPI();
    if (!data() || data()->empty() || !anno || !anno->isValid(m_slopeLabel))
        return;
    std::wstring text;
    SlopeTriangle::percentText(m_triangle.slope(), text);
    anno->updateContent(m_slopeLabel, text);
}

// The arc is centred on the start point and opens between the slope line and the side towards the
// corner. With world points a (0,0,0), b (3,0,4) and c (3,0,0), the directions are (3,0,4) and
// (3,0,0).
void P2PSlopeGizmo::updateLabelsPos()
{
    PathGizmo::updateLabelsPos();
    AnnoAPI* anno = annoAPI();
    if (!data() || data()->empty() || m_element != SlopeLine || !anno || !anno->isValid(m_slopeLabel))
        return;
    const Vec3d a = toWorld(m_triangle.start()), b = toWorld(m_triangle.end()), c = toWorld(m_triangle.corner());
    anno->updatePosition(m_slopeLabel, ArcDef(a, b - a, c - a, Vec3d(0, 0, 0)));
}

// When a live measurement is reset to fewer than two points, its labels must go with the line.
void P2PSlopeGizmo::updateSceneAndLabels()
{
    PathGizmo::updateSceneAndLabels();
    if ((!data() || data()->size() < 2) && labelsShown())
        clearLabels();
}

void P2PSlopeGizmo::clearLabels()
{
    PathGizmo::clearLabels();
    if (AnnoAPI* anno = annoAPI())
        anno->removeAnno(m_slopeLabel);
    // The id is reset so that createSceneAndLabels sees no valid label and can make a new one.
    m_slopeLabel = AnnoAPI::InvalidID;
}

void P2PSlopeGizmo::showOrHideLabels(bool show)
{
    if (show == labelsShown())
        return;
    PathGizmo::showOrHideLabels(show);
    if (AnnoAPI* anno = annoAPI())
        anno->showOrHideAnno(m_slopeLabel, show);
}

} // namespace kvon
