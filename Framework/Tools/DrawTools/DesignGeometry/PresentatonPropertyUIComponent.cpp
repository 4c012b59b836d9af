#include "PresentatonPropertyUIComponent.h"

namespace kvon {

PresentatonPropertyUIComponent::PresentatonPropertyUIComponent()
    : screenLocation(0.0, 0.0)
    , worldLocation(0.0, 0.0, 0.0)
{
}

PresentatonPropertyUIComponent::~PresentatonPropertyUIComponent()
{
    // Waits for a record's notification that is being delivered.
    signals::disconnect_all(connections, true);
}

} // namespace kvon
