#include "KvonBusyIndicator.h"

namespace kvon {

KvonBusyIndicator::~KvonBusyIndicator() = default;

KvonBusyIndicator::Scope::Scope(State state) : m_indicator(InstalledShared())
{
    if (m_indicator)
        m_indicator->push(state);
}

KvonBusyIndicator::Scope::~Scope()
{
    if (m_indicator)
        m_indicator->pop();
}

} // namespace kvon
