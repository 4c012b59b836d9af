/*
 * Wraps one slice gizmo as a grip set and forwards section, active state, scale, mouse and Escape
 * to it. The constructor creates the slice hidden and adds it as a child; a caller then gives it a
 * section through setSliceLocalCS(), with the arrow flags that arrowsAt() works out, and calls
 * Show(). Each forwarding method tests m_slice first, and the mouse and key methods return false
 * without it.
 */
#include "ActiveCrossSectionGrip.h"

#include "CrossSectionSliceGizmo.h"

#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>

namespace kvon {

namespace {

// Falls back to metres when the tool, view, database or coordinate system is absent, or when the
// system names no unit.
Unit acsModelUnit(DrawToolBase* tool)
{
    KvonView* view = tool ? tool->View() : nullptr;
    const Database* db = view ? view->Db() : nullptr;
    const auto system = db ? db->GetCoordinateSystem() : nullptr;
    return system && system->GetUnit() != UOM_None ? system->GetUnit() : UOM_Meter;
}

} // namespace

ActiveCrossSectionGrip::ActiveCrossSectionGrip(DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer,
                                               const LocalCS* localCS)
    : DesignGeometryGrips(tool ? tool->canvas() : nullptr, tool, featurizer, localCS, Always)
{
    const short classType = featurizer ? short(featurizer->classID()) : short(-1);
    // An empty section is enough to build the slice, which draws nothing until a valid one
    // arrives.
    m_slice = std::make_shared<CrossSectionSliceGizmo>(tool, featurizer, classType, acsModelUnit(tool),
                                                       RoadViewModels::RoadCrossSection(), ComputeScreenScale());
    m_slice->Hide();
    add(m_slice);
}

ActiveCrossSectionGrip::~ActiveCrossSectionGrip() = default;

void ActiveCrossSectionGrip::arrowsAt(double station, const std::vector<double>& incremental, bool& back, bool& ahead)
{
    // Squared distance against 1e-8, so stations within 0.0001 count as the same. With stations 0,
    // 20 and 40, station 40 gets back but not ahead, and station 20 gets both; an empty list also
    // gives both.
    const auto same = [station](double other) { return (station - other) * (station - other) <= 1e-8; };
    back = incremental.empty() || !same(incremental.front());
    ahead = incremental.empty() || !same(incremental.back());
}

void ActiveCrossSectionGrip::setSliceLocalCS(const RoadViewModels::RoadCrossSection& section, bool showBackArrow,
                                             bool showAheadArrow)
{
    if (m_slice)
        m_slice->setSection(section, showBackArrow, showAheadArrow);
}

void ActiveCrossSectionGrip::setSliceActive(bool active)
{
    if (m_slice)
        m_slice->setActive(active);
}

void ActiveCrossSectionGrip::updateSliceScale(const DesignGeometryUI::ViewChangeInfo& info)
{
    if (m_slice)
        m_slice->updateScreenScale(info);
}

bool ActiveCrossSectionGrip::KeyTest(int key, bool& consumed)
{
    // Stays false even when the slice takes the key; the return value alone tells.
    consumed = false;
    return key == Qt::Key_Escape && m_slice && m_slice->KeyTest(key);
}

bool ActiveCrossSectionGrip::KeyTest(int key)
{
    bool consumed = false;
    return KeyTest(key, consumed);
}

bool ActiveCrossSectionGrip::OnMouseButtonDown(const ObjectInfo& pick, const MouseEvent& event)
{
    return m_slice && m_slice->hit(pick) && m_slice->OnMouseButtonDown(event);
}

// Without a pick there is nothing to test against the slice, so the press is passed on wherever it
// lands.
bool ActiveCrossSectionGrip::OnMouseButtonDown(const MouseEvent& event)
{
    return m_slice && m_slice->OnMouseButtonDown(event);
}

bool ActiveCrossSectionGrip::OnMousePosition(const MouseEvent& event)
{
    return m_slice && m_slice->OnMousePosition(event);
}

bool ActiveCrossSectionGrip::OnMouseButtonUp(const MouseEvent& event)
{
    return m_slice && m_slice->OnMouseButtonUp(event);
}

void ActiveCrossSectionGrip::Show()
{
    if (m_slice)
        m_slice->Show();
}

void ActiveCrossSectionGrip::Hide()
{
    if (m_slice)
        m_slice->Hide();
}

Dom ActiveCrossSectionGrip::GetDom(const GDCallback& callback, const std::string& name, bool flag) const
{
    // The base may yield something other than an object, or no children array; both are made good
    // before the slice is appended.
    Dom dom = DesignGeometryGrips::GetDom(callback, name, flag);
    if (!dom.isObject())
        dom = Dom::Object();
    if (!dom["children"].isArray())
        dom["children"] = Dom::Array();
    if (m_slice)
        dom["children"].append(m_slice->GetDom(callback, "ActiveCrossSection", flag));
    return dom;
}

} // namespace kvon
