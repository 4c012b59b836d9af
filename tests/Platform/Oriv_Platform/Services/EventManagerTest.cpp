/*
 * Checks the process-wide event manager, where callbacks are registered under an event name and
 * emit calls them in order of registration with an untyped data pointer. Registration returns an
 * id, and removal needs that id together with the event name. The tests also cover changes made
 * from inside a callback, a callback that throws, and removal while another thread is in the
 * callback. The instance is shared, so the tests use up or remove their listeners before their
 * captured locals go away.
 */
#include <Oriv_Platform/Services/EventManager.h>

#include "common/LogCapture.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

TEST(EventManager, EmitReachesTheEventsListenersInOrderWithTheData)
{
    auto& events = kvon::EventManager::instance();
    std::string heard;
    int payload = 17;
    const int a = events.registerToEvent("ModelGenerateStart", [&](void* data) {
        heard += "a" + std::to_string(*static_cast<int*>(data));
    });
    const int b = events.registerToEvent("ModelGenerateStart", [&](void* data) {
        heard += data ? "b" : "b-null";
    });
    const int other = events.registerToEvent("CityRefreshStart", [&](void*) { heard += "c"; });
    // A valid id is not 0, so 0 can stand for no registration.
    EXPECT_NE(a, 0);
    EXPECT_NE(a, b);

    events.emit("ModelGenerateStart", &payload);
    EXPECT_EQ(heard, "a17b");
    heard.clear();
    events.emit("CityRefreshStart");
    events.emit("NobodyListens");
    EXPECT_EQ(heard, "c");

    heard.clear();
    EXPECT_TRUE(events.unregisterToEvent("ModelGenerateStart", a));
    EXPECT_FALSE(events.unregisterToEvent("ModelGenerateStart", a));
    // The id b is in use, but under ModelGenerateStart. The failed removal must leave it
    // registered, as the next emission shows.
    EXPECT_FALSE(events.unregisterToEvent("CityRefreshStart", b)); // wrong event
    events.emit("ModelGenerateStart", nullptr);
    EXPECT_EQ(heard, "b-null");

    EXPECT_TRUE(events.unregisterToEvent("ModelGenerateStart", b));
    EXPECT_TRUE(events.unregisterToEvent("CityRefreshStart", other));
}

TEST(EventManager, AOnceListenerRunsForTheFirstEmissionOnly)
{
    auto& events = kvon::EventManager::instance();
    int calls = 0;
    const int id = events.registerToEvent("OnceEvent", [&](void*) { ++calls; }, true);
    events.emit("OnceEvent");
    events.emit("OnceEvent");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(events.unregisterToEvent("OnceEvent", id)); // already gone
}

TEST(EventManager, ListenersMayChangeRegistrationsWhileTheEventRuns)
{
    auto& events = kvon::EventManager::instance();
    std::string heard;
    int self = 0;
    int added = 0;
    // The callback captures self by reference because the id is known only once registerToEvent
    // has returned, after the lambda was built.
    self = events.registerToEvent("Reentrant", [&](void*) {
        heard += "self ";
        // Removal normally waits for a running call; from within that very call it must return at
        // once, or it would wait for itself.
        events.unregisterToEvent("Reentrant", self);
        added = events.registerToEvent("Reentrant", [&](void*) { heard += "added "; });
    });
    // Stands behind the listener that removes itself, so it would be the one skipped if the
    // removal disturbed the running emission.
    const int last = events.registerToEvent("Reentrant", [&](void*) { heard += "last "; });

    events.emit("Reentrant");
    EXPECT_EQ(heard, "self last "); // the new listener hears the next emission
    heard.clear();
    events.emit("Reentrant");
    EXPECT_EQ(heard, "last added ");

    EXPECT_TRUE(events.unregisterToEvent("Reentrant", last));
    EXPECT_TRUE(events.unregisterToEvent("Reentrant", added));
}

TEST(EventManager, AThrowingListenerDoesNotKeepTheEventFromTheOthers)
{
    oriv::test::LogCapture log(kvon::Log::Error);
    auto& events = kvon::EventManager::instance();
    int calls = 0;
    // Registered first, so the counting listener is reached only if emit goes on after the
    // exception.
    const int bad = events.registerToEvent("Failing", [](void*) { throw std::runtime_error("no model"); });
    const int good = events.registerToEvent("Failing", [&](void*) { ++calls; });
    events.emit("Failing");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.find(L"listener of the event 'Failing' failed: no model"));
    events.unregisterToEvent("Failing", bad);
    events.unregisterToEvent("Failing", good);
}

TEST(EventManager, UnregisterWaitsForACallOnAnotherThread)
{
    auto& events = kvon::EventManager::instance();
    std::atomic<bool> entered{false};
    std::atomic<bool> finished{false};
    const int id = events.registerToEvent("SlowEvent", [&](void*) {
        entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        finished = true;
    });
    std::thread emitter([&] { events.emit("SlowEvent"); });
    // Without this wait the removal could come before the emission, and the callback would not run
    // at all.
    ASSERT_TRUE(oriv::test::waitFor([&] { return entered.load(); }));
    // Must return only after the callback has ended. The callback still writes to locals of this
    // test, so an earlier return would leave it using them after the caller thinks it is gone.
    EXPECT_TRUE(events.unregisterToEvent("SlowEvent", id));
    EXPECT_TRUE(finished.load());
    emitter.join();
}

} // namespace
