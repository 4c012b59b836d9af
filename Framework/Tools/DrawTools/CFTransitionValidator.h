#pragma once

// Keeps a moved transition of a road property within the road's stations
// and off other transitions: one within `minSpacing` blocks the move unless
// it lies within 1.0, where the move snaps onto it. Points are in model
// coordinates.

#include <Framework/Tools/DrawTools/CFValidator.h>

#include <Oriv_Data/TransitionKey.h>

namespace kvon {

class CFTransitionValidator : public CFValidator<Transitions::TransitionKey> {
public:
    explicit CFTransitionValidator(double minSpacing);
    ~CFTransitionValidator() override;

    bool validatePoint(const std::shared_ptr<ModelCore::IRoadModel>& model, const Transitions::TransitionKey& key,
                       const Vec3d& point, Vec3d& corrected, double& station) override;
    bool validateStation(const std::shared_ptr<ModelCore::IRoadModel>& model, const Transitions::TransitionKey& key,
                         double requested, double& station) override;

    double minSpacing() const { return m_minSpacing; }

private:
    double m_minSpacing;
};

} // namespace kvon
