#include "IFeatureOpCheck.h"

#include "FeatureOpCheckSequence.h"

#include <Oriv_Platform/Properties/Property.h>

namespace kvon {

using Platform::Properties::Property;

IFeatureOpCheck::IFeatureOpCheck()
    : m_passed(std::make_shared<Property>(nullptr, "passed", Dom(false), Property::Read))
{
}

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
    m_passed->setValue(Dom(state == CheckState::Passing));
    if (previous != static_cast<int>(state) || notifyAlways)
        stateChanged.emit(true, this);
}

} // namespace kvon
