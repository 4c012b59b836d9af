/*
 * Checks three Qt helpers: the search for the main window, the flags of StylizedDialog, and
 * Restyle, which makes a widget follow a changed property that its style sheet selects on.
 */
#include <UIPlatform/Qt/QtUtils.h>
#include <UIPlatform/Qt/StylizedDialog.h>

#include "common/TestSupport.h"

#include <QMainWindow>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

TEST(QtUtilsTest, GetMainWindowFindsTopLevelMainWindow)
{
    oriv::test::app();
    EXPECT_EQ(kvon::QtUtils::GetMainWindow(), nullptr);
    // A plain top-level widget is present throughout, to show that only a QMainWindow is picked.
    // The window counts without ever being shown.
    QWidget other;
    auto window = std::make_unique<QMainWindow>();
    EXPECT_EQ(kvon::QtUtils::GetMainWindow(), window.get());
    window.reset();
    EXPECT_EQ(kvon::QtUtils::GetMainWindow(), nullptr);
}

TEST(QtUtilsTest, StylizedDialogHasNoHelpButtonAndNoStyleWhileToggleOff)
{
    oriv::test::app();
    QWidget parent;
    // The help button is asked for on purpose: the dialog must drop that flag and keep the title
    // hint.
    kvon::StylizedDialog dialog(&parent, Qt::WindowContextHelpButtonHint | Qt::WindowTitleHint);
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_EQ(dialog.parentWidget(), &parent);
    EXPECT_TRUE(dialog.styleSheet().isEmpty());
}

// The look follows a state property that the style sheet selects on: a
// polished widget is styled again at once, one not polished yet at its first
// polish.
TEST(QtUtilsTest, RestyleMakesTheLookFollowAStateProperty)
{
    oriv::test::app();
    const QColor red(255, 0, 0), blue(0, 0, 255);
    struct Case {
        const char* name;
        bool polishFirst;
    };
    for (const Case& c : {Case{"polished before the change", true}, Case{"not polished yet", false}}) {
        SCOPED_TRACE(c.name);
        QPushButton button(QStringLiteral("State"));
        button.setStyleSheet(
            QStringLiteral("QPushButton { color: #0000ff; } QPushButton[isMarked=\"true\"] { color: #ff0000; }"));
        if (c.polishFirst) {
            button.ensurePolished();
            ASSERT_EQ(button.palette().color(QPalette::ButtonText), blue);
        }
        button.setProperty("isMarked", true);
        kvon::QtUtils::Restyle(&button);
        // Restyle must not force a first polish: the attribute is set afterwards only if the
        // button was polished before.
        EXPECT_EQ(button.testAttribute(Qt::WA_WState_Polished), c.polishFirst);
        // For the unpolished button this is the first polish, and it already sees the property as
        // true.
        button.ensurePolished();
        EXPECT_EQ(button.palette().color(QPalette::ButtonText), red);
        // Both cases are polished by now, so Restyle alone has to bring back blue, with no further
        // ensurePolished.
        button.setProperty("isMarked", false);
        kvon::QtUtils::Restyle(&button);
        EXPECT_EQ(button.palette().color(QPalette::ButtonText), blue);
    }
    // A null widget is accepted and ignored.
    kvon::QtUtils::Restyle(nullptr);
}
