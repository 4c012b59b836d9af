/*
 * Checks how sessions turn registered factories into modules, in what order those are loaded,
 * unloaded and deleted, and what happens when one fails. The registry is reached through static
 * functions and shared by the tests, so each test files its factories under a type string of its
 * own. A TestSession with the same string makes the modules on beginSession, and these write to a
 * shared log that the tests compare line by line. Registrations are declared before the sessions
 * that use them, so a session left active ends while its factories are still registered.
 */
#include "SessionDoubles.h"

#include "common/LogCapture.h"

#include <Oriv_Application/ISession.h>
#include <Oriv_Application/ModuleMetaData.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

using kvon::ISession;
using kvon::ModuleMetaData;
using oriv::test::EventLog;
using oriv::test::RecordingModule;
using oriv::test::TestSession;
using oriv::test::recordingFactory;

namespace {

// Registers under one session type for the life of a test and unregisters after.
class SessionRegistrations {
public:
    explicit SessionRegistrations(std::string type) : m_type(std::move(type)) {}
    // A name the test has unregistered itself is tried again here; that second call just returns
    // false.
    ~SessionRegistrations()
    {
        for (const std::string& name : m_names)
            ISession::UnregisterModuleFactory(m_type.c_str(), name.c_str());
    }
    // Records the name the registry returns, not the one passed in, because a null or empty name
    // is replaced by a generated one. Returns null when the registration is refused.
    const char* add(kvon::SessionModuleFactory factory, const char* name = nullptr,
                    std::shared_ptr<ModuleMetaData> metadata = {})
    {
        const char* filed = ISession::RegisterModuleFactory(m_type.c_str(), std::move(factory), name,
                                                            std::move(metadata));
        // A refused name is not recorded: null cannot become a std::string, and the destructor
        // must only take out what this object filed.
        if (filed)
            m_names.emplace_back(filed);
        return filed;
    }
    const char* type() const { return m_type.c_str(); }

private:
    std::string m_type;
    std::vector<std::string> m_names;
};

std::shared_ptr<ModuleMetaData> needs(std::vector<std::string> names)
{
    auto metadata = std::make_shared<ModuleMetaData>();
    metadata->dependencies = std::move(names);
    return metadata;
}

TEST(ISession, FactoriesMakeModulesForTheirSessionTypeOnly)
{
    auto log = std::make_shared<EventLog>();
    SessionRegistrations a("SessionTest.A");
    SessionRegistrations b("SessionTest.B");
    a.add(recordingFactory("a1", log), "a1");
    a.add(recordingFactory("a2", log), "a2");
    b.add(recordingFactory("b1", log), "b1");

    TestSession session(a.type());
    // Constructing a session does not make it the current one, nor does it make modules; both wait
    // for beginSession.
    EXPECT_EQ(ISession::GetSession(a.type()), nullptr);
    EXPECT_EQ(session.getModule("a1"), nullptr);
    ASSERT_TRUE(session.beginSession());
    EXPECT_TRUE(session.sessionActive());
    EXPECT_EQ(ISession::GetSession(a.type()), &session);
    EXPECT_EQ(ISession::GetSession(b.type()), nullptr);
    EXPECT_EQ(*log, (EventLog{"load a1", "load a2"}));

    // The cast gives null both for a missing module and for one of another class, so the one
    // assertion covers both.
    auto* a1 = dynamic_cast<RecordingModule*>(session.getModule("a1"));
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(a1->session(), &session);
    EXPECT_TRUE(a1->isLoaded());
    EXPECT_TRUE(a1->sessionActiveAtLoad); // modules reach their session in onLoad already
    EXPECT_EQ(session.getModule("b1"), nullptr);
    EXPECT_EQ(session.getModules().size(), 2u);
    EXPECT_FALSE(session.beginSession()); // once

    log->clear();
    session.endSession();
    // Both passes run against the load order, and the first deletion waits for the last unload, so
    // a2 still finds a1 alive while it unloads.
    EXPECT_EQ(*log, (EventLog{"unload a2", "unload a1", "delete a2", "delete a1"}));
    EXPECT_FALSE(session.sessionActive());
    EXPECT_EQ(ISession::GetSession(a.type()), nullptr);
    EXPECT_TRUE(session.getModules().empty());

    // Every begin makes fresh modules.
    log->clear();
    ASSERT_TRUE(session.beginSession());
    EXPECT_EQ(*log, (EventLog{"load a1", "load a2"}));
}

TEST(ISession, NamesRegistrationsAndRefusesTakenNames)
{
    auto log = std::make_shared<EventLog>();
    SessionRegistrations reg("SessionTest.Names");
    // A null name and an empty one both ask for a generated name, and the two results must differ
    // as text, not just as pointers.
    const char* first = reg.add(recordingFactory("x", log));
    const char* second = reg.add(recordingFactory("y", log), "");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_STRNE(first, second);
    EXPECT_TRUE(ISession::FactoryRegistered(reg.type(), first));
    EXPECT_FALSE(ISession::FactoryRegistered("SessionTest.Other", first));

    EXPECT_STREQ(reg.add(recordingFactory("z", log), "Named"), "Named");
    {
        // The block limits the capture to the one registration that is meant to warn.
        oriv::test::LogCapture capture(kvon::Log::Warning);
        EXPECT_EQ(reg.add(recordingFactory("z2", log), "Named"), nullptr);
        EXPECT_TRUE(capture.find(L"registered already"));
    }
    // Called directly, since add would put in its own type. A null type and an empty factory are
    // both refused, so there is no name to clean up.
    EXPECT_EQ(ISession::RegisterModuleFactory(nullptr, recordingFactory("n", log), "n", {}), nullptr);
    EXPECT_EQ(ISession::RegisterModuleFactory(reg.type(), kvon::SessionModuleFactory(), "n", {}), nullptr);

    // A generated name is accepted back, and stays readable afterwards.
    const std::string kept = first;
    // The pointer passed in is the registry's own answer, so removing the entry must not free the
    // text behind it. The copy in kept was taken beforehand to compare against.
    EXPECT_TRUE(ISession::UnregisterModuleFactory(reg.type(), first));
    EXPECT_STREQ(first, kept.c_str());
    EXPECT_FALSE(ISession::FactoryRegistered(reg.type(), first));
    EXPECT_FALSE(ISession::UnregisterModuleFactory(reg.type(), first));
    EXPECT_FALSE(ISession::UnregisterModuleFactory(reg.type(), nullptr));
}

TEST(ISession, RegisteringWhileActiveLoadsAtOnceAndUnregisteringUnloads)
{
    auto log = std::make_shared<EventLog>();
    SessionRegistrations reg("SessionTest.Late");
    reg.add(recordingFactory("early", log), "early");
    TestSession session(reg.type());
    ASSERT_TRUE(session.beginSession());

    // Clearing the log drops "load early", so that what follows is the work of the late
    // registration alone.
    log->clear();
    reg.add(recordingFactory("late", log), "late");
    EXPECT_EQ(*log, (EventLog{"load late"}));
    ASSERT_NE(session.getModule("late"), nullptr);

    log->clear();
    // Only the module of that factory goes, unloaded and then deleted; "late" stays in the running
    // session until it ends.
    EXPECT_TRUE(ISession::UnregisterModuleFactory(reg.type(), "early"));
    EXPECT_EQ(*log, (EventLog{"unload early", "delete early"}));
    EXPECT_EQ(session.getModule("early"), nullptr);

    log->clear();
    session.endSession();
    EXPECT_EQ(*log, (EventLog{"unload late", "delete late"}));
}

TEST(ISession, OnlyOneSessionOfATypeIsActive)
{
    auto log = std::make_shared<EventLog>();
    SessionRegistrations reg("SessionTest.One");
    reg.add(recordingFactory("m", log), "m");
    TestSession first(reg.type());
    TestSession second(reg.type());
    ASSERT_TRUE(first.beginSession());
    // The refused begin must leave the first session current. Once that one ends, the type is free
    // and the same second object can begin.
    EXPECT_FALSE(second.beginSession());
    EXPECT_EQ(ISession::GetSession(reg.type()), &first);
    first.endSession();
    EXPECT_TRUE(second.beginSession());
    EXPECT_EQ(ISession::GetSession(reg.type()), &second);
}

TEST(ISession, DestroyingAnActiveSessionEndsIt)
{
    auto log = std::make_shared<EventLog>();
    SessionRegistrations reg("SessionTest.Destroyed");
    reg.add(recordingFactory("m", log), "m");
    {
        auto session = std::make_unique<TestSession>(reg.type());
        ASSERT_TRUE(session->beginSession());
        // Cleared before the block closes, so the log holds just what the destructor causes.
        log->clear();
    }
    EXPECT_EQ(*log, (EventLog{"unload m", "delete m"}));
    EXPECT_EQ(ISession::GetSession(reg.type()), nullptr);
}

TEST(ISession, FailingFactoriesAndModulesDoNotStopTheOthers)
{
    auto log = std::make_shared<EventLog>();
    SessionRegistrations reg("SessionTest.Faults");
    // Four factories, three faulty in different ways: one returns null, one throws, and one makes
    // a module that throws in onLoad. The good one comes last, so it loads only if none of the
    // others stops the loop.
    reg.add([]() -> kvon::ISessionModule* { return nullptr; }, "none");
    reg.add([]() -> kvon::ISessionModule* { throw std::runtime_error("no"); }, "throws");
    reg.add(
        [log]() -> kvon::ISessionModule* {
            auto* module = new RecordingModule("bad", log);
            // Has to be set before the session gets the module, which is why recordingFactory does
            // not serve here.
            module->throwOnLoad = true;
            return module;
        },
        "bad");
    reg.add(recordingFactory("good", log), "good");

    oriv::test::LogCapture capture(kvon::Log::Warning);
    TestSession session(reg.type());
    ASSERT_TRUE(session.beginSession());
    EXPECT_EQ(*log, (EventLog{"load good"}));
    EXPECT_EQ(session.getModule("none"), nullptr);
    // A module that fails to load stays in the session, unloaded, whereas a factory that returned
    // null leaves nothing to find.
    ASSERT_NE(session.getModule("bad"), nullptr);
    EXPECT_FALSE(session.getModule("bad")->isLoaded());
    EXPECT_TRUE(capture.find(L"\"bad\" failed to load: load failed"));

    log->clear();
    session.endSession();
    EXPECT_EQ(*log, (EventLog{"unload good", "delete good", "delete bad"})); // no unload of what never loaded
}

TEST(ModuleMetaData, DependenciesDecideLoadOrderAndRejection)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::vector<std::string>>> modules; // label, dependencies
        // Expected log of beginSession, rejections included.
        EventLog loads;
    };
    // Rejections come after the loads and in registration order, not in order of cause: with a
    // needing b and b needing "missing", a is reported first although b is the reason. In the
    // circle, c still loads and then a and b are rejected.
    const std::vector<Case> cases = {
        {"no metadata: registration order", {{"a", {}}, {"b", {}}}, {"load a", "load b"}},
        {"a dependency registered later loads first", {{"a", {"b"}}, {"b", {}}}, {"load b", "load a"}},
        {"chain", {{"a", {"b"}}, {"b", {"c"}}, {"c", {}}}, {"load c", "load b", "load a"}},
        {"missing dependency", {{"a", {"missing"}}, {"b", {}}}, {"load b", "rejected a"}},
        {"dependency on a rejected module", {{"a", {"b"}}, {"b", {"missing"}}}, {"rejected a", "rejected b"}},
        {"circle", {{"a", {"b"}}, {"b", {"a"}}, {"c", {}}}, {"load c", "rejected a", "rejected b"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto log = std::make_shared<EventLog>();
        SessionRegistrations reg("SessionTest.Meta" + std::to_string(++n));
        // An empty list is passed as null metadata, so the first case covers modules without any
        // metadata at all.
        for (const auto& [label, dependencies] : c.modules)
            reg.add(recordingFactory(label, log), label.c_str(), dependencies.empty() ? nullptr : needs(dependencies));
        TestSession session(reg.type());
        ASSERT_TRUE(session.beginSession());
        EXPECT_EQ(*log, c.loads);
        // Rejected modules stay in the session, unloaded, until it ends.
        EXPECT_EQ(session.getModules().size(), c.modules.size());
        log->clear();
        session.endSession();
        // Each unload needs a matching load: "unload a" loses its first 7 characters and is looked
        // up as "load a". Searching backwards from position 0 can match only at the start, so it
        // works as a prefix test.
        for (const std::string& event : *log) {
            if (event.rfind("unload ", 0) == 0) {
                EXPECT_NE(std::find(c.loads.begin(), c.loads.end(), "load " + event.substr(7)), c.loads.end())
                    << event << " was never loaded";
            }
        }
    }
}

TEST(ISessionModule, CopiesBelongToNoSession)
{
    auto log = std::make_shared<EventLog>();
    SessionRegistrations reg("SessionTest.Copy");
    reg.add(recordingFactory("m", log), "m");
    TestSession session(reg.type());
    ASSERT_TRUE(session.beginSession());
    auto* loaded = dynamic_cast<RecordingModule*>(session.getModule("m"));
    ASSERT_NE(loaded, nullptr);

    // The copy takes over label and log, but not the tie to the session or the loaded state.
    RecordingModule copy(*loaded);
    EXPECT_EQ(copy.session(), nullptr);
    EXPECT_FALSE(copy.isLoaded());

    RecordingModule other("other", log);
    *loaded = other; // values only: the module stays the session's, loaded
    EXPECT_EQ(loaded->session(), &session);
    EXPECT_TRUE(loaded->isLoaded());
}

} // namespace
