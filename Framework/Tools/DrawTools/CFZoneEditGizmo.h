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

#include <vector>

namespace kvon {

class Dom;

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
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool ShowContextMenu(QMouseEvent* event) override;
    bool transitionEdited() const override { return m_transitionEdited; }
    void buildGrips(const BBox<2, double>* box, int flag) override;
    void setTransitionEdited(bool edited) override { m_transitionEdited = edited; }
    void clearSelectedZone() override;
    void clearHoveredZone() override;
    std::wstring zoneProperty() const override { return m_property; }

    int editMode() const { return m_editMode; }
    int selectedZone() const { return m_selectedZone; }
    // The drawn outline and fill of the selected zone; -1 while none.
    int selectedOutlineShape() const { return m_selectedOutlineShape; }
    int selectedFillShape() const { return m_selectedFillShape; }
    const std::wstring& defaultLabel() const { return m_defaultLabel; }

protected:
    bool onDeleteKey() override;
    // The closed outline of the band between two lines along the road
    // (points in the local edit frame) and its fill; the shape's id, -1
    // for fewer than two points a side.
    int addBandOutline(const std::vector<Vec3d>& sideA, const std::vector<Vec3d>& sideB, const Color& colour);
    int addBandFill(const std::vector<Vec3d>& sideA, const std::vector<Vec3d>& sideB, const Color& colour);
    static Color outlineColour() { return Color(2, 103, 255, 255); }
    static Color fillColour() { return Color(102, 26, 230, 51); }

private:
    // The model point on the road under the pixel; false off the road.
    bool roadPointAt(float x, float y, Vec3d& model) const;
    // Outlines and fills the road's width between the zone's stations.
    void drawSelectedZone(double start, double end);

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
    signals::connections m_zoneConnections;
};

} // namespace kvon
