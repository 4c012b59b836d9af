/*
 * Answers elevation queries within a fixed plan area, from terrain or surveyed ground, through a
 * model that is built on first request and then shared. Callers get a shared pointer and may keep
 * the model after the generator is gone, while the raw database pointer must still be valid when
 * the model is built.
 */
#include "AssetInfoGenerator.h"

#include <Oriv_Generator/TileMeshGenerator.h>

namespace kvon {

AssetInfoGenerator::AssetModel::AssetModel(Database* db, const BBox2d& area)
    : m_area(area), m_ground(std::make_unique<TileMeshGenerator>(db, 0))
{
}

AssetInfoGenerator::AssetModel::~AssetModel() = default;

bool AssetInfoGenerator::AssetModel::getElevation(Vec3d& point) const
{
    return elevationAt(point, false);
}

bool AssetInfoGenerator::AssetModel::getSurveyedElevation(Vec3d& point) const
{
    return elevationAt(point, true);
}

bool AssetInfoGenerator::AssetModel::elevationAt(Vec3d& point, bool surveyed) const
{
    double z = 0.0;
    // A point outside the area fails without a ground lookup. The height is written only on
    // success, so after a false result the caller's z is unchanged.
    if (!m_area.contains(Vec2d(point.x, point.y))
        || !(surveyed ? m_ground->surveyedElevation(point.x, point.y, z) : m_ground->terrainElevation(point.x, point.y, z)))
        return false;
    point.z = z;
    return true;
}

AssetInfoGenerator::AssetInfoGenerator(Database* db, std::wstring resourceDataPath, std::wstring resourceCacheFolder,
                                       const BBox2d& area)
    : m_db(db), m_resourceDataPath(std::move(resourceDataPath)),
      m_resourceCacheFolder(std::move(resourceCacheFolder)), m_area(area)
{
}

AssetInfoGenerator::~AssetInfoGenerator() = default;

std::shared_ptr<const AssetInfoGenerator::AssetModel> AssetInfoGenerator::GetAssetModel() const
{
    if (!m_db)
        return nullptr;
    // Holding the lock over both test and creation gives threads that ask at the same moment the
    // same model. It does not cover later elevation queries on that model.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_model)
        m_model = std::make_shared<AssetModel>(m_db, m_area);
    return m_model;
}

} // namespace kvon
