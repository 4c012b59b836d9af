#pragma once

// The grip of a point of vertical intersection (or of a vertical line's
// pass-through point): it stands on the alignment at the PVI's station and
// elevation, drags along the road or up and down (whichever the pointer
// moved more, decided at each move), shows the station and elevation (and
// the grades) in its mini tool bars and offers the PVI's menu.

#include "ConstraintGeometryGripGizmo.h"

#include <Oriv_Platform/Math/Color.h>

namespace kvon {

class PVIGizmo : public ConstraintGeometryGripGizmo {
    Q_OBJECT
public:
    PVIGizmo(DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer, short classId, CONTROL_POINT_ID pointId,
             eGripType type, const Color& gripColor, const Color& hornColor, const Color& guideColor,
             bool visibleInEveryView);
    ~PVIGizmo() override;

    bool addContextMenuActions(QMenu* menu) const override;
    void SetSelected(bool selected, const ShapePair& pair, bool& changed) override;
    using ConstraintGripGizmo::SetSelected;
    void setHover(bool hover) override;
    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;

    bool isHovered() const { return m_hovered; }
    bool verticalAxis() const { return m_verticalAxis; }
    bool horizontalAxis() const { return m_horizontalAxis; }
    // Written by the PVI drag rule at each move.
    void setAxis(bool vertical)
    {
        m_verticalAxis = vertical;
        m_horizontalAxis = !vertical;
    }
    const Vec3d& dragStartPosition() const { return m_dragStartPosition; }

protected Q_SLOTS:
    void onFitInScreen();
    void onShowInProfileView();
    bool onRemovePoint();
    bool onAddCurve();
    bool onRemoveCurve();

private:
    // The outcome of a menu action, told to the edit gizmo.
    bool reportMenuResult(bool ok, const char* title, const char* text) const;

    bool m_hovered = false;
    bool m_refused = false; // a move of this gesture was refused
    bool m_verticalAxis = false;
    bool m_horizontalAxis = false;
    Vec3d m_dragStartPosition;
};

} // namespace kvon
