#pragma once

// The validators a station controller hands to its view. They point back
// at the controller they were made for, which detaches them when it goes:
// detached, they refuse every value, answer empty bounds and commit
// nothing. A copy of a controller shares them with it; only the controller
// they were made for detaches them.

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
    // `validate` is the owner's rule for the quantity: each owner's own
    // validator names it.
    void detach() { m_owner = nullptr; }
    const Owner* owner() const { return m_owner; }

protected:
    StructureParameterType m_type;
    const Owner* m_owner;

private:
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
    const Owner* owner() const { return m_owner; }

private:
    Owner* m_owner;
};

template <typename Validator, typename Owner>
void detachFrom(const std::shared_ptr<Validator>& validator, const Owner* owner)
{
    if (validator && validator->owner() == owner)
        validator->detach();
}

// Start, end and length validators over [lo, hi] and the proposal's, the
// ones they replace detached first.
template <typename Owner, typename ParameterValidator, typename ProposalValidator>
struct Set {
    std::shared_ptr<ParameterValidator> start, end, length;
    std::shared_ptr<ProposalValidator> proposal;

    void make(Owner* owner, double lo, double hi)
    {
        detach(owner);
        start = std::make_shared<ParameterValidator>(StartStation, owner, lo, hi);
        end = std::make_shared<ParameterValidator>(EndStation, owner, lo, hi);
        length = std::make_shared<ParameterValidator>(Length, owner, lo, hi);
        proposal = std::make_shared<ProposalValidator>(owner);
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
    void detach(const Owner* owner)
    {
        for (const auto& validator : {start, end, length})
            detachFrom(validator, owner);
        detachFrom(proposal, owner);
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
