#pragma once

// The drawing tools' helper for temporary graphics and small geometry edits
// in the local edit frame: how large a gizmo must be to keep its size on
// screen, points put onto the terrain, and a vertex inserted, removed or a
// line split near the cursor.
//
// Styling the playground (the drawn markup as a scene) belongs to the gizmo
// layer of the renderer: this class hands it the geometry and the style.

#include <Oriv_Platform/Math/Vec.h>

#include <memory>

namespace kvon {

class Database;
class GeometryBuffer;
class ICanvas;
class LocalCS;
class SceneGraph;
struct MarkupStyle;

class PlaygroundGenerator {
public:
    // None of the three is owned; each may be null.
    PlaygroundGenerator(const Database* db, const ICanvas* canvas, const LocalCS* localCS);
    virtual ~PlaygroundGenerator();

    void resetLocalCS(const LocalCS* localCS) { m_localCS = localCS; }
    const LocalCS* localCS() const { return m_localCS; }
    const Database* database() const { return m_db; }

    // The height of markups above the ground.
    static double markupHeighOffset() { return 0.5; }

    // The point's z becomes the terrain height under it; false (point
    // unchanged) where the canvas finds no terrain.
    bool findElevationLocal(Vec3d& local) const;

    // World units per 20 pixels at the geometry's vertex nearest to the eye
    // that is in front of the camera and on screen (with a 20-pixel margin);
    // 0 when no vertex is.
    float ComputeGizmoScreenScale(const GeometryBuffer& geometry) const;

    // The markup drawn as a scene for a gizmo: every contour as an outline
    // in the style's colour, a tenth of `screenScale` wide, raised by the
    // style's height offset. Stroke and fill symbols are not drawn here.
    virtual std::shared_ptr<SceneGraph> stylizePolygonMarkup(const GeometryBuffer& geometry, const MarkupStyle& style,
                                                             float screenScale) const;

    // Inserts a vertex on the edge nearest to the point, however far; not
    // for points. `index` receives the new vertex's index.
    bool AddPoint(const Vec3d& point, const GeometryBuffer& in, GeometryBuffer& out, int* index = nullptr) const;
    // Removes the vertex within 5 of the point, unless the line or ring
    // would become degenerate. `index` receives the removed index.
    bool RemovePoint(const Vec3d& point, const GeometryBuffer& in, GeometryBuffer& out, int* index = nullptr) const;
    // Splits a line at the edge within 5 of the point.
    bool SplitGeom(const Vec3d& point, const GeometryBuffer& in, GeometryBuffer& first, GeometryBuffer& second) const;

private:
    Vec3d toWorld(const Vec3d& local) const;
    // Moves the edge point to the terrain when the input carries heights.
    void raiseEdgePoint(const GeometryBuffer& in, Vec3d& point) const;

    const Database* m_db;
    const ICanvas* m_canvas;
    const LocalCS* m_localCS;
};

} // namespace kvon
