#pragma once

// A road's superelevation for tests of what reads it: applied or not, with
// no curves and no critical stations.

#include <Oriv_ModelCore/Superelevation.h>

#include <vector>

namespace oriv::test {

class SwitchedSuperelevation : public kvon::ModelCore::Superelevation::ISuperelevation {
public:
    explicit SwitchedSuperelevation(bool appliedAtFirst) : applied(appliedAtFirst) {}
    kvon::ModelCore::Superelevation::Settings settings() const override
    {
        kvon::ModelCore::Superelevation::Settings s;
        s.applied = applied;
        return s;
    }
    bool setSettings(const kvon::ModelCore::Superelevation::Settings&) override { return false; }
    bool apply() override { return false; }
    void remove() override {}
    std::vector<kvon::ModelCore::Superelevation::CurveData> getAllCurvesSuperElevData() const override { return {}; }
    std::vector<kvon::ModelCore::Superelevation::CriticalStation> criticalStations() const override { return {}; }
    bool exportData(kvon::Dom&) const override { return false; }

    bool applied;
};

} // namespace oriv::test
