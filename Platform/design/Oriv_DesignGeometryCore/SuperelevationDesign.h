#pragma once

// The superelevation of one design geometry: its settings live in the
// constraint manager (so they are stored, copied and undone with the
// geometry), and the curve data and critical stations are worked out from
// them, the alignment's curves and the design speeds. Setting or applying
// changes the loaded geometry only; the caller stores it.
//
// The figures are our own defaults, not checked against a published
// standard: the rate of a curve of radius R at design speed V (km/h) is
// emax (Rmin/R)(2 - Rmin/R), Rmin = V^2 / (127 (emax + f)), f = 0.19 -
// 0.00075 V (at least 0.08), never below the normal crown slope; the
// run-off is w n e / d with d = 0.008 - 0.00004 (V - 20) (at least 0.0035),
// the run-out the run-off times the crown slope over the rate.

#include <Oriv_ModelCore/Superelevation.h>

#include <memory>

namespace kvon {

class ConstraintManager;

class SuperelevationDesign : public ModelCore::Superelevation::ISuperelevation {
public:
    struct Inputs {
        double laneWidth = 3.6;
        int lanesPerSide = 1;
        double nominalSlope = 0.02;
        double defaultSpeed = 50.0; // where the road keeps no design speed
    };

    SuperelevationDesign(std::shared_ptr<ConstraintManager> manager, Inputs inputs);

    ModelCore::Superelevation::Settings settings() const override;
    bool setSettings(const ModelCore::Superelevation::Settings& settings) override;
    bool apply() override;
    void remove() override;
    std::vector<ModelCore::Superelevation::CurveData> getAllCurvesSuperElevData() const override;
    std::vector<ModelCore::Superelevation::CriticalStation> criticalStations() const override;
    bool exportData(Dom& out) const override;

    // The curves whatever the applied flag says.
    std::vector<ModelCore::Superelevation::CurveData> computeCurves() const;

private:
    std::shared_ptr<ConstraintManager> m_manager;
    Inputs m_inputs;
};

} // namespace kvon
