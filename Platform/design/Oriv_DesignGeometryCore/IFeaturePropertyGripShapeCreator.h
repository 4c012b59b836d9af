#pragma once

// What the core's grip binding handlers draw grips with. Each creator
// answers the shape's key: an empty key adds a new shape, a given key
// replaces the geometry of that shape. An empty answer: nothing was made.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Vec.h>

#include <string>
#include <vector>

namespace kvon {
namespace DesignGeometry {

class IFeaturePropertyGripShapeCreator {
public:
    virtual ~IFeaturePropertyGripShapeCreator() = default;
    virtual std::string createBox(const Vec3f& from, const Vec3f& to, const Color& color, const std::string& key) = 0;
    virtual std::string createBox(const BBox<3, float>& box, const Color& color, const std::string& key) = 0;
    virtual std::string createWiredBox(const BBox<3, float>& box, const Color& color, const std::string& key) = 0;
    // Quad corners, then (bottom z, top z).
    virtual std::string createWiredExtrudedQuad(const Vec2f (&points)[5], const Color& color,
                                                const std::string& key) = 0;
    virtual std::string createCylinder(const Vec3f& from, const Vec3f& to, float radius, const Color& color,
                                       int segments, const std::string& key) = 0;
    virtual std::string createCone(const Vec3f& from, const Vec3f& to, float radius, const Color& color, int segments,
                                   const std::string& key) = 0;
    virtual std::string createExtrudedPolygon(const std::vector<Vec2f>& outline, float bottom, float top,
                                              const Color& fill, const Color& edge, bool closed,
                                              const std::string& key) = 0;
    virtual std::string createTorusArc(const Color& color, float majorRadius, float tubeRadius, float fromAngle,
                                       float toAngle, int segments, const std::string& key) = 0;
    // The apex, then the base corners.
    virtual std::string createSquarePyramid(const Vec3f (&points)[5], const Color& color, const std::string& key) = 0;
    virtual std::string createCorner(const Vec3f& corner, const Vec3f& reach, const Color& color,
                                     const std::string& key) = 0;
    virtual std::string createGrid(float spacing, float size, const Vec3f& centre, const std::string& key) = 0;
    virtual std::string createArrow(const Vec3f& tail, const Vec3f& head, const Vec3f& up, float shaftWidth,
                                    float headLength, float headWidth, float thickness, const Color& color,
                                    const std::string& key) = 0;
    virtual std::string createRibbonPolyline(const std::vector<Vec3f>& points, const Vec3f& normal, float width,
                                             const Color& color, bool closed, const std::string& key) = 0;
    virtual std::string createPolylineQuadStripe(const std::vector<Vec3f>& points, float width, bool closed,
                                                 const std::string& key) = 0;
    virtual float getElevationAtPoint(const Vec3f& point) = 0;
};

} // namespace DesignGeometry
} // namespace kvon
