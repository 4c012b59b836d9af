#include "CarpetDrawer.h"

#include <Framework/Tools/DrawTools/PlaygroundSceneGraphicsGizmo.h>

#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_CrossSectionGeometry/QuadStrip.h>
#include <Oriv_CrossSectionGeometry/Toolkit.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IComponentRoadModel.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Styles/ComponentRoadSectionSource.h>

#include <cmath>
#include <vector>

namespace kvon {

namespace {

namespace cm = vrex::api::ComponentModel;

// A road model of the open model is no component model itself: its
// components come from what its definition keeps, read with the model's
// styles.
std::shared_ptr<const ModelCore::IComponentRoadModel> cdComponentRoad(const ModelCore::IRoadModel* road)
{
    if (!road || !road->isComponentRoad())
        return nullptr;
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    return ComponentRoadSectionSource::ComponentsOf(*road, services ? services->stylePreviewManager() : nullptr,
                                                    ModelCore::CacheManager::DatabaseFromContext(road->context()));
}

std::wstring cdRounded(double station)
{
    return std::to_wstring(static_cast<long long>(std::floor(station)));
}

bool cdDirectionAt(const ModelCore::IHorizGeomInfo& horizontal, double station, Vec3d& direction)
{
    Vec3d point;
    ModelCore::HorizLocation location;
    if (!horizontal.getPointAtStation(station, point) || !horizontal.getGeomDataNearPoint(point, location))
        return false;
    direction = Vec3d(location.direction.x, location.direction.y, 0.0);
    return true;
}

// The grading points of smallest and largest offset of the assemblies
// between the stations, never beyond 0 on either side.
std::pair<Vec2d, Vec2d> cdMaxOffsets(const ModelCore::IComponentRoadModel& component, double start, double end)
{
    std::pair<Vec2d, Vec2d> result(Vec2d(0.0, 0.0), Vec2d(0.0, 0.0));
    const cm::Toolkit toolkit = component.componentToolkit();
    for (const auto& range : component.assembliesBetween(start, end)) {
        cm::AssemblyCrossSection section;
        if (!range.assembly || !toolkit.computeCrossSection(*range.assembly, range.start, section))
            continue;
        const auto polyline = section.getGradingPolyline();
        if (polyline.empty())
            continue;
        if (polyline.front().first < result.first.x)
            result.first = Vec2d(polyline.front().first, polyline.front().second);
        if (polyline.back().first > result.second.x)
            result.second = Vec2d(polyline.back().first, polyline.back().second);
    }
    return result;
}

} // namespace

std::wstring CarpetDrawer::CarpetName(double station)
{
    return L"Carpet." + cdRounded(station);
}

void CarpetDrawer::drawNamed(Gizmos::PlaygroundSceneGraphicsGizmo* gizmo, const cm::Toolkit&,
                             const GeometryBuffer& path, const Offsets& offsets, const Ends& ends, Color color,
                             const std::wstring& name) const
{
    if (!gizmo)
        return;
    std::vector<cm::QuadStripPoint> points;
    for (std::size_t i = 0; i < path.point_count(); ++i) {
        const Vec3d p = path.GetPoint(i);
        points.push_back({p.x, p.y, p.z});
    }
    const cm::QuadStrip strip = cm::Toolkit::createQuadStrip(
        points, {{offsets.first.x, offsets.first.y}, {offsets.second.x, offsets.second.y}},
        {{ends.first.x, ends.first.y, 0.0}, {ends.second.x, ends.second.y, 0.0}});
    // The path is in model coordinates; the gizmo draws in its own frame.
    const LocalCS* frame = gizmo->localCS();
    std::vector<Vec3f> vertices;
    vertices.reserve(strip.quadCount() * 6);
    for (std::size_t q = 0; q < strip.quadCount(); ++q) {
        const auto triangles = strip.getTriangles(q);
        for (const auto* triangle : {&triangles.first, &triangles.second})
            for (const cm::QuadStripPoint& corner : *triangle) {
                const Vec3d model(corner.x, corner.y, corner.z);
                const Vec3d local = frame ? frame->world2LocalPoint(model) : model;
                vertices.emplace_back(float(local.x), float(local.y), float(local.z));
            }
    }
    gizmo->updateElementMesh(name, vertices, color, 0.0);
}

void CarpetDrawer::drawCarpet(Gizmos::PlaygroundSceneGraphicsGizmo* gizmo, const cm::Toolkit& toolkit,
                              const GeometryBuffer& path, const double& start, const double&, const Offsets& offsets,
                              const Ends& ends, Color color) const
{
    drawNamed(gizmo, toolkit, path, offsets, ends, color, CarpetName(start));
}

void CarpetDrawer::drawSuperCalcCarpet(Gizmos::PlaygroundSceneGraphicsGizmo* gizmo, const cm::Toolkit& toolkit,
                                       const GeometryBuffer& path, const double& start, const double&,
                                       const Offsets& offsets, const Ends& ends, Color color, int index) const
{
    drawNamed(gizmo, toolkit, path, offsets, ends, color, L"Carpet" + std::to_wstring(index) + L"." + cdRounded(start));
}

void CarpetDrawer::drawBeside(Gizmos::PlaygroundSceneGraphicsGizmo* gizmo, const ModelCore::IRoadModel* road,
                              const double& start, const double& end, Color color, int side) const
{
    const auto component = cdComponentRoad(road);
    const auto horizontal = component ? road->horizontalGeometry() : nullptr;
    if (!gizmo || !horizontal)
        return;
    const cm::Toolkit toolkit = component->componentToolkit();
    const auto path = road->getStationRangeGeometry(start, end, 32);
    if (!path || path->point_count() < 2)
        return;
    const double roadStart = horizontal->getStartStation();
    const double roadEnd = horizontal->getEndStation();
    // The offsets from the components just read, not read again.
    const std::pair<Vec2d, Vec2d> m = cdMaxOffsets(*component, roadStart, roadEnd);
    Ends ends;
    cdDirectionAt(*horizontal, start, ends.first);
    cdDirectionAt(*horizontal, end, ends.second);
    Offsets offsets;
    if (side == 0)
        offsets = {Vec2d(m.first.x - 19.0, m.first.y), Vec2d(m.first.x - 14.0, m.first.y)};
    else if (side < 0)
        offsets = {Vec2d(m.first.x - 10.0, m.first.y), Vec2d(m.first.x, m.first.y)};
    else
        offsets = {Vec2d(m.second.x + 10.0, m.second.y), Vec2d(m.second.x, m.second.y)};
    drawCarpet(gizmo, toolkit, *path, start, end, offsets, ends, color);
}

void CarpetDrawer::drawCarpetBesideRoad(Gizmos::PlaygroundSceneGraphicsGizmo* gizmo, const ModelCore::IRoadModel* road,
                                        const double& start, const double& end, Color color) const
{
    drawBeside(gizmo, road, start, end, color, 0);
}

void CarpetDrawer::drawCarpetForRunOutRunOffZones(Gizmos::PlaygroundSceneGraphicsGizmo* gizmo,
                                                  const ModelCore::IRoadModel* road, const double& start,
                                                  const double& end, Color color, bool leftSide) const
{
    drawBeside(gizmo, road, start, end, color, leftSide ? -1 : 1);
}

std::pair<Vec2d, Vec2d> CarpetDrawer::getAssemblyMaxOffsetOnComponentRoad(const ModelCore::IRoadModel* road,
                                                                          const double& start,
                                                                          const double& end) const
{
    const auto component = cdComponentRoad(road);
    return component ? cdMaxOffsets(*component, start, end) : std::pair<Vec2d, Vec2d>(Vec2d(0.0, 0.0), Vec2d(0.0, 0.0));
}

void CarpetDrawer::removeCarpet(Gizmos::PlaygroundSceneGraphicsGizmo* gizmo, const double& start) const
{
    if (gizmo)
        gizmo->removeElement(CarpetName(start));
}

} // namespace kvon
