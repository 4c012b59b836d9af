/*
 * Checks one tooltip window on its own, with a null view, so nothing here depends on a model or a
 * manager. Text goes in through setText, which cuts out the <tooltip> definition, turns it into a
 * style sheet, radius and opacity, and passes the rest to the label; the tests read both ends. An
 * invalid definition opens a modal box inside setText, so a helper that answers boxes must already
 * be alive by then. The remaining tests cover keys, the button bar, sticky placement and the
 * hidden flag.
 */
#include "Framework/Balloons/BalloonTestSupport.h"

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

using balloontest::part;
using balloontest::shownIn;
using balloontest::TestToolTip;
using kvon::ToolTipUI;

const char* const kDefaultSheet = "QFrame#BalloonInfo{%0} QFrame#InfoFrame{%1} QToolButton{background-color: transparent;}";

// Builds the sheet expected from setText. It is compared as an exact string, so spaces and
// semicolons in the arguments count.
QString toolTipSheet(const QString& window, const QString& info)
{
    // The second replace also scans the text put in by the first, so `window` must not contain
    // "%1".
    return QString::fromLatin1(kDefaultSheet).replace("%0", window).replace("%1", info);
}

// Answers every message box that opens while it lives, and keeps what it said.
class ToolTipMessageBoxes : public QObject {
public:
    ToolTipMessageBoxes()
    {
        // A modal box runs its own event loop inside setText, and this timer still fires there.
        // Without it the test would hang at the box.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // The cast gives null when no modal widget is open or it is not a message box; that
            // tick then does nothing.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                titles << box->windowTitle();
                texts << box->text();
                box->accept();
            }
        });
        m_timer.start(10);
    }
    QStringList titles;
    QStringList texts;

private:
    QTimer m_timer;
};

class ToolTipUITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        // With a null parent the unique_ptr is the sole owner, so a test may replace the window
        // freely.
        tip = std::make_unique<TestToolTip>(nullptr, kvon::BalloonInfo::ControlBarRight, nullptr);
    }

    QString shownText() const { return part<QLabel>(tip.get(), "lblInfo")->text(); }

    std::unique_ptr<TestToolTip> tip;
};

// Sizes such as width and min-height go to the inner frame, the other properties to the window.
// border-width stays with the window although its name ends in "width". The radius is appended as
// border-radius unless the style already has one.
TEST_F(ToolTipUITest, TheDefinitionStylesTheWindowAndIsNotShown)
{
    struct Case {
        const char* name;
        const char* text;
        const char* window; // nullptr: the style sheet stays as it was
        const char* info;
        double radius;
        // 1 when the key is absent; 0.05 in the definition comes back raised to 0.1.
        double opacity;
    } const cases[] = {
        {"no definition", "<b>Main St</b>", nullptr, nullptr, 0, 1},
        {"window keys without style", "<b>A</b><tooltip radius=\"6\" opacity=\"0.05\"/> tail", nullptr, nullptr, 6,
         0.1},
        {"radius missing: 0", "<tooltip style=\"background: red\"/>x", "background: red;border-radius: 0", "", 0, 1},
        {"the radius key fills border-radius", "<tooltip radius=\"4.5\" style=\"color: blue\"/>x",
         "color: blue;border-radius: 4.5", "", 4.5, 1},
        {"border to the window, width to the frame",
         "<tooltip style=\"border: 1px solid red; width: 200px; border-width: 3px; min-height: 5px\"/>x",
         "border: 1px solid red; border-width: 3px;border-radius: 0", " width: 200px; min-height: 5px;", 0, 1},
        {"a trailing ; adds a lone ;", "<tooltip style=\"border-radius: 8px;\"></tooltip>x", "border-radius: 8px;;",
         "", 0, 1},
        {"content spanning lines", "x<tooltip style=\"height: 9px\">\n<script id=\"a\">\nrun();\n</script>\n</tooltip>",
         "border-radius: 0", "height: 9px;", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window per case, because radius and opacity would otherwise carry over into a case
        // without a definition.
        tip = std::make_unique<TestToolTip>(nullptr, kvon::BalloonInfo::ControlBarRight, nullptr);
        // A recognisable sheet, so that "left alone" can be told from "rebuilt".
        tip->setStyleSheet("QLabel{color: green;}");
        tip->setText(c.text);
        const QString expected = c.window ? toolTipSheet(c.window, c.info) : QString("QLabel{color: green;}");
        EXPECT_EQ(tip->styleSheet(), expected);
        EXPECT_DOUBLE_EQ(tip->getCornerRadius(), c.radius);
        EXPECT_DOUBLE_EQ(tip->getOpacity(), c.opacity);
        // Holds for the case with a script too: it stands inside the definition and leaves with
        // it.
        EXPECT_FALSE(tip->forceWebView());
        EXPECT_FALSE(tip->getText().contains("tooltip"));
        EXPECT_EQ(shownText(), tip->getText());
    }
    // The text on both sides of the definition is joined as it stands, keeping the space before
    // "tail".
    tip->setText("<b>A</b><tooltip radius=\"6\"/> tail");
    EXPECT_EQ(tip->getText(), "<b>A</b> tail");
}

TEST_F(ToolTipUITest, AnInvalidDefinitionWarnsAndTheRestIsShown)
{
    ToolTipMessageBoxes boxes;
    tip->setText("<tooltip radius=\"3\"/>one");
    // Overwrites the sheet made by the valid definition, so any restyling by the invalid one would
    // show below.
    tip->setStyleSheet("QLabel{}");
    tip->setText("<b>Name</b><tooltip radius=5 />");
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.titles.at(0), "Tooltip Definition");
    EXPECT_TRUE(boxes.texts.at(0).startsWith("There are invalid definitions in the <tooltip> section.\n\nThe <tooltip> "
                                             "section is used to style the tooltip window."));
    // The reader's error, with its place.
    EXPECT_TRUE(boxes.texts.at(0).contains("outside of <tooltip>.\n\nErrors:\nExpected "));
    // The column counts from the start of the <tooltip> tag: "<tooltip radius=" takes 16
    // characters, so the unquoted 5 is at 17. Counted from the start of the whole text it would be
    // 28.
    EXPECT_TRUE(boxes.texts.at(0).endsWith("(line 1, column 17)")) << boxes.texts.at(0).toStdString();
    EXPECT_EQ(shownText(), "<b>Name</b>");
    EXPECT_EQ(tip->getCornerRadius(), 3); // the previous style stays
    EXPECT_EQ(tip->styleSheet(), "QLabel{}");

    tip->setText("<b>Name</b><tooltip radius=5 />");
    EXPECT_EQ(boxes.texts.size(), 2); // once per setText
}

