#pragma once

#include <UIPlatform/API/service/IUIState.h>

namespace kvon {
namespace uiplatform {
namespace service {

// The state before any other; it cannot be entered again.
class UndefinedUIState : public IUIState {
public:
    std::string getName() const override { return "Undefined"; }
};

} // namespace service
} // namespace uiplatform
} // namespace kvon
