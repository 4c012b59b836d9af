#pragma once

#include <Studio/Login/Login.h>

#include <QObject>

#include <memory>

class StudioMainWindow;

namespace kvon {

class LoginPageImpl;

// The sign-in feature of the studio. Loaded, it puts its page into the main
// window's page stack and follows the cloud foundation's sign-in signals.
class LoginImpl : public QObject, public Login {
    Q_OBJECT

public:
    // The window is not owned; it unregisters this feature before it goes.
    explicit LoginImpl(StudioMainWindow* mainWindow);
    ~LoginImpl() override;

    std::shared_ptr<uiplatform::widget::UIContext> getRoot() const override;
    bool login() override;

    std::shared_ptr<LoginPageImpl> page() const;

public Q_SLOTS:
    void onLoggingIn();
    void onLoggedIn();

protected:
    void onLoaded() override;

private:
    void setStatus(const QString& text);

    std::shared_ptr<LoginPageImpl> m_page;
    StudioMainWindow* m_mainWindow;
};

} // namespace kvon
