#pragma once

#include <Studio/Login/LoginPageWidget.h>

#include <QWidget>

#include <memory>

namespace Ui {
class LoginPageWidgetImpl;
}

namespace kvon {

// The sign-in page: the branding image over a centred status line, on a
// stretched background image.
class LoginPageWidgetImpl : public QWidget, public LoginPageWidget {
    Q_OBJECT

public:
    explicit LoginPageWidgetImpl(QWidget* parent = nullptr);
    ~LoginPageWidgetImpl() override;

    QString statusText() const;
    void setStatusText(const QString& text);

private:
    std::shared_ptr<Ui::LoginPageWidgetImpl> ui;
};

} // namespace kvon
