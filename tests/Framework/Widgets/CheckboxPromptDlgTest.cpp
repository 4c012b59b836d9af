#include <common/TestSupport.h>

#include <Framework/Widgets/CheckboxPromptDlg.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

namespace {

using kvon::CheckboxPromptDlg;

QPushButton* promptButton(CheckboxPromptDlg& prompt, const char* name)
{
    return prompt.findChild<QPushButton*>(QString::fromLatin1(name));
}

TEST(CheckboxPromptDlgTest, TheGivenTextsReplaceTheDefaultsAndAnEmptyCancelTextLeavesOnlyOk)
{
    oriv::test::app();
    CheckboxPromptDlg two(nullptr, QStringLiteral("Consent"), QStringLiteral("Send it?"), QStringLiteral("Send"),
                          QStringLiteral("Keep"), QStyle::SP_MessageBoxInformation);
    EXPECT_EQ(two.windowTitle(), QStringLiteral("Consent"));
    EXPECT_EQ(promptButton(two, "okButton")->text(), QStringLiteral("Send"));
    EXPECT_EQ(promptButton(two, "cancelButton")->text(), QStringLiteral("Keep"));
    EXPECT_FALSE(promptButton(two, "cancelButton")->isHidden());
    EXPECT_EQ(two.findChild<QCheckBox*>(QStringLiteral("ShowFlagCheckBox"))->text(),
              QStringLiteral("Don't show this prompt message again."));

    CheckboxPromptDlg one(nullptr, QStringLiteral("Notice"), QStringLiteral("Read this."), QStringLiteral("OK"),
                          QString(), QStyle::SP_MessageBoxWarning);
    EXPECT_TRUE(promptButton(one, "cancelButton")->isHidden());
    EXPECT_FALSE(promptButton(one, "okButton")->isHidden());
}

TEST(CheckboxPromptDlgTest, TheCheckBoxStartsClearAndIsReadAfterEitherButton)
{
    oriv::test::app();
    struct Case {
        const char* button;
        bool check;
        int result;
    };
    for (const Case& c : {Case{"okButton", true, QDialog::Accepted}, Case{"cancelButton", true, QDialog::Rejected},
                          Case{"okButton", false, QDialog::Accepted}}) {
        CheckboxPromptDlg prompt(nullptr, QStringLiteral("t"), QStringLiteral("x"), QStringLiteral("OK"),
                                 QStringLiteral("Cancel"), QStyle::SP_MessageBoxInformation);
        EXPECT_FALSE(prompt.IsChecked());
        QTimer::singleShot(0, &prompt, [&] {
            prompt.findChild<QCheckBox*>(QStringLiteral("ShowFlagCheckBox"))->setChecked(c.check);
            promptButton(prompt, c.button)->click();
        });
        EXPECT_EQ(prompt.exec(), c.result) << c.button;
        EXPECT_EQ(prompt.IsChecked(), c.check) << c.button;
    }
}

} // namespace
