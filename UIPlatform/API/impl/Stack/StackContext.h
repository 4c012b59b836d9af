#pragma once

// The stack feature's root UI context. Creating it creates the stack over
// the feature's root widget; destroying it destroys the stack.

#include <UIPlatform/API/UIContext.h>

#include <memory>

namespace kvon::uiplatform::widget {
class Widget;
}

namespace kvon {

class StackContext : public uiplatform::widget::UIContext {
public:
    // A root widget without a layout gets one in which the docked column
    // fills its side; a null root leaves the column floating.
    StackContext(uiplatform::service::UIPlatformFeature* feature, std::shared_ptr<uiplatform::widget::Widget> root);
    ~StackContext() override;
};

} // namespace kvon
