#include "UIContext.h"

#include <UIPlatform/API/UIObjectImpl.h>
#include <UIPlatform/API/UIPlatformFeature.h>

namespace kvon::uiplatform::widget {

UIContext::UIContext()
    : UIObject(std::make_unique<kvon::UIObjectImpl>())
{
}

UIContext::UIContext(service::UIPlatformFeature* feature)
    : UIContext(feature, std::make_unique<kvon::UIObjectImpl>())
{
}

UIContext::UIContext(service::UIPlatformFeature* feature, std::unique_ptr<kvon::UIObjectImpl> impl)
    : UIObject(std::move(impl))
{
    initFromFeature(feature);
}

UIContext::~UIContext() = default;

void UIContext::initFromFeature(service::UIPlatformFeature* feature)
{
    // "/" fails the name rule, so the context stays unnamed and adds no
    // level of its own to the addresses below it.
    setName("/");
    if (feature)
        setURI(feature->getBaseUri() + "/");
}

std::string UIContext::getType() const
{
    return "UIContext";
}

} // namespace kvon::uiplatform::widget
