#include <UIPlatform/API/Qt/QElidePlainTextEdit.h>

#include "common/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

using kvon::uiplatform::qt::QElidePlainTextEdit;

namespace {

class QElidePlainTextEditTest : public ::testing::Test {
protected:
    QElidePlainTextEditTest()
    {
        edit.resize(300, 120);
        edit.show();
        edit.editStarted.connect([this] { events.push_back("started"); });
        edit.editFinished.connect([this](bool accepted) { events.push_back(accepted ? "accepted" : "discarded"); });
    }

    void key(Qt::Key key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&edit, &event);
    }

    // The application first: the editor is a widget.
    bool m_appMade = (oriv::test::app(), true);
    QElidePlainTextEdit edit;
    std::vector<std::string> events;
};

TEST_F(QElidePlainTextEditTest, ShowsAtMostMaxLinesAndKeepsTheFullText)
{
    const QString text = QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix");
    edit.setText(text);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("one\ntwo\nthree\nfour..."));
    EXPECT_TRUE(edit.isTextElided());
    EXPECT_EQ(edit.toolTip(), text);
    EXPECT_EQ(edit.text(), text);

    edit.setMaxNumberOfLines(6);
    EXPECT_EQ(edit.toPlainText(), text);
    EXPECT_FALSE(edit.isTextElided());
    EXPECT_TRUE(edit.toolTip().isEmpty());

    // A long last line is cut to the room left beside the edit button.
    edit.setText(QString(200, QLatin1Char('w')));
    EXPECT_TRUE(edit.isTextElided());
    EXPECT_LT(edit.toPlainText().size(), 200);
}

TEST_F(QElidePlainTextEditTest, ReturnAcceptsTrimmedEscapeRestores)
{
    edit.setText(QStringLiteral("Old"));
    edit.edit(true);
    ASSERT_TRUE(edit.editing());
    EXPECT_TRUE(edit.editButton()->isHidden());
    key(Qt::Key_A, QStringLiteral("Scrap"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(edit.editing());
    EXPECT_EQ(edit.text(), QStringLiteral("Old"));

    edit.edit(true);
    key(Qt::Key_A, QStringLiteral("  first"));
    key(Qt::Key_Return, QStringLiteral("\r"), Qt::ShiftModifier);
    EXPECT_TRUE(edit.editing());
    key(Qt::Key_A, QStringLiteral("second  "));
    key(Qt::Key_Enter, QStringLiteral("\r"));
    EXPECT_FALSE(edit.editing());
    EXPECT_EQ(edit.text(), QStringLiteral("first\nsecond"));
    EXPECT_EQ(events, (std::vector<std::string>{"started", "discarded", "started", "accepted"}));
}

TEST_F(QElidePlainTextEditTest, NothingHappensWhenNotEditable)
{
    edit.setText(QStringLiteral("Fixed"));
    edit.setEditable(false);
    EXPECT_TRUE(edit.editButton()->isHidden());
    edit.edit(true);
    edit.accept();
    key(Qt::Key_Escape);
    EXPECT_FALSE(edit.editing());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(edit.text(), QStringLiteral("Fixed"));
}

TEST_F(QElidePlainTextEditTest, CharacterLimitStopsTypingAndCutsPastes)
{
    edit.setMaxCharacters(5);
    edit.edit(true);
    for (const char c : std::string("abcdefg"))
        key(Qt::Key_A, QString(QLatin1Char(c)));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("abcde"));
    key(Qt::Key_Backspace, QStringLiteral("\b")); // control keys still work
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("abcd"));

    edit.selectAll();
    key(Qt::Key_Delete);
    QApplication::clipboard()->setText(QStringLiteral("123456789"));
    edit.paste();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("12345")) << "a paste fills to the limit typing has";
    edit.paste();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("12345")) << "a full editor takes nothing more";
    edit.selectAll();
    QApplication::clipboard()->setText(QStringLiteral("xyz"));
    edit.paste();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("xyz")) << "the replaced selection frees its room";

    edit.setPlainText(QStringLiteral("abcde"));
    edit.selectAll();
    key(Qt::Key_Z, QStringLiteral("z"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("z")) << "typing over a selection in a full editor replaces it";
}

TEST_F(QElidePlainTextEditTest, PlaceholderShowsForAnEmptyTextWhileEnabled)
{
    EXPECT_EQ(edit.setPlaceholderText(QStringLiteral("Name")), QStringLiteral("Name"));
    edit.setEnabled(false);
    EXPECT_TRUE(edit.placeholderText().isEmpty());
    edit.setShowPlaceholderOnDisabled(true);
    EXPECT_EQ(edit.placeholderText(), QStringLiteral("Name"));
}

} // namespace
