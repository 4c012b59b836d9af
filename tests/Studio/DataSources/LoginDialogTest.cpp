#include <common/TestSupport.h>

#include <Studio/DataSources/LoginDialog.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

TEST(LoginDialog, ReturnsTheTrimmedUserNameAndThePasswordAsTyped)
{
    oriv::test::app();
    kvon::LoginDialog dialog(nullptr, QStringLiteral("Parcels on db"), QStringLiteral("u"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Enter Credentials"));
    auto* context = dialog.findChild<QLabel*>(QStringLiteral("labelDataSource"));
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->text(), QStringLiteral("Parcels on db"));
    EXPECT_TRUE(context->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    auto* user = dialog.findChild<QLineEdit*>(QStringLiteral("leUserName"));
    auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("lePassword"));
    ASSERT_TRUE(user && password);
    EXPECT_EQ(user->text(), QStringLiteral("u"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);

    // OK accepts even with empty fields.
    user->clear();
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.findChild<QPushButton*>(QStringLiteral("pbOk"))->click(); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(dialog.userName().isEmpty());
    EXPECT_TRUE(dialog.password().isEmpty());

    // Blanks around a user name go; a password keeps them (they may be part of it).
    user->setText(QStringLiteral("  admin "));
    password->setText(QStringLiteral(" s3cret "));
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.findChild<QPushButton*>(QStringLiteral("pbCancel"))->click(); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(dialog.userName(), QStringLiteral("admin"));
    EXPECT_EQ(dialog.password(), QStringLiteral(" s3cret ")) << "the fields keep what was typed";
}

} // namespace
