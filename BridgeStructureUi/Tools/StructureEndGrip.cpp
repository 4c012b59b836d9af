#include "StructureEndGrip.h"

#include "StructureGripsGizmo.h"

#include <BridgeStructure/editors/StructureLine.h>

#include <Framework/Tools/DrawTools/CFGripGlyph.h>
#include <Framework/Tools/DrawTools/DisplayStationEdit.h>

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/StationMiniToolBarEdit.h>

#include <QCoreApplication>

#include <cmath>

namespace kvon {

StructureEndGrip::StructureEndGrip(DrawToolBase* tool, const LocalCS* localCS,
                                   std::shared_ptr<StructureStationEditorController> controller,
                                   StructureParameterType end, short classType)
    : CFGripGizmoBase(tool, localCS, classType, controller->roadModel(),
                      std::make_shared<CFGripGlyph>(false, 0, CFGripGlyph::kDefaultSize, CFGripGlyph::defaultColour())),
      m_controller(std::move(controller)),
      m_end(end == EndStation ? EndStation : StartStation)
{
    buildShape();
}

StructureEndGrip::~StructureEndGrip() = default;

double StructureEndGrip::station() const
{
    return m_end == StartStation ? m_controller->getStartStation() : m_controller->getEndStation();
}

bool StructureEndGrip::GetPoint(Vec3d& point) const
{
    Vec3d at;
    if (!model() || !model()->centrelinePoint(station(), at))
        return false;
    point = toLocal(at);
    return true;
}

bool StructureEndGrip::SetPoint(const Vec3d& point)
{
    m_controller->updateStation(toModel(point), m_end);
    return m_controller->isComplete();
}

bool StructureEndGrip::OnMouseButtonDown(const MouseEvent& event)
{
    m_pressAt = Vec2d(event.x, event.y);
    return CFGripGizmoBase::OnMouseButtonDown(event);
}

bool StructureEndGrip::OnMousePosition(const MouseEvent& event)
{
    const auto road = model();
    const auto stations = road ? road->horizontalGeometry() : nullptr;
    if (!pressed() || !isShapeValid() || !stations
        || !isDrag(float(m_pressAt.x), float(m_pressAt.y), event.x, event.y))
        return false;
    const auto pixelAt = [&](double s, Vec2d& pixel) {
        Vec3d at;
        return road->centrelinePoint(s, at) && StructureGripPixel(drawTool(), toLocal(at), pixel);
    };
    double station = 0.0;
    Vec3d at;
    if (!NearestOnScreen(stations->getStartStation(), stations->getEndStation(), pixelAt, Vec2d(event.x, event.y),
                         station)
        || !road->centrelinePoint(station, at))
        return false;
    SetPoint(toLocal(at));
    UpdateToolBar();
    return true;
}

bool StructureEndGrip::SetupToolBar()
{
    MiniToolBar* bar = miniToolBar();
    if (!bar)
        return false;
    bar->addLabel(QCoreApplication::translate("kvon::StructureEndGrip", "Station:"));
    m_stationEdit = NewDisplayStationEdit(true);
    bar->addEdit(m_stationEdit);
    return true;
}

void StructureEndGrip::UpdateToolBarImpl()
{
    if (m_stationEdit)
        m_stationEdit->setValue(station());
}

bool StructureEndGrip::UpdateValues()
{
    if (!m_stationEdit || !m_typed)
        return false;
    const double typed = m_stationEdit->getValue();
    if (std::isfinite(typed) && m_typed(m_end, typed))
        return true;
    // Refused: the bar shows the station that stands.
    UpdateToolBarImpl();
    return false;
}

} // namespace kvon
