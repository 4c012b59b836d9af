#pragma once

// The controller of a design geometry being drawn: the draw tools hand it
// snapped points in the geometry's local frame (model coordinates minus the
// reference point, which is the first click) and it keeps the vertices, the
// curves the layout action gives them, a preview of the next point and an
// undo stack of the clicks. Commit writes through the featurizer.
//
// Layout actions: TangentsByPIs (each click a PI; with the element type
// Curve every PI that becomes inner gets the default curve of a new PI,
// its radius cut so that it takes at most half of either free tangent,
// else none); and
// ThreePointCurve (a click on the curve, then its end: an arc from the last
// vertex through both, its PI placed where the tangents at the ends meet).
// Main thread; signals run synchronously.

#include "DrawToolControllerWendleData.h"

#include <Oriv_DesignGeometryCore/Kernel/DesignGeomTypes.h>
#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>

#include <signals.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kvon {

class DesignGeometryFeaturizerBase;
class IDesignGeometryDef;

enum class DesignGeometryLayoutAction : int { TangentsByPIs = 0, ThreePointCurve = 1 };

namespace DesignGeometry {

class IDesignGeometryStateConfigurator;

// A click: a point and the direction the view looked along.
struct PointData {
    Vec3d point;
    Vec3d direction;
};

enum class ElementType : int { Line = 0, Curve = 1 };
enum class GeometryKind : int { Line = 0, Area = 1 };

class DrawToolController {
public:
    explicit DrawToolController(std::unique_ptr<DesignGeometryFeaturizerBase> featurizer,
                                GeometryKind kind = GeometryKind::Line);
    ~DrawToolController();
    DrawToolController(const DrawToolController&) = delete;
    DrawToolController& operator=(const DrawToolController&) = delete;

    // Starts a geometry at the first click (model coordinates): its
    // reference point, and the first vertex at the local origin. False
    // without featurizer or database.
    bool initialize(const PointData& first, ClassID classId, const Dom& defaults = Dom());
    // Continues an existing feature: its geometry (with its curves and
    // element identities) becomes the drawing, the next click extends it
    // and a commit updates its rows. False when it has no geometry.
    bool initialize(const ClassFeatureID& feature);
    bool firstPointClicked() const { return !m_vertices.empty(); }
    GeometryKind geometryKind() const { return m_kind; }

    // Local points. addPoint false: refused (same as the last vertex, a
    // curve the geometry cannot take, a closed outline), nothing changed.
    bool addPoint(const Vec3d& local);
    bool previewPoint(const Vec3d& local);
    void clearPreview();
    // The geometry with the previewed point; empty without one.
    const DesignGeom::HAlignment& previewAlignment() const { return m_preview; }

    // Closes an area's outline back to its first vertex (at least three).
    bool closeGeometry();
    bool undo();
    bool canUndo() const { return !m_undo.empty(); }

    // Limits the actions to those the configurator lists that this
    // controller has, in its order, and makes its flagged one current (else
    // the first). A configurator that lists none of them gives every action
    // with the first current, as no configurator does.
    void setConfigurator(std::unique_ptr<IDesignGeometryStateConfigurator> configurator);
    const IDesignGeometryStateConfigurator* configurator() const { return m_configurator.get(); }

    std::vector<DesignGeometryLayoutAction> getActions() const;
    DesignGeometryLayoutAction getCurrentElementAction() const { return m_action; }
    bool setCurrentElementAction(DesignGeometryLayoutAction action);
    std::wstring getActionDisplayName(DesignGeometryLayoutAction action) const;
    ElementType elementType() const { return m_elementType; }
    void setElementType(ElementType type);

    // Line: two or more vertices; area: closed with three or more and an
    // area that is not zero.
    bool isValid() const;

    std::shared_ptr<IDesignGeometryDef> designGeometry() const;
    DesignGeometryFeaturizerBase* featurizer() const { return m_featurizer.get(); }
    // Takes the featurizer the next `initialize` loads through (a drawing
    // that continues a feature at its start needs one that knows it).
    void setFeaturizer(std::unique_ptr<DesignGeometryFeaturizerBase> featurizer);
    // A straight line from the geometry's end (its start with `prepend`)
    // to a local point, without a curve where it joins; one undo step.
    // False without a started geometry, for a closed one, the same point or
    // a line the kernel refuses.
    bool extendGeometryWithLine(const Vec3d& local, bool prepend);
    // What this drawing session did (clicks, layout changes, typed values).
    const DrawToolControllerWendleData& wendleData() const { return m_wendleData; }
    bool getFirstGeomPoint(Vec3d& local) const;
    bool getLastGeomPoint(Vec3d& local) const;
    // The point on the curve clicked first in a three-point curve, until its
    // end is clicked; false while none is pending.
    bool getCurvePassThroughPoint(Vec3d& local) const;

