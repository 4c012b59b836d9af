#pragma once

// The generic draw tool: the tool of every feature class without a tool of
// its own. The user places a point (a double click), draws a line or a
// polygon (clicks, finished by a double click, Return or the settings' point
// limit of a line); vertices snap by the settings' rules unless Control is
// held. The finished shape becomes a markup and features of the settings'
// class, with one undo step "New feature". The tool stays active after a
// drawing (it is not one-shot).
//
// The rubber band (the committed vertices and the cursor point) is drawn
// over the scene by a playground gizmo in the settings' line colour, with a
// disc at each committed vertex; the running length or area is a label in
// the view's overlay at the band's centre. Beside the current segment
// floats a bar with its length ("SegmentLength", in the user's length
// unit): a length typed there holds for the next vertex. All go when the
// shape is finished or cancelled. While a shape is drawn, the cursor
// resting near the view's edge pans the view toward it.

#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/Math/BBox.h>

#include <QPointF>
#include <QPointer>
#include <QString>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace kvon::Gizmos {
class PlaygroundSceneGraphicsGizmo;
}

namespace kvon {

class Dom;
class MarkupFeaturizer;
class MiniToolBar;
class MiniToolBarEdit;
class TextGizmo;
struct MarkupTypeStyle;

class DrawTool : public DrawToolBase {
    Q_OBJECT

public:
    using SavedMarkup = std::pair<int64_t, MarkupTypeStyle>;

    explicit DrawTool(const std::shared_ptr<DrawToolSettings>& settings, QObject* parent = nullptr);
    ~DrawTool() override;

    bool isOneShot() override { return false; }
    void becameActive() override;
    void detachView() override;
    void setSuspended(bool suspended) override;
    void animate(double elapsed) override;

    bool OnMouseButtonDown(QMouseEvent* event) override;
    bool OnMouseButtonDoubleClick(QMouseEvent* event) override;
    bool OnMousePosition(QMouseEvent* event) override;
    bool OnMouseButtonUp(QMouseEvent* event) override;
    bool OnKeyDown(QKeyEvent* event) override;
    void OnViewCursorEnter() override;
    void OnViewCursorLeave() override;

    // The committed vertices (local edit frame) and the rubber band.
    const GeometryBuffer& geometry() const { return *m_geometry; }
    const GeometryBuffer* getDraggingPoly() const { return m_rubberBand.get(); }
    bool isDrawing() const { return m_drawing; }
    // What draws the rubber band and the label; null while none is shown.
    const Gizmos::PlaygroundSceneGraphicsGizmo* rubberBandGizmo() const { return m_bandGizmo.get(); }
    const TextGizmo* labelGizmo() const { return m_labelGizmo.get(); }

    // The running length (lines) or area (polygons) of the rubber band while
    // labels are on; empty otherwise.
    const QString& labelText() const { return m_labelText; }

    // The length of the next segment (0 or less: free). Unlocked, the next
    // mouse move frees it again.
    void setSegmentLength(double length, bool locked);
    double segmentLength() const { return m_segmentLength; }

    // The floating segment-length bar and its edit; null while none shows.
    MiniToolBar* miniToolBar() const;
    MiniToolBarEdit* segmentLengthEdit() const;

public Q_SLOTS:
    // Takes the length typed into the bar (none: free) for the next segment.
    void UpdateSegmentLength();

protected:
    virtual void createFeaturizer();
    virtual void preFeaturizeMarkup() const {}
    virtual void postFeaturizeMarkup(const ClassFeatureID& feature, const BBox2d& region,
                                     std::set<ClassType>& affected) const;
    virtual void StartDraw();
    virtual void CancelDraw();
    virtual void FinishDraw();
    virtual void CreateFeatures(const std::vector<SavedMarkup>& markups);
    // One markup's features, appended to `made` (the settings' class).
    virtual void featurizeMarkup(const SavedMarkup& markup, const Dom& properties, std::vector<int64_t>& made);
    // The undo step the features make.
    virtual QString createUndoText() const;
    // The model area the new features changed (`region`, in the model's
    // coordinates, the drawn shape's box), widened where they reach beyond it.
    virtual void extendChangedRegion(BBox2d& /*region*/) const {}
    virtual void InitGeom();
    virtual bool SaveMarkup(std::vector<SavedMarkup>& markups);
    virtual void UpdateSelection(const std::vector<int64_t>& markupIDs);

    // The rubber band changed (null: nothing to show).
    virtual void showRubberBand(const GeometryBuffer& band);
    // Marks the rubber band done, hides and forgets it.
    virtual void RemoveBrivoPolygon();
    // The label text changed (empty: none), placed at `where` (local frame).
    virtual void showLabel(const QString& text, const Vec3d& where);

    // The local edit frame is centred on the first vertex.
    void InitCoordinateSystems(const Vec3d& world);

    // Return, Enter and Escape in the segment-length edit are the tool's.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void appendVertex(GeometryBuffer& buffer, const Vec3d& local) const;
    void snapLast(GeometryBuffer& buffer) const;
    void UpdateMarkup(bool snap, bool label = true);
    void UpdateLabel();
    // The label and the segment-length bar go.
    void ClearLabel();
    void removeLabelText();
    void updateToolBar();
    // A typed length holds until a vertex takes it.
    bool segmentLengthTyped() const;
    bool hitTerrain(const QPointF& pos, Vec3d& local, bool recentre = false);
    // Puts the label's text centred on the screen point of its place.
    void placeLabel();
    void redraw() const;
    // Moves the view over the ground toward a cursor in the border band.
    void autoPan(double elapsed);

    std::shared_ptr<GeometryBuffer> m_geometry;
    std::unique_ptr<GeometryBuffer> m_rubberBand;
    std::shared_ptr<MarkupFeaturizer> m_featurizer;
    double m_segmentLength = -1.0;
    bool m_segmentLocked = false;
    bool m_doubleClicked = false;
    bool m_modelOpen = false;
    bool m_restartOnFinish = false;
    bool m_drawing = false;
    QPointF m_cursor;
    bool m_cursorInView = false;
    QString m_labelText;
    Vec3d m_labelWorld;
    std::unique_ptr<Gizmos::PlaygroundSceneGraphicsGizmo> m_bandGizmo;
    std::unique_ptr<TextGizmo> m_labelGizmo;
    QPointer<MiniToolBar> m_miniToolBar;
    MiniToolBarEdit* m_segmentEdit = nullptr; // owned by the bar
    size_t m_bandDiscs = 0;
    Qt::KeyboardModifiers m_modifiers;
};

} // namespace kvon
