#pragma once

// The tool held while a component of an intersection is sub-selected: a
// one-shot navigation tool; the editing itself comes with the intersection
// panels.

#include <Framework/Tools/DrawTools/DrawToolBase.h>

namespace kvon {

class ComponentIntersectionSubSelectionTool : public DrawToolBase {
    Q_OBJECT

public:
    explicit ComponentIntersectionSubSelectionTool(QObject* parent);

    bool isOneShot() override { return true; }
    void becameActive() override {}
    void cleanupOneShotAfterToolPopped() override { deleteLater(); }

public Q_SLOTS:
    virtual void onSubSelectionChanged() {}
};

} // namespace kvon
