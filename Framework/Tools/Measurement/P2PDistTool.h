#pragma once

// Point-to-point distance: the first click fixes the start, a live line with
// its length follows the cursor, the second click completes the
// measurement, which stays as a line with an arrowhead and its 3-D length.
//
// Main thread only.

#include <Framework/Tools/Measurement/MeasurementToolBase.h>

namespace kvon {

class P2PDistTool : public MeasurementToolBase {
public:
    explicit P2PDistTool(QObject* parent = nullptr);
    ~P2PDistTool() override;

    // The 3-D length of the last completed measurement, metres.
    double p2pDist() const { return m_p2pDist; }
    void setP2PDist(const double& distance) { m_p2pDist = distance; }

    bool OnMouseButtonUp(QMouseEvent* event) override;
    void onUserUnitChanged() override;

protected:
    Gizmo* createGizmoInstance() const override;
    void updateActiveGizmo() override;
    void makePersistent() override;

private:
    double m_p2pDist = 0.0;
};

} // namespace kvon
