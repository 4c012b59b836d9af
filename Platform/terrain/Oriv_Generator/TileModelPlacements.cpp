#include "TileModelPlacements.h"

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <exception>

namespace kvon {

Mat4d TileModelPlacements::FeatureTransform(const DatabaseTable& row)
{
    const auto value = [&](const wchar_t* column, double fallback) {
        if (row.isNull(column))
            return fallback;
        const double v = row.get(column).AsReal();
        return std::isfinite(v) ? v : fallback;
    };
    const auto scale = [&](const wchar_t* column) {
        const double v = value(column, 1.0);
        return v == 0.0 ? 1.0 : v;
    };
    const Vec3d translation(value(L"ModelTranslateX", 0.0), value(L"ModelTranslateY", 0.0),
                            value(L"ModelTranslateZ", 0.0));
    const Vec3d rotation(value(L"ModelRotateX", 0.0), value(L"ModelRotateY", 0.0), value(L"ModelRotateZ", 0.0));
    const Vec3d scaling(scale(L"ModelScaleX"), scale(L"ModelScaleY"), scale(L"ModelScaleZ"));
    constexpr double kDegree = 0.017453292519943295;
    Mat4d m = Mat4d::translation(translation);
    const Vec3d axes[3] = {Vec3d(1, 0, 0), Vec3d(0, 1, 0), Vec3d(0, 0, 1)};
    for (int a = 0; a < 3; ++a)
        if (rotation[a] != 0.0)
            m = m * Mat4d::rotation(axes[a], rotation[a] * kDegree);
    return m * Mat4d::scaling(scaling);
}

namespace {

// A number in [0, 1) from the seed and a cell, the same on every run.
double spacedJitter(uint64_t seed, int64_t i, int64_t j, uint64_t salt)
{
    uint64_t h = seed * 0x9E3779B97F4A7C15ull ^ (uint64_t(i) * 0xBF58476D1CE4E5B9ull)
                 ^ (uint64_t(j) * 0x94D049BB133111EBull) ^ salt;
    h ^= h >> 31;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return double(h >> 11) / double(1ull << 53);
}

} // namespace

std::vector<Vec2d> TileModelPlacements::SpacedPlaces(const GeometryBuffer& g, double spacing, uint64_t seed)
{
    std::vector<Vec2d> places;
    if (!(spacing > 0.0) || !std::isfinite(spacing) || g.point_count() == 0)
        return places;
    switch (g.geom_type()) {
    case GeometryBuffer::GT_LineString:
    case GeometryBuffer::GT_MultiLineString:
    case GeometryBuffer::GT_CurveString:
    case GeometryBuffer::GT_MultiCurveString:
        for (int c = 0; c < g.cntr_count(); ++c) {
            const size_t start = g.cntr_start(c), count = g.cntr_size(c);
            double next = 0.0, walked = 0.0;
            for (size_t k = 0; k + 1 < count && places.size() < MaxSpacedPlaces; ++k) {
                const Vec3d a = g.GetPoint(start + k), b = g.GetPoint(start + k + 1);
                const double length = std::hypot(b.x - a.x, b.y - a.y);
                while (next <= walked + length && places.size() < MaxSpacedPlaces) {
                    const double t = length > 0.0 ? (next - walked) / length : 0.0;
                    places.emplace_back(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
                    next += spacing;
                }
                walked += length;
            }
        }
        return places;
    case GeometryBuffer::GT_Polygon:
    case GeometryBuffer::GT_MultiPolygon:
    case GeometryBuffer::GT_CurvePolygon:
    case GeometryBuffer::GT_MultiCurvePolygon:
        break;
    default:
        return places;
    }
    // Each part: its first ring the outline, the others holes.
    std::vector<std::pair<int, int>> parts;
    if (g.geom_count() > 0)
        for (int p = 0; p < g.geom_count(); ++p)
            parts.emplace_back(g.geom_cntr_start(p), g.geom_cntr_count(p));
    else
        parts.emplace_back(0, g.cntr_count());
    const auto inside = [&](double x, double y) {
        for (const auto& [first, count] : parts) {
            if (count <= 0 || !g.PointInPolygon(x, y, first))
                continue;
            bool inHole = false;
            for (int h = first + 1; h < first + count && !inHole; ++h)
                inHole = g.PointInPolygon(x, y, h);
            if (!inHole)
                return true;
        }
        return false;
    };
    double area = 0.0;
    for (const auto& [first, count] : parts)
        if (count > 0)
            area += g.PolygonArea(first);
    double step = spacing;
    if (area / (step * step) > double(MaxSpacedPlaces))
        step = std::sqrt(area / double(MaxSpacedPlaces));
    const BBox2d box = g.GetBBox2d();
    const int64_t columns = int64_t(std::ceil((box.max[0] - box.min[0]) / step));
    const int64_t rows = int64_t(std::ceil((box.max[1] - box.min[1]) / step));
    // Cells counted from a lattice fixed in the plan, so an area moved by
    // whole cells keeps its trees.
    const int64_t i0 = int64_t(std::floor(box.min[0] / step)), j0 = int64_t(std::floor(box.min[1] / step));
    for (int64_t j = j0; j <= j0 + rows && places.size() < MaxSpacedPlaces; ++j)
        for (int64_t i = i0; i <= i0 + columns && places.size() < MaxSpacedPlaces; ++i) {
            const double x = (double(i) + 0.5 + (spacedJitter(seed, i, j, 1) - 0.5) * 0.667) * step;
            const double y = (double(j) + 0.5 + (spacedJitter(seed, i, j, 2) - 0.5) * 0.667) * step;
            if (inside(x, y))
                places.emplace_back(x, y);
        }
    return places;
}

const TileMeshGenerator::PlacedModel* TileModelPlacements::placedModel(ClassType type, const std::wstring& styleId)
{
    if (!m_provider || styleId.empty())
        return nullptr;
    auto known = m_styles.find(styleId);
    if (known == m_styles.end()) {
        TileMeshGenerator::PlacedModel placed;
        try {
            if (!(*m_provider)(type, styleId, placed))
                placed.model.reset();
        } catch (const std::exception& e) {
            KVON_LOG(Log::Error, L"The model of style \"" << styleId << L"\" failed: " << QString::fromUtf8(e.what()));
            placed.model.reset();
        }
        known = m_styles.emplace(styleId, std::move(placed)).first;
    }
    return known->second.model ? &known->second : nullptr;
}

bool TileModelPlacements::add(const ObjectInfo& object, ClassType type, const std::wstring& styleId,
                              const std::vector<Vec3d>& points, const Mat4d& own)
{
    std::vector<Mat4d> placements;
    placements.reserve(points.size());
    for (const Vec3d& p : points)
        placements.push_back(Mat4d::translation(p) * own);
    return addPlaced(object, type, styleId, placements);
}

bool TileModelPlacements::addPlaced(const ObjectInfo& object, ClassType type, const std::wstring& styleId,
                                    const std::vector<Mat4d>& placements)
{
    if (placements.empty())
        return false;
    const TileMeshGenerator::PlacedModel* placed = placedModel(type, styleId);
    if (!placed)
        return false;
    Places& places = m_places[placed->model.get()];
    places.model = placed->model;
    for (const Mat4d& at : placements) {
        places.placements.push_back(at * placed->placement);
        places.objects.push_back(object);
    }
    return true;
}

void TileModelPlacements::addModel(const ObjectInfo& object, const std::shared_ptr<const InstanceModel>& model,
                                   const Mat4d& placement)
{
    if (!model)
        return;
    Places& places = m_places[model.get()];
    places.model = model;
    places.placements.push_back(placement);
    places.objects.push_back(object);
}

std::vector<std::shared_ptr<const ModelInstances>> TileModelPlacements::take()
{
    std::vector<std::shared_ptr<const ModelInstances>> out;
    for (auto& [key, places] : m_places)
        if (auto made = ModelInstances::Make(places.model, places.placements, places.objects))
            out.push_back(std::move(made));
    m_places.clear();
    return out;
}

} // namespace kvon
