#include "LoginPageWidgetImpl.h"

#include "ui_LoginPageWidgetImpl.h"

#include <Framework/KvonApplication.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>

namespace kvon {

LoginPageWidgetImpl::LoginPageWidgetImpl(QWidget* parent)
    : QWidget(parent)
    , LoginPageWidget(this)
    , ui(std::make_shared<Ui::LoginPageWidgetImpl>())
{
    ui->setupUi(this);

    KvonApplication* app = KvonApplication::Instance();
    const QString resourceDataPath = app ? app->GetResourceDataPath() : QString();
    ui->background->setStyleSheet(
        QStringLiteral("QWidget#background {border-image: url(%1) 0 0 0 0 stretch stretch;};")
            .arg(resourceDataPath + QStringLiteral("Visual_Assets/LoginPage/background.png")));

    uiplatform::styles::StyleSheetReader::ApplyStyle(this, L"LoginPage.qss", std::wstring(), nullptr);
}

LoginPageWidgetImpl::~LoginPageWidgetImpl() = default;

QString LoginPageWidgetImpl::statusText() const
{
    return ui->messageStatus->text();
}

void LoginPageWidgetImpl::setStatusText(const QString& text)
{
    ui->messageStatus->setText(text);
}

} // namespace kvon
