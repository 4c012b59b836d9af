#pragma once

#include <string>

namespace kvon {
namespace uiplatform {
namespace service {

// One state of the user interface (home screen, open model ...). A state may
// refuse to be left or entered; two states are equal when their names are.
class IUIState {
public:
    virtual ~IUIState() = default;

    virtual std::string getName() const = 0;

    virtual bool onEntering() { return true; }
    virtual void onEntered() {}
    virtual bool onLeaving() { return true; }
    virtual void onLeft() {}

    bool operator==(const IUIState& other) const { return getName() == other.getName(); }
    bool operator!=(const IUIState& other) const { return !(*this == other); }
};

} // namespace service
} // namespace uiplatform
} // namespace kvon
