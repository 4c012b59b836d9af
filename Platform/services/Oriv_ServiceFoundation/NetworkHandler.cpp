#include "NetworkHandler.h"

namespace kvon {

bool NetworkHandler::canConnectToInternet(bool /*check*/) const
{
    return false;
}

bool NetworkHandler::canConnectToUlvarService(bool /*check*/) const
{
    return false;
}

} // namespace kvon
