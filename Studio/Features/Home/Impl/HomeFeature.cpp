/*
 * Connects the home screen to the UI platform as a feature and builds the buttons of its flyout
 * menus. Calls about the screen go on to the HomeContext held in Private, and from there to the
 * home widget. Get finds the registered instance by its feature name.
 */
#include "HomeFeature.h"

#include "FlyoutMenuSortButtonImpl.h"
#include "HomeContext.h"
#include "HomeWidget.h"

#include <Studio/StudioMainWindow.h>

#include <UIPlatform/API/Button.h>
#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/SlideMenu.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QPointer>
#include <QString>

namespace kvon::uiplatform::studio {

namespace {

// Converts the wide texts of the menu items to the UTF-8 strings that the buttons take.
std::string homeFeatureUtf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toUtf8().toStdString();
}

} // namespace

struct HomeFeature::Private {
    Private(HomeFeature* owner, StudioMainWindow* window)
        : mainWindow(window)
        , feature(owner)
        , context(HomeContext::Create(owner, window))
    {
    }

    // Becomes null by itself when the window is destroyed, so mainWindow() can return null but not
    // a stale pointer.
    QPointer<StudioMainWindow> mainWindow;
    HomeFeature* feature;
    std::shared_ptr<HomeContext> context;
};

HomeFeature::HomeFeature(StudioMainWindow* mainWindow)
    : UIPlatformFeature(FEATURE_NAME)
    , d(std::make_unique<Private>(this, mainWindow))
{
}

HomeFeature::~HomeFeature()
{
    onUnloaded();
    // Connections are cut before d is released, or a handler could still run and reach for a
    // context that is gone.
    for (const signals::connection& connection : m_connections)
        connection.disconnect(true);
    m_connections.clear();
    d.reset();
}

std::shared_ptr<HomeFeature> HomeFeature::Get()
{
    // Gives null before the platform is initialized, and also when no feature of this type is
    // registered under the name.
    if (!service::UIPlatform::IsInitialized())
        return {};
    return std::dynamic_pointer_cast<HomeFeature>(service::UIPlatform::Instance().getFeature(FEATURE_NAME));
}

HomeContext& HomeFeature::getContext() const
{
    return *d->context;
}

std::shared_ptr<widget::UIContext> HomeFeature::getRoot() const
{
    return d->context;
}

void HomeFeature::activateHome(bool on)
{
    d->context->activateHome(on);
}

bool HomeFeature::isHomeActive() const
{
    return d->context->isHomeActive();
}

void HomeFeature::setHomeVisualEnabled(bool enabled)
{
    d->context->setHomeVisualEnabled(enabled);
}

ModelBrowserViewModel* HomeFeature::getViewModel() const
{
    // The home widget is made together with the context, so it is there from construction on.
    return d->context->getHomeWidget()->getViewModel();
}

std::shared_ptr<controls::SlideMenu> HomeFeature::getCreateFlyoutMenuWidget() const
{
    return d->context->getHomeWidget()->getCreateFlyoutMenuWidget();
}

std::shared_ptr<controls::SlideMenu> HomeFeature::getSortFlyoutMenuWidget() const
{
    return d->context->getHomeWidget()->getSortFlyoutMenuWidget();
}

controls::Button* HomeFeature::createFlyoutMenuItem(const std::shared_ptr<controls::SlideMenu>& menu,
                                                    const std::shared_ptr<service::Command>& command,
                                                    const std::wstring& text, const std::wstring& tooltip, int index)
{
    // Without a menu or a command no button is made and the caller gets null.
    if (!menu || !command)
        return nullptr;
    // Made under the menu's buttons, where it is styled once.
    const std::shared_ptr<controls::Button> button = controls::Button::CreateTextButton(
        command->getName(), homeFeatureUtf8(text), homeFeatureUtf8(tooltip), menu->getStyleSheetFileName(),
        menu->getConfigStyleSheetFileName(), menu->buttonHost());
    button->setCheckable(false);
    button->bind(*command);
    menu->addButton(button, index);
    // The returned pointer owns nothing; it stays valid only while the menu keeps the button.
    return button.get();
}

FlyoutMenuSortButtonImpl* HomeFeature::createFlyoutSortMenuItem(const std::shared_ptr<controls::SlideMenu>& menu,
                                                                const std::shared_ptr<service::Command>& command,
                                                                const std::wstring& text,
                                                                const std::wstring& tooltip, int index)
{
    if (!menu || !command)
        return nullptr;
    const auto button = std::make_shared<FlyoutMenuSortButtonImpl>(
        command->getName(), homeFeatureUtf8(text), homeFeatureUtf8(tooltip), menu->getStyleSheetFileName(),
        menu->getConfigStyleSheetFileName(), menu->buttonHost());
    // Has to be checkable, unlike the plain item: the sort button shows its direction only while
    // checked and clears it on being unchecked.
    button->setCheckable(true);
    button->bind(*command);
    menu->addButton(button, index);
    return button.get();
}

StudioMainWindow* HomeFeature::mainWindow() const
{
    return d->mainWindow.data();
}

// The constructor has already built the context and the home widget, so loading adds nothing.
void HomeFeature::onLoaded()
{
}

} // namespace kvon::uiplatform::studio
