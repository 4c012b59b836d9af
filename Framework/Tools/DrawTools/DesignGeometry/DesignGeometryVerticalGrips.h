#pragma once

// The grips of a design geometry's vertical profile: its PVIs and the ends
// and middles of its vertical curves, one per control point the profile
// reports; each accepted move is a design-geometry change of kind 2.

#include "DesignGeometryGrips.h"

#include <Oriv_DesignGeometryCore/Kernel/VProfile.h>

#include <memory>

class QAction;

namespace kvon {

class ProfileGeomManip;

class DesignGeometryVerticalGrips : public DesignGeometryGrips {
    Q_OBJECT
public:
    DesignGeometryVerticalGrips(ICanvas* canvas, DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer,
                                const LocalCS* localCS, const ColorOverrides& overrides, eViewVisibility visibility);

    int geometryKind() const override { return 2; }

    // The entries of a right-clicked profile element: "Add PVI" on a grade,
    // "Remove Vertical Curve" and "Curve Properties" on a vertical curve.
    bool addContextMenuActions(QMenu* menu, int x, int y, const ElementPick& clicked,
                               ElementPick& chosen) const override;

public Q_SLOTS:
    // Each answers whether the profile changed (or, for the properties,
    // whether they were shown); a change is final (one undo step), a
    // refused one is told and aborts the edit.
    bool onAddPVI(QAction* action);
    bool onRemoveVerticalCurve(QAction* action);
    bool onCurveProperties(QAction* action);

protected:
    void signalGripMoved() const override;

private:
    // The edited geometry's profile; null without one.
    std::shared_ptr<ProfileGeomManip> profile() const;
    // The profile element of that number; whether it is a vertical curve.
    DesignGeom::ProfileGeomData elementData(unsigned element) const;
    bool isCurve(unsigned element) const;
    // The station of the alignment under a view pixel.
    bool stationAt(const QPoint& pixel, double& station, Vec3d* world = nullptr) const;
};

} // namespace kvon
