/*
 * Exercises a dialog through its public calls and through the form of its Qt window. Widgets added
 * to the dialog are wrapped in sections; a validator's state travels from the section to the
 * title's hasErrors property and the OK button. Modal tests queue their clicks and keys on a zero
 * timer before calling exec, because exec blocks until the dialog closes. The last tests cover
 * lifetime: what remains when the dialog or the main window is destroyed first.
 */
#include <UIPlatform/API/impl/Dialog/Dialog.h>

#include "DialogTestSupport.h"
#include "DialogTestValidator.h"
#include "UIPlatform/API/UiTestWidgets.h"

#include <UIPlatform/API/impl/Dialog/DialogQWidget.h>
#include <UIPlatform/API/impl/Dialog/DialogSection.h>
#include <UIPlatform/API/impl/Dialog/DialogSectionQWidget.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using kvon::uiplatform::StandardButton;
using kvon::uiplatform::dialog::Dialog;
using kvon::uiplatform::dialog::DialogSection;
using oriv::test::TestContainer;
using oriv::test::TestInput;
using oriv::test::dialogs::DialogTestValidator;
using oriv::test::dialogs::ModalWatchdog;
using DialogTestState = kvon::Platform::Properties::IValidator::State;

namespace {

// Builds a new dialog over a new main window for each test. The base SetUp must run first, since
// the dialog attaches its window to the main window when it is created.
class DialogTest : public oriv::test::dialogs::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_dialog = std::make_unique<Dialog>(nullptr, "Create Model", "create_model", 0x11, L"");
    }
    void TearDown() override
    {
        // The dialog goes before the main window it is attached to. Resetting an empty pointer
        // does nothing, so a test may already have destroyed either one.
        m_dialog.reset();
        MainWindowTest::TearDown();
    }

    // The cast is unchecked and m_dialog must be set, so tests that destroy the dialog keep their
    // own QPointer instead of calling this afterwards.
    kvon::DialogQWidget* widget() const { return static_cast<kvon::DialogQWidget*>(m_dialog->getQWidget()); }
    QPushButton* ok() const { return widget()->form().m_okButton; }
    QPushButton* cancelButton() const { return widget()->form().m_cancelButton; }
    bool titleHasErrors() const { return widget()->form().m_title->property("hasErrors").toBool(); }
    static QWidget* statusBar(const DialogSection& section)
    {
        return section.getQWidget()->findChild<QWidget*>(QStringLiteral("m_statusBar"));
    }

    std::unique_ptr<Dialog> m_dialog;
};

TEST_F(DialogTest, AnErrorMarksSectionAndTitleAndDisablesOk)
{
    EXPECT_EQ(m_dialog->getType(), "Dialog");
    EXPECT_EQ(widget()->form().m_title->text(), QStringLiteral("Create Model"));
    // The dialog was given nullptr as its first argument and still ends up attached to the main
    // window.
    EXPECT_EQ(widget()->parentWidget(), &mainWindow());
    auto validator = DialogTestValidator::Create();
    auto section = m_dialog->addWidget(std::make_shared<TestInput>("name"), validator);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->getType(), "DialogSection");
    EXPECT_EQ(section->getName(), "name");
    EXPECT_TRUE(ok()->isEnabled());

    validator->setState(DialogTestState::Error);
    EXPECT_TRUE(statusBar(*section)->property("hasErrors").toBool());
    EXPECT_FALSE(statusBar(*section)->property("hasWarnings").toBool());
    EXPECT_TRUE(titleHasErrors());
    EXPECT_FALSE(ok()->isEnabled());

    validator->setState(DialogTestState::Valid);
    EXPECT_FALSE(statusBar(*section)->property("hasErrors").toBool());
    EXPECT_FALSE(titleHasErrors());
    EXPECT_TRUE(ok()->isEnabled());

    // The caller's wish for OK holds after an error clears.
    m_dialog->setButtonEnabled(StandardButton::OK, false);
    validator->setState(DialogTestState::Error);
    validator->setState(DialogTestState::Valid);
    EXPECT_FALSE(ok()->isEnabled());
}

