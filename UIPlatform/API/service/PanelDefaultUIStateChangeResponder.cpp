#include <UIPlatform/API/service/PanelDefaultUIStateChangeResponder.h>

#include <UIPlatform/API/Panel.h>
#include <UIPlatform/API/service/HomeUIState.h>
#include <UIPlatform/API/service/ModelUIState.h>
#include <UIPlatform/API/service/UIPlatform.h>
#include <UIPlatform/API/service/UndefinedUIState.h>

namespace kvon::uiplatform::service {

using kvon::Platform::Properties::Property;

namespace {

IUIStateChangeResponder::StatePtr panelResponderCurrentState()
{
    return UIPlatform::IsInitialized() ? UIPlatform::Instance().getUIState() : nullptr;
}

bool panelResponderIsHome(const IUIStateChangeResponder::StatePtr& state)
{
    return dynamic_cast<const HomeUIState*>(state.get()) != nullptr;
}

} // namespace

PanelDefaultUIStateChangeResponder::PanelDefaultUIStateChangeResponder(panel::Panel& panel, bool restoreOnModel)
    : m_panel(panel)
    , m_restoreOnModel(restoreOnModel)
{
    const std::shared_ptr<Property> inStack = panel.inStack();
    const std::shared_ptr<Property> visible = panel.visible();
    m_inStack = inStack;
    m_visible = visible;
    inStack->bindChanged(this, [this](const Property*, const kvon::Dom& value) { onInStackChanged(value.asBool(false)); });
    visible->bindChanging(this, [](const Property*, const kvon::Dom& value, bool* cancel) {
        // Only ever refuses: a refusal of another hook stands.
        if (value.asBool(false) && cancel && panelResponderIsHome(panelResponderCurrentState()))
            *cancel = true;
    });
}

PanelDefaultUIStateChangeResponder::PanelDefaultUIStateChangeResponder(const PanelDefaultUIStateChangeResponder& other)
    : IUIStateChangeResponder(other)
    , m_panel(other.m_panel)
    , m_restoreOnModel(other.m_restoreOnModel)
    , m_wasVisible(other.m_wasVisible)
{
}

PanelDefaultUIStateChangeResponder::~PanelDefaultUIStateChangeResponder()
{
    if (const auto inStack = m_inStack.lock())
        inStack->unbind(this);
    if (const auto visible = m_visible.lock())
        visible->unbind(this);
}

void PanelDefaultUIStateChangeResponder::onInStackChanged(bool inStack)
{
    if (inStack) {
        if (m_restoreOnModel && m_wasVisible && !m_panel.getVisible())
            m_panel.show();
        return;
    }
    modifyPanelForState(panelResponderCurrentState());
}

void PanelDefaultUIStateChangeResponder::onStateTransitioned(const StatePtr& from, const StatePtr& to)
{
    // The first change, out of the undefined state, leaves panels alone.
    if (m_panel.isInStack() || dynamic_cast<const UndefinedUIState*>(from.get()))
        return;
    modifyPanelForState(to);
}

void PanelDefaultUIStateChangeResponder::modifyPanelForState(const StatePtr& state)
{
    if (panelResponderIsHome(state)) {
        m_wasVisible = m_panel.getVisible();
        if (m_wasVisible)
            m_panel.hide();
    } else if (dynamic_cast<const ModelUIState*>(state.get())) {
        if (m_restoreOnModel && m_wasVisible && !m_panel.getVisible())
            m_panel.show();
    }
}

} // namespace kvon::uiplatform::service
