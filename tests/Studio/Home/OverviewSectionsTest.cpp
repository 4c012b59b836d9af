/*
 * Tests the overview page and the parts it is built from: the notices section, the page's scroll
 * bar property and the button with an icon and a state text. A notice travels from the section's
 * model to a row with one button, and the row appears later through the event loop, so the tests
 * wait for rows instead of reading them right after a change. Rows are looked up by their text
 * because the message centre can add notices of its own. The button test works without waiting, as
 * its properties reach the widget at once.
 */
#include "HomeTestApp.h"

#include <Studio/CanvasUI/MessageViewModel.h>
#include <Studio/Features/Home/Impl/LabeledIconStateButton.h>
#include <Studio/Features/Home/Impl/OverviewWidget.h>
#include <Studio/Features/Home/Impl/OverviewWidget/NoticesWidget.h>

#include <UIPlatform/API/LabeledIconButton.h>
#include <UIPlatform/API/ListSectionRow.h>
#include <UIPlatform/API/Qt/QElideLabel.h>

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kvon::MessageViewModel;
using kvon::NoticesWidget;
using kvon::uiplatform::controls::LabeledIconButton;
using kvon::uiplatform::listsection::ListSectionRow;

namespace {

std::vector<std::shared_ptr<ListSectionRow>> noticeRows(const NoticesWidget& section)
{
    // Keeps the order of the child objects, which the tests compare with the order of the
    // messages. Children of other types are skipped.
    std::vector<std::shared_ptr<ListSectionRow>> found;
    for (const auto& child : section.getChildObjects())
        if (auto row = std::dynamic_pointer_cast<ListSectionRow>(child))
            found.push_back(row);
    return found;
}

// Not hidden by the section: "visibility" is unset until the section sets it.
bool sectionShown(const NoticesWidget& section)
{
    return section.visibility()->getValue().asBool(true);
}

std::shared_ptr<LabeledIconButton> noticeButton(const std::shared_ptr<ListSectionRow>& row)
{
    // Needs a row with at least one child, since front() on an empty list is undefined. The result
    // is null if the first child is some other control.
    return std::dynamic_pointer_cast<LabeledIconButton>(row->getChildObjects().front());
}

TEST(OverviewNotices, IconNamesLoseTheFlashPrefix)
{
    // The prefix has 11 characters, so the 26 of the first name leave the 15 of "notices_warning".
    // The last name has just 5, fewer than the prefix, and must not be cut past its end.
    EXPECT_EQ(kvon::stripFlashIconPrefix("flash/icon_notices_warning"), "notices_warning");
    EXPECT_EQ(kvon::stripFlashIconPrefix("flash/icon_"), "");
    EXPECT_EQ(kvon::stripFlashIconPrefix("short"), "");
}

TEST(OverviewNotices, RowsFollowTheMessagesAndRunTheirActions)
{
    hometest::HomeAppFixture fixture{hometest::shippedResources()};
    NoticesWidget section(nullptr, "Notices", "notices");
    EXPECT_EQ(section.getType(), "NoticesWidget");
    // Compared with the model and not with a fixed value, because a notice of the message centre
    // may already be there.
    EXPECT_EQ(sectionShown(section), !section.model()->getMessages().empty());
    // The message centre may add its own (offline) notice: ours are found by text.
    const auto rowWithText = [&section](const std::string& text) {
        // Searches afresh on each call, since a rebuild can replace the rows between two polls of
        // the wait below.
        for (const auto& row : noticeRows(section))
            if (noticeButton(row)->getText() == text)
                return row;
        // Spelled out because both returns of the lambda must have the same type; a plain nullptr
        // would not compile.
        return std::shared_ptr<ListSectionRow>();
    };

    int runs = 0;
    // The blanks and the line break around the text are deliberate: the row has to show it
    // trimmed, and the search below uses the trimmed form.
    section.model()->addMessage(MessageViewModel::Warning, L"  Check the drainage.\n", [&runs] { ++runs; });
    section.model()->addMessage(MessageViewModel::Information, L"Nothing to click", nullptr);
    ASSERT_TRUE(oriv::test::waitFor([&] { return rowWithText("Check the drainage.") && rowWithText("Nothing to click"); }));
    EXPECT_TRUE(sectionShown(section));
    EXPECT_EQ(noticeRows(section).size(), section.model()->getMessages().size());
    const auto warning = rowWithText("Check the drainage.");
    const auto information = rowWithText("Nothing to click");
    EXPECT_EQ(noticeButton(warning)->getIcon(), "notices_warning");
    EXPECT_FALSE(noticeButton(warning)->getElideMode());
    EXPECT_TRUE(warning->isEnabled());
    EXPECT_EQ(noticeButton(information)->getIcon(), "notices_information");
    // A message with a null action still gets a row, but a disabled one, so that a press on it
    // does nothing.
    EXPECT_FALSE(information->isEnabled());

    for (const auto& row : {warning, information}) {
        // No real pointer moves here, so the row is told by hand that the pointer is over it
        // before the press arrives.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(row->getQWidget(), &enter);
        QTest::mousePress(row->getQWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    }
    EXPECT_EQ(runs, 1) << "only the message with an action runs";

    // Takes away the two messages added above. The three flags after it are cleared as well,
    // because a notice tied to one of them would keep the list from becoming empty.
    section.model()->removeGenericMessages();
    section.model()->setInternetNotAvailable(false);
    section.model()->setServiceNotAvailable(false);
    section.model()->setPendingInvites(false);
    // Waits for both: the model is empty first and the rows follow later, and the visibility check
    // is only meaningful after that.
    ASSERT_TRUE(oriv::test::waitFor([&] { return section.model()->getMessages().empty() && noticeRows(section).empty(); }));
    EXPECT_FALSE(sectionShown(section)) << "hidden while the list is empty";
}

// A change that leaves the messages as the rows show them (the list its
// controller gives at once, as the section is made) makes no row again.
TEST(OverviewNotices, RowsStayWhileTheMessagesAreAsTheyShowThem)
{
    hometest::HomeAppFixture fixture{hometest::shippedResources()};
    NoticesWidget section(nullptr, "Notices", "notices");
    section.model()->addMessage(MessageViewModel::Warning, L"First", nullptr);
    const auto texts = [&section] {
        std::vector<std::string> found;
        for (const auto& row : noticeRows(section))
            found.push_back(noticeButton(row)->getText());
        return found;
    };
    const auto messageTexts = [&section] {
        std::vector<std::string> found;
        // Trimmed like the row texts, otherwise a message with outer blanks would never equal its
        // row.
        for (const auto& message : section.model()->getMessages())
            found.push_back(QString::fromStdWString(message->text).trimmed().toStdString());
        return found;
    };
    ASSERT_TRUE(oriv::test::waitFor([&] { return texts() == messageTexts(); }));
    // Comparing these vectors compares pointers, so a new row with the same text counts as a
    // difference. Holding the old rows also keeps a new one from being created at the same
    // address.
    const auto before = noticeRows(section);

    section.onMessagesChanged();
    // Runs a rebuild that might have been queued; without this the check below would pass before
    // any replacement could happen.
    QApplication::processEvents();
    EXPECT_EQ(noticeRows(section), before) << "the same messages: the same rows";
    EXPECT_TRUE(sectionShown(section));

    // The equal message moves first again: the rows follow the new order.
    section.model()->addMessage(MessageViewModel::Warning, L"Second", nullptr);
    section.model()->addMessage(MessageViewModel::Warning, L"First", nullptr);
    // Both lists come from the section, with no fixed order written here, so a notice of the
    // message centre among them does no harm.
    ASSERT_TRUE(oriv::test::waitFor([&] { return texts() == messageTexts(); }));
    EXPECT_EQ(noticeRows(section).size(), section.model()->getMessages().size());
}

// A rebuild still queued when the section goes must find nothing to touch.
TEST(OverviewNotices, AQueuedRebuildOutlivesTheSection)
{
    hometest::HomeAppFixture fixture{hometest::shippedResources()};
    auto section = std::make_unique<NoticesWidget>(nullptr, "Notices", "notices");
    section->model()->addMessage(MessageViewModel::Error, L"Gone before it shows", nullptr);
    // Destroyed before events are processed, so the queued work runs with the section gone.
    // Reaching the end without a crash is the whole check.
    section.reset();
    QApplication::processEvents();
    SUCCEED();
}

TEST(OverviewPage, TellsItsStyleWhetherTheScrollBarShows)
{
    hometest::HomeAppFixture fixture{hometest::shippedResources()};
    kvon::OverviewWidget page(nullptr, nullptr);
    auto* form = static_cast<kvon::OverviewQWidget*>(page.getHostedQWidget());
    form->resize(400, 2000);
    form->show();
    QApplication::processEvents();
    EXPECT_FALSE(form->property("isScrollBarVisible").isValid()) << "unset until the bar first shows";
    // Content taller than the page: the bar shows.
    form->scrollArea()->widget()->setMinimumHeight(3000);
    form->resize(400, 300);
    QApplication::processEvents();
    // One pixel more makes a further resize event, as resizing to the same size sends none. It
    // arrives after the first resize has settled whether the bar shows.
    form->resize(401, 300);
    QApplication::processEvents();
    EXPECT_EQ(form->property("isScrollBarVisible"), QVariant(true));
    form->scrollArea()->widget()->setMinimumHeight(0);
    form->resize(400, 2000);
    QApplication::processEvents();
    form->resize(401, 2000);
    QApplication::processEvents();
    // Once the bar has been shown the property goes to false, not back to unset.
    EXPECT_EQ(form->property("isScrollBarVisible"), QVariant(false));
}

TEST(LabeledIconStateButtonControl, PushesItsPropertiesAndForwardsLeftPresses)
{
    hometest::HomeAppFixture fixture{hometest::shippedResources()};
    kvon::uiplatform::LabeledIconStateButton button("Sync", "On", "Sync state", "notices_information", "",
                                                    L"LabeledIconButton.qss");
    EXPECT_EQ(button.getType(), "LabeledIconStateButton");
    EXPECT_EQ(button.getName(), "Sync") << "the text names an unnamed control";
    auto* widget = button.getQWidget();
    EXPECT_EQ(widget->textLabel()->text(), QStringLiteral("Sync"));
    EXPECT_EQ(widget->stateLabel()->text(), QStringLiteral("On"));
    EXPECT_EQ(widget->toolTip(), QStringLiteral("Sync state"));

    EXPECT_TRUE(button.setState("Off"));
    EXPECT_EQ(widget->stateLabel()->text(), QStringLiteral("Off"));
    button.setEnabled(false);
    EXPECT_FALSE(widget->isEnabled());
    // Enabled again because a disabled widget gets no mouse presses, and the clicks below would
    // not be counted.
    button.setEnabled(true);

    widget->show();
    // Kept to prove that hiding the icon leaves the style sheet as it was.
    const QString sheet = widget->styleSheet();
    EXPECT_TRUE(button.setIcon(""));
    EXPECT_TRUE(widget->iconButton()->isHidden());
    EXPECT_EQ(widget->styleSheet(), sheet) << "the last style stays";
    EXPECT_TRUE(button.setIcon("notices_warning"));
    EXPECT_FALSE(widget->iconButton()->isHidden());

    int clicks = 0;
    auto c = button.clicked.connect([&clicks] { ++clicks; });
    QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, QPoint(200, 10));
    EXPECT_EQ(clicks, 0);
    // The signal comes with the left press: the count goes from 0 to 1 here and stays 1 on
    // release, while the right press before it counted nothing.
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
    EXPECT_EQ(clicks, 1) << "with the press";
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
    EXPECT_EQ(clicks, 1);
    // The slot refers to the local counter, which is destroyed before the button because it was
    // declared later.
    c.disconnect();
}

} // namespace