TEST_F(DialogTest, OkStaysDisabledWhileAnySectionIsInError)
{
    auto first = DialogTestValidator::Create();
    auto second = DialogTestValidator::Create();
    m_dialog->addWidget(std::make_shared<TestInput>("a"), first);
    m_dialog->addWidget(std::make_shared<TestInput>("b"), second);
    first->setState(DialogTestState::Error);
    second->setState(DialogTestState::Error);
    // One of two errors clears. Treating any Valid as the end of all errors would enable OK here,
    // although the second section is still in error.
    first->setState(DialogTestState::Valid);
    EXPECT_FALSE(ok()->isEnabled());
    EXPECT_TRUE(titleHasErrors());
    second->setState(DialogTestState::Valid);
    EXPECT_TRUE(ok()->isEnabled());

    // A warning leaves the section unmarked.
    first->setState(DialogTestState::Warning);
    EXPECT_EQ(m_dialog->getMarker(), 0);
    EXPECT_TRUE(ok()->isEnabled());
}

TEST_F(DialogTest, WrappedContainerWarningsShowOnTheSection)
{
    auto container = std::make_shared<TestContainer>("rows");
    auto section = m_dialog->addWidget(container);
    // This marker comes from the wrapped container, not from a validator. Marker 3 sets
    // hasWarnings and leaves OK enabled, unlike a validator's Error, which disables it.
    container->setMarker(3);
    EXPECT_EQ(section->getMarker(), 3);
    EXPECT_TRUE(statusBar(*section)->property("hasWarnings").toBool());
    EXPECT_TRUE(ok()->isEnabled());
}

TEST_F(DialogTest, AHandlerCanKeepTheDialogOpen)
{
    bool allow = false;
    int requests = 0;
    int accepted = 0;
    // The handler answers through the pointer: writing false keeps the dialog open, writing true
    // lets it close.
    m_dialog->acceptRequested.connect([&](bool* accept) {
        ++requests;
        *accept = allow;
    });
    m_dialog->accepted.connect([&] { ++accepted; });

    bool openAfterVeto = false;
    // Queued before exec, so it runs inside the modal loop. Capturing locals by reference works
    // because exec does not return until the dialog is closed. The first click is vetoed and the
    // second allowed, which gives two requests but one accepted signal.
    QTimer::singleShot(0, [&] {
        ok()->click();
        openAfterVeto = widget()->isVisible();
        allow = true;
        ok()->click();
    });
    // Declared before exec so that its timer runs during the modal loop; leaving the test destroys
    // the timer before it can fire.
    ModalWatchdog watchdog(widget());
    EXPECT_TRUE(m_dialog->exec());
    EXPECT_TRUE(openAfterVeto);
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(widget()->isVisible());
}

TEST_F(DialogTest, ReturnIsDroppedAndEscapeRejects)
{
    int rejected = 0;
    m_dialog->rejected.connect([&] { ++rejected; });
    // With 0x1 the Cancel button is hidden, so the test also shows that Escape rejects without it.
    m_dialog->setButtons(0x1);
    EXPECT_TRUE(cancelButton()->isHidden());
    bool openAfterReturn = false;
    QTimer::singleShot(0, [&] {
        // A QDialog normally clicks its default button on Return or Enter. Both keys are tried,
        // since the main and keypad keys have different codes, and visibility is read before
        // Escape ends the run.
        QTest::keyClick(widget(), Qt::Key_Return);
        QTest::keyClick(widget(), Qt::Key_Enter);
        openAfterReturn = widget()->isVisible();
        QTest::keyClick(widget(), Qt::Key_Escape);
    });
    ModalWatchdog watchdog(widget());
    EXPECT_FALSE(m_dialog->exec());
    EXPECT_TRUE(openAfterReturn);
    EXPECT_EQ(rejected, 1);
}

TEST_F(DialogTest, OkIsNotAcceptedWhileDisabled)
{
    auto validator = DialogTestValidator::Create();
    m_dialog->addWidget(std::make_shared<TestInput>("a"), validator);
    validator->setState(DialogTestState::Error);
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
        // Calls accept directly, because a click on a disabled button does nothing and would not
        // reach the check inside accept.
        widget()->accept();
        stillOpen = widget()->isVisible();
        // The close button still works while OK is disabled; it ends the run, and exec returns
        // false.
        widget()->form().m_closeButton->click();
    });
    ModalWatchdog watchdog(widget());
    EXPECT_FALSE(m_dialog->exec());
    EXPECT_TRUE(stillOpen);
}

