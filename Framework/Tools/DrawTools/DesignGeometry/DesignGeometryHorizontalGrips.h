#pragma once

// The grips of a design geometry's horizontal alignment, one per control
// point the core reports, with the alignment's menu entries; each accepted
// move is a design-geometry change of kind 1.

#include "DesignGeometryGrips.h"

class QAction;

namespace kvon {

class DesignGeometryHorizontalGrips : public DesignGeometryGrips {
    Q_OBJECT
public:
    DesignGeometryHorizontalGrips(ICanvas* canvas, DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer,
                                  const LocalCS* localCS, const ColorOverrides& overrides,
                                  eViewVisibility visibility);

    int geometryKind() const override { return 1; }

    // The entries of a right-clicked plan element: a point on a line,
    // element type changes on site areas, the curve type of a PI's curve.
    bool addContextMenuActions(QMenu* menu, int x, int y, const ElementPick& clicked,
                               ElementPick& chosen) const override;

public Q_SLOTS:
    // Each answers whether the geometry changed; a change is announced as
    // final (one undo step), a refusal is told and aborts the edit.
    bool onAddPI(QAction* action);
    bool onChangeElementType(QAction* action);
    bool onChangeCurveType(QAction* action);

public:
    bool onChangeElementType(QAction* action, int elementType);

protected:
    void signalGripMoved() const override;
    bool addLineContextMenus(QMenu* menu, int x, int y, const ElementPick& element) const;
    bool addArcContextMenus(QMenu* menu, const ElementPick& element) const;

private:
    int featureClassType() const;
    bool isSiteArea() const;
    void addElementTypeEntry(QMenu* menu, const char* text, const char* name, const ElementPick& element) const;
};

} // namespace kvon
