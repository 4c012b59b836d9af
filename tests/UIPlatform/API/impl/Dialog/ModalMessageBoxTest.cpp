/*
 * Checks the message box from construction to the end of its run: which buttons show, what result
 * each way of ending gives, when the dimming stops, and how the labels and the button row follow
 * the setters. Runs are driven from inside, by timer callbacks queued before the blocking show().
 * A second fixture loads the shipped resources on top of the first, so that grabbed pixels can be
 * compared with sheet colours. The masks are mostly decimal here: 1 is OK, 16 is Cancel and 256 is
 * Custom, so 17 shows two buttons and 273 shows all three.
 */
#include <UIPlatform/API/impl/Dialog/ModalMessageBox.h>

#include "DialogTestSupport.h"
#include "../../PanelTestSupport.h"

#include <UIPlatform/API/impl/Dialog/GenericModalDialog.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>

#include <UIPlatform/API/Qt/PanelQWidget.h>
#include <UIPlatform/API/Qt/UIPlatformQWindow.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QSpacerItem>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using kvon::uiplatform::ModalMessageBox;
using kvon::uiplatform::StandardButton;
using oriv::test::dialogs::dialogButton;
using oriv::test::dialogs::ModalWatchdog;

namespace {

class ModalMessageBoxTest : public oriv::test::dialogs::MainWindowTest {
protected:
    static QWidget* windowOf(const ModalMessageBox& box) { return box.getQWidget()->window(); }

    static QLabel* label(const ModalMessageBox& box, const char* name)
    {
        // findChild searches the whole tree below the panel and returns null if no label has this
        // object name.
        return box.getQWidget()->findChild<QLabel*>(QString::fromLatin1(name));
    }

};

// The done-when check: the Custom button labelled by the caller ends the
// run with 256 while the main window is dimmed, and the dimming is gone after.
TEST_F(ModalMessageBoxTest, CustomButtonEndsTheRunUnderTheDimming)
{
    ModalMessageBox box("Upgrade needed", "This model was created in an earlier version.", 273, true);
    box.setButtonText(256, "Upgrade Model");
    QPushButton* custom = dialogButton(box, "m_pushButtonCustom");
    // The callback below clicks through this pointer, so a missing button has to stop the test
    // here.
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->text(), QStringLiteral("Upgrade Model"));
    EXPECT_TRUE(dimmedOnce()) << "the light box dims from construction on";

    bool dimmedDuringRun = false;
    bool windowShown = false;
    // Both states are read before the click: once the run has ended the covers are gone and the
    // window is hidden, so a later look would say nothing about the run.
    QTimer::singleShot(0, [&] {
        dimmedDuringRun = dimmedOnce();
        windowShown = windowOf(box)->isVisible() && windowOf(box)->isModal();
        // mouseClick sends press and release events to the button, so its mouse handling is tested
        // too, which a plain click() would bypass.
        QTest::mouseClick(custom, Qt::LeftButton);
    });
    ModalWatchdog watchdog(windowOf(box));
    EXPECT_EQ(box.show(), StandardButton::Custom);
    EXPECT_TRUE(dimmedDuringRun);
    EXPECT_TRUE(windowShown);
    EXPECT_TRUE(covers().isEmpty());
    EXPECT_FALSE(windowOf(box)->isVisible());
}

TEST_F(ModalMessageBoxTest, KeysPressOnlyButtonsThatAreShown)
{
    {
        // Each block holds its own box and watchdog, and both are destroyed before the next box is
        // built.
        ModalMessageBox box("Delete the bookmark?", 17, true);
        QTimer::singleShot(0, [&] { oriv::test::dialogs::pressKey(windowOf(box), Qt::Key_Escape); });
        ModalWatchdog watchdog(windowOf(box));
        EXPECT_EQ(box.show(), StandardButton::Cancel);
        EXPECT_TRUE(covers().isEmpty());
    }
    {
        // Return presses the button with the focus: OK, as built.
        ModalMessageBox box("Delete the bookmark?", 17, false);
        QTimer::singleShot(0, [&] { oriv::test::dialogs::pressKey(windowOf(box), Qt::Key_Return); });
        ModalWatchdog watchdog(windowOf(box));
        EXPECT_EQ(box.show(), StandardButton::OK);
    }
    {
        // Mask 1 leaves Cancel hidden, so Escape has no shown button to press.
        ModalMessageBox box("Folder Not Empty", "Specify an empty folder.", 1, true);
        bool stillRunning = false;
        QTimer::singleShot(0, [&] { oriv::test::dialogs::pressKey(windowOf(box), Qt::Key_Escape); });
        // Fires well after the Escape sent at 0 ms. Had Escape ended the run, stillRunning would
        // have kept its false; otherwise the click on OK is what lets show() return.
        QTimer::singleShot(150, [&] {
            stillRunning = windowOf(box)->isVisible();
            dialogButton(box, "m_pushButtonOK")->click();
        });
        ModalWatchdog watchdog(windowOf(box));
        EXPECT_EQ(box.show(), StandardButton::OK);
        EXPECT_TRUE(stillRunning) << "Escape must do nothing without a Cancel button";
    }
}

