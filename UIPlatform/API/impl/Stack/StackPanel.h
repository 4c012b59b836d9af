#pragma once

// A shared panel of the stack: a stackable panel that also carries the
// defaults it returns to on a layout reset (collapsed, in the stack, sort
// key), set from the stack configuration each time its view is built. The
// user's own state is read once when it is made and stored once when it goes.

#include <UIPlatform/API/Panel.h>

#include <memory>
#include <string>

namespace kvon {

class StackPanel : public uiplatform::panel::Panel {
public:
    StackPanel(uiplatform::widget::UIContext* parent, const std::string& name);
    ~StackPanel() override;

    // With the user settings store, when there is one.
    void loadSettings();

    std::shared_ptr<Property> collapsedDefault() const { return m_collapsedDefault; }
    std::shared_ptr<Property> inStackDefault() const { return m_inStackDefault; }
    std::shared_ptr<Property> stackSortKeyDefault() const { return m_stackSortKeyDefault; }
    bool isCollapsedDefault() const;
    bool isInStackDefault() const;
    std::string getStackSortKeyDefault() const;
    bool setCollapsedDefault(bool collapsed);
    bool setInStackDefault(bool inStack);
    bool setStackSortKeyDefault(const std::string& key);

    // Whether the user's settings hold a value; false without a store.
    bool collapsedSettingExists() const;
    bool inStackSettingExists() const;
    bool stackSortKeySettingExists() const;

    // Back to the defaults; a later restorePreviousStates keeps them.
    void resetToDefaults();

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

private:
    bool settingExists(const char* name) const;

    std::shared_ptr<Property> m_collapsedDefault;
    std::shared_ptr<Property> m_inStackDefault;
    std::shared_ptr<Property> m_stackSortKeyDefault;
};

} // namespace kvon
