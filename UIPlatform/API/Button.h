#pragma once

// A button with an icon, a caption or both, whose whole state lives in named
// properties. It can be checkable, reports each click through the event
// property "clicked" and through buttonClicked, and can be bound to commands:
// the command's enabled and toggled states drive the button and a click
// triggers the command. Main thread only.

#include <UIPlatform/API/Widget.h>

#include <signals.h>

#include <memory>
#include <string>

namespace kvon {
class ButtonImpl;
}

namespace kvon::uiplatform::controls {

class Button : public widget::Widget {
public:
    // `host`, when given, is the widget that will hold the button: made under
    // it, the button is styled there once, not alone and again when it joins.
    Button(const std::string& name, const std::string& text, const std::string& iconName,
           const std::string& tooltip, const std::wstring& styleSheetFileName,
           const std::wstring& configStyleSheetFileName, QWidget* host = nullptr);
    ~Button() override;

    static std::shared_ptr<Button> Create(const std::string& name, const std::string& text,
                                          const std::string& iconName, const std::string& tooltip,
                                          const std::wstring& styleSheetFileName,
                                          const std::wstring& configStyleSheetFileName, QWidget* host = nullptr);
    static std::shared_ptr<Button> CreateImageButton(const std::string& name, const std::string& iconName,
                                                     const std::string& tooltip,
                                                     const std::wstring& styleSheetFileName,
                                                     const std::wstring& configStyleSheetFileName);
    static std::shared_ptr<Button> CreateTextButton(const std::string& name, const std::string& text,
                                                    const std::string& tooltip,
                                                    const std::wstring& styleSheetFileName,
                                                    const std::wstring& configStyleSheetFileName,
                                                    QWidget* host = nullptr);

    std::shared_ptr<Property> text() const;
    std::shared_ptr<Property> tooltip() const;
    std::shared_ptr<Property> iconName() const;
    std::shared_ptr<Property> enabled() const;
    std::shared_ptr<Property> checked() const;
    std::shared_ptr<Property> checkable() const;
    std::shared_ptr<Property> visible() const;
    // Empty unless somebody added a "down" property.
    std::shared_ptr<Property> down() const;

    std::string getText() const;
    std::string getTooltip() const;
    std::string getIconName() const;
    bool getEnabled() const;
    bool isChecked() const;
    bool isCheckable() const;

    bool setText(const std::string& text);
    bool setTooltip(const std::string& tooltip);
    bool setIconName(const std::string& iconName);
    void setEnabled(bool enabled);
    void setChecked(bool checked);
    void setCheckable(bool checkable);
    void setVisible(bool visible);

    std::string getType() const override;
    // The demonstration instance of the control registry.
    static widget::Widget* CreateSample();
    // The "visible" property; false until it was set.
    bool getVisible() const override;
    bool bind(service::Command& command) override;
    bool unbind(service::Command& command) override;

    // The Qt side; its toggled signal carries each new checked state.
    kvon::ButtonImpl* getImpl() const;

    // After every click, with the opposite of "checked".
    signals::signal<void(bool)> buttonClicked;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
};

} // namespace kvon::uiplatform::controls
