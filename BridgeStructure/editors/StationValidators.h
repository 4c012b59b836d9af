#pragma once

// The validators a station controller hands to its view. They point back
// at the controller, which detaches them when it goes: detached, they
// refuse every value, answer empty bounds and commit nothing.

#include "StructureStationCreatorController.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kvon::station_validators {

template <typename Owner>
class Parameter : public IStructureParameterValidator {
public:
    Parameter(StructureParameterType type, const Owner* owner, double lo, double hi)
        : m_type(type), m_owner(owner), m_min(lo), m_max(hi)
    {
    }
    StructureParameterType parameterType() const override { return m_type; }
    bool isEnabled() const override { return true; }
    double minimum() const override { return m_owner ? m_min : 0.0; }
    double maximum() const override { return m_owner ? m_max : 0.0; }
    bool validate(double x) const override { return m_owner && m_owner->validateParameter(m_type, x); }
    void detach() { m_owner = nullptr; }

private:
    StructureParameterType m_type;
    const Owner* m_owner;
    double m_min, m_max;
};

template <typename Owner>
class Proposal : public IStructureProposalValidator {
public:
    explicit Proposal(Owner* owner) : m_owner(owner) {}
    bool isComplete() const override { return m_owner && m_owner->isComplete(); }
    ClassFeatureID commit() override { return m_owner ? m_owner->commit() : ClassFeatureID(-1, -1); }
    ModelCore::FeatureType structureType() const override
    {
        return m_owner ? m_owner->structureType() : ModelCore::FeatureType_None;
    }
    bool getAffectedClassIds(std::set<short>& classIds) override
    {
        return m_owner && m_owner->getAffectedClassIds(classIds);
    }
    void detach() { m_owner = nullptr; }

private:
    Owner* m_owner;
};

// Start, end and length validators over [lo, hi] and the proposal's, the
// ones they replace detached first.
template <typename Owner>
struct Set {
    std::shared_ptr<Parameter<Owner>> start, end, length;
    std::shared_ptr<Proposal<Owner>> proposal;

    void make(Owner* owner, double lo, double hi)
    {
        detach();
        start = std::make_shared<Parameter<Owner>>(StartStation, owner, lo, hi);
        end = std::make_shared<Parameter<Owner>>(EndStation, owner, lo, hi);
        length = std::make_shared<Parameter<Owner>>(Length, owner, lo, hi);
        proposal = std::make_shared<Proposal<Owner>>(owner);
    }
    // Creator and editor views take the same four.
    template <typename View>
    void handTo(View& view) const
    {
        view.setStartStationValidator(start);
        view.setEndStationValidator(end);
        view.setLengthValidator(length);
        view.setProposalValidator(proposal);
    }
    void detach()
    {
        for (const auto& validator : {start, end, length}) {
            if (validator)
                validator->detach();
        }
        if (proposal)
            proposal->detach();
    }
};

// Whether [lo, hi] shares a stretch of road with any of the ranges; ranges
// that only touch it do not.
inline bool sharesStretch(const std::vector<std::pair<double, double>>& ranges, double lo, double hi)
{
    return std::any_of(ranges.begin(), ranges.end(), [lo, hi](const auto& range) {
        return lo < std::max(range.first, range.second) && hi > std::min(range.first, range.second);
    });
}

} // namespace kvon::station_validators