TEST_F(ModalMessageBoxTest, HiddenFromOutsideItEndsWithNoButtonAndStopsDimming)
{
    ModalMessageBox box("text", 17, true);
    // No button is involved here: the box has to notice that its window was hidden, and end the
    // run by itself.
    QTimer::singleShot(0, [&] { windowOf(box)->hide(); });
    // Lives to the end of the test, so it spans the second run as well.
    ModalWatchdog watchdog(windowOf(box));
    EXPECT_EQ(box.show(), StandardButton::NoButton);
    EXPECT_TRUE(covers().isEmpty()) << "the dimming ends with the run, not with the box";

    // The box can run again.
    QTimer::singleShot(0, [&] { dialogButton(box, "m_pushButtonCancel")->click(); });
    // The second run reports its own button: the NoButton left by the first run must not carry
    // over.
    EXPECT_EQ(box.show(), StandardButton::Cancel);
}

TEST_F(ModalMessageBoxTest, EnabledCloseButtonEndsTheRunWithCancel)
{
    ModalMessageBox box("text", 1, false);
    EXPECT_FALSE(box.isCloseButtonEnabled());
    box.enableCloseButton(true);
    QAbstractButton* close = box.getQWidget()->findChild<QAbstractButton*>(QStringLiteral("m_PanelCloseButton"));
    // The callback dereferences this pointer during the run, so the lookup must have succeeded by
    // now.
    ASSERT_NE(close, nullptr);
    bool closeShown = false;
    QTimer::singleShot(0, [&] {
        closeShown = box.isCloseButtonEnabled();
        close->click();
    });
    ModalWatchdog watchdog(windowOf(box));
    // OK is the only button in the mask, so Cancel can come from nothing but the close button.
    EXPECT_EQ(box.show(), StandardButton::Cancel);
    EXPECT_TRUE(closeShown);
}

