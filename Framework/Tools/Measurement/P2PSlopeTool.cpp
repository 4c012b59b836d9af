/*
 * Measures the slope between two clicked points and shows it as a triangle of three gizmos. The
 * slope line is the active gizmo, owned through the base's list; the two legs are previews held by
 * shared pointers in this class, and updateActiveGizmo must feed all three alike. A completed
 * measurement leaves three new gizmos in the list, while the previews are reused for the next one.
 */
#include <Framework/Tools/Measurement/P2PSlopeTool.h>

#include <Framework/Tools/Measurement/MeasurementData.h>
#include <Framework/Tools/Measurement/P2PSlopeGizmo.h>
#include <Framework/Tools/Measurement/PathTool.h>

#include <Oriv_Platform/Geo/LocalCSTransforms.h>

#include <QMouseEvent>

namespace kvon {

namespace {

PathGizmo::SymbolConfig slopeLineSymbol()
{
    return PathGizmo::SymbolConfig{0.4f, Color::fromPacked(0xFFFFFFFF)};
}

} // namespace

P2PSlopeTool::P2PSlopeTool(QObject* parent)
    : MeasurementToolBase(parent),
      m_legSymbol(std::make_shared<PathGizmo::SymbolConfig>(PathGizmo::SymbolConfig{0.0f, Color::fromPacked(0xFFFFFFFF)}))
{
    setCurrentMeasurement(std::make_shared<LineMeasurementData>());
    setObjectName(QStringLiteral("P2PSlopeTool"));
}

// The previews are not in m_gizmos, so the base's cleanup does not reach them.
P2PSlopeTool::~P2PSlopeTool()
{
    m_horizontalPreview.reset();
    m_verticalPreview.reset();
    m_legSymbol.reset();
}

// Previews were built on this view's canvas and are released before the base lets go of the view.
void P2PSlopeTool::detachView()
{
    m_horizontalPreview.reset();
    m_verticalPreview.reset();
    MeasurementToolBase::detachView();
}

// Besides making the slope line it returns, this const method fills both leg previews as a side
// effect. They are replaced together with the active gizmo, so all three share one canvas and
// frame.
Gizmo* P2PSlopeTool::createGizmoInstance() const
{
    const auto data = std::static_pointer_cast<LineMeasurementData>(currentMeasurement());
    m_horizontalPreview = std::make_shared<P2PSlopeGizmo>(canvas(), localEditCS(), data, P2PSlopeGizmo::HorizontalLeg,
                                                          *m_legSymbol, *m_legSymbol);
    m_verticalPreview = std::make_shared<P2PSlopeGizmo>(canvas(), localEditCS(), data, P2PSlopeGizmo::VerticalLeg,
                                                        *m_legSymbol, *m_legSymbol);
    return new P2PSlopeGizmo(canvas(), localEditCS(), data, P2PSlopeGizmo::SlopeLine, slopeLineSymbol(),
                             slopeLineSymbol());
}

void P2PSlopeTool::updateActiveGizmo()
{
    auto* gizmo = dynamic_cast<P2PSlopeGizmo*>(activeGizmo());
    if (!gizmo || !hit().isValid())
        return;
    const auto data = std::static_pointer_cast<LineMeasurementData>(currentMeasurement());
    // An empty measurement is passed to all three gizmos, which takes the previous triangle off
    // the screen.
    if (data->empty()) {
        gizmo->update(data);
        if (m_horizontalPreview)
            m_horizontalPreview->update(data);
        if (m_verticalPreview)
            m_verticalPreview->update(data);
        return;
    }
    if (data->size() != 1)
        return;
    // The cursor point is lent to the data for the three updates and taken back at the end. It is
    // added without comparing it to the start, so the drop is unconditional too; any return added
    // in between would leave the hover point in the measurement.
    data->addPoint(hitLocal());
    gizmo->update(data);
    for (const auto& preview : {m_horizontalPreview, m_verticalPreview})
        if (preview) {
            preview->update(data);
            preview->Show();
        }
    dropCursorPoint();
}

bool P2PSlopeTool::OnMouseButtonUp(QMouseEvent* event)
{
    return twoPointMouseButtonUp(event, m_p2pSlope);
}

// Unlike the distance tool, this starts a fresh measurement even when fewer than two points exist:
// Enter or a double click after one point discards that point.
void P2PSlopeTool::makePersistent()
{
    const auto data = std::static_pointer_cast<LineMeasurementData>(currentMeasurement());
    if (data && data->size() == 2) {
        for (P2PSlopeGizmo::SlopeElement element : {P2PSlopeGizmo::HorizontalLeg, P2PSlopeGizmo::VerticalLeg}) {
            auto* leg = new P2PSlopeGizmo(canvas(), localEditCS(), data, element, *m_legSymbol, *m_legSymbol);
            leg->Show();
            addPersistentGizmo(leg);
        }
        auto* line = new P2PSlopeGizmo(canvas(), localEditCS(), data, P2PSlopeGizmo::SlopeLine, slopeLineSymbol(),
                                       slopeLineSymbol());
        line->Show();
        addPersistentGizmo(line);
    }
    // The finished data stays with the three gizmos built on it, and the next click goes into a
    // new object. The update that follows then draws the live triangle from empty data.
    setCurrentMeasurement(std::make_shared<LineMeasurementData>());
    updateActiveGizmo();
}

void P2PSlopeTool::onUserUnitChanged()
{
    PathTool::UpdatePathLabels(m_gizmos);
}

} // namespace kvon
