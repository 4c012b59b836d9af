/*
 * Drives a JavaScript editor widget through its text, cursor and key presses, and reads the
 * results from the three helpers it creates: highlighter, completer and sidebar. Colours are
 * checked as masks with one letter per character, taken from the formats in the text layout.
 * Completion tests need a shown, active window, because the keyboard focus moves between the
 * editor and the completion list. The other tests mostly work on the hidden widget. Each test gets
 * a fresh editor, while the application object is shared.
 */
#include <common/TestSupport.h>

#include <Framework/Widgets/JSCompleter.h>
#include <Framework/Widgets/JSEdit.h>
#include <Framework/Widgets/JSHighlighter.h>
#include <Framework/Widgets/SidebarWidget.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// Fixture holding the editor by value. The three pointers refer to children that belong to the
// editor or its document, so they must not be deleted here.
class JSEditTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The highlighter is a child of the text document, not of the widget, so a search in the
        // editor's direct children would not do.
        highlighter = edit.document()->findChild<JSHighlighter*>();
        completer = edit.findChild<JSCompleter*>();
        sidebar = edit.findChild<SidebarWidget*>();
        // A failed assertion in SetUp keeps the test body from running with null pointers.
        ASSERT_TRUE(highlighter && completer && sidebar);
    }

    // Shown and active, so the focus moves as it does for a user.
    void showActive()
    {
        edit.resize(400, 300);
        edit.show();
        QApplication::setActiveWindow(&edit);
        // A widget gets the keyboard focus only in an active window, so activation is awaited
        // before the focus is asked for.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&edit, oriv::test::hangTimeoutMs));
        edit.setFocus();
        ASSERT_TRUE(oriv::test::waitFor([&] { return edit.hasFocus(); }));
    }

    // Setting the text leaves the cursor at the start; completion looks at what stands before the
    // cursor, so it has to go to the end.
    void typeAtEnd(const QString& text)
    {
        edit.setPlainText(text);
        edit.moveCursor(QTextCursor::End);
    }

    // Keys go where the user's keys go: to the focus widget.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // While the completion list is open the focus widget is the list, not the editor, so this
        // also tests how keys are passed on.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }

    QStringList listed() const
    {
        QStringList words;
        for (int i = 0; i < completer->count(); ++i)
            words.append(completer->item(i)->text());
        return words;
    }

    // One letter per character for the colour it got: c comment, n number,
    // s string or literal, o operator, k keyword, b built-in or known name,
    // blank none.
    QString colourMask(const QTextBlock& block) const
    {
        // Looks up the letter by the colour now set, so the mask follows setColor(). The six
        // colours must differ, or one letter would replace another.
        const QHash<QRgb, QChar> letters{
            {highlighter->color(JSEdit::Comment).rgb(), 'c'}, {highlighter->color(JSEdit::Number).rgb(), 'n'},
            {highlighter->color(JSEdit::String).rgb(), 's'}, {highlighter->color(JSEdit::Operator).rgb(), 'o'},
            {highlighter->color(JSEdit::Keyword).rgb(), 'k'}, {highlighter->color(JSEdit::BuiltIn).rgb(), 'b'},
        };
        // A block's length counts its line end too, hence the minus one.
        QString mask(block.length() - 1, QLatin1Char(' '));
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            for (int i = range.start; i < range.start + range.length; ++i)
                mask[i] = letters.value(range.format.foreground().color().rgb(), '?');
        return mask;
    }

    QStringList colourMasks() const
    {
        QStringList masks;
        for (QTextBlock block = edit.document()->firstBlock(); block.isValid(); block = block.next())
            masks.append(colourMask(block));
        return masks;
    }

    // Members are initialised in the order of declaration, and a widget cannot be made without a
    // QApplication, so this must stay above the editor.
    QApplication& application = oriv::test::app(); // before the editor
    JSEdit edit;
    JSHighlighter* highlighter = nullptr;
    JSCompleter* completer = nullptr;
    SidebarWidget* sidebar = nullptr;
};

