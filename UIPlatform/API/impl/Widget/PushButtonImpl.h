#pragma once

// Qt side of the PushButton control: hosts one QElidePushButton named
// "m_pushButton" and reports each click with the button's checked state.
// Once Qt has destroyed the button the setters do nothing and the getters
// read false and the empty text.

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <signals.h>

#include <QMetaObject>

#include <string>

namespace kvon {

namespace uiplatform::qt {
class QElidePushButton;
}

class PushButtonImpl : public QtHostWidgetImpl {
public:
    // An empty style sheet applies only the configuration sheet.
    PushButtonImpl(const std::string& text, const std::wstring& styleSheetFileName,
                   const std::wstring& configStyleSheetFileName, const std::string& tooltip = std::string());
    ~PushButtonImpl() override;

    uiplatform::qt::QElidePushButton* button() const;

    // The Qt text, padding included.
    std::string getText() const;
    bool isEnabled() const;
    bool isVisible() const;
    void setEnabled(bool enabled);
    void setVisible(bool visible);
    void setObjectName(const std::string& name);
    // The Qt text as it is given: no padding.
    void setText(const std::string& text);

    signals::signal<void(bool)> clicked;

private:
    QMetaObject::Connection m_clickConnection;
};

} // namespace kvon
