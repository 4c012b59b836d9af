#pragma once

// The in-place editor of the zones of one property of a component road:
// manual style (edit mode 2), lanes forward (3) or backward (4). The
// road's transitions of that property are grips to drag or to type a
// station into; a click on the road selects the zone there (the selection
// lives in the interaction context); the context menu adds, splits,
// replaces and deletes zones. Each change is one "Edit feature region"
// step.
//
// Main thread only.

#include <Framework/Tools/DrawTools/CFTransitionEditGizmo.h>

#include <Oriv_Platform/Math/Color.h>

#include <QObject>
#include <QPointer>

#include <vector>

namespace kvon {

class Dom;
class Label2D;

class CFZoneEditGizmo : public QObject, public CFTransitionEditGizmo {
    Q_OBJECT

public:
    CFZoneEditGizmo(DrawToolBase* tool, const LocalCS* localCS, const ObjectInfo& picked, const int* editMode);
    ~CFZoneEditGizmo() override;

    virtual bool replaceZoneStyle();
    virtual bool deleteSelectedZone();
    // Takes the zone selection from the interaction context (clamped to the
    // last zone).
    virtual void refreshSelection();
    virtual void clearZoneHighlight();
    virtual void commitAndRefresh();
    // The user's choice of a road style as a string value; false when none
    // was chosen.
    virtual bool chooseStyle(Dom& value);

    bool OnMouseButtonDown(const MouseEvent& event) override;
    // Outlines the zone under the pointer.
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool ShowContextMenu(QMouseEvent* event) override;
    bool transitionEdited() const override { return m_transitionEdited; }
    void buildGrips(const BBox<2, double>* box, int flag) override;
    void setTransitionEdited(bool edited) override { m_transitionEdited = edited; }
    void clearSelectedZone() override;
    void clearHoveredZone() override;
    // The values of the zones either side of the transition being dragged.
    void updateLabels() override;
    // Outlines keep their width on screen: redrawn when the view's scale
    // changed by more than 5 %.
    void updateOutlineScale() override;
    std::wstring zoneProperty() const override { return m_property; }

    int editMode() const { return m_editMode; }
    int selectedZone() const { return m_selectedZone; }
    // The drawn outline and fill of the selected zone; -1 while none.
    int selectedOutlineShape() const { return m_selectedOutlineShape; }
    int selectedFillShape() const { return m_selectedFillShape; }
    int hoveredZone() const { return m_hoveredZone; }
    int hoverShape() const { return m_hoverShape; }
    // The two value labels while a transition is dragged (before, after).
    const std::vector<QPointer<Label2D>>& valueLabels() const { return m_labels; }
    float lastScale() const { return m_lastScale; }
    const std::wstring& defaultLabel() const { return m_defaultLabel; }

protected:
    bool onDeleteKey() override;
    // The closed outline of the band between two lines along the road
    // (points in the local edit frame) and its fill; the shape's id, -1
    // for fewer than two points a side.
    int addBandOutline(const std::vector<Vec3d>& sideA, const std::vector<Vec3d>& sideB, const Color& colour,
                       float width = 0.1f);
    int addBandFill(const std::vector<Vec3d>& sideA, const std::vector<Vec3d>& sideB, const Color& colour);
    static Color outlineColour() { return Color(2, 103, 255, 255); }
    static Color fillColour() { return Color(102, 26, 230, 51); }

private:
    // The model point on the road under the pixel; false off the road.
    bool roadPointAt(float x, float y, Vec3d& model) const;
    // Outlines and fills the road's width between the zone's stations.
    void drawSelectedZone(double start, double end);
    void drawHoveredZone(double start, double end);
    // The zone's two long sides, in the local edit frame, lifted over the markup.
    bool zoneBand(double start, double end, std::vector<Vec3d>& sideA, std::vector<Vec3d>& sideB) const;
    // World units per 20 pixels at the view's target; 0 without a view.
    float screenScale() const;
    float outlineWidth() const;
    // The text of the value of zone `index`, the default label when none.
    QString zoneValueText(int64_t index) const;
    void deleteLabels();

    int m_editMode;
    std::wstring m_property;
    std::wstring m_defaultLabel;
    bool m_transitionEdited = false;
    int m_hoveredZone = -1;
    int m_selectedZone = -1;
    bool m_pressedOnRoad = false;
    // Where the press on the road was: the base keeps only presses on its shapes.
    float m_pressX = -1.0f, m_pressY = -1.0f;
    int m_selectedOutlineShape = -1;
    int m_selectedFillShape = -1;
    int m_hoverShape = -1;
    double m_hoverStart = 0.0, m_hoverEnd = 0.0;
    float m_lastScale = 0.0f;
    std::vector<QPointer<Label2D>> m_labels;
    signals::connections m_zoneConnections;
};

} // namespace kvon
