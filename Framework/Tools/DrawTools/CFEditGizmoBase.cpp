/*
 * Turns a point near the edited road into a line of text with station, offset and curve radius,
 * and answers the vertex, grip and menu calls with "not handled". GetStatusLine reaches the road
 * through the virtual constRoadModel, which gives null here, so there is no status line until a
 * derived gizmo supplies a road. The tool is held as a bare pointer that is not deleted here.
 */
#include "CFEditGizmoBase.h"

#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <QCoreApplication>

namespace kvon {

CFEditGizmoBase::CFEditGizmoBase(DrawToolBase* tool, const LocalCS* localCS)
    : EditGizmoBase(tool, localCS)
    , m_tool(tool)
{
}

CFEditGizmoBase::~CFEditGizmoBase() = default;

// Works in stages that may each give up: the road, its horizontal geometry, then the nearest
// location on it. The text is put together in a separate string and assigned last, so a false
// return has not touched the caller's.
bool CFEditGizmoBase::GetStatusLine(const Vec3d& local, const Unit& unit, std::string& text)
{
    const std::shared_ptr<const ModelCore::IRoadModel> road = constRoadModel();
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    if (!horizontal)
        return false;
    // The road answers in model coordinates, which the scene shares.
    const Vec3d model = m_tool ? m_tool->localEdit2World_D(Vec3d(local.x, local.y, 0.0)) : local;
    ModelCore::HorizLocation location;
    if (!horizontal->getGeomDataNearPoint(Vec3d(model.x, model.y, 0.0), location))
        return false;
    // Offset and radius come in metres and are converted here; the station goes to its formatter
    // as it is.
    const double offset = UnitConverter::MetersToUnit(unit, location.offset);
    const auto tr = [](const char* source) { return QCoreApplication::translate("kvon::CFEditGizmoBase", source); };
    QString line = tr("Station: ")
        + PropertyFormatStringUtils::getConvertedAndFormattedStation(location.station, true, false) + tr(" Offset: ")
        + PropertyFormatStringUtils::getFormattedDistance(offset, true, true);
    // Kind 1 is an arc and 2 a spiral; for other kinds the radius is not read.
    if (location.curveKind == 1 || location.curveKind == 2)
        line += tr(" Radius: ")
            + PropertyFormatStringUtils::getFormattedDistance(UnitConverter::MetersToUnit(unit, location.radius), true,
                                                              true)
            + (location.curveKind == 1 ? tr(" (arc)") : tr(" (Spiral)"));
    text = line.toUtf8().toStdString();
    return true;
}

bool CFEditGizmoBase::cancelGripEdit() { return false; }
std::shared_ptr<const ModelCore::IRoadModel> CFEditGizmoBase::constRoadModel() const { return nullptr; }
std::shared_ptr<ModelCore::IRoadModel> CFEditGizmoBase::roadModel() { return nullptr; }

bool CFEditGizmoBase::SplitFeature(float, float, bool) { return false; }
bool CFEditGizmoBase::AddVertex(float, float, bool) { return false; }
bool CFEditGizmoBase::AppendVertex(float, float, bool) { return false; }
bool CFEditGizmoBase::RemoveVertex(float, float, bool) { return false; }
void CFEditGizmoBase::GeometryChanged() {}
bool CFEditGizmoBase::ShowContextMenu(QMouseEvent*) { return false; }
unsigned CFEditGizmoBase::GetGripGizmosSize() const { return 0; }
bool CFEditGizmoBase::GetGripPt(unsigned, Vec3d&) const { return false; }
std::shared_ptr<GripGizmo> CFEditGizmoBase::GetGripNode(const ObjectInfo&) { return nullptr; }

} // namespace kvon
