#include "RoundaboutZoneInfo.h"

#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutEditGizmo.h>

#include <Oriv_ModelCore/IRoundaboutModel.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cmath>

namespace kvon {

std::shared_ptr<GeometryBuffer> RoundaboutZoneInfo::outline() const
{
    const auto model = roundaboutModel();
    ModelCore::IRoundaboutModel::ZoneGeometry* zones = model ? model->zoneGeometry() : nullptr;
    return zones ? zones->zoneOutline(zoneType, armIndex) : nullptr;
}

std::shared_ptr<GeometryBuffer> RoundaboutZoneInfo::highlightOutline() const
{
    const std::shared_ptr<GeometryBuffer> polygon = outline();
    if (!polygon || zoneType != RoundaboutZone_Arm)
        return polygon;
    const auto model = roundaboutModel();
    ModelCore::IRoundaboutModel::Roundel* roundel = model ? model->roundel() : nullptr;
    if (!roundel || !owner)
        return nullptr;
    return CutAlongCircle(*polygon, owner->modelToLocal(roundel->centre()), roundel->icdRadius());
}

std::shared_ptr<GeometryBuffer> RoundaboutZoneInfo::CutAlongCircle(const GeometryBuffer& outline, const Vec3d& centre,
                                                                   double radius)
{
    const int c = int(outline.point_count());
    if (c < 3)
        return nullptr;
    const auto p = [&outline](int k) { return outline.GetPoint(std::size_t(k)); };
    const auto plan = [](const Vec3d& u, const Vec3d& v) { return std::hypot(u.x - v.x, u.y - v.y); };
    const auto d = [&](int k) { return plan(p(k), centre) - radius; };
    int a = 1;
    for (int k = 0; k <= c - 2; ++k)
        if (d(k) < 0.1) {
            a = k;
            break;
        }
    int b = c;
    for (int k = c - 1; k > a; --k)
        if (d(k) < 0.1) {
            b = k;
            break;
        }
    // Without a point near the circle from the end there is nothing to cut.
    if (b >= c)
        return std::make_shared<GeometryBuffer>(outline);
    const double e = plan(p(a + 1), p(a));
    int f = 0;
    for (int j = a + 2; j < b; ++j)
        if (plan(p(j), p(a)) - e < 1.0)
            f = j;
    const double m = plan(p(b), p(b - 1));
    int o = 0;
    for (int k = a + 1; k <= b - 2; ++k)
        if (plan(p(k), p(b)) - m < 1.0) {
            o = k;
            break;
        }
    auto cut = std::make_shared<GeometryBuffer>();
    cut->SetGeometryType(GeometryBuffer::GT_Polygon);
    cut->MoveTo(p(0));
    for (int k = 1; k <= a; ++k)
        cut->LineTo(p(k));
    const int s = f > 0 ? f : a + 1;
    const int t = o > 0 ? o : b - 1;
    for (int l = s; l < t; ++l)
        cut->LineTo(p(l));
    for (int k = b; k <= c - 1; ++k)
        cut->LineTo(p(k));
    cut->Close();
    return cut;
}

bool RoundaboutZoneInfo::colorFor(int key, Rgba& colour) const
{
    const auto found = zoneColors.find(key);
    if (found == zoneColors.end())
        return false;
    colour = found->second;
    return true;
}

std::shared_ptr<ModelCore::IRoundaboutModel> RoundaboutZoneInfo::roundaboutModel() const
{
    return owner ? owner->roundaboutModel() : nullptr;
}

} // namespace kvon
