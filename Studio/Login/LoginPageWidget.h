#pragma once

#include <UIPlatform/API/Widget.h>

class QWidget;

namespace kvon {

// The UI-platform side of the sign-in page widget, named "LoginPageWidget".
// The Qt side is the object that derives from both.
class LoginPageWidget : public uiplatform::widget::Widget {
public:
    ~LoginPageWidget() override;

    std::string getType() const override;

protected:
    // `qwidget` is the Qt side of the same object.
    explicit LoginPageWidget(QWidget* qwidget);
};

} // namespace kvon
