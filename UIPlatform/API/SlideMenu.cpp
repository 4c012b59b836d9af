/*
 * Presents a SlideMenuImpl as a control with buttons that can be expanded and collapsed. The
 * implementation works with raw button pointers, while the control holds the shared pointers that
 * keep the buttons alive. multiSelect and tooltip are properties that setWidgetValue translates
 * into implementation calls. ButtonBatch holds back refreshes while several buttons change.
 */
#include "SlideMenu.h"

#include <UIPlatform/API/Button.h>
#include <UIPlatform/API/Qt/SlideMenuQWidget.h>
#include <UIPlatform/API/impl/Widget/SlideMenuImpl.h>

#include <QHBoxLayout>

#include <algorithm>
#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

widget::Widget* slideMenuCreateSample()
{
    const std::wstring styleSheet = L"DesignViewSlideMenu.qss";
    auto* menu = new SlideMenu(nullptr, "DesignViewSlideMenuR2L", styleSheet, std::wstring());
    menu->setTooltip("View Menu");
    menu->setExpanded(true);
    const char* const buttons[][3] = {{"default_view", "dv_menu_concept_view", "Concept View"},
                                      {"engineering_view", "dv_menu_engineering_view", "Engineering View"}};
    for (const auto& entry : buttons) {
        const std::shared_ptr<Button> button =
            Button::Create(entry[0], std::string(), entry[1], entry[2], styleSheet, std::wstring());
        button->setCheckable(true);
        // The menu stores the shared pointer, so the button outlives this pass of the loop.
        menu->addButton(button, -1);
    }
    return menu;
}

// Initialised for its side effect: the sample function is registered under the type when this
// unit's statics are set up.
const bool g_slideMenuSampleRegistered = widget::Widget::RegisterClassName(typeid(SlideMenu), &slideMenuCreateSample);

} // namespace

SlideMenu::SlideMenu(const widget::UIObject* owner, const std::string& name, const std::wstring& styleSheetFileName,
                     const std::wstring& configStyleSheetFileName, QWidget* host)
    : Widget(std::make_unique<kvon::SlideMenuImpl>(name, styleSheetFileName, configStyleSheetFileName, host))
{
    setParent(const_cast<widget::UIObject*>(owner));
    setName(name);
    buildURI();
    createProperty("multiSelect", Dom(false), Property::ReadWrite);
    createProperty("tooltip", Dom(std::string()), Property::ReadWrite);
    getImpl()->animationFinished.connect([this] { animationFinished.emit(true); });
}

// Keeps a shared pointer so that the menu lives until the destructor lifts the hold. A null menu
// makes the batch do nothing.
SlideMenu::ButtonBatch::ButtonBatch(const std::shared_ptr<SlideMenu>& menu)
    : m_menu(menu)
{
    if (m_menu)
        m_menu->getImpl()->holdRefresh(true);
}

// Runs on every way out of the scope, early returns and exceptions included, so the refresh is not
// left held.
SlideMenu::ButtonBatch::~ButtonBatch()
{
    if (m_menu)
        m_menu->getImpl()->holdRefresh(false);
}

SlideMenu::~SlideMenu()
{
    // Releases the buttons while the implementation, owned by the base class, still exists.
    m_buttons.clear();
    animationFinished.disconnect_all(true);
}

kvon::SlideMenuImpl* SlideMenu::getImpl() const
{
    // The cast is unchecked but valid, because the constructor hands the base a SlideMenuImpl.
    return static_cast<kvon::SlideMenuImpl*>(Widget::getImpl());
}

void SlideMenu::addButton(const std::shared_ptr<Button>& button, int index)
{
    if (!button)
        return;
    getImpl()->addButton(button.get(), index);
    repolish();
    // The index went to the implementation only. This list is in order of adding: A, then B at
    // index 0, gives {A, B}.
    m_buttons.push_back(button);
}

void SlideMenu::removeButton(const std::shared_ptr<Button>& button)
{
    if (!button)
        return;
    getImpl()->removeButton(button.get());
    repolish();
    // Drops every entry of the button: {A, B, A} without A leaves {B}. A button not in the list
    // changes nothing here.
    m_buttons.erase(std::remove(m_buttons.begin(), m_buttons.end(), button), m_buttons.end());
}

std::vector<std::shared_ptr<Button>> SlideMenu::getButtons() const
{
    return m_buttons;
}

QWidget* SlideMenu::buttonHost() const
{
    const kvon::uiplatform::qt::SlideMenuQWidget* widget = getImpl()->menuWidget();
    return widget ? widget->form().buttonsLayout->parentWidget() : nullptr;
}

int SlideMenu::getButtonId(const std::shared_ptr<Button>& button) const
{
    return button ? getImpl()->buttonId(button.get()) : -1;
}

bool SlideMenu::setButtonActive(const std::shared_ptr<Button>& button)
{
    if (!button)
        return false;
    button->setChecked(true);
    getImpl()->setActiveButton(button.get());
    return true;
}

SlideMenu::Direction SlideMenu::direction() const
{
    // The implementation codes the direction as a number: 0 reads as left, any other as right.
    // setDirection writes 0 or 1 to match.
    return getImpl()->direction() == 0 ? toTheLeft : toTheRight;
}

void SlideMenu::setDirection(Direction direction)
{
    getImpl()->setDirection(direction == toTheLeft ? 0 : 1);
}

bool SlideMenu::isExpanded() const
{
    return getImpl()->isExpanded();
}

void SlideMenu::setExpanded(bool expanded)
{
    getImpl()->setExpanded(expanded);
}

void SlideMenu::updateMenuButtonsGeometry()
{
    getImpl()->updateMenuButtonsGeometry();
}

std::shared_ptr<SlideMenu::Property> SlideMenu::multiSelect() const { return getProperty("multiSelect"); }
bool SlideMenu::isMultiSelect() const { return getPropertyValue("multiSelect").asBool(); }
bool SlideMenu::setMultiSelect(bool multiSelect) { return setPropertyValue("multiSelect", Dom(multiSelect)); }
std::shared_ptr<SlideMenu::Property> SlideMenu::tooltip() const { return getProperty("tooltip"); }
std::string SlideMenu::getTooltip() const { return getPropertyValue("tooltip").asString(); }
bool SlideMenu::setTooltip(const std::string& text) { return setPropertyValue("tooltip", Dom(text)); }

std::string SlideMenu::getType() const
{
    return "SlideMenuControl";
}

// The names must match the properties created in the constructor; a new property needs its own
// branch, or it ends in propertyNotImplemented.
void SlideMenu::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (name == "multiSelect")
        getImpl()->setMultiSelect(value.asBool());
    else if (name == "tooltip")
        getImpl()->setTooltip(value.asString());
    else
        propertyNotImplemented(name);
}

} // namespace kvon::uiplatform::controls
