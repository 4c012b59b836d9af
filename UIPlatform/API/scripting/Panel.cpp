#include <UIPlatform/API/scripting/Panel.h>

#include <UIPlatform/API/Panel.h>
#include <UIPlatform/API/Section.h>
#include <UIPlatform/API/UIContext.h>
#include <UIPlatform/API/scripting/ScriptingPlatformFeature.h>
#include <UIPlatform/API/scripting/UIApplication.h>
#include <UIPlatform/API/service/UIPlatform.h>

namespace kvon::uiplatform::scripting {

Panel::Panel(QObject* engine) : UIPScriptable(engine) {}

Panel::~Panel() = default;

void Panel::createForEngine()
{
    if (!UIApplication::FindForEngine(scriptEngine()))
        return;
    if (!service::UIPlatform::IsInitialized())
        return;
    auto feature = std::dynamic_pointer_cast<ScriptingPlatformFeature>(
        service::UIPlatform::Instance().getFeature("scripting"));
    if (!feature)
        return;
    const std::shared_ptr<widget::UIContext> root = feature->getRoot();
    if (!root)
        return;
    attach(std::make_shared<panel::Panel>(root.get(), "Panel", "panel", std::wstring(), std::wstring(), true));
}

Section* Panel::addSection()
{
    if (!wrapped())
        return nullptr;
    auto* section = new Section(scriptEngine(), true);
    wrapped()->addSection(section->wrapped());
    return section;
}

void Panel::show()
{
    if (wrapped())
        wrapped()->show();
}

void Panel::hide()
{
    if (wrapped())
        wrapped()->hide();
}

} // namespace kvon::uiplatform::scripting
