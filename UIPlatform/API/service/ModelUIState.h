#pragma once

#include <UIPlatform/API/service/IUIState.h>

namespace kvon {
namespace uiplatform {
namespace service {

// A model is open.
class ModelUIState : public IUIState {
public:
    std::string getName() const override { return "Model"; }
};

} // namespace service
} // namespace uiplatform
} // namespace kvon
