#include "LoginPageWidget.h"

#include <UIPlatform/API/WidgetImpl.h>

#include <QWidget>

namespace kvon {

namespace {

// Points at the Qt side of the page, which is the same object as the
// platform widget and so never outlived by it.
class LoginPageQtSide : public WidgetImpl {
public:
    explicit LoginPageQtSide(QWidget* widget)
        : WidgetImpl(std::wstring(), std::wstring())
        , m_widget(widget)
    {
    }

    QWidget* getQWidget() const override { return m_widget; }

private:
    QWidget* m_widget;
};

} // namespace

LoginPageWidget::LoginPageWidget(QWidget* qwidget)
    : Widget(std::make_unique<LoginPageQtSide>(qwidget))
{
    setName("LoginPageWidget");
    buildURI();
}

LoginPageWidget::~LoginPageWidget() = default;

std::string LoginPageWidget::getType() const
{
    return "LoginPageWidget";
}

} // namespace kvon
