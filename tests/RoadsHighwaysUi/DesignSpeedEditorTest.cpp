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

} // namespace
