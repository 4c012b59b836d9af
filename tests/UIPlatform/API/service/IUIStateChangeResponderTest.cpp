#include "ServiceTestSupport.h"

#include <UIPlatform/API/service/HomeUIState.h>
#include <UIPlatform/API/service/IUIStateChangeResponder.h>
#include <UIPlatform/API/service/ModelUIState.h>

#include <gtest/gtest.h>

#include <algorithm>

using kvon::uiplatform::service::HomeUIState;
using kvon::uiplatform::service::IUIStateChangeResponder;
using kvon::uiplatform::service::ModelUIState;
using kvon::uiplatform::service::UIPlatform;
using oriv::test::service::Events;
using oriv::test::service::ServiceTest;

namespace {

enum Stage { Leaving, Entering, Transitioning };

// Answers no at one stage (or none) and records "<name> <call>".
class RecordingResponder : public IUIStateChangeResponder {
public:
    RecordingResponder(std::string name, Events* events, int refuseAt = -1)
        : m_name(std::move(name))
        , m_events(events)
        , m_refuseAt(refuseAt)
    {
    }
    RecordingResponder(const RecordingResponder&) = default;

    bool onStateTransitioning(const StatePtr& from, const StatePtr& to) override
    {
        return answer("transitioning " + from->getName() + ">" + to->getName(), Transitioning);
    }
    void onStateTransitioned(const StatePtr& from, const StatePtr& to) override
    {
        record("transitioned " + from->getName() + ">" + to->getName());
    }
    bool onStateEntering(const StatePtr& state) override { return answer("entering " + state->getName(), Entering); }
    void onStateEntered(const StatePtr& state) override { record("entered " + state->getName()); }
    bool onStateLeaving(const StatePtr& state) override { return answer("leaving " + state->getName(), Leaving); }
    void onStateLeft(const StatePtr& state) override { record("left " + state->getName()); }

private:
    bool answer(const std::string& what, int stage)
    {
        record(what);
        return stage != m_refuseAt;
    }
    void record(const std::string& what) { m_events->push_back(m_name + " " + what); }

    std::string m_name;
    Events* m_events;
    int m_refuseAt;
};

using IUIStateChangeResponderTest = ServiceTest;

TEST_F(IUIStateChangeResponderTest, ARefusalVetoesEvenWhenALaterResponderConsents)
{
    for (Stage stage : {Leaving, Entering, Transitioning}) {
        initialize(resources());
        UIPlatform& platform = UIPlatform::Instance();
        ASSERT_TRUE(platform.setUIState(std::make_shared<HomeUIState>()));

        Events events;
        RecordingResponder refusing("first", &events, stage);
        RecordingResponder consenting("second", &events);
        EXPECT_FALSE(platform.setUIState(std::make_shared<ModelUIState>())) << stage;
        EXPECT_EQ(platform.getUIState()->getName(), "Home") << stage;
        // Both were asked; nobody heard of a change.
        EXPECT_NE(std::find(events.begin(), events.end(), "second leaving Home"), events.end()) << stage;
        for (const std::string& e : events)
            EXPECT_EQ(e.find("left"), std::string::npos) << stage << " " << e;

        UIPlatform::Shutdown();
    }
}

TEST_F(IUIStateChangeResponderTest, RespondersAreAskedThenToldInOrder)
{
    initialize(resources());
    UIPlatform& platform = UIPlatform::Instance();
    ASSERT_TRUE(platform.setUIState(std::make_shared<HomeUIState>()));

    Events events;
    RecordingResponder first("first", &events);
    RecordingResponder second("second", &events);
    ASSERT_TRUE(platform.setUIState(std::make_shared<ModelUIState>()));
    EXPECT_EQ(events, (Events{"first leaving Home", "second leaving Home", "first entering Model",
                              "second entering Model", "first transitioning Home>Model",
                              "second transitioning Home>Model", "first left Home", "second left Home",
                              "first entered Model", "second entered Model", "first transitioned Home>Model",
                              "second transitioned Home>Model"}));
}

TEST_F(IUIStateChangeResponderTest, OnlyLiveRespondersMadeUnderTheServiceAreCalled)
{
    Events events;
    RecordingResponder early("early", &events); // no service yet: never registered
    initialize(resources());
    UIPlatform& platform = UIPlatform::Instance();

    auto gone = std::make_unique<RecordingResponder>("gone", &events);
    RecordingResponder kept("kept", &events);
    RecordingResponder copy(kept); // a copy registers nothing
    gone.reset();

    ASSERT_TRUE(platform.setUIState(std::make_shared<HomeUIState>()));
    ASSERT_FALSE(events.empty());
    for (const std::string& e : events)
        EXPECT_EQ(e.rfind("kept ", 0), 0u) << e;

    // Responders may outlive the service.
    auto outliving = std::make_unique<RecordingResponder>("outliving", &events);
    UIPlatform::Shutdown();
    outliving.reset();
}

} // namespace
