#pragma once

// Path length: every click adds a vertex; the live path follows the cursor
// with the length of each segment and, from three points on, the total.
// Return, Enter or a double click completes a path of two points or more.
//
// Main thread only.

#include <Framework/Tools/Measurement/MeasurementToolBase.h>

namespace kvon {

class PathTool : public MeasurementToolBase {
public:
    explicit PathTool(QObject* parent = nullptr);
    ~PathTool() override;

    void onUserUnitChanged() override;

    // Rewrites the labels of every path gizmo of the tool.
    static void UpdatePathLabels(const std::vector<Gizmo*>& gizmos);

protected:
    Gizmo* createGizmoInstance() const override;
    void updateActiveGizmo() override;
    void makePersistent() override;
};

} // namespace kvon
