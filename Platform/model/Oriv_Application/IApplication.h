#pragma once

#include <Oriv_Application/ISession.h>

#include <memory>

namespace kvon {

class IEditSession;
class UserSession;

// The application session. It owns the user session and keeps the one active
// edit session, and from them sets the run level: 1 while it exists, 2 while
// its own session is active, 3 while an edit session is. One application per
// process.
class IApplication : public ISession {
public:
    static constexpr const char* SessionType = "Application";

    IApplication();
    // Ends what is still active (edit, user, application session), then the
    // run level becomes 0.
    ~IApplication() override;

    const char* ID() const override;

    // Begins the application session, then the user session; true when both run.
    virtual bool initialize();
    // Ends the edit session, the user session, then the application session.
    virtual void uninitialize();
    // Each begin returns whether its session is active afterwards.
    virtual bool beginAppSession();
    virtual void endAppSession();
    virtual bool beginUserSession();
    virtual void endUserSession();

    UserSession* getUserSession() const;

    // Ends the active edit session, if another, and begins this one. False
    // for null or when the session cannot begin.
    bool beginEditSession(std::shared_ptr<IEditSession> session);
    // Ends the session when it is the active edit session; else nothing.
    void endEditSession(const std::shared_ptr<IEditSession>& session);

    // ISession::RegisterModuleFactory / UnregisterModuleFactory under "Application".
    static const char* RegisterModuleFactory(SessionModuleFactory factory, const char* name,
                                             std::shared_ptr<ModuleMetaData> metadata);
    static bool UnregisterModuleFactory(const char* name);

private:
    void updateRunLevel();
    void endActiveEditSession();

    std::unique_ptr<UserSession> m_userSession;
    std::shared_ptr<IEditSession> m_editSession;
};

} // namespace kvon

#include <QObject>

// qobject_cast of the application object to its IApplication part.
Q_DECLARE_INTERFACE(kvon::IApplication, "IApplication")
