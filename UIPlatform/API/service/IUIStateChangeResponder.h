#pragma once

#include <memory>

namespace kvon {
namespace uiplatform {
namespace service {

class IUIState;

// Follows the UI state changes of the UIPlatform service: it may refuse a
// change (any refusal vetoes it) and is told about the changes made. A
// responder made while the service exists registers itself for its whole
// life; it must not be destroyed from inside one of its own callbacks.
class IUIStateChangeResponder {
public:
    using StatePtr = std::shared_ptr<IUIState>;

    virtual ~IUIStateChangeResponder();

    virtual bool onStateTransitioning(const StatePtr& from, const StatePtr& to);
    virtual void onStateTransitioned(const StatePtr& from, const StatePtr& to);
    virtual bool onStateEntering(const StatePtr& state);
    virtual void onStateEntered(const StatePtr& state);
    virtual bool onStateLeaving(const StatePtr& state);
    virtual void onStateLeft(const StatePtr& state);

protected:
    IUIStateChangeResponder();
    // A copy is a new responder that is not registered.
    IUIStateChangeResponder(const IUIStateChangeResponder& other);
    IUIStateChangeResponder& operator=(const IUIStateChangeResponder&) = delete;
};

} // namespace service
} // namespace uiplatform
} // namespace kvon
