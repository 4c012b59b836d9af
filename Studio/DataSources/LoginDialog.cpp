#include "LoginDialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace kvon {

LoginDialog::LoginDialog(QWidget* parent, const QString& context, const QString& userName)
    : StylizedDialog(parent, Qt::WindowFlags(), L"BaseStyle.qss")
{
    setObjectName(QStringLiteral("LoginDialog"));
    const auto formText = [](const char* text) { return QCoreApplication::translate("LoginDialog", text); };
    setWindowTitle(formText("Enter Credentials"));
    resize(280, 239);
    setSizeGripEnabled(false);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* intro = new QLabel(formText("Enter credentials for:"), this);
    intro->setObjectName(QStringLiteral("label_4"));
    layout->addWidget(intro);
    m_dataSource = new QLabel(this);
    m_dataSource->setObjectName(QStringLiteral("labelDataSource"));
    QFont bold = m_dataSource->font();
    bold.setWeight(75);
    m_dataSource->setFont(bold);
    m_dataSource->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                          | Qt::LinksAccessibleByMouse);
    layout->addWidget(m_dataSource);
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto* userLabel = new QLabel(formText("&User Name:"), this);
    userLabel->setObjectName(QStringLiteral("label"));
    layout->addWidget(userLabel);
    m_userName = new QLineEdit(this);
    m_userName->setObjectName(QStringLiteral("leUserName"));
    userLabel->setBuddy(m_userName);
    layout->addWidget(m_userName);
    auto* passwordLabel = new QLabel(formText("&Password:"), this);
    passwordLabel->setObjectName(QStringLiteral("label_2"));
    layout->addWidget(passwordLabel);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("lePassword"));
    m_password->setEchoMode(QLineEdit::Password);
    passwordLabel->setBuddy(m_password);
    layout->addWidget(m_password);
    layout->addItem(new QSpacerItem(20, 32, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(formText("OK"), this);
    ok->setObjectName(QStringLiteral("pbOk"));
    auto* cancel = new QPushButton(formText("Cancel"), this);
    cancel->setObjectName(QStringLiteral("pbCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_dataSource->setText(context);
    m_userName->setText(userName);
    ok->setEnabled(true);
}

LoginDialog::~LoginDialog() = default;

QString LoginDialog::userName() const
{
    return m_userName->text().trimmed();
}

QString LoginDialog::password() const
{
    return m_password->text();
}

} // namespace kvon
