#include "SuperelevationGrips.h"

#include <RoadsHighwaysUi/CrossSectionView/CrossSectionSliceGizmo.h>

#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DesignGeometry/CarpetDrawer.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/PlaygroundSceneGraphicsGizmo.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_ModelCore/IRoadGeometry.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_RoadsApp/CrossSectionViewModel.h>

#include <cmath>

namespace kvon {

namespace {

namespace seg = ModelCore::Superelevation;

Color segColor(const char* text)
{
    Color color;
    DesignGeometryGrips::parseGripColor(text, color);
    return color;
}

} // namespace

SuperelevationGrips::SuperelevationGrips(ICanvas* canvas, DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer,
                                         const LocalCS* localCS,
                                         std::shared_ptr<RoadViewModels::CrossSectionViewModel> viewModel,
                                         const ColorOverrides& colors)
    : DesignGeometryGrips(canvas, tool, featurizer, localCS, Always), m_viewModel(std::move(viewModel))
{
    initColors(colors);
    if (tool) {
        m_carpetGizmo = std::make_shared<Gizmos::PlaygroundSceneGraphicsGizmo>(tool, localCS);
        m_carpetGizmo->Show();
    }
    if (!tool || !m_viewModel)
        return;
    if (m_viewModel->criticalStationCount() > 0) {
        KvonView* view = tool->View();
        const Database* db = view ? view->Db() : nullptr;
        const auto system = db ? db->GetCoordinateSystem() : nullptr;
        const Unit unit = system && system->GetUnit() != UOM_None ? system->GetUnit() : UOM_Meter;
        const short assetClass = featurizer ? short(featurizer->classID()) : short(-1);
        const float scale = ComputeScreenScale();
        for (const RoadViewModels::RoadCrossSection& section : m_viewModel->getCriticalSections())
            if (section.valid && section.criticalType != 0) {
                auto slice = std::make_shared<CrossSectionSliceGizmo>(tool, featurizer, assetClass, unit, section,
                                                                      scale);
                add(slice);
                m_slices.push_back(std::move(slice));
            }
    }
    if (m_viewModel->roadModel()) {
        const auto curves = m_viewModel->getAllCurvesSuperElevData();
        if (!curves.empty())
            drawCarpet();
    }
}

SuperelevationGrips::~SuperelevationGrips()
{
    if (m_carpetGizmo)
        m_carpetGizmo->Hide();
}

void SuperelevationGrips::initColors(const ColorOverrides& colors)
{
    m_runoffColor = segColor("#fa6b5bA6");
    m_runoutColor = segColor("#ebc44bA6");
    if (colors.empty())
        return;
    if (const auto it = colors.find(L"SERunoutCarpet"); it != colors.end())
        m_runoutColor = it->second;
    if (const auto it = colors.find(L"SERunoffCarpet"); it != colors.end())
        m_runoffColor = it->second;
}

std::vector<SuperelevationGrips::CarpetZone>
SuperelevationGrips::collectCarpetZones(const std::vector<seg::CurveData>& curves, const ModelCore::IRoadModel* road)
{
    std::vector<CarpetZone> zones;
    const auto manager = road ? road->constraintManager() : nullptr;
    bool clockwise = false;
    for (const seg::CurveData& curve : curves) {
        const DesignGeom::DesignGeomElementID id =
            curve.locations.empty() ? DesignGeom::DesignGeomElementID(-1, 0) : curve.locations.front().location.element;
        const int index = manager && id.isValid() ? manager->horizontal().elementIndex(id) : -1;
        if (index >= 0) {
            const auto& element = manager->horizontal().elements()[size_t(index)];
            // A spiral turns the way its curve does; a line keeps the previous side.
            if (element.getHCurveType() != DesignGeom::HCurveType::Line)
                clockwise = element.turn < 0;
        }
        for (const int r : {seg::RunoutIn, seg::RunoffIn, seg::RunoffOut, seg::RunoutOut}) {
            const seg::StationRange& range = curve.ranges[size_t(r)];
            if (range.present)
                zones.push_back({range.start, range.end, clockwise, r == seg::RunoutIn || r == seg::RunoutOut});
        }
    }
    return zones;
}

void SuperelevationGrips::drawCarpet()
{
    const auto road = m_viewModel->roadModel();
    double start = 0.0, end = 0.0;
    if (!road || !m_viewModel->getRoadStationRange(start, end))
        return;
    const CarpetDrawer drawer;
    for (const CarpetZone& zone : collectCarpetZones(m_viewModel->getAllCurvesSuperElevData(), road.get())) {
        // A zone reaching past either end of the road is left out whole.
        if (zone.start < start - 1e-9 || zone.end > end + 1e-9)
            continue;
        m_drawnZones.push_back(zone);
        if (m_carpetGizmo)
            drawer.drawCarpetForRunOutRunOffZones(m_carpetGizmo.get(), road.get(), zone.start, zone.end,
                                                  zone.runout ? m_runoutColor : m_runoffColor, zone.clockwise);
    }
}

void SuperelevationGrips::Show()
{
    DesignGeometryGrips::Show();
    for (const auto& slice : m_slices)
        slice->Show();
    if (m_carpetGizmo)
        m_carpetGizmo->Show();
}

void SuperelevationGrips::Hide()
{
    onGripEditCanceled(true);
    DesignGeometryGrips::Hide();
    for (const auto& slice : m_slices)
        slice->Hide();
    if (m_carpetGizmo)
        m_carpetGizmo->Hide();
}

Dom SuperelevationGrips::GetDom(const GDCallback& callback, const std::string& name, bool flag) const
{
    Dom dom = DesignGeometryGrips::GetDom(callback, name, flag);
    if (!dom["children"].isArray())
        dom["children"] = Dom::Array();
    for (const auto& slice : m_slices) {
        Dom child = slice->GetDom(callback, "CriticalSection", flag);
        child["name"] = std::string("CriticalSection");
        dom["children"].append(std::move(child));
    }
    for (const CarpetZone& zone : m_drawnZones) {
        Dom child = Dom::Object();
        child["name"] = std::string(zone.runout ? "RunoutCarpet" : "RunoffCarpet");
        child["start"] = zone.start;
        child["end"] = zone.end;
        dom["children"].append(std::move(child));
    }
    return dom;
}

bool SuperelevationGrips::OnMouseButtonDown(const ObjectInfo& pick, const MouseEvent& event)
{
    Analytics::LogUsage(49);
    return DesignGeometryGrips::OnMouseButtonDown(pick, event);
}

void SuperelevationGrips::signalGripMoved() const
{
    gripMoved.emit(true, true);
}

void SuperelevationGrips::clearSliceHighlights()
{
    for (const auto& slice : m_slices)
        slice->setActive(false);
}

bool SuperelevationGrips::highlightSliceAtStation(bool shown, double station)
{
    bool any = false;
    for (const auto& slice : m_slices) {
        const double d = station - slice->station();
        const bool on = shown && d * d <= 1e-6;
        slice->setActive(on);
        any = any || on;
    }
    return any;
}

void SuperelevationGrips::updateSliceScale(const DesignGeometryUI::ViewChangeInfo& info)
{
    for (const auto& slice : m_slices)
        slice->updateScreenScale(info);
}

} // namespace kvon
