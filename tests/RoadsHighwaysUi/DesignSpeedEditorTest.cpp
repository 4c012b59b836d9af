// The design-speed editor as a user meets it: confirmed untouched it gives
// "30", letters do not go in, an emptied field gives an empty text, and
// Cancel gives false.

#include <RoadsHighwaysUi/DrawTools/DesignSpeedEditor.h>

#include <UIPlatform/API/LabeledEditableText.h>
#include <UIPlatform/API/impl/Dialog/DialogQWidget.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QTimer>

#include <functional>

namespace {

struct EditorRun {
    bool accepted = false;
    std::string value;
};

// Runs the editor; `act` types into its field, then OK or Cancel is clicked.
EditorRun runEditor(const std::function<void(QLineEdit*)>& act, bool ok)
{
    oriv::test::app();
    kvon::DesignSpeedEditor editor;
    auto* dialog = static_cast<kvon::DialogQWidget*>(editor.getQWidget());
    QTimer::singleShot(0, [&] {
        QLineEdit* line = nullptr;
        for (QLineEdit* candidate : dialog->findChildren<QLineEdit*>())
            if (candidate->text() == QStringLiteral("30"))
                line = candidate;
        if (line && act) {
            line->setFocus();
            act(line);
        }
        (ok ? dialog->form().m_okButton : dialog->form().m_cancelButton)->click();
    });
    // Against a hang: a dialog still open after a minute is closed.
    QTimer::singleShot(60000, dialog, [dialog] { dialog->close(); });
    EditorRun run;
    run.accepted = editor.exec();
    run.value = editor.getValue();
    return run;
}

TEST(DesignSpeedEditor, ConfirmedUntouchedItGivesThirtyAndTakesOnlyWholeNumbers)
{
    struct Case {
        const char* what;
        std::function<void(QLineEdit*)> act;
        bool ok;
        bool accepted;
        std::string value;
    };
    const Case cases[] = {
        {"untouched", nullptr, true, true, "30"},
        {"letters",
         [](QLineEdit* l) {
             QTest::keyClicks(l, "ab");
             QTest::keyClick(l, Qt::Key_Return);
         },
         true, true, "30"},
        {"a new speed",
         [](QLineEdit* l) {
             l->selectAll();
             QTest::keyClicks(l, "60");
             QTest::keyClick(l, Qt::Key_Return); // the field commits its text
         },
         true, true, "60"},
        {"emptied",
         [](QLineEdit* l) {
             l->selectAll();
             QTest::keyClick(l, Qt::Key_Backspace);
             QTest::keyClick(l, Qt::Key_Return);
         },
         true, true, ""},
        {"cancelled", nullptr, false, false, "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EditorRun run = runEditor(c.act, c.ok);
        EXPECT_EQ(run.accepted, c.accepted);
        EXPECT_EQ(run.value, c.value);
    }
}

// With the speeds of the design standards, a speed outside them is refused
// whole with the range in words, by Return and by OK (which keeps the
// dialog open); one inside them is taken.
TEST(DesignSpeedEditor, RefusesASpeedOutsideTheStandardsWholeAndKeepsTheDialogOpen)
{
    oriv::test::app();
    kvon::DesignSpeedEditor editor;
    editor.setSpeedRange(30.0, 130.0);
    auto* dialog = static_cast<kvon::DialogQWidget*>(editor.getQWidget());
    QLineEdit* line = nullptr;
    QString afterReturn, tip;
    bool openAfterOk = false;
    const auto type = [&](const char* text) {
        // Focused as a user focuses it: the box keeps what it held before.
        QApplication::setActiveWindow(dialog);
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, text);
    };
    QTimer::singleShot(0, [&] {
        for (QLineEdit* candidate : dialog->findChildren<QLineEdit*>())
            if (candidate->text() == QStringLiteral("30"))
                line = candidate;
        if (!line) {
            dialog->close();
            return;
        }
        type("1000");
        QTest::keyClick(line, Qt::Key_Return);
        afterReturn = line->text();
        tip = QToolTip::text();
        type("1000");
        QTest::mouseClick(dialog->form().m_okButton, Qt::LeftButton);
        QTimer::singleShot(0, [&] {
            openAfterOk = dialog->isVisible();
            type("80");
            QTest::mouseClick(dialog->form().m_okButton, Qt::LeftButton);
        });
    });
    QTimer::singleShot(60000, dialog, [dialog] { dialog->close(); });
    ASSERT_TRUE(editor.exec());
    EXPECT_EQ(afterReturn, QStringLiteral("30"));
    EXPECT_EQ(tip, QStringLiteral("Enter a value between 30 and 130"));
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(editor.getValue(), "80");
}

} // namespace
