#pragma once

// Qt side of the Button control: hosts one QElidePushButton, carries the
// control's property changes to it and reports clicks and toggles.

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <signals.h>

#include <string>

namespace kvon {

namespace uiplatform::qt {
class QElidePushButton;
}

class ButtonImpl : public QtHostWidgetImpl {
public:
    // Made under `host` when given: the widget that will hold the button.
    ButtonImpl(const std::string& name, const std::wstring& styleSheetFileName,
               const std::wstring& configStyleSheetFileName, QWidget* host = nullptr);
    ~ButtonImpl() override;

    // Null once Qt destroyed the button.
    uiplatform::qt::QElidePushButton* button() const;

    void setEnabled(bool enabled);
    void setVisible(bool visible);
    void setChecked(bool checked);
    void setCheckable(bool checkable);
    void setDown(bool down);
    void setText(const std::string& text);
    // The icon is drawn by the style sheets: the name stands for the image
    // aliases "tmpIconName" and "<object name>_tmpIconName".
    void setIconName(const std::string& iconName);

    signals::signal<void()> clicked;
    signals::signal<void(bool)> toggled;

private:
    std::string m_iconName;
};

} // namespace kvon
