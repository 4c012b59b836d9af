#pragma once

// Point-to-point slope: after the first click the slope line to the cursor,
// the level and plumb legs of the triangle below it, their lengths and the
// slope in percent follow the cursor; the second click completes, leaving
// the three lines in the view. No command starts it: callers push it on a
// view's tool manager.
//
// Main thread only.

#include <Framework/Tools/Measurement/MeasurementToolBase.h>
#include <Framework/Tools/Measurement/PathGizmo.h>

#include <memory>

namespace kvon {

class P2PSlopeGizmo;

class P2PSlopeTool : public MeasurementToolBase {
public:
    explicit P2PSlopeTool(QObject* parent = nullptr);
    ~P2PSlopeTool() override;

    // The 3-D length of the last completed line, metres (not a slope).
    double p2pSlope() const { return m_p2pSlope; }
    void setP2PSlope(const double& value) { m_p2pSlope = value; }

    void detachView() override;
    bool OnMouseButtonUp(QMouseEvent* event) override;
    void onUserUnitChanged() override;

    const P2PSlopeGizmo* horizontalLegPreview() const { return m_horizontalPreview.get(); }
    const P2PSlopeGizmo* verticalLegPreview() const { return m_verticalPreview.get(); }

protected:
    Gizmo* createGizmoInstance() const override;
    void updateActiveGizmo() override;
    void makePersistent() override;

private:
    std::shared_ptr<PathGizmo::SymbolConfig> m_legSymbol;
    double m_p2pSlope = 0.0;
    mutable std::shared_ptr<P2PSlopeGizmo> m_horizontalPreview;
    mutable std::shared_ptr<P2PSlopeGizmo> m_verticalPreview;
};

} // namespace kvon
