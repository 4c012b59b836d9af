/*
 * Drives three nested sessions (application, user, edit) and derives the run level from the first
 * and the last. Every path that begins or ends the application or edit session finishes with
 * updateRunLevel(), which recomputes the level from the sessions instead of counting up and down.
 * Edit sessions all pass through m_editSession, so at most one is kept at a time.
 */
#include "IApplication.h"

#include "IEditSession.h"
#include "RunLevel.h"
#include "UserSession.h"

#include <Oriv_Platform/Log.h>

namespace kvon {

IApplication::IApplication()
    : m_userSession(std::make_unique<UserSession>())
{
    RunLevel::Enter(RunLevelApplication);
}

IApplication::~IApplication()
{
    // The derived application is gone already: only this class's own steps.
    endActiveEditSession();
    // The user session is ended explicitly while this object still exists, so its modules unload
    // before the application session's modules do.
    m_userSession->endSession();
    endSession();
    updateRunLevel();
    m_userSession.reset();
    RunLevel::Enter(RunLevelNone);
}

const char* IApplication::ID() const
{
    return SessionType;
}

bool IApplication::initialize()
{
    // Both results are stored before they are combined, so the user session is begun even when the
    // application session could not.
    const bool application = beginAppSession();
    const bool user = beginUserSession();
    return application && user;
}

void IApplication::uninitialize()
{
    endActiveEditSession();
    endUserSession();
    endAppSession();
}

bool IApplication::beginAppSession()
{
    beginSession();
    updateRunLevel();
    // Reports the state, not the result of beginSession(), which is false for a session already
    // running; a repeated call therefore still returns true.
    return sessionActive();
}

void IApplication::endAppSession()
{
    endSession();
    updateRunLevel();
}

bool IApplication::beginUserSession()
{
    m_userSession->beginSession();
    return m_userSession->sessionActive();
}

void IApplication::endUserSession()
{
    m_userSession->endSession();
}

UserSession* IApplication::getUserSession() const
{
    return m_userSession.get();
}

bool IApplication::beginEditSession(std::shared_ptr<IEditSession> session)
{
    if (!session)
        return false;
    // The old session must end before the new one begins, because the registry admits one active
    // session per type. If the new one then fails, the old one is not restored.
    if (session != m_editSession)
        endActiveEditSession();
    if (!session->sessionActive() && !session->beginSession()) {
        KVON_LOG(Log::Warning, "Edit session \"" << session->ID() << "\" could not begin.");
        return false;
    }
    m_editSession = std::move(session);
    updateRunLevel();
    return true;
}

void IApplication::endEditSession(const std::shared_ptr<IEditSession>& session)
{
    if (session && session == m_editSession)
        endActiveEditSession();
}

void IApplication::endActiveEditSession()
{
    if (!m_editSession)
        return;
    // Its modules unload while the level is still 3; it drops afterwards.
    std::shared_ptr<IEditSession> session = m_editSession;
    session->endSession();
    m_editSession.reset();
    updateRunLevel();
}

void IApplication::updateRunLevel()
{
    // The highest level is tested first: an active edit session gives its level whether or not the
    // application session runs.
    if (m_editSession && m_editSession->sessionActive())
        RunLevel::Enter(RunLevelEditSession);
    else if (sessionActive())
        RunLevel::Enter(RunLevelSession);
    else
        RunLevel::Enter(RunLevelApplication);
}

const char* IApplication::RegisterModuleFactory(SessionModuleFactory factory, const char* name,
                                                std::shared_ptr<ModuleMetaData> metadata)
{
    return ISession::RegisterModuleFactory(SessionType, std::move(factory), name, std::move(metadata));
}

bool IApplication::UnregisterModuleFactory(const char* name)
{
    return ISession::UnregisterModuleFactory(SessionType, name);
}

} // namespace kvon
