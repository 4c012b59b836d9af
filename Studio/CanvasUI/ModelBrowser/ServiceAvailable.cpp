#include "ServiceAvailable.h"

#include <Oriv_ServiceFoundation/ServiceFoundation.h>

namespace kvon {

void ServiceAvailable::initImpl()
{
    const ServiceFoundation* foundation = ServiceFoundation::Instance(true);
    const bool connected = foundation && foundation->IsConnected(false);
    setState(connected ? CheckState::Passing : CheckState::Failing, true);
}

} // namespace kvon