TEST_F(ToolTipUITest, EscapeClosesAllButHoverWindows)
{
    struct Case {
        ToolTipUI::Appearance appearance;
        bool closes;
    } const cases[] = {
        {ToolTipUI::AppearanceModal, true},
        {ToolTipUI::AppearanceHover, false},
        {ToolTipUI::AppearanceSticky, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appearance);
        // Lives on the stack and is read after closing, so it must not be set to delete itself on
        // close.
        TestToolTip window(nullptr, kvon::BalloonInfo::ControlBarRight, nullptr);
        window.setAppearance(c.appearance);
        window.setText("esc");
        window.show();
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_EQ(window.isVisible(), !c.closes);
        // Another key changes nothing: an open window stays open and a closed one stays closed.
        QTest::keyClick(&window, Qt::Key_A);
        EXPECT_EQ(window.isVisible(), !c.closes);
    }
}

TEST_F(ToolTipUITest, FeatureButtonsInTheRightBar)
{
    EXPECT_EQ(tip->getAppearance(), ToolTipUI::AppearanceHover);
    EXPECT_EQ(tip->getFeatureId(), kvon::ClassFeatureID());

    // From the top: close, select, refresh, open in browser, drag area.
    auto* bar = part<QWidget>(tip.get(), "ctrlWidgetRight");
    // Select and refresh are found by their place in the layout, so reordering the bar breaks this
    // test.
    auto* layout = qobject_cast<QVBoxLayout*>(bar->layout());
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->count(), 5);
    QToolButton* select = qobject_cast<QToolButton*>(layout->itemAt(1)->widget());
    QToolButton* refresh = qobject_cast<QToolButton*>(layout->itemAt(2)->widget());
    ASSERT_TRUE(select && refresh);
    EXPECT_EQ(layout->itemAt(0)->widget()->objectName(), "btnCloseRight");
    EXPECT_EQ(select->toolTip(), "Select");
    EXPECT_EQ(refresh->toolTip(), "Refresh");
    EXPECT_EQ(layout->itemAt(3)->widget()->objectName(), "btnOpenUrlRight");
    EXPECT_EQ(layout->itemAt(4)->widget()->objectName(), "dragWidgetRight");
    EXPECT_EQ(select->maximumSize(), QSize(20, 20));

    // Both ids must be non-negative for the buttons to show; 0 is a valid id, as {0, 0} shows.
    struct Case {
        kvon::ClassFeatureID id;
        bool buttons;
    } const cases[] = {{{3, 7}, true}, {{-1, 7}, false}, {{3, -1}, false}, {{0, 0}, true}};
    for (const Case& c : cases) {
        tip->setFeatureId(c.id);
        EXPECT_EQ(tip->getFeatureId(), c.id);
        // The window itself is not shown here, so isVisible would be false in either case;
        // isVisibleTo ignores that.
        EXPECT_EQ(select->isVisibleTo(tip.get()), c.buttons) << c.id.classID << "," << c.id.featureID;
        EXPECT_EQ(refresh->isVisibleTo(tip.get()), c.buttons);
    }
    // Without a view both do nothing.
    select->click();
    refresh->click();
}

TEST_F(ToolTipUITest, StickyPositionIsRelativeToTheParent)
{
    // Without a parent there is nothing to be relative to, and setStickyPos leaves the window
    // where it is.
    tip->move(5, 6);
    tip->setStickyPos(QPoint(40, 50));
    EXPECT_EQ(tip->pos(), QPoint(5, 6));

    QWidget parent;
    parent.move(100, 200);
    parent.resize(300, 300);
    parent.show();
    TestToolTip child(nullptr, kvon::BalloonInfo::ControlBarNone, &parent);
    // Though it has a parent it is a top-level window, so its pos is in screen coordinates and the
    // parent's point must be mapped before comparing.
    EXPECT_TRUE(child.isWindow());
    child.setStickyPos(QPoint(40, 50));
    EXPECT_EQ(child.pos(), parent.mapToGlobal(QPoint(40, 50)));
}

TEST_F(ToolTipUITest, HidingIsRemembered)
{
    tip->setText("x");
    tip->showToolTip();
    EXPECT_TRUE(tip->isVisible());
    tip->hideToolTip();
    EXPECT_FALSE(tip->isVisible());
    // The flag is kept apart from visibility, and showToolTip clears it again.
    EXPECT_TRUE(tip->isToolTipHidden());
    tip->showToolTip();
    EXPECT_TRUE(tip->isVisible());
    EXPECT_FALSE(tip->isToolTipHidden());
}

} // namespace
