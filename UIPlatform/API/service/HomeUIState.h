#pragma once

#include <UIPlatform/API/service/IUIState.h>

namespace kvon {
namespace uiplatform {
namespace service {

// The home screen is shown.
class HomeUIState : public IUIState {
public:
    std::string getName() const override { return "Home"; }
};

} // namespace service
} // namespace uiplatform
} // namespace kvon
