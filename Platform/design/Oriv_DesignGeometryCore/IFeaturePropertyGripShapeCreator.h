#pragma once

// What the core's grip binding handlers draw grips with. Each creator
// answers the shape's key: an empty key adds a new shape, a given key
// replaces the geometry of that shape. An empty answer: nothing was made.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Vec.h>

#include <string>

namespace kvon {
namespace DesignGeometry {

class IFeaturePropertyGripShapeCreator {
public:
    virtual ~IFeaturePropertyGripShapeCreator() = default;
    virtual std::string createBox(const Vec3f& from, const Vec3f& to, const Color& color, const std::string& key) = 0;
    virtual std::string createBox(const BBox<3, float>& box, const Color& color, const std::string& key) = 0;
    virtual std::string createWiredBox(const BBox<3, float>& box, const Color& color, const std::string& key) = 0;
    virtual std::string createCylinder(const Vec3f& from, const Vec3f& to, float radius, const Color& color,
                                       int segments, const std::string& key) = 0;
    virtual std::string createCone(const Vec3f& from, const Vec3f& to, float radius, const Color& color, int segments,
                                   const std::string& key) = 0;
    virtual std::string createArrow(const Vec3f& tail, const Vec3f& head, const Vec3f& up, float shaftWidth,
                                    float headLength, float headWidth, float thickness, const Color& color,
                                    const std::string& key) = 0;
    virtual float getElevationAtPoint(const Vec3f& point) = 0;
};

} // namespace DesignGeometry
} // namespace kvon
