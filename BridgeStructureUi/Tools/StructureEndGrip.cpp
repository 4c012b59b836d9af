#include "StructureEndGrip.h"

#include <Framework/Tools/DrawTools/CFGripGlyph.h>

#include <Oriv_ModelCore/IRoadModel.h>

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

} // namespace kvon
