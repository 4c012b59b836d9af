#pragma once

// A grip that slides along a road: a short cylinder across the road's
// cross-section at the tracked station. It follows the terrain under the
// mouse while dragged (or always, floating free), stretches with the
// cross-section's width, and reports the chosen station to its owner
// (IStationTracker), which holds all road geometry. A refused station puts
// the cylinder back where it started.
//
// Main thread only.

#include <Framework/Tools/DrawTools/GripGizmo.h>
#include <Framework/Tools/DrawTools/IStationTracker.h>

#include <Oriv_Platform/Math/Color.h>

#include <QCursor>
#include <QObject>
#include <QPointer>

#include <memory>

class QLabel;

namespace kvon {

class DrawToolBase;
class KvonView;
class SceneGraph;
class StationMiniToolBarEdit;

// A QObject so that its owners can guard it and tie connections to it; it
// declares no signals or slots of its own.
class StationTrackerGizmo : public QObject, public GripGizmo {
public:
    StationTrackerGizmo(DrawToolBase* tool, const LocalCS* cs, IStationTracker* tracker, const Vec3f& position,
                        std::shared_ptr<IStationTracker::ItemData> item, bool freeFloat, bool withToolBar);
    ~StationTrackerGizmo() override;

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;

    void initialize();
    // Follows the terrain at the view pixel; false when the cylinder stays.
    bool moveCylinder(float x, float y);
    // The stretch that makes the first line's cylinder span the current
    // extents at a point; false (outputs untouched) when they are unchanged.
    bool hasGizmoWidthChanged(const Vec2d& point, Vec3f& scale, Vec3f& offset);
    bool isGizmoHit(const MouseEvent& event);
    // Reports the tracked station, as a release does.
    void leftClick();
    bool isFreeFloating() const { return m_freeFloat; }
    void setFreeFloat(bool freeFloat) { m_freeFloat = freeFloat; }
    int getShapeId() const { return m_shapeId; }

    double station() const { return m_station; }
    const Mat4f& restTransform() const { return m_restTransform; }
    Mat4f currentTransform() const;
    StationMiniToolBarEdit* stationEdit() const { return m_stationEdit; }
    QLabel* infoLabel() const;

    // The cylinder's, selection and highlight colour.
    static const Color TrackerColor;

protected:
    bool SetupToolBar() override;
    void UpdateToolBarImpl() override;
    bool UpdateValues() override;
    void UpdateToolBarPos() override;
    void ClearToolBar() override;

private:
    QPointer<QLabel> m_infoLabel;
    QCursor m_savedCursor;
    double m_station = 0.0;
    float m_size = 0.65f;
    DrawToolBase* m_tool;
    int m_shapeId = -1;
    std::shared_ptr<SceneGraph> m_graph;
    IStationTracker* m_tracker;
    bool m_pressed = false;
    bool m_dragging = false;
    Vec3f m_position;
    double m_left = 0.0, m_right = 0.0;
    std::shared_ptr<IStationTracker::ItemData> m_item;
    bool m_freeFloat;
    Vec2f m_mousePos;
    bool m_withToolBar;
    QPointer<KvonView> m_view;
    Mat4f m_restTransform;
    StationMiniToolBarEdit* m_stationEdit = nullptr; // owned by the bar
    int m_lastBarX = 0, m_lastBarY = 0;
};

} // namespace kvon