TEST_F(JSEditTest, WordListsHoldEveryWordOnce)
{
    // The completion test adds up the same two counts, so a new word means a change there as well.
    EXPECT_EQ(JSHighlighter::keywords().size(), 28);
    EXPECT_EQ(JSHighlighter::builtInNames().size(), 104);
    EXPECT_TRUE(JSHighlighter::keywords().contains("instanceof"));
    EXPECT_TRUE(JSHighlighter::builtInNames().contains("__noSuchMethod__"));
}

TEST_F(JSEditTest, DefaultColoursFollowThePaletteAndFixedValues)
{
    const QPalette palette = edit.palette();
    // The comment colour comes from the palette and varies with the system's theme, so it is
    // compared with the palette and not with a fixed value.
    EXPECT_EQ(highlighter->color(JSEdit::Comment), palette.color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(highlighter->color(JSEdit::Number), QColor("#009000"));
    EXPECT_EQ(highlighter->color(JSEdit::String), QColor("#A00000"));
    EXPECT_EQ(highlighter->color(JSEdit::Operator), QColor("#806000"));
    EXPECT_EQ(highlighter->color(JSEdit::Keyword), QColor("#0080D0"));
    EXPECT_EQ(highlighter->color(JSEdit::BuiltIn), QColor("#00A0A0"));
    EXPECT_EQ(sidebar->backgroundColor(), QColor(Qt::lightGray));
    EXPECT_EQ(sidebar->lineNumberColor(), QColor(Qt::black));
}

TEST_F(JSEditTest, HighlighterColoursTokens)
{
    // Has to come before the text, since lines are coloured with the names known at that time.
    edit.setKnownIds({"roadName"});
    struct Case {
        QString text;
        QStringList masks;
    };
    const QList<Case> cases{
        {"var x = 1.5;", {"kkk   o nono"}},
        {"f(a[0]) + roadName", {"    n   o bbbbbbbb"}},
        {"x = Math.max", {"  o bbbbo   "}},
        {"'it\\'s' + 1", {"sssssss o n"}},
        {"a / b / c", {"  sssss  "}},
        {"x; // note", {" o ccccccc"}},
        {"a /* open\nstill */ b\nreturn", {"  ccccccc", "cccccccc  ", "kkkkkk"}},
        {"/* one */ if", {"ccccccccc kk"}},
        {"\"open", {"     "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        edit.setPlainText(c.text);
        EXPECT_EQ(colourMasks(), c.masks);
    }
}

TEST_F(JSEditTest, KnownIdsApplyToLinesColouredAfterwards)
{
    edit.setPlainText("width");
    EXPECT_EQ(colourMasks(), QStringList{"     "});
    // Setting the names does not colour the existing text again; only setting the text a second
    // time does.
    edit.setKnownIds({"width"});
    EXPECT_EQ(colourMasks(), QStringList{"     "});
    edit.setPlainText("width");
    EXPECT_EQ(colourMasks(), QStringList{"bbbbb"});
}

TEST_F(JSEditTest, SetColorRecoloursOrRestylesItsTarget)
{
    edit.setPlainText("if");
    edit.setColor(JSEdit::Keyword, Qt::red);
    EXPECT_EQ(highlighter->color(JSEdit::Keyword), QColor(Qt::red));
    EXPECT_EQ(colourMasks(), QStringList{"kk"}); // re-coloured with the new colour

    // These two roles go into the widget's palette, and the two below into the sidebar; the
    // highlighter has no part in them.
    edit.setColor(JSEdit::Background, Qt::darkBlue);
    edit.setColor(JSEdit::Normal, Qt::white);
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(Qt::darkBlue));
    EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(Qt::white));

    edit.setColor(JSEdit::Sidebar, Qt::darkGray);
    edit.setColor(JSEdit::LineNumber, Qt::yellow);
    EXPECT_EQ(sidebar->backgroundColor(), QColor(Qt::darkGray));
    EXPECT_EQ(sidebar->lineNumberColor(), QColor(Qt::yellow));
}

TEST_F(JSEditTest, CurrentLineIsHighlightedAcrossTheWholeWidth)
{
    edit.setPlainText("one\ntwo\nthree");
    edit.moveCursor(QTextCursor::End);
    ASSERT_EQ(edit.extraSelections().size(), 1);
    QTextEdit::ExtraSelection line = edit.extraSelections().first();
    EXPECT_EQ(line.cursor.block().text(), "three");
    // A cursor without a selection together with the full-width property marks the whole line,
    // even beyond the end of its text.
    EXPECT_FALSE(line.cursor.hasSelection());
    EXPECT_EQ(line.format.background().color(), edit.palette().color(QPalette::AlternateBase));
    EXPECT_TRUE(line.format.property(QTextFormat::FullWidthSelection).toBool());

    edit.setColor(JSEdit::CurrentLine, Qt::yellow);
    // Moving to another line must replace the mark and not add a second one; the new mark has the
    // new colour.
    edit.moveCursor(QTextCursor::Start);
    ASSERT_EQ(edit.extraSelections().size(), 1);
    line = edit.extraSelections().first();
    EXPECT_EQ(line.cursor.block().text(), "one");
    EXPECT_EQ(line.format.background().color(), QColor(Qt::yellow));
}

TEST_F(JSEditTest, SidebarWidthFollowsTheDigitsOfTheLineCount)
{
    // The sidebar reckons with the width of a 'w' for each digit, so the expected widths follow
    // whatever font the system has.
    const int w = QFontMetrics(edit.font()).horizontalAdvance(QLatin1Char('w'));
    for (const auto& [lines, digits] : {std::pair{1, 1}, {9, 1}, {10, 1}, {11, 2}, {100, 2}, {101, 3}}) {
        SCOPED_TRACE(lines);
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text.append(QString::number(i));
        edit.setPlainText(text.join('\n'));
        edit.updateSidebar(); // a single line changes no block count
        // One 'w' per digit and 8 pixels on top: 11 lines give 2 * w + 8.
        EXPECT_EQ(sidebar->width(), digits * w + 8);
        EXPECT_EQ(edit.viewport()->x(), edit.frameWidth() + digits * w + 8); // text starts right of it
    }
}

TEST_F(JSEditTest, SidebarListsTheVisibleLinesFromTheTop)
{
    // Low enough that 50 lines do not fit, which the check for fewer than 50 numbers relies on.
    edit.resize(300, 120);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit, oriv::test::hangTimeoutMs));
    QStringList text;
    for (int i = 0; i < 50; ++i)
        text.append(QString::number(i));
    edit.setPlainText(text.join('\n'));

    // Each pair holds the vertical position first and the line number second. Numbers count from 1
    // without gaps, and positions grow strictly downwards.
    const QVector<QPair<int, int>> numbers = sidebar->lineNumbers();
    ASSERT_FALSE(numbers.isEmpty());
    EXPECT_LT(numbers.size(), 50);
    for (int i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(numbers[i].second, i + 1);
        EXPECT_LE(numbers[i].first, sidebar->height());
        if (i > 0) {
            EXPECT_GT(numbers[i].first, numbers[i - 1].first);
        }
    }

    edit.verticalScrollBar()->setValue(10); // follows the scrolling by itself
    EXPECT_EQ(sidebar->lineNumbers().value(0).second, 11);
}

