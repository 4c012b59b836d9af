#pragma once

#include <Oriv_Application/ISession.h>

namespace kvon {

// The signed-in user's session, owned by the application
// (IApplication::getUserSession); it begins after the application session.
class UserSession : public ISession {
public:
    static constexpr const char* SessionType = "UserSession";

    UserSession();
    ~UserSession() override;

    const char* ID() const override;

    // ISession::RegisterModuleFactory / UnregisterModuleFactory under "UserSession".
    static const char* RegisterModuleFactory(SessionModuleFactory factory, const char* name,
                                             std::shared_ptr<ModuleMetaData> metadata);
    static bool UnregisterModuleFactory(const char* name);
};

} // namespace kvon
