#include "TileModelPlacements.h"

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/Log.h>

#include <QString>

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