TEST_F(JSEditTest, ControlSpaceListsMatchingNamesAndReturnInsertsTheRest)
{
    showActive();
    // Given out of order on purpose of the check below: the list has to come sorted, with "length"
    // left out as it does not match.
    edit.setKnownIds({"SOURCE.road_name", "SOURCE.road_id", "length"});
    typeAtEnd("x = SOURCE.ro");

    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(completer->isVisible());
    // The list takes the focus, so the following key presses reach it first.
    EXPECT_EQ(QApplication::focusWidget(), completer);
    // The prefix is "SOURCE.ro", dot included, and not just "ro".
    EXPECT_EQ(listed(), (QStringList{"SOURCE.road_id", "SOURCE.road_name"}));
    EXPECT_EQ(completer->currentRow(), 0);
    EXPECT_EQ(edit.toPlainText(), "x = SOURCE.ro"); // Control+Space types nothing

    // Typing goes on in the editor and narrows the list; the name's
    // underscore belongs to the prefix.
    press(Qt::Key_A);
    press(Qt::Key_D);
    press(Qt::Key_Underscore);
    EXPECT_EQ(edit.toPlainText(), "x = SOURCE.road_");
    EXPECT_EQ(listed(), (QStringList{"SOURCE.road_id", "SOURCE.road_name"}));
    press(Qt::Key_Down);
    EXPECT_EQ(completer->currentItem()->text(), "SOURCE.road_name");

    press(Qt::Key_Return);
    // "SOURCE.road_" is already typed, so only "name" is inserted.
    EXPECT_EQ(edit.toPlainText(), "x = SOURCE.road_name");
    EXPECT_TRUE(edit.hasFocus());
    EXPECT_FALSE(completer->isVisible());
}

