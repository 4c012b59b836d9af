#include "ConvertGeometrySubMenu.h"

#include "RoadMenuSupport.h"

#include <Framework/Common/DesignGeometryMessageKeys.h>
#include <Framework/FeaturePropertySystem/SelectionInfo.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/Kernel/DesignSpeeds.h>

namespace kvon {

using DesignGeom::HAlignment;
using DesignGeom::HPIType;
using DesignGeom::StatusCode;

namespace {

const char* const kCgsSelected = "option_selected.png";

} // namespace

ConvertGeometrySubMenu::ConvertGeometrySubMenu(std::shared_ptr<IDesignGeometryDef> geometry, NavToolBase* tool,
                                               std::set<int> disabled)
    : DesignGeometryContextMenuHandlerUi(std::move(geometry), tool)
    , m_disabled(std::move(disabled))
{
}

ConvertGeometrySubMenu::~ConvertGeometrySubMenu() = default;

unsigned ConvertGeometrySubMenu::getElementMenus(const Dom&) { return addOptions(false); }

unsigned ConvertGeometrySubMenu::getGripMenus(const Dom&) { return addOptions(true); }

unsigned ConvertGeometrySubMenu::addOptions(bool grip)
{
    const SelectionInfo selection = SelectionInfo::fromDom(getSelectionInfo());
    if (selection.elemIds.empty() || !m_designGeometry)
        return 0;
    const HAlignment& h = m_designGeometry->getConstraintManager()->horizontal();
    int type = roadmenu::geometryType(h, selection.elemIds.front());
    // A PI grip names its vertex: the type is that of its curve.
    if (const int vertex = roadmenu::piVertex(h, selection.elemIds.front()); vertex >= 0 && type == 0)
        type = h.vertex(std::size_t(vertex)).type == HPIType::Arc               ? 2
               : h.vertex(std::size_t(vertex)).type == HPIType::SpiralArcSpiral ? 3
                                                                                 : 0;
    const auto icon = [type](int option) { return std::string(type == option ? kCgsSelected : ""); };
    const auto run = [grip](bool (ConvertGeometrySubMenu::*convert)(), const char* refusal, bool gripCheck,
                            ConvertGeometrySubMenu* self) {
        return [=](const Dom&) {
            if (grip && gripCheck && !self->canConvertAtGrip()) {
                roadmenu::refuse(refusal);
                return false;
            }
            const bool done = (self->*convert)();
            if (!done)
                roadmenu::refuse(refusal);
            return done;
        };
    };
    addMenu("ConvertToCurve", "Curve", run(&ConvertGeometrySubMenu::onConvertToCurve, "Unable to add curve.", true, this),
            icon(2));
    addMenu("ConvertToSCS", "Spiral Curve Spiral",
            run(&ConvertGeometrySubMenu::onConvertToSCS, "Unable to add spiral curve spiral.", true, this), icon(3),
            m_disabled.count(1) == 0);
    addMenu("ConvertToNone", "None",
            run(&ConvertGeometrySubMenu::onConvertToNone, "Unable to remove curve or SCS.", false, this), icon(0));
    return 3;
}

bool ConvertGeometrySubMenu::canConvertAtGrip() const
{
    const SelectionInfo selection = SelectionInfo::fromDom(getSelectionInfo());
    if (selection.elemIds.empty())
        return false;
    if (selection.gripTypeString != "GeometryPointGrip" || selection.elemIds.size() != 2 || !m_designGeometry)
        return true;
    const HAlignment& h = m_designGeometry->getConstraintManager()->horizontal();
    return roadmenu::tangentVertex(h, selection.elemIds[0]) >= 0 && roadmenu::tangentVertex(h, selection.elemIds[1]) >= 0;
}

int ConvertGeometrySubMenu::selectedVertex() const
{
    const SelectionInfo selection = SelectionInfo::fromDom(getSelectionInfo());
    if (selection.elemIds.empty() || !m_designGeometry)
        return -1;
    const HAlignment& h = m_designGeometry->getConstraintManager()->horizontal();
    if (selection.gripTypeString == "GeometryPointGrip" && selection.elemIds.size() == 2) {
        // Two tangents meeting at a point without curve: the vertex between.
        const int first = roadmenu::tangentVertex(h, selection.elemIds[0]);
        const int second = roadmenu::tangentVertex(h, selection.elemIds[1]);
        return first >= 0 && second == first + 1 ? second : -1;
    }
    return roadmenu::piVertex(h, selection.elemIds.front());
}

double ConvertGeometrySubMenu::curveRadius(const HAlignment& scratch, std::size_t vertex,
                                           DesignGeom::CurveValues& defaults) const
{
    if (!roadmenu::activeRoad())
        return 0.0;
    const SelectionInfo selection = SelectionInfo::fromDom(getSelectionInfo());
    const Vec3d at = roadmenu::toGeometry(m_tool, m_designGeometry.get(), selection.mouseLocLCS);
    double station = scratch.startStation(), offset = 0.0;
    scratch.getStationOffset(Vec2d(at.x, at.y), station, offset, 1e9);
    defaults = DesignGeom::DesignSpeeds::defaultCurveValues(station);
    const double largest = scratch.maxRadius(vertex);
    const double radius = largest <= defaults.radius ? largest - 1.0 : defaults.radius;
    return radius < 1.0 ? 0.0 : radius;
}

bool ConvertGeometrySubMenu::commit(const HAlignment& changed)
{
    m_designGeometry->getConstraintManager()->horizontal() = changed;
    Dom value = Dom::Object();
    value[DesignGeometry::Msg_SourceOfChange] = std::uint64_t(1);
    endAction(value);
    return true;
}

ConvertGeometrySubMenu::Start ConvertGeometrySubMenu::startConversion(HPIType wanted, HAlignment& scratch,
                                                                      std::size_t& vertex,
                                                                      DesignGeom::CurveValues& values) const
{
    const int selected = selectedVertex();
    if (selected < 0)
        return Start::Refused;
    vertex = std::size_t(selected);
    scratch = m_designGeometry->getConstraintManager()->horizontal();
    if (scratch.vertex(vertex).type == wanted)
        return Start::Done;
    // The new curve is fitted where the old one is gone.
    if (scratch.vertex(vertex).type != HPIType::None && scratch.deleteCurve(vertex) != StatusCode::Ok)
        return Start::Refused;
    const double radius = curveRadius(scratch, vertex, values);
    if (radius <= 0.0)
        return Start::Refused;
    values.radius = radius;
    return Start::Go;
}

bool ConvertGeometrySubMenu::onConvertToCurve()
{
    HAlignment scratch;
    std::size_t vertex = 0;
    DesignGeom::CurveValues values;
    const Start start = startConversion(HPIType::Arc, scratch, vertex, values);
    if (start != Start::Go)
        return start == Start::Done;
    values.curveType = 1;
    values.allowArc = true;
    if (scratch.setPICurveValues(vertex, values) != StatusCode::Ok)
        return false;
    return commit(scratch);
}

bool ConvertGeometrySubMenu::onConvertToSCS()
{
    HAlignment scratch;
    std::size_t vertex = 0;
    DesignGeom::CurveValues values;
    const Start start = startConversion(HPIType::SpiralArcSpiral, scratch, vertex, values);
    if (start != Start::Go)
        return start == Start::Done;
    values.curveType = 2;
    values.allowSpiralCurveSpiral = true;
    // Both spirals shorten by a tenth of a metre until they fit.
    for (double in = values.spiralLength1, out = values.spiralLength2; in > 0.0 && out > 0.0; in -= 0.1, out -= 0.1) {
        values.spiralLength1 = in;
        values.spiralLength2 = out;
        if (scratch.setPICurveValues(vertex, values) == StatusCode::Ok)
            return commit(scratch);
    }
    return false;
}

bool ConvertGeometrySubMenu::onConvertToNone()
{
    const SelectionInfo selection = SelectionInfo::fromDom(getSelectionInfo());
    if (selection.elemIds.empty() || !m_designGeometry)
        return false;
    const int vertex = selectedVertex();
    const HAlignment& h = m_designGeometry->getConstraintManager()->horizontal();
    if (vertex < 0 || h.vertex(std::size_t(vertex)).type == HPIType::None)
        return true; // no curve there: nothing to remove
    HAlignment scratch = h;
    if (scratch.deleteCurve(std::size_t(vertex)) != StatusCode::Ok)
        return false;
    return commit(scratch);
}

} // namespace kvon
