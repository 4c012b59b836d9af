#pragma once

// The right-click menu of a design geometry edited in place: the entries
// of the grip under the cursor or, with none, those of the grip sets for
// the clicked element; only "Delete" once the featurizer is gone.

#include "DesignGeometryGrips.h"

#include <QMenu>

#include <memory>
#include <vector>

namespace kvon {

class ConstraintGripGizmo;
class DesignGeometryFeaturizerBase;
class DrawToolBase;
struct MouseEvent;

class ContextMenuDesignGeomEdit : public QMenu {
    Q_OBJECT
public:
    using ElementPick = DesignGeometryGrips::ElementPick;

    ContextMenuDesignGeomEdit(DrawToolBase* tool, std::weak_ptr<DesignGeometryFeaturizerBase> featurizer,
                              const MouseEvent* event);
    ~ContextMenuDesignGeomEdit() override;

    std::shared_ptr<DesignGeometryFeaturizerBase> getMyFeaturizer() const { return m_featurizer.lock(); }
    void initialize(ConstraintGripGizmo* grip, const ElementPick& clicked,
                    const std::vector<std::shared_ptr<DesignGeometryGrips>>& gripSets);

public Q_SLOTS:
    void onDelete();

protected:
    virtual void initializeFeatureSpecificActions(ConstraintGripGizmo* grip, const ElementPick& chosen);
    bool isFeatureSpecific(const ConstraintGripGizmo* grip) const;
    DrawToolBase* editTool() const { return m_tool; }
    // The click in the view's widget.
    int clickX() const { return m_menuX; }
    int clickY() const { return m_menuY; }

private:
    std::weak_ptr<DesignGeometryFeaturizerBase> m_featurizer;
    DrawToolBase* m_tool;
    int m_menuX = 0;
    int m_menuY = 0;
};

} // namespace kvon