    // Writes the geometry through the featurizer when it is valid; the
    // feature's id, invalid on failure.
    ClassFeatureID commitDesignGeometry();

    // A typed value for the drawn element with that GUID: an arc's radius,
    // or the length of an arc, a spiral or the first or last tangent (the
    // end point moves along it). One undo step; a refused value (not above
    // 0, unknown element, one the kernel cannot carry) changes nothing.
    DesignGeom::StatusCode setElementValue(const std::string& elementGuid, bool radius, double value);

    // A drag of vertex `index` to a plan point of the geometry's frame
    // (offsets from its reference point), its curve kept. The first move of
    // a drag keeps the geometry before it: the whole drag is one undo step
    // and cancelMove takes it back. False, nothing changed, for an unknown
    // vertex or a place the kernel refuses (the curve no longer fits).
    bool moveVertex(std::size_t index, const Vec2d& point);
    // The drag's moves stay; false when no drag was under way.
    bool endMove();
    // The geometry as it was before the drag; false when none was under way.
    bool cancelMove();
    bool isMoving() const { return m_moveStart.has_value(); }

    // The curve a new inner PI gets (the road-creation panel's radius and
    // spirals); the kernel's defaults until set.
    void setDefaultCurveValues(const DesignGeom::CurveValues& values) { m_defaultCurve = values; }
    const DesignGeom::CurveValues& defaultCurveValues() const { return m_defaultCurve; }
    // What the last click said of the curve it made: empty unless the
    // default radius had to be cut to fit between the curve's tangents.
    const std::string& curveNote() const { return m_curveNote; }
    // A design speed above 0 is written at the start station on commit.
    void setDesignSpeed(double speed) { m_designSpeed = speed; }
    double designSpeed() const { return m_designSpeed; }

    // The layout action or element type changed.
    signals::signal<void()> actionChanged;
    // The drawn geometry changed (a point added, undone, closed).
    signals::signal<void()> geometryChanged;
    // The horizontal alignment was edited in place: a typed value (final,
    // one whole step) or a move of a drag (not final).
    signals::signal<void(bool final)> horizontalEdited;
    // A drag ended: kept (released) or taken back (cancelMove).
    signals::signal<void(bool kept)> horizontalMoveEnded;
    // A click's curve took less than the default radius: the note says so.
    signals::signal<void(const std::string&)> curveCut;

private:
    struct Vertex {
        Vec2d point;
        std::optional<DesignGeom::CurveValues> curve;
    };
    static std::vector<Vertex> verticesOf(const DesignGeom::HAlignment& h);
    // Solves a vertex list; false when the kernel refuses it.
    bool solve(std::vector<Vertex>& vertices, DesignGeom::HAlignment& out) const;
    bool autoCurve(std::vector<Vertex>& vertices, std::size_t inner, std::string& note) const;
    bool commitVertices(std::vector<Vertex> vertices, bool prepended = false);
    bool addThreePointCurve(const Vec2d& through, const Vec2d& end);

    std::unique_ptr<DesignGeometryFeaturizerBase> m_featurizer;
    std::unique_ptr<IDesignGeometryStateConfigurator> m_configurator;
    std::vector<DesignGeometryLayoutAction> m_actions{DesignGeometryLayoutAction::TangentsByPIs,
                                                      DesignGeometryLayoutAction::ThreePointCurve};
    GeometryKind m_kind;
    DesignGeometryLayoutAction m_action = DesignGeometryLayoutAction::TangentsByPIs;
    ElementType m_elementType = ElementType::Curve;
    Vec3d m_firstDirection;
    std::vector<Vertex> m_vertices;
    std::vector<std::vector<Vertex>> m_undo;
    std::optional<std::vector<Vertex>> m_moveStart;
    std::optional<Vec2d> m_curvePassThrough;
    bool m_closed = false;
    DesignGeom::HAlignment m_preview;
    DrawToolControllerWendleData m_wendleData;
    DesignGeom::CurveValues m_defaultCurve;
    std::string m_curveNote;
    double m_designSpeed = 0.0;
};

} // namespace DesignGeometry
} // namespace kvon
