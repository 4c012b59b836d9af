#pragma once

// Local frames for drainage geometry: metric, centred on a point of the
// model, so plan computations keep their precision far from the origin.

#include <Oriv_Platform/Math/Vec.h>

#include <memory>

namespace kvon {
class Database;
class GeometryBuffer;
class LocalCSTransforms;
} // namespace kvon

namespace kvon::WaterModelAPI::DrainageDesignUtils {

struct TransformUtils {
    // A frame of the model's coordinate system with its origin at the point;
    // null without a database or for a point that is not finite.
    static std::shared_ptr<LocalCSTransforms> CreateLocalCS(const Database* db, const Vec3d& worldPoint);
    // The same for a point of the system `modelCode` names; `lonLatCode`
    // must name a longitude/latitude system. Null when either cannot be
    // made or the second is not geographic.
    static std::shared_ptr<LocalCSTransforms> CreateLocalCS(const wchar_t* modelCode, const wchar_t* lonLatCode,
                                                            const Vec3d& point);

    // Every point of the geometry moved between model and local coordinates.
    static void world2Local(const LocalCSTransforms& cs, GeometryBuffer& geometry);
    static void local2World(const LocalCSTransforms& cs, GeometryBuffer& geometry);
};

} // namespace kvon::WaterModelAPI::DrainageDesignUtils