TEST_F(DialogTest, RemovingTheLastWidgetOfASectionRemovesTheSection)
{
    auto a = std::make_shared<TestInput>("a");
    auto b = std::make_shared<TestInput>("b");
    auto section = m_dialog->addWidget(a);
    section->addWidget(b);
    // Two inputs but one child: the dialog's children are the sections, not the widgets inside
    // them.
    ASSERT_EQ(m_dialog->getChildren().size(), 1u);

    // The caller names only the widget; the dialog finds the section that holds it. The section
    // stays because b is still inside.
    m_dialog->removeWidget(a);
    EXPECT_FALSE(section->contains(a));
    EXPECT_TRUE(section->contains(b));
    EXPECT_EQ(m_dialog->getChildren().size(), 1u);

    m_dialog->removeWidget(b);
    EXPECT_TRUE(m_dialog->getChildren().empty());
    // The local pointer keeps the section alive, so its cleared parent can be checked after the
    // dialog has dropped it.
    EXPECT_EQ(section->getParent(), nullptr);

    // A widget no section holds, and a null one, change nothing.
    m_dialog->removeWidget(std::make_shared<TestInput>("c"));
    m_dialog->removeWidget(nullptr);
    EXPECT_EQ(m_dialog->addWidget(nullptr), nullptr);
}

TEST_F(DialogTest, AddingASectionKeepsItAndReplacesItsValidator)
{
    auto first = DialogTestValidator::Create();
    auto replacement = DialogTestValidator::Create();
    auto section = std::make_shared<DialogSection>(std::make_shared<TestInput>("a"), first, "own");
    // A section passed in is added as it is and returned, not wrapped in a second section.
    EXPECT_EQ(m_dialog->addWidget(section, replacement), section);
    EXPECT_EQ(section->getValidator(), replacement);
    first->setState(DialogTestState::Error);
    EXPECT_TRUE(ok()->isEnabled()) << "the replaced validator is no longer followed";
    replacement->setState(DialogTestState::Error);
    EXPECT_FALSE(ok()->isEnabled());
}

TEST_F(DialogTest, SectionsAreStripedByLayoutPosition)
{
    std::vector<std::shared_ptr<DialogSection>> sections;
    for (const char* name : {"a", "b", "c"})
        sections.push_back(m_dialog->addWidget(std::make_shared<TestInput>(name)));
    m_dialog->addSpacer();
    sections.push_back(m_dialog->addWidget(std::make_shared<TestInput>("d")));
    // Counting from 0, a, b and c take positions 0, 1 and 2, the spacer takes 3 and d takes 4.
    // Even positions are true, so d is true; counting sections alone would put d at 3 and make it
    // false.
    const bool expected[] = {true, false, true, true};
    for (size_t i = 0; i < sections.size(); ++i)
        EXPECT_EQ(sections[i]->getQWidget()->property("isIndexPair").toBool(), expected[i]) << i;
}

TEST_F(DialogTest, TitleAndButtonTexts)
{
    EXPECT_TRUE(m_dialog->setTitle("Other"));
    EXPECT_EQ(m_dialog->getTitle(), "Other");
    EXPECT_EQ(widget()->form().m_title->text(), QStringLiteral("Other"));
    m_dialog->setButtonText(StandardButton::OK, "Create");
    // Text for a button the dialog does not have is dropped; the checks below show that neither OK
    // nor Cancel picks it up.
    m_dialog->setButtonText(StandardButton::Custom, "ignored");
    EXPECT_EQ(ok()->text(), QStringLiteral("Create"));
    EXPECT_EQ(cancelButton()->text(), QStringLiteral("Cancel"));
    m_dialog->setPosition(40, 30);
    EXPECT_EQ(widget()->pos(), QPoint(40, 30));
}

TEST_F(DialogTest, ASectionKeptByTheCallerOutlivesTheDialog)
{
    auto input = std::make_shared<TestInput>("a");
    std::shared_ptr<DialogSection> section = m_dialog->addWidget(input);
    // A QPointer turns null when its widget is deleted, so survival can be tested without touching
    // freed memory.
    QPointer<QWidget> sectionWidget = section->getQWidget();
    m_dialog.reset();
    ASSERT_FALSE(sectionWidget.isNull());
    // Qt deletes child widgets with their parent, so the section's widget survives only if it was
    // detached before the dialog's window went.
    EXPECT_EQ(sectionWidget->parentWidget(), nullptr);
    EXPECT_TRUE(section->contains(input));
}

TEST_F(DialogTest, TheDialogWindowSurvivesTheMainWindow)
{
    QPointer<QWidget> window = widget();
    // The qualified call skips this fixture's own TearDown, which would destroy the dialog first,
    // and removes just the main window.
    MainWindowTest::TearDown();
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->parentWidget(), nullptr);
    // Detached from the main window, the window still belongs to the dialog and is deleted with
    // it.
    m_dialog.reset();
    EXPECT_TRUE(window.isNull());
}

} // namespace
