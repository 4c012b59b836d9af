#pragma once

// A plain text push button with two properties, "buttonEnabled" and
// "buttonText", and a click signal. Its tooltip, visibility and Qt object
// name go straight to the Qt button. Main thread only.

#include <UIPlatform/API/Widget.h>

#include <signals.h>

#include <memory>
#include <string>

namespace kvon {
class PushButtonImpl;
}

namespace kvon::uiplatform::controls {

class PushButton : public widget::Widget {
public:
    PushButton(const std::string& text, const std::string& tooltip, const std::wstring& styleSheetFileName,
               const std::wstring& configStyleSheetFileName);
    ~PushButton() override;

    std::shared_ptr<Property> enabled() const;
    std::shared_ptr<Property> text() const;
    bool isEnabled() const;
    std::string getText() const;
    void setEnabled(bool enabled);
    void setText(const std::string& text);

    bool isVisible() const;
    void setVisible(bool visible);
    // The Qt object name of the button; the UI object name is untouched.
    void setObjectName(const std::string& name);

    std::string getType() const override;

    // The demonstration instance of the control registry.
    static widget::Widget* CreateSample();

    // On every click.
    signals::signal<void()> buttonClicked;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    kvon::PushButtonImpl* getImpl() const;

private:
    signals::connections m_implSubscriptions;
};

} // namespace kvon::uiplatform::controls
