#pragma once

// The root of one UI feature's objects. It is unnamed and carries the
// feature's address with a trailing "/" ("gui://the_stack/"), so the
// feature's panels and dialogs hang directly below it.

#include <UIPlatform/API/UIObject.h>

namespace kvon::uiplatform::service {
class UIPlatformFeature;
}

namespace kvon::uiplatform::widget {

class UIContext : public UIObject {
public:
    explicit UIContext(service::UIPlatformFeature* feature);
    ~UIContext() override;

    std::string getType() const override;

protected:
    UIContext();
    // A null feature leaves the address empty.
    UIContext(service::UIPlatformFeature* feature, std::unique_ptr<kvon::UIObjectImpl> impl);

private:
    void initFromFeature(service::UIPlatformFeature* feature);
};

} // namespace kvon::uiplatform::widget
