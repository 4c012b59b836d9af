/*
 * Gives the session modules their out-of-line members; userSession() narrows the stored session
 * pointer.
 */
#include "ISessionModule.h"

#include "UserSession.h"

namespace kvon {

ISessionModule::~ISessionModule() = default;

void ISessionModule::onLoadRejected() {}

IAppSessionModule::~IAppSessionModule() = default;

IUserSessionModule::~IUserSessionModule() = default;

UserSession* IUserSessionModule::userSession() const
{
    // Also null when the session is of another type.
    return dynamic_cast<UserSession*>(session());
}

} // namespace kvon
