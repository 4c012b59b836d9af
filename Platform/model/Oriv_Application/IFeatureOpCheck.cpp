#include "IFeatureOpCheck.h"

#include "FeatureOpCheckSequence.h"

namespace kvon {

IFeatureOpCheck::IFeatureOpCheck() = default;

IFeatureOpCheck::~IFeatureOpCheck()
{
    // Leave every sequence that still holds this check, so that none of them
    // reads it after it is gone.
    const std::vector<FeatureOpCheckSequence*> sequences = std::move(m_sequences);
    for (FeatureOpCheckSequence* sequence : sequences)
        sequence->forgetCheck(this);
}

void IFeatureOpCheck::setState(CheckState state, bool notifyAlways)
{
    const int previous = m_state.exchange(static_cast<int>(state));
    if (previous != static_cast<int>(state) || notifyAlways)
        stateChanged.emit(true, this);
}

} // namespace kvon
