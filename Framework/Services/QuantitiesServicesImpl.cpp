#include "QuantitiesServicesImpl.h"

namespace kvon {

bool QuantitiesServicesImpl::isSuspended() const
{
    return m_suspended.load();
}

void QuantitiesServicesImpl::setSuspended(bool suspended)
{
    // The flag is stored before the listeners hear of it, so they read the new value.
    if (m_suspended.exchange(suspended) != suspended)
        suspendedChanged.emit(true, suspended);
}

} // namespace kvon
