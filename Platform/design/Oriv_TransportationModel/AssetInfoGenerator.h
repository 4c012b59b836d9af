#pragma once

// Generates the model of an area's surroundings for a structure's
// computations when the model's terrain is not kept by the terrain library:
// the surveyed ground of the model (its elevation grid and terrain rasters)
// over the area. The model is generated on first use and kept.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <memory>
#include <mutex>
#include <string>

namespace kvon {

class Database;
class TileMeshGenerator;

class AssetInfoGenerator {
public:
    // The generated model: elevations inside the area.
    class AssetModel {
    public:
        AssetModel(Database* db, const BBox2d& area);
        ~AssetModel();
        // Sets the point's z to the ground's; false outside the area or where
        // the model has no terrain.
        bool getElevation(Vec3d& point) const;
        // The same before any grading: the ground as surveyed.
        bool getSurveyedElevation(Vec3d& point) const;

    private:
        bool elevationAt(Vec3d& point, bool surveyed) const;
        BBox2d m_area;
        std::unique_ptr<TileMeshGenerator> m_ground;
    };

    // The database must outlive the generator. The folders are where
    // generated data would be read from and cached.
    AssetInfoGenerator(Database* db, std::wstring resourceDataPath, std::wstring resourceCacheFolder,
                       const BBox2d& area);
    ~AssetInfoGenerator();
    AssetInfoGenerator(const AssetInfoGenerator&) = delete;
    AssetInfoGenerator& operator=(const AssetInfoGenerator&) = delete;

    const BBox2d& area() const { return m_area; }
    // Null without a database.
    std::shared_ptr<const AssetModel> GetAssetModel() const;

private:
    Database* m_db;
    std::wstring m_resourceDataPath;
    std::wstring m_resourceCacheFolder;
    BBox2d m_area;
    mutable std::mutex m_mutex;
    mutable std::shared_ptr<const AssetModel> m_model;
};

} // namespace kvon
