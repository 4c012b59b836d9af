#include <UIPlatform/API/SearchBox.h>

#include <common/TestSupport.h>

#include <UIPlatform/API/Qt/SearchBoxQWidget.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

using kvon::uiplatform::controls::SearchBox;
using kvon::uiplatform::controls::SearchCondition;
using kvon::uiplatform::qt::SearchBoxQWidget;

namespace {

class SearchBoxTest : public ::testing::Test {
protected:
    SearchBoxTest()
        : holder((oriv::test::app(), std::make_unique<SearchBox>("search", L"home/SearchBox.qss")))
        , box(*holder)
    {
        box.textChanged.connect([this](const std::string& text) { reports.push_back(text); });
    }

    QLineEdit& field() const { return *static_cast<SearchBoxQWidget*>(box.getQWidget())->form().text; }

    std::unique_ptr<SearchBox> holder;
    SearchBox& box;
    std::vector<std::string> reports;
};

TEST_F(SearchBoxTest, TypingIsReportedOnReturnOnce)
{
    EXPECT_EQ(box.getType(), "SearchBox");
    EXPECT_EQ(box.getText(), "");
    EXPECT_TRUE(box.text()->getValue().isNull());
    field().setText(QStringLiteral("harbour"));
    EXPECT_TRUE(reports.empty()) << "no report per keystroke by default";
    Q_EMIT field().returnPressed();
    Q_EMIT field().returnPressed();
    EXPECT_EQ(reports, (std::vector<std::string>{"harbour"}));
    EXPECT_EQ(box.getText(), "harbour");
}

TEST_F(SearchBoxTest, EscapeEmptiesTheFieldAndReportsOnlyWhenThereWasText)
{
    field().setText(QStringLiteral("harbour"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&field(), &escape);
    EXPECT_TRUE(field().text().isEmpty());
    EXPECT_EQ(reports, (std::vector<std::string>{""}));
    QApplication::sendEvent(&field(), &escape);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(SearchBoxTest, ProgramWritesShowTheTextWithoutReporting)
{
    box.setText("bridge");
    EXPECT_EQ(field().text(), QStringLiteral("bridge"));
    EXPECT_TRUE(reports.empty());
    box.resetText();
    EXPECT_TRUE(field().text().isEmpty());
    EXPECT_EQ(box.getText(), "");
}

TEST_F(SearchBoxTest, TheConditionIsThatOfTheText)
{
    const std::locale locale = std::locale::classic();
    EXPECT_TRUE(box.getSearchCondition(locale).isNull()) << "an empty box";
    box.setText("  ");
    EXPECT_TRUE(box.getSearchCondition(locale).isNull()) << "a blank text";
    box.setText("main \"Main Street");
    SearchCondition condition = box.getSearchCondition(locale);
    EXPECT_EQ(condition, SearchCondition::And(SearchCondition::ValueContainsIgnoreCase("main", locale),
                                              SearchCondition::ValueEquals("Main Street")))
        << "an unclosed quotation mark takes the rest as a phrase";
    condition.reset();
    condition.update(std::string(), "Main Street");
    EXPECT_TRUE(condition.isMatch());
}

TEST_F(SearchBoxTest, KeystrokeReportsWaitForTheDelay)
{
    auto& widget = *static_cast<SearchBoxQWidget*>(box.getQWidget());
    widget.setFireOnEachKeystroke(true);
    widget.setKeystrokeFireDelay(50);
    field().setText(QStringLiteral("b"));
    field().setText(QStringLiteral("br"));
    EXPECT_TRUE(reports.empty());
    ASSERT_TRUE(oriv::test::waitFor([this] { return !reports.empty(); }));
    EXPECT_EQ(reports, (std::vector<std::string>{"br"}));
}

} // namespace
