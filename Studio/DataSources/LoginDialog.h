#pragma once

// "Enter Credentials": asks a user name and a password for one data source.
// It checks nothing; the caller tries them and asks again when they fail.

#include <UIPlatform/Qt/StylizedDialog.h>

class QLabel;
class QLineEdit;

namespace kvon {

class LoginDialog : public StylizedDialog {
    Q_OBJECT

public:
    LoginDialog(QWidget* parent, const QString& context, const QString& userName);
    ~LoginDialog() override;

    QString userName() const;
    // As typed: blanks may belong to a password.
    QString password() const;

private:
    QLabel* m_dataSource = nullptr;
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
};

} // namespace kvon
