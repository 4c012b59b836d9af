// The eliding line edit: what it shows outside editing (display text,
// text, placeholder), the full text as automatic tooltip while the shown
// text is cut, a tooltip set by anybody else left alone, and escPressed.

#include <UIPlatform/API/Qt/QElideLineEdit.h>

#include "common/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using kvon::uiplatform::qt::QElideLineEdit;

namespace {

// Exposes what a paint would show.
class ShownLineEdit : public QElideLineEdit {
public:
    using QElideLineEdit::getVisibleText;
};

TEST(QElideLineEditTest, VisibleTextOutsideEditing)
{
    oriv::test::app();
    ShownLineEdit edit;
    edit.setPlaceholderText(QStringLiteral("none"));
    bool placeholder = false;
    EXPECT_EQ(edit.getVisibleText(&placeholder), QStringLiteral("none"));
    EXPECT_TRUE(placeholder);
    edit.setReadOnly(true);
    EXPECT_EQ(edit.getVisibleText(nullptr), QString()) << "no placeholder on a read-only field";
    edit.setShowPlaceholderOnDisabled(true);
    EXPECT_EQ(edit.getVisibleText(nullptr), QStringLiteral("none"));
    edit.setText(QStringLiteral("12.5"));
    EXPECT_EQ(edit.getVisibleText(&placeholder), QStringLiteral("12.5"));
    EXPECT_FALSE(placeholder);
    edit.setDisplayText(QStringLiteral("12.5 m"));
    EXPECT_EQ(edit.getVisibleText(nullptr), QStringLiteral("12.5 m"));
    edit.resetDisplayText();
    EXPECT_EQ(edit.getVisibleText(nullptr), QStringLiteral("12.5"));
}

TEST(QElideLineEditTest, FullTextAsTooltipWhileCut)
{
    oriv::test::app();
    QElideLineEdit edit;
    edit.resize(40, 24);
    edit.setText(QStringLiteral("A very long street name <with> & more"));
    (void)edit.grab();
    EXPECT_TRUE(edit.isTextElided());
    EXPECT_EQ(edit.toolTip(), QStringLiteral("A very long street name &lt;with&gt; &amp; more"));
    edit.setText(QStringLiteral("A"));
    (void)edit.grab();
    EXPECT_FALSE(edit.isTextElided());
    EXPECT_EQ(edit.toolTip(), QString());
    // Somebody else's tooltip stays.
    edit.setToolTip(QStringLiteral("Mine"));
    edit.setText(QStringLiteral("A very long street name again and again"));
    (void)edit.grab();
    EXPECT_EQ(edit.toolTip(), QStringLiteral("Mine"));
}

TEST(QElideLineEditTest, EscapeIsReported)
{
    oriv::test::app();
    QElideLineEdit edit;
    QSignalSpy spy(&edit, &QElideLineEdit::escPressed);
    QTest::keyClick(&edit, Qt::Key_A);
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(edit.text(), QStringLiteral("a"));
}

} // namespace