TEST_F(ModalMessageBoxTest, ButtonsFollowTheFlagsTextsAndAlignment)
{
    // This box is never run. The setters must therefore work on a window that is not up, and the
    // buttons are asked for isHidden(), since isVisible() would be false for each of them.
    ModalMessageBox box(17, false);
    EXPECT_EQ(box.getType(), "kvon::uiplatform::ModalMessageBox");
    QPushButton* ok = dialogButton(box, "m_pushButtonOK");
    QPushButton* cancel = dialogButton(box, "m_pushButtonCancel");
    QPushButton* custom = dialogButton(box, "m_pushButtonCustom");
    EXPECT_FALSE(ok->isHidden());
    EXPECT_FALSE(cancel->isHidden());
    EXPECT_TRUE(custom->isHidden());
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));

    box.setButtonText(17, "Same");
    // The bit 0x1000 matches none of the three buttons and is ignored, while 16 still takes
    // effect: Cancel gets the tip and OK keeps none.
    box.setButtonToolTip(0x1000 | 16, "tip");
    EXPECT_EQ(ok->text(), QStringLiteral("Same"));
    EXPECT_EQ(cancel->text(), QStringLiteral("Same"));
    EXPECT_TRUE(ok->toolTip().isEmpty());
    EXPECT_EQ(cancel->toolTip(), QStringLiteral("tip"));
    // Named, but still hidden: only the constructor's flags show a button.
    box.setButtonText(256, "Third");
    EXPECT_EQ(custom->text(), QStringLiteral("Third"));
    EXPECT_TRUE(custom->isHidden());

    // Left-aligned: the left spacer gives way, the right one takes the room.
    auto* row = box.getQWidget()->findChild<QFrame*>(QStringLiteral("m_buttonRow"));
    ASSERT_NE(row, nullptr);
    QLayout* layout = row->layout();
    // The spacers are the first and the last item of the row. spacerItem() returns null for an
    // item that is a widget or a layout, hence the assertion before the policies are read.
    QSpacerItem* left = layout->itemAt(0)->spacerItem();
    QSpacerItem* right = layout->itemAt(layout->count() - 1)->spacerItem();
    ASSERT_TRUE(left && right);
    // One spacer expands while the other is Ignored. With the left one expanding, the buttons are
    // pushed to the right; setButtonsLeftAligned(true) swaps the two policies.
    EXPECT_EQ(left->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(right->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    EXPECT_TRUE(box.setButtonsLeftAligned(true));
    EXPECT_TRUE(box.areButtonsLeftAligned());
    // These are the pointers fetched before the call, so the spacers have to be changed in place:
    // replacing them would leave both pointers dangling.
    EXPECT_EQ(left->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    EXPECT_EQ(right->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

TEST_F(ModalMessageBoxTest, TitleShowsOnlyWhenSetAndTheWindowIsNamed)
{
    // This constructor takes a message but no title, so the title label stays hidden until
    // setTitle fills it.
    ModalMessageBox box("message", 1, false);
    QLabel* title = label(box, "m_Title");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isHidden());
    EXPECT_TRUE(box.setTitle("Unable to Open Model"));
    EXPECT_FALSE(title->isHidden());
    EXPECT_EQ(title->text(), QStringLiteral("Unable to Open Model"));
    EXPECT_EQ(box.getTitle(), "Unable to Open Model");
    EXPECT_EQ(windowOf(box)->objectName(), QStringLiteral("ModalMessageBoxQWidget"));
    // Application modality blocks input to the other windows of the application, not just to the
    // parent window.
    EXPECT_EQ(windowOf(box)->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(label(box, "m_Text")->text(), QStringLiteral("message"));
}

// Outside data shows as it is; only a caller's template becomes rich text.
TEST_F(ModalMessageBoxTest, MessagesArePlainTextUnlessMarkedAsTemplate)
{
    const std::string hostile = "Cannot open <a href=\"file:///etc/passwd\">model</a> <b>x</b>";
    ModalMessageBox box(hostile, 1, false);
    QLabel* text = label(box, "m_Text");
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    // text() returns the source string in either format, so this shows that nothing was escaped or
    // stripped; it is the PlainText format above that makes the tags appear as characters.
    EXPECT_EQ(text->text().toStdString(), hostile);
    EXPECT_FALSE(text->openExternalLinks());

    box.setRichText(true);
    EXPECT_EQ(text->textFormat(), Qt::RichText);
    // The switch reaches the message label only. A title keeps its tags as visible characters even
    // in a rich text box.
    EXPECT_EQ(label(box, "m_Title")->textFormat(), Qt::PlainText);
}

TEST_F(ModalMessageBoxTest, LongMessageWrapsAtTheMaximumWidthAndShortOneDoesNot)
{
    ModalMessageBox box("short", 1, false);
    QWidget* content = box.getQWidget()->findChild<QWidget*>(QStringLiteral("MessageBoxWidget"));
    ASSERT_NE(content, nullptr);
    // A small limit makes the wrap easy to reach: the long message below is 40 times five
    // characters, 200 in all, far too wide for one line of 300 pixels at usual font sizes.
    content->setMaximumWidth(300);
    QLabel* text = label(box, "m_Text");

    bool wrapped = false;
    int heightOnOneLine = 0;
    QTimer::singleShot(0, [&] {
        // Taken while the text is still "short", as the one-line height that the wrapped label
        // must exceed.
        heightOnOneLine = text->height();
        QString words;
        for (int i = 0; i < 40; ++i)
            words += QStringLiteral("word ");
        box.setText(words.toStdString());
        // The layouts pass the new size up one level per event round.
        wrapped = oriv::test::waitFor([&] { return text->wordWrap(); });
        // The click comes last because wrapping depends on the layout of the shown window, so the
        // run has to go on until the wrap has been seen.
        dialogButton(box, "m_pushButtonOK")->click();
    });
    ModalWatchdog watchdog(windowOf(box));
    EXPECT_EQ(box.show(), StandardButton::OK);
    EXPECT_TRUE(wrapped);
    EXPECT_LE(content->width(), 300);
    EXPECT_GT(text->minimumHeight(), heightOnOneLine) << "the wrapped message grows in height";

    // No events are processed between this call and the checks, so setText itself must turn
    // wrapping off and clear the minimum width, without waiting for a layout pass.
    box.setText("short again");
    EXPECT_FALSE(text->wordWrap());
    EXPECT_EQ(text->minimumWidth(), 0);
}

// The boxes as the application shows them, on the shipped sheets.
class ModalBoxOnShippedSheetsTest : public ModalMessageBoxTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first and the platform last; TearDown undoes the steps in reverse
        // order.
        ModalMessageBoxTest::SetUp();
        kvon::uiplatform::styles::StyleSheetReader::DisableCaching(true);
        kvon::uiplatform::service::UIPlatform::Initialize(oriv::test::panels::shippedResources(), nullptr, true,
                                                          false);
    }
    void TearDown() override
    {
        kvon::uiplatform::service::UIPlatform::Shutdown();
        // The switch is static and outlives the fixture, so it must be set back, or later tests in
        // the same process would run without the cache.
        kvon::uiplatform::styles::StyleSheetReader::DisableCaching(false);
        ModalMessageBoxTest::TearDown();
    }

    // The box's window as it shows during its run, ended with OK.
    template <typename Box>
    static QImage shownWindow(Box& box)
    {
        // Stays null if the callback never ran, which the caller checks before it reads pixels.
        QImage image;
        QTimer::singleShot(0, [&] {
            // Grabbed before the click, while the window is still up. ARGB32 stores colours
            // without premultiplied alpha, so a pixel can be compared directly with a QColor.
            image = box.getQWidget()->window()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            dialogButton(box, "m_pushButtonOK")->click();
        });
        ModalWatchdog watchdog(box.getQWidget()->window());
        EXPECT_EQ(box.show(), StandardButton::OK);
        return image;
    }
};

// The window is translucent: a panel background left unpainted shows black
// on a desktop without compositing, whatever colour the sheet names.
TEST_F(ModalBoxOnShippedSheetsTest, PanelShowsTheBackgroundItsSheetNames)
{
    // The alpha defaults to 255 and fromRgba keeps the alpha of the pixel, so a spot left
    // transparent fails the comparison as well as one in a wrong colour.
    const QColor sheetBackground(45, 49, 56);
    ModalMessageBox message("Unable to Open Model", "The model file is damaged.", StandardButton::OK, true);
    ModalMessageBox upgraded("Model Upgraded", "Some model features were modified.", StandardButton::OK, true,
                             L"ModalMessageBoxDefault.qss");
    kvon::uiplatform::GenericModalDialog dialog("Delete the bookmark?", StandardButton::OK);
    // Elements of a braced list are evaluated from left to right, so the three boxes, all built by
    // now, run one after another here.
    const std::vector<std::pair<const char*, QImage>> shown = {
        {"message box", shownWindow(message)},
        {"message box, default sheet", shownWindow(upgraded)},
        {"modal dialog", shownWindow(dialog)},
    };
    for (const auto& [name, image] : shown) {
        SCOPED_TRACE(name);
        // A null image has no pixels to sample. The two sample columns mirror each other: in an
        // image 200 pixels wide they are 3 and 196, each three columns in from its edge.
        ASSERT_FALSE(image.isNull());
        // Inside the 1-pixel border, beside the content, halfway down.
        for (const QPoint at : {QPoint(3, image.height() / 2), QPoint(image.width() - 4, image.height() / 2)})
            EXPECT_EQ(QColor::fromRgba(image.pixel(at)), sheetBackground) << at.x() << "," << at.y();
        EXPECT_EQ(QColor::fromRgba(image.pixel(0, image.height() / 2)), QColor(78, 86, 96)) << "the border";
    }
}

TEST_F(ModalMessageBoxTest, WarningRunsABoxWithItsButtons)
{
    // Warning() builds the box itself and returns only the result, so there is no object to ask.
    // The callback finds the window by its name among the top-level widgets, and the visibility
    // test skips a window of that name that is not running.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("ModalMessageBoxQWidget") && w->isVisible())
                if (auto* ok = w->findChild<QPushButton*>(QStringLiteral("m_pushButtonOK")))
                    ok->click();
    });
    EXPECT_EQ(ModalMessageBox::Warning("Unable to sign out.", 1, true), StandardButton::OK);
}

} // namespace
