/*
 * Makes the life of sessions and modules visible to tests. Modules append a line to a shared log
 * at each step, and recordingFactory wraps them in the form the registry takes. TestSession
 * carries the type string that ties it to those factories, while the check classes take their
 * state from the run level or straight from a test.
 */
#pragma once

// Small sessions, modules, an application and checks for the tests of the
// application layer.

#include <Oriv_Application/IApplication.h>
#include <Oriv_Application/IEditSession.h>
#include <Oriv_Application/IFeatureOpCheck.h>
#include <Oriv_Application/ISessionModule.h>
#include <Oriv_Application/RunLevel.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace oriv::test {

// What modules went through, in order: "load A", "unload A", "rejected A", "delete A".
using EventLog = std::vector<std::string>;

class RecordingModule : public kvon::ISessionModule {
public:
    RecordingModule(std::string label, std::shared_ptr<EventLog> log)
        : m_label(std::move(label)), m_log(std::move(log))
    {
    }
    RecordingModule(const RecordingModule&) = default;
    RecordingModule& operator=(const RecordingModule&) = default;
    // Copies write this line too when they go.
    ~RecordingModule() override { m_log->push_back("delete " + m_label); }

    void onLoad() override
    {
        // Throws before anything is logged, so a failed load leaves no "load" line and the fields
        // below keep their defaults.
        if (throwOnLoad)
            throw std::runtime_error("load failed");
        m_log->push_back("load " + m_label);
        // A module without a session counts as inactive.
        sessionActiveAtLoad = session() && session()->sessionActive();
        runLevelAtLoad = kvon::RunLevel::Current();
    }
    void onUnload() override
    {
        m_log->push_back("unload " + m_label);
        runLevelAtUnload = kvon::RunLevel::Current();
    }
    void onLoadRejected() override { m_log->push_back("rejected " + m_label); }

    bool throwOnLoad = false;
    bool sessionActiveAtLoad = false;
    kvon::RunLevelType runLevelAtLoad = kvon::RunLevelNone;
    kvon::RunLevelType runLevelAtUnload = kvon::RunLevelNone;

private:
    std::string m_label;
    std::shared_ptr<EventLog> m_log;
};

class RecordingUserModule : public kvon::IUserSessionModule {
public:
    explicit RecordingUserModule(std::shared_ptr<EventLog> log) : m_log(std::move(log)) {}
    void onLoad() override { m_log->push_back("load user"); }
    void onUnload() override { m_log->push_back("unload user"); }

private:
    std::shared_ptr<EventLog> m_log;
};

// A factory that makes a RecordingModule labelled `label`.
inline kvon::SessionModuleFactory recordingFactory(const std::string& label, std::shared_ptr<EventLog> log)
{
    // Label and log are captured by value because the factory outlives this call in the registry.
    // Each call hands out a new module that the receiver has to delete.
    return [label, log]() -> kvon::ISessionModule* { return new RecordingModule(label, log); };
}

class TestSession : public kvon::IEditSession {
public:
    explicit TestSession(std::string type) : m_type(std::move(type)) {}
    // Ended here, while ID and m_type still exist; in a base destructor the override would be out
    // of reach. It also runs after an explicit endSession, so a second call must do no harm.
    ~TestSession() override { endSession(); }
    const char* ID() const override { return m_type.c_str(); }

private:
    std::string m_type;
};

class TestApplication : public kvon::IApplication {
public:
    // Counts the call and passes it on, so the real session still begins.
    bool beginUserSession() override
    {
        ++userSessionHookCalls;
        return IApplication::beginUserSession();
    }
    int userSessionHookCalls = 0;
};

// Passes from a minimum run level up, fails below it.
class MinimumRunLevelCheck : public kvon::IFeatureOpCheck {
public:
    explicit MinimumRunLevelCheck(kvon::RunLevelType minimum) : m_minimum(minimum)
    {
        // The signal only tells of levels entered from now on, so the current one is read once
        // afterwards to set the first state.
        m_connection = kvon::RunLevel::Entered.connect([this](kvon::RunLevelType level) { update(level); });
        update(kvon::RunLevel::Current());
    }
    // The connected lambda holds a bare this and must not be called once the check is gone.
    ~MinimumRunLevelCheck() override { m_connection.disconnect(true); }

private:
    void update(kvon::RunLevelType level)
    {
        // The minimum itself passes.
        setState(level >= m_minimum ? kvon::CheckState::Passing : kvon::CheckState::Failing, false);
    }

    kvon::RunLevelType m_minimum;
    signals::connection m_connection;
};

// A check whose state the test sets.
class ManualCheck : public kvon::IFeatureOpCheck {
public:
    void set(kvon::CheckState state, bool notifyAlways = false) { setState(state, notifyAlways); }
};

} // namespace oriv::test