TEST_F(JSEditTest, CompletionListsWordsOfEverySetSortedWithDuplicates)
{
    edit.setKnownIds({"length", "lengthOfRoad"});
    completer->fillCompletions("leng");
    // "length" is listed twice, once as a known name and once from the editor's own words; the
    // lists are joined without removing duplicates.
    EXPECT_EQ(listed(), (QStringList{"length", "length", "lengthOfRoad"}));

    completer->fillCompletions("");
    // An empty prefix matches every word: 2 known names, 104 built-in names and 28 keywords, 134
    // in all.
    EXPECT_EQ(completer->count(), 2 + 104 + 28);
    QStringList sorted = listed();
    // Sorted by the rules of the locale, which can differ from plain character order, so the
    // default comparison would not do here.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    EXPECT_EQ(listed(), sorted);

    completer->fillCompletions("Leng"); // case-sensitive
    EXPECT_EQ(completer->count(), 0);
}

TEST_F(JSEditTest, EmptyListStaysUntilEscapeAndReturnOnItChangesNothing)
{
    showActive();
    typeAtEnd("zz");
    press(Qt::Key_Space, Qt::ControlModifier);
    // The list opens even without a match, and it stays open while typing goes on.
    EXPECT_TRUE(completer->isVisible());
    EXPECT_EQ(completer->count(), 0);
    press(Qt::Key_Z);
    EXPECT_TRUE(completer->isVisible());
    EXPECT_EQ(edit.toPlainText(), "zzz");

    press(Qt::Key_Return);
    // With no entry to insert, Return only closes the list; it does not reach the text as a line
    // break either.
    EXPECT_EQ(edit.toPlainText(), "zzz");
    EXPECT_FALSE(completer->isVisible());

    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(completer->isVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(completer->isVisible());
    // Escape hands the focus back to the editor, so typing can go on at once.
    EXPECT_TRUE(edit.hasFocus());
    EXPECT_EQ(edit.toPlainText(), "zzz");
}

TEST_F(JSEditTest, TabInsertsFourSpacesAndKeepsTheFocus)
{
    showActive();
    typeAtEnd("x");
    // Tab normally moves the focus to the next widget; here it must be taken as text, four spaces
    // and no tab character.
    press(Qt::Key_Tab);
    EXPECT_EQ(edit.toPlainText(), "x    ");
    EXPECT_TRUE(edit.hasFocus());
}

} // namespace
