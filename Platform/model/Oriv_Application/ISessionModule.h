#pragma once

namespace kvon {

class ISession;

// A part of the application that lives exactly as long as one session: the
// session makes it from a registered factory when it begins, loads it, and
// unloads and deletes it when it ends. The session owns it.
class ISessionModule {
public:
    virtual ~ISessionModule();

    virtual void onLoad() = 0;
    virtual void onUnload() = 0;
    // Called instead of onLoad when the session refuses to load the module
    // (a dependency named in its metadata is not loaded).
    virtual void onLoadRejected();

    // The session that made the module; set before onLoad, null for a copy.
    ISession* session() const { return m_session; }
    // True between onLoad and onUnload.
    bool isLoaded() const { return m_loaded; }

protected:
    ISessionModule() = default;
    // Membership of a session is identity, not value: a copy belongs to no
    // session, and assignment leaves the target's membership alone.
    ISessionModule(const ISessionModule&) {}
    ISessionModule& operator=(const ISessionModule&) { return *this; }

private:
    friend class ISession;
    ISession* m_session = nullptr;
    bool m_loaded = false;
};

// Module of the application session (made when the application's session begins).
class IAppSessionModule : public ISessionModule {
public:
    ~IAppSessionModule() override;

protected:
    IAppSessionModule() = default;
    IAppSessionModule(const IAppSessionModule&) = default;
    IAppSessionModule& operator=(const IAppSessionModule&) = default;
};

class UserSession;

// Module of the user session.
class IUserSessionModule : public ISessionModule {
public:
    ~IUserSessionModule() override;

    // The user session that made the module; null for a copy.
    virtual UserSession* userSession() const;

protected:
    IUserSessionModule() = default;
    IUserSessionModule(const IUserSessionModule&) = default;
    IUserSessionModule& operator=(const IUserSessionModule&) = default;
};

} // namespace kvon

#include <QObject>

// qobject_cast of a Qt module (the clipboard) to its session-module part.
Q_DECLARE_INTERFACE(kvon::IAppSessionModule, "IAppSessionModule")
