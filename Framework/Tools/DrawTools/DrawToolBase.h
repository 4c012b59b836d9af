#pragma once

// Base of the tools that draw or edit features in the 3-D view.
//
// Not here yet: drawing settings, snapping, markup and the rest of the draw
// workflow; only the tool's edit gizmo lookup.

#include <Framework/Tools/NavToolBase.h>

namespace kvon {

class EditGizmoBase;

class DrawToolBase : public NavToolBase {
    Q_OBJECT

public:
    explicit DrawToolBase(QObject* parent = nullptr);
    ~DrawToolBase() override;

    // The tool's edit gizmo; the base has none.
    virtual EditGizmoBase* FindEditGizmo();
};

} // namespace kvon
