#include "HomeContextImpl.h"

#include "HomeWidget.h"

#include <Studio/MainView.h>
#include <Studio/StudioFeature.h>

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>

namespace kvon::uiplatform::studio {

HomeContextImpl::HomeContextImpl(widget::UIContext* context, StudioMainWindow* mainWindow)
    : homeWidget(std::make_shared<HomeWidget>(context, mainWindow))
{
}

HomeContextImpl::~HomeContextImpl() = default;

bool HomeContextImpl::isHomeActive() const
{
    const std::shared_ptr<StudioFeature> feature = StudioFeature::Get();
    const std::shared_ptr<StudioContext> studio = feature ? feature->getStudioContext() : nullptr;
    return studio && studio->currentMainViewItem() == homeWidget;
}

void HomeContextImpl::activateHome(bool on)
{
    if (on == isHomeActive())
        return;
    const std::shared_ptr<StudioFeature> feature = StudioFeature::Get();
    const std::shared_ptr<StudioContext> studio = feature ? feature->getStudioContext() : nullptr;
    if (!studio)
        return;
    if (on) {
        studio->showInMainView(homeWidget);
        setHomeVisualEnabled(true);
        return;
    }
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    if (!view)
        return;
    setHomeVisualEnabled(false);
    studio->showInMainView(std::make_shared<MainViewItem>(nullptr, view));
}

void HomeContextImpl::setHomeVisualEnabled(bool enabled)
{
    homeWidget->setHomeVisualEnabled(enabled);
}

std::vector<std::shared_ptr<widget::UIObject>> HomeContextImpl::getChildObjects() const
{
    return homeWidget->getChildObjects();
}

} // namespace kvon::uiplatform::studio
