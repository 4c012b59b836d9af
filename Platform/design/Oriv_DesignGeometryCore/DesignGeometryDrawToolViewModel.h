#pragma once

// The drawing state of a design-geometry draw tool: the draw controller
// with its featurizer and configurator, taking points in the tool's local
// frame. That frame is the model's shifted (the tool's local edit system);
// the geometry's own frame starts at the first click, so a tool point p is
// the geometry's p - first, where `first` is the first click in the tool's
// frame. Main thread; the signals run synchronously.

#include <Oriv_DesignGeometryCore/DesignGeometryStateConfigurator.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <set>
#include <vector>

namespace kvon {

class Database;

namespace DesignGeometry {

// What the drawing shows beside its elements, as named preview elements in
// the tool's frame: entries in order, each of one kind.
struct DesignGeometryDrawToolStateChangeInfo {
    enum Kind : int {
        Dots = 1,           // a dot at each element's first point
        ClosingSegment = 2, // the segment that closes an area, ending at the element's last point
        Remove = 3,         // the elements named go
        DirectionArrow = 4, // an arrow from each element's first point to its second
    };
    struct Entry {
        int kind = 0;
        std::map<std::wstring, GeometryBuffer> elements;
    };
    std::vector<Entry> entries;
};

// Names of the preview elements of a three-point curve.
extern const wchar_t* const DGDT_3PtCurve_FirstPoint;
extern const wchar_t* const DGDT_3PtCurve_SecondPoint;
extern const wchar_t* const DGDT_3PtCurve_CenterPoint;
extern const wchar_t* const DGDT_DashedLine;
extern const wchar_t* const DGDT_DirectionArrow;

class DesignGeometryDrawToolViewModel {
public:
    DesignGeometryDrawToolViewModel(std::unique_ptr<DesignGeometryFeaturizerBase> featurizer,
                                    std::unique_ptr<IDesignGeometryStateConfigurator> configurator,
                                    GeometryKind kind = GeometryKind::Line);
    ~DesignGeometryDrawToolViewModel();
    DesignGeometryDrawToolViewModel(const DesignGeometryDrawToolViewModel&) = delete;
    DesignGeometryDrawToolViewModel& operator=(const DesignGeometryDrawToolViewModel&) = delete;

    // Starts a new geometry at the first click: `modelPoint` in the model's
    // coordinates, `localPoint` the same click in the tool's frame. False
    // when `db` is not the featurizer's database.
    bool initialize(Database* db, const Vec3d& modelPoint, const Vec3d& localPoint);
    // Continues a feature of the featurizer's class; `modelToLocal` is what
    // the tool adds to a model point to get its frame (its origin, negated).
    bool appendToExistingGeometry(const ClassFeatureID& feature, const Vec3d& modelToLocal);
    bool firstPointClicked() const;

    bool addPoint(const Vec3d& local);
    bool previewPoint(const Vec3d& local);
    bool closeGeometry();
    bool CanUndo() const;
    bool HandleUndo();

    std::vector<DesignGeometryLayoutAction> getActions() const;
    DesignGeometryLayoutAction getCurrentElementAction() const;
    bool canChangeAction(DesignGeometryLayoutAction action) const;
    bool changeAction(DesignGeometryLayoutAction action);
    std::wstring getActionDisplayName(DesignGeometryLayoutAction action) const;
    // The actions of the line key and the curve key: tangents by PIs for
    // both (the element type tells them apart); untouched when not offered.
    void getShortcutActions(DesignGeometryLayoutAction& line, DesignGeometryLayoutAction& curve) const;
    // With `query` whether the element type would change anything; without,
    // draws tangents by PIs with that element type. False when not offered.
    bool changeActionToElementType(ElementType type, bool query);

    // Line string: a valid line; polygon: a valid, closed area.
    bool isValidGeometryFortype(GeometryBuffer::GeometryType type) const;

    // Writes the feature and its definition (the caller closes the undo
    // step); fills the feature's class among the touched classes, the
    // outline's extent in the tool's frame and, under its class, the extent
    // in model coordinates. Invalid id when nothing was written.
    ClassFeatureID commitDesignGeometry(Database* db, std::set<ClassID>& touched, BBox2d& extent,
                                        std::map<ClassID, std::vector<BBox2d>>& regions);

    DesignGeometryFeaturizerBase* featurizer() const;
    const IDesignGeometryStateConfigurator* configurator() const;
    std::shared_ptr<DrawToolController> controller() const { return m_controller; }
    std::shared_ptr<IDesignGeometryDef> designGeometry() const;
    // A point of the tool's frame in the geometry's.
    Vec3d localToGeometry(const Vec3d& local) const { return toGeometry(local); }

    // Length of the arrow that shows where a three-point curve leaves the
    // geometry's end, metres.
    static constexpr double DirectionArrowLength = 5.0;

    signals::signal<void()> geometryChanged;
    // The preview elements changed: dots at a three-point curve's points and
    // the centre it would have, the direction it leaves the end in. After an
    // action change (which takes every preview away) all that shows is sent
    // again.
    signals::signal<void(const DesignGeometryDrawToolStateChangeInfo&)> stateDataChanged;
    signals::signal<void()> currentActionChanged;

private:
    Vec3d toGeometry(const Vec3d& local) const { return local - m_origin; }
    Vec3d toLocal(const Vec3d& geometry) const { return geometry + m_origin; }
    // Sends what changed in the preview elements since the last time.
    void publishState();

    std::map<std::wstring, std::pair<int, std::vector<Vec3d>>> m_shownState;
    std::optional<Vec3d> m_previewed; // geometry frame

    std::shared_ptr<DrawToolController> m_controller;
    Vec3d m_origin;
    signals::connections m_connections;
};

} // namespace DesignGeometry
} // namespace kvon
