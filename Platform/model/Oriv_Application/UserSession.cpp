#include "UserSession.h"

namespace kvon {

UserSession::UserSession() = default;

UserSession::~UserSession()
{
    // End it here, while ID() can still be asked of a whole object.
    endSession();
}

const char* UserSession::ID() const
{
    return SessionType;
}

const char* UserSession::RegisterModuleFactory(SessionModuleFactory factory, const char* name,
                                               std::shared_ptr<ModuleMetaData> metadata)
{
    return ISession::RegisterModuleFactory(SessionType, std::move(factory), name, std::move(metadata));
}

bool UserSession::UnregisterModuleFactory(const char* name)
{
    return ISession::UnregisterModuleFactory(SessionType, name);
}

} // namespace kvon
