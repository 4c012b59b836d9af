/*
 * Tests a shared panel on its own, without a real stack feature, view or row. setRows stores the
 * new rows and emits rowsSet with the previous ones, and the tests record both sides of that
 * hand-over. onRegistered calls the factory given to the constructor and keeps the view it returns
 * until the next registration, onUnregistered or the panel's own end. A counter shared with the
 * fake views shows when they are created and destroyed.
 */
#include <UIPlatform/API/SharedPanels/SharedPanel.h>

#include <gtest/gtest.h>

#include <cstdlib>

using kvon::Dom;
using kvon::IPanelView;
using kvon::SharedPanel;

namespace {

// Rows and the feature are only handed through here, never used: stand-ins
// of their incomplete types do.
std::shared_ptr<const kvon::RowConfig> sharedPanelTestRow()
{
    // The aliasing constructor makes a pointer that owns the int but carries the row type. When
    // the last copy goes, the int is freed and no RowConfig destructor is needed. Each call gives
    // a distinct address while the rows live, so rows can be compared, but they must never be
    // dereferenced.
    auto owner = std::make_shared<int>(0);
    return std::shared_ptr<const kvon::RowConfig>(owner, reinterpret_cast<const kvon::RowConfig*>(owner.get()));
}

// Stands in for the stack feature, which alone may set rows.
class SharedPanelTestPanel : public SharedPanel {
public:
    using SharedPanel::SharedPanel;
    using SharedPanel::setRows;
};

// Counts itself in an int of the test, up on construction and down on destruction. That int has to
// outlive each view.
class SharedPanelTestView : public IPanelView {
public:
    explicit SharedPanelTestView(int& alive) : m_alive(alive) { ++m_alive; }
    ~SharedPanelTestView() override { --m_alive; }
    // There is no stack panel to return a reference to, so a call ends the test program.
    kvon::StackPanel& panel() override { std::abort(); }
    const kvon::StackPanel& panel() const override { std::abort(); }

private:
    int& m_alive;
};

TEST(SharedPanelTest, PropertiesFollowTheirSetters)
{
    SharedPanelTestPanel panel("attributes", "Attributes", nullptr);
    EXPECT_EQ(panel.tag(), "attributes");
    EXPECT_EQ(panel.getDisplayName(), "Attributes");
    EXPECT_EQ(panel.getTagDefaultPositionAfter(), "");
    EXPECT_FALSE(panel.hasData());
    EXPECT_EQ(panel.getPanelView(), nullptr);

    // Connected after construction, so it records changes only. Exactly one entry is expected:
    // setting the position must not report a new title.
    std::vector<Dom> titles;
    auto c = panel.displayName()->valueChanged.connect(
        [&](const kvon::Platform::Properties::Property*, const Dom& value) { titles.push_back(value); });
    panel.setDisplayName("Lane attributes");
    panel.setTagDefaultPositionAfter("general");
    EXPECT_EQ(titles, std::vector<Dom>{Dom("Lane attributes")});
    EXPECT_EQ(panel.getTagDefaultPositionAfter(), "general");

    // A value that is no text reads as empty.
    panel.displayName()->setValue(Dom(4));
    EXPECT_EQ(panel.getDisplayName(), "");
    // The titles are destroyed before the panel, so the observer that refers to them is
    // disconnected first.
    c.disconnect();
}

TEST(SharedPanelTest, SetRowsHandsThePreviousRowsToObservers)
{
    SharedPanelTestPanel panel("attributes", "Attributes", nullptr);
    auto a = sharedPanelTestRow();
    auto b = sharedPanelTestRow();
    std::weak_ptr<const kvon::RowConfig> weakA = a;

    std::vector<std::pair<SharedPanel::Rows, SharedPanel::Rows>> seen; // previous, current
    auto c = panel.rowsSet.connect([&](const SharedPanel::RowsSetArguments& args) {
        seen.emplace_back(args.previousRows, args.panel.getRows());
    });
    panel.setRows({a, b});
    EXPECT_TRUE(panel.hasData());
    // From here on only the panel and the recorded copies can keep the first row alive.
    a.reset();
    panel.setRows({b});
    EXPECT_TRUE(seen.back().first.size() == 2 && seen.back().first[0] == weakA.lock());
    seen.clear();
    EXPECT_TRUE(weakA.expired()) << "previous rows are released after the emission";

    panel.setRows({});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, SharedPanel::Rows{b});
    EXPECT_TRUE(seen[0].second.empty());
    EXPECT_FALSE(panel.hasData());
    c.disconnect();
}

TEST(SharedPanelTest, RegistrationCreatesAndReplacesTheView)
{
    // Declared before the panel, because the panel's view still counts down in it when the panel
    // is destroyed.
    int alive = 0;
    int featureObject = 0;
    auto& feature = *reinterpret_cast<kvon::StackFeature*>(&featureObject);
    int made = 0;
    SharedPanelTestPanel panel("attributes", "Attributes", [&](SharedPanel& p, kvon::StackFeature& f) {
        EXPECT_EQ(&p, &panel);
        EXPECT_EQ(&f, &feature);
        ++made;
        return std::make_unique<SharedPanelTestView>(alive);
    });
    EXPECT_EQ(panel.getPanelView(), nullptr);
    panel.onRegistered(feature);
    EXPECT_NE(panel.getPanelView(), nullptr);
    // Registering again without unregistering calls the factory a second time, and the new view
    // replaces the first: two made, one alive.
    panel.onRegistered(feature);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(alive, 1) << "the old view is deleted";
    panel.onUnregistered(feature);
    EXPECT_EQ(panel.getPanelView(), nullptr);
    EXPECT_EQ(alive, 0);

    panel.onRegistered(feature);
    // Deleting the panel deletes its view.
    {
        SharedPanelTestPanel temporary("t", "T", [&](SharedPanel&, kvon::StackFeature&) {
            return std::make_unique<SharedPanelTestView>(alive);
        });
        temporary.onRegistered(feature);
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 1);
}

} // namespace
