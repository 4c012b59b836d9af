/*
 * Checks how a host takes over a QWidget, and what becomes of that widget at the end of either
 * one's life. The host gets the widget through a unique_ptr and by default deletes it when it goes
 * itself, but it must also notice when something else deletes the widget first. A subclass that
 * calls releaseHostedQWidget() can hand the widget back instead. Property changes travel from the
 * host to one visualizer callback, which does the updating of the widget.
 */
#include <UIPlatform/API/Qt/QtHostWidget.h>

#include "common/TestSupport.h"

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kvon::uiplatform::qt::QtHostWidget;

namespace {

constexpr auto kHostTestAccess = kvon::Platform::Properties::Property::ReadWrite;

// A host whose widget belongs to somebody else.
class BorrowingQtHost : public QtHostWidget {
public:
    // The base takes a unique_ptr, so the borrowed pointer is wrapped in one although its parent
    // keeps the real ownership. That holds only as long as the destructor gives it up again.
    explicit BorrowingQtHost(QWidget* borrowed)
        : QtHostWidget(std::unique_ptr<QWidget>(borrowed), std::wstring(), "borrowing")
    {
    }
    // Runs before the base destructor, so the base has nothing left to delete. Without it the
    // widget would be destroyed here while its owner still counts on it.
    ~BorrowingQtHost() override { releaseHostedQWidget(); }
};

class QtHostWidgetTest : public ::testing::Test {
protected:
    void SetUp() override { oriv::test::app(); }
};

TEST_F(QtHostWidgetTest, HostsTheWidgetUnderItsName)
{
    auto label = std::make_unique<QLabel>();
    QLabel* raw = label.get();
    auto host = std::make_shared<QtHostWidget>(std::move(label), std::wstring(), "my_host");
    EXPECT_EQ(host->getType(), "QtHostWidget");
    EXPECT_EQ(host->getName(), "my_host");
    EXPECT_EQ(host->getHostedQWidget(), raw);
    EXPECT_EQ(host->getQWidget(), raw);
    EXPECT_EQ(host->value(), nullptr);

    // This name is not taken over: the host is still made, but its name reads back empty.
    auto unnamed = std::make_shared<QtHostWidget>(std::make_unique<QLabel>(), std::wstring(), "not a name");
    EXPECT_EQ(unnamed->getName(), "");
}

TEST_F(QtHostWidgetTest, PropertyChangesGoToTheCurrentVisualizer)
{
    auto host = std::make_shared<QtHostWidget>(std::make_unique<QLabel>(), std::wstring(), "host");
    auto* label = static_cast<QLabel*>(host->getHostedQWidget());
    const auto value = host->createProperty("value", kvon::Dom("first"), kHostTestAccess);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(host->value(), value);
    EXPECT_TRUE(label->text().isEmpty()); // no visualizer: nothing shown

    std::vector<std::string> oldCalls;
    host->setVisualizer([&](QtHostWidget*, const std::string& name, const kvon::Dom&) { oldCalls.push_back(name); });
    host->setPropertyValue("value", kvon::Dom("second"));
    EXPECT_EQ(oldCalls, std::vector<std::string>{"value"});

    std::vector<QtHostWidget*> hosts;
    host->setVisualizer([&](QtHostWidget* h, const std::string&, const kvon::Dom& v) {
        hosts.push_back(h);
        static_cast<QLabel*>(h->getHostedQWidget())->setText(QString::fromStdString(v.asString()));
    });
    host->setPropertyValue("value", kvon::Dom("third"));
    // Still one call, from "second": setting a visualizer replaces the one before it rather than
    // adding to it.
    EXPECT_EQ(oldCalls.size(), 1u);
    EXPECT_EQ(hosts, std::vector<QtHostWidget*>{host.get()});
    EXPECT_EQ(label->text(), QStringLiteral("third"));
}

TEST_F(QtHostWidgetTest, WidgetDestroyedByItsParentIsForgotten)
{
    QWidget parent;
    auto label = std::make_unique<QLabel>(&parent);
    QPointer<QLabel> guard = label.get();
    auto host = std::make_shared<QtHostWidget>(std::move(label), std::wstring(), "host");
    // Deletes the widget behind the host's back. Both getters must then give null, or the reset
    // below would delete it a second time.
    delete guard.data();
    EXPECT_EQ(host->getHostedQWidget(), nullptr);
    EXPECT_EQ(host->getQWidget(), nullptr);
    host.reset(); // deletes nothing twice
}

TEST_F(QtHostWidgetTest, ReleasedWidgetOutlivesTheHost)
{
    QWidget parent;
    QPointer<QLabel> label = new QLabel(&parent);
    {
        BorrowingQtHost host(label);
        EXPECT_EQ(host.getHostedQWidget(), label);
    }
    ASSERT_FALSE(label.isNull());
    EXPECT_EQ(label->parent(), &parent);
}

TEST_F(QtHostWidgetTest, HostedWidgetGoesWithTheHost)
{
    QPointer<QLabel> label = new QLabel;
    // The QPointer merely watches; ownership goes to the host, so the pointer turns null once the
    // host is gone.
    auto host = std::make_shared<QtHostWidget>(std::unique_ptr<QWidget>(label.data()), std::wstring(), "host");
    host.reset();
    EXPECT_TRUE(label.isNull());
}

} // namespace
