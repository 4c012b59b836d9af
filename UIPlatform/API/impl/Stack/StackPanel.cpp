/*
 * Gives a stackable panel a second set of values, the defaults, beside the state the user changes.
 * The defaults are ordinary properties created in the constructor before the user settings are
 * read, and they are read and written through the property store. A reset copies them over the
 * live state, while the settings checks tell whether the user has a saved value at all. User state
 * is loaded at the end of construction and written back in the destructor.
 */
#include <UIPlatform/API/impl/Stack/StackPanel.h>

#include <UIPlatform/API/UISettings.h>
#include <UIPlatform/API/impl/Panel/PanelImpl.h>
#include <UIPlatform/API/service/PanelDefaultUIStateChangeResponder.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QSettings>

namespace kvon {

using uiplatform::service::UIPlatform;

StackPanel::StackPanel(uiplatform::widget::UIContext* parent, const std::string& name)
    : Panel(parent, std::string(), name, std::wstring(), L"stack/StackConfig.qss", true)
{
    m_collapsedDefault = createProperty("collapsed_default", Dom(false), Property::ReadWrite);
    m_inStackDefault = createProperty("in_stack_default", Dom(true), Property::ReadWrite);
    m_stackSortKeyDefault = createProperty("stack_sort_key_default", Dom(""), Property::ReadWrite);
    setStackable(true);
    setShowWithoutActivating(true);
    createSection(std::string(), false, false, "defaultSection", std::wstring(), L"stack/StackConfig.qss");
    enableCollapseButton(true);
    setUIStateChangeResponder(std::make_shared<uiplatform::service::PanelDefaultUIStateChangeResponder>(*this, true));
    loadSettings();
}

// Storing happens here, while the Panel base and its properties are still whole. The base class
// version is named outright, as in loadSettings.
StackPanel::~StackPanel()
{
    UIPlatform::TryUserSettings([this](QSettings& settings) { Panel::storeSettings(settings); });
}

void StackPanel::loadSettings()
{
    UIPlatform::TryUserSettings([this](QSettings& settings) { Panel::loadSettings(settings); });
}

// Stops the three default properties from reaching the panel's widget code and passes every other
// name on. A further default property without a widget side has to be added to this list.
void StackPanel::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    // The defaults have no widget side.
    if (name == "collapsed_default" || name == "in_stack_default" || name == "stack_sort_key_default")
        return;
    Panel::setWidgetValue(name, value);
}

bool StackPanel::isCollapsedDefault() const
{
    return m_collapsedDefault->getValue().asBool(false);
}

bool StackPanel::isInStackDefault() const
{
    return m_inStackDefault->getValue().asBool(false);
}

std::string StackPanel::getStackSortKeyDefault() const
{
    return m_stackSortKeyDefault->getValue().asString();
}

bool StackPanel::setCollapsedDefault(bool collapsed)
{
    return setPropertyValue("collapsed_default", Dom(collapsed));
}

bool StackPanel::setInStackDefault(bool inStack)
{
    return setPropertyValue("in_stack_default", Dom(inStack));
}

bool StackPanel::setStackSortKeyDefault(const std::string& key)
{
    return setPropertyValue("stack_sort_key_default", Dom(key));
}

// Tries to load the value and keeps only whether that worked; the value read is dropped. The
// answer stays false when the callback is not run. The callback writes to a local by reference, so
// it has to run before TryUserSettings returns.
bool StackPanel::settingExists(const char* name) const
{
    bool exists = false;
    UIPlatform::TryUserSettings([&](QSettings& settings) {
        bool value = false;
        exists = createSettings(settings).tryLoadBoolean(name, value);
    });
    return exists;
}

bool StackPanel::collapsedSettingExists() const
{
    return settingExists("collapsed");
}

bool StackPanel::inStackSettingExists() const
{
    return settingExists("in_stack");
}

bool StackPanel::stackSortKeySettingExists() const
{
    return settingExists("stack_sort_key");
}

// Copies each default over its live counterpart. For example, with in_stack false after the user
// floated the panel and in_stack_default true, the panel goes back into the stack.
void StackPanel::resetToDefaults()
{
    setCollapsed(isCollapsedDefault());
    setInStack(isInStackDefault());
    setStackSortKey(getStackSortKeyDefault());
    // Drops the remembered states; otherwise a later restore could put back what the panel had
    // before the reset.
    getImpl()->previousStates.previousStatesStored = false;
}

} // namespace kvon
