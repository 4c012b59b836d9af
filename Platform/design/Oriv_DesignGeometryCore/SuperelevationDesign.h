#pragma once

// The superelevation of one design geometry: its settings live in the
// constraint manager (so they are stored, copied and undone with the
// geometry), and the curve data and critical stations are worked out from
// them, the alignment's curves and the design speeds. Setting or applying
// changes the loaded geometry only; the caller stores it.
//
// Each curve's rate, run-off and run-out follow AASHTO's formulas
// (SuperelevationFormulas.h) from its radius, its design speed and the
// road's emax; a curve that needs no superelevation keeps its normal crown
// and has no curve data. The lanes turn about the centreline (the crown),
// so the lanes rotated are those of the wider side.

#include <Oriv_ModelCore/Superelevation.h>

#include <functional>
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
        // Where the lanes change along the road (its lane zones): the lanes
        // over a curve's stations, their mean width and the most a side;
        // unset or false: laneWidth and lanesPerSide.
        std::function<bool(double from, double to, double& laneWidth, int& lanesPerSide)> lanesOver;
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
