#include "IUIStateChangeResponder.h"

#include <UIPlatform/API/service/UIPlatform.h>

namespace kvon {
namespace uiplatform {
namespace service {

IUIStateChangeResponder::IUIStateChangeResponder()
{
    if (UIPlatform::IsInitialized())
        UIPlatform::Instance().registerUIStateResponder(this);
}

IUIStateChangeResponder::IUIStateChangeResponder(const IUIStateChangeResponder&)
{
}

IUIStateChangeResponder::~IUIStateChangeResponder()
{
    if (UIPlatform::IsInitialized())
        UIPlatform::Instance().unregisterUIStateResponder(this);
}

bool IUIStateChangeResponder::onStateTransitioning(const StatePtr&, const StatePtr&)
{
    return true;
}

void IUIStateChangeResponder::onStateTransitioned(const StatePtr&, const StatePtr&)
{
}

bool IUIStateChangeResponder::onStateEntering(const StatePtr&)
{
    return true;
}

void IUIStateChangeResponder::onStateEntered(const StatePtr&)
{
}

bool IUIStateChangeResponder::onStateLeaving(const StatePtr&)
{
    return true;
}

void IUIStateChangeResponder::onStateLeft(const StatePtr&)
{
}

} // namespace service
} // namespace uiplatform
} // namespace kvon
