/*
 * Gives the home screen's UI object its public face and forwards nearly all work to
 * HomeContextImpl, which is created with the context and lives as long as it does. Create hands
 * out shared ownership.
 */
#include "HomeContext.h"

#include "HomeContextImpl.h"
#include "HomeFeature.h"
#include "HomeWidget.h"
#include "OptionsWidget.h"
#include "ToolbarWidget.h"

namespace kvon::uiplatform::studio {

namespace {

// Create is the only way to a context; make_shared needs a public constructor.
class HomeContextInstance : public HomeContext {
public:
    HomeContextInstance(HomeFeature* feature, StudioMainWindow* mainWindow)
        : HomeContext(feature, mainWindow)
    {
    }
};

} // namespace

HomeContext::HomeContext(HomeFeature* feature, StudioMainWindow* mainWindow)
    : UIContext(feature)
    , d(std::make_unique<HomeContextImpl>(this, mainWindow))
{
}

HomeContext::~HomeContext()
{
    // The home widget was built with a pointer to this context, so the private part lets go of it
    // while the context's base is still alive.
    d.reset();
}

std::shared_ptr<HomeContext> HomeContext::Create(HomeFeature* feature, StudioMainWindow* mainWindow)
{
    return std::make_shared<HomeContextInstance>(feature, mainWindow);
}

void HomeContext::activateHome(bool on)
{
    d->activateHome(on);
}

bool HomeContext::isHomeActive() const
{
    return d->isHomeActive();
}

void HomeContext::setHomeVisualEnabled(bool enabled)
{
    d->setHomeVisualEnabled(enabled);
}

std::shared_ptr<HomeWidget> HomeContext::getHomeWidget() const
{
    return d->homeWidget;
}

std::vector<std::shared_ptr<widget::UIObject>> HomeContext::getChildObjects() const
{
    return d->getChildObjects();
}

std::shared_ptr<toolbar::ToolbarItem> HomeContext::getBackToModelButton() const
{
    const std::shared_ptr<ToolbarWidget> toolbar = d->homeWidget->getToolbarWidget();
    // Null while the home widget has no toolbar.
    return toolbar ? toolbar->backToModelButton() : nullptr;
}

} // namespace kvon::uiplatform::studio
