#include <UIPlatform/API/SearchComboBox.h>

#include "ControlTestSupport.h"

#include <common/TestSupport.h>

#include <UIPlatform/API/Qt/SearchBoxQWidget.h>
#include <UIPlatform/API/Qt/SearchDropdownQWidget.h>
#include <UIPlatform/API/Qt/SearchItemViewModel.h>
#include <UIPlatform/API/Qt/SearchItemViewProxyModel.h>
#include <UIPlatform/API/Qt/SearchTreeView.h>
#include <UIPlatform/API/Qt/SearchTreeViewDelegate.h>
#include <UIPlatform/API/impl/Widget/SearchComboBoxImpl.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kvon::uiplatform::SearchComboBoxItem;
using kvon::uiplatform::SearchComboBoxItemList;
using kvon::uiplatform::SearchDropdownQWidget;
using kvon::uiplatform::controls::SearchComboBox;

namespace {

// The shown rows as "group:text[x]" in view order.
std::vector<std::string> searchComboBoxShownRows(const SearchDropdownQWidget& dropdown)
{
    std::vector<std::string> rows;
    const QAbstractItemModel* model = dropdown.treeView()->model();
    for (int g = 0; g < model->rowCount(); ++g) {
        const QModelIndex group = model->index(g, 0);
        rows.push_back("#" + group.data().toString().toStdString());
        for (int r = 0; r < model->rowCount(group); ++r) {
            const QModelIndex item = model->index(r, 0, group);
            const bool checked = item.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            rows.push_back(item.data().toString().toStdString() + (checked ? "[x]" : "[ ]"));
        }
    }
    return rows;
}

class SearchComboBoxTest : public ::testing::Test {
protected:
    SearchComboBoxTest()
        : combo((oriv::test::app(), std::make_unique<SearchComboBox>("attributes")))
        , list(std::make_shared<SearchComboBoxItemList>())
    {
        list->createAndAddItem("beta", "Beta", true, false);
        list->createAndAddItem("alpha", "alpha", true, false);
        list->createAndAddItem("gamma", "Gamma", true, true);
        combo->dropdownClosed.connect([this](bool applied) { closes.push_back(applied); });
    }

    SearchDropdownQWidget& dropdown() const { return *combo->getImpl()->dropdown(); }
    QLineEdit& field() const
    {
        return *combo->getQWidget()->findChild<QLineEdit*>(QStringLiteral("m_Text"));
    }
    // Opens the drop-down as a user does: a click into the field.
    void open(oriv::test::controls::ActiveHost& host)
    {
        (void)host;
        QTest::mouseClick(&field(), Qt::LeftButton);
        ASSERT_TRUE(dropdown().isVisible());
    }
    void clickItem(const char* text)
    {
        const QAbstractItemModel* model = dropdown().treeView()->model();
        const QModelIndexList found =
            model->match(model->index(0, 0), Qt::DisplayRole, QString::fromUtf8(text), 1,
                         Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << text;
        const QRect rect = dropdown().treeView()->visualRect(found.first());
        QTest::mouseClick(dropdown().treeView()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    std::unique_ptr<SearchComboBox> combo;
    std::shared_ptr<SearchComboBoxItemList> list;
    std::vector<bool> closes;
};

TEST(SearchComboBoxItemListTest, KeysAreUniqueAndExact)
{
    SearchComboBoxItemList list;
    std::vector<std::string> removed;
    list.itemRemoved.connect([&](const char* id) {
        removed.push_back(id);
        EXPECT_EQ(list.getItem(id), nullptr) << "the item is gone, the key still readable";
    });
    ASSERT_NE(list.createAndAddItem("Name", "Name", true, false), nullptr);
    EXPECT_EQ(list.createAndAddItem("Name", "Other", true, false), nullptr);
    auto* twin = new SearchComboBoxItem("Name", "Twin", true, false);
    EXPECT_FALSE(list.addItem(twin));
    delete twin; // still the caller's
    EXPECT_EQ(list.getItem("name"), nullptr) << "keys compare byte for byte";
    EXPECT_FALSE(list.removeItem("missing"));
    EXPECT_FALSE(list.removeItem(static_cast<SearchComboBoxItem*>(nullptr)));
    EXPECT_TRUE(list.removeItem("Name"));
    EXPECT_EQ(removed, (std::vector<std::string>{"Name"}));
    EXPECT_EQ(list.size(), 0u);
}

TEST_F(SearchComboBoxTest, DropdownGroupsAndSortsTheItems)
{
    EXPECT_EQ(combo->getType(), "SearchComboBox");
    combo->setData(list);
    EXPECT_EQ(searchComboBoxShownRows(dropdown()),
              (std::vector<std::string>{"#Available", "alpha[ ]", "Beta[ ]", "#Selected", "Gamma[x]"}));

    dropdown().setFilterText("amm");
    EXPECT_EQ(searchComboBoxShownRows(dropdown()), (std::vector<std::string>{"#Selected", "Gamma[x]"}));
    dropdown().setFilterText("nothing");
    EXPECT_TRUE(searchComboBoxShownRows(dropdown()).empty());
    dropdown().setFilterText("");
    EXPECT_EQ(searchComboBoxShownRows(dropdown()).size(), 5u);

    dropdown().setItems(kvon::Dom("not an array"));
    EXPECT_EQ(dropdown().model()->rowCount(), 0);
}

TEST_F(SearchComboBoxTest, ApplyWritesTicksBackAndCancelDropsThem)
{
    oriv::test::controls::ActiveHost host(combo->getQWidget());
    combo->setData(list);

    open(host);
    clickItem("alpha");
    QTest::mouseClick(dropdown().cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dropdown().isVisible());
    EXPECT_FALSE(list->getItem("alpha")->getChecked()) << "Cancel leaves the items";
    EXPECT_EQ(searchComboBoxShownRows(dropdown())[1], "alpha[ ]") << "and drops the unapplied tick";

    open(host);
    clickItem("alpha");
    clickItem("Gamma");
    QTest::mouseClick(dropdown().okButton(), Qt::LeftButton);
    EXPECT_TRUE(list->getItem("alpha")->getChecked());
    EXPECT_FALSE(list->getItem("gamma")->getChecked());
    EXPECT_EQ(closes, (std::vector<bool>{false, true}));
    EXPECT_EQ(searchComboBoxShownRows(dropdown()),
              (std::vector<std::string>{"#Available", "Beta[ ]", "Gamma[ ]", "#Selected", "alpha[x]"}));
}

TEST_F(SearchComboBoxTest, TypingNarrowsTheEntriesAndClosingEmptiesTheField)
{
    oriv::test::controls::ActiveHost host(combo->getQWidget());
    combo->setData(list);
    open(host);
    QTest::keyClicks(&field(), "bet");
    QTest::keyClick(&field(), Qt::Key_Return);
    EXPECT_EQ(searchComboBoxShownRows(dropdown()), (std::vector<std::string>{"#Available", "Beta[ ]"}));
    QTest::mouseClick(dropdown().cancelButton(), Qt::LeftButton);
    EXPECT_EQ(field().text(), QString());
    EXPECT_EQ(searchComboBoxShownRows(dropdown()).size(), 5u);
}

TEST_F(SearchComboBoxTest, DropdownOpensBelowTheFieldOrAboveItNearTheScreenBottom)
{
    combo->setData(list);
    oriv::test::controls::ActiveHost host(combo->getQWidget());
    QWidget& box = *combo->getQWidget();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

    host.window()->move(screen.left() + 20, screen.top() + 20);
    QApplication::processEvents();
    open(host);
    const QPoint fieldTop = box.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(dropdown().pos(), QPoint(fieldTop.x(), fieldTop.y() + box.height())) << "directly under the field";
    EXPECT_EQ(dropdown().width(), box.width());
    EXPECT_TRUE(combo->getImpl()->searchWidget()->isPopupButtonChecked());

    // The pop-up button of an open drop-down closes it, not accepted.
    QTest::mouseClick(combo->getImpl()->searchWidget()->form().popupButton, Qt::LeftButton);
    EXPECT_FALSE(dropdown().isVisible());
    EXPECT_FALSE(combo->getImpl()->searchWidget()->isPopupButtonChecked());

    host.window()->move(screen.left() + 20, screen.bottom() - host.window()->height() + 1);
    QApplication::processEvents();
    QTest::mouseClick(combo->getImpl()->searchWidget()->form().popupButton, Qt::LeftButton);
    ASSERT_TRUE(dropdown().isVisible());
    const QPoint lowTop = box.mapToGlobal(QPoint(0, 0));
    ASSERT_GT(lowTop.y() + box.height() + dropdown().height(), screen.bottom() + 1) << "the fixture must overflow";
    EXPECT_EQ(dropdown().pos(), QPoint(lowTop.x(), lowTop.y() - dropdown().height())) << "directly above the field";

    QApplication::setActiveWindow(host.window());
    host.other()->setFocus(); // focus leaving the field closes it
    EXPECT_FALSE(dropdown().isVisible());
    EXPECT_EQ(closes, (std::vector<bool>{false, false}));
}

TEST(SearchItemViewModelTest, GroupsFollowCheckedAndEnabledAndOnlyEnabledRowsTick)
{
    oriv::test::app();
    SearchDropdownQWidget dropdown(nullptr);
    kvon::Dom items = kvon::Dom::Array();
    const auto item = [](const char* id, bool enabled, bool checked) {
        kvon::Dom entry = kvon::Dom::Object();
        entry["id"] = id;
        entry["displayName"] = id;
        entry["enabled"] = enabled;
        entry["checked"] = checked;
        return entry;
    };
    items.append(item("locked", false, true)); // checked, disabled: group 3 first in the model
    items.append(item("on", true, true));
    items.append(item("off", true, false));
    kvon::Dom bare = kvon::Dom::Object(); // no "enabled": a disabled row
    bare["id"] = "bare";
    bare["displayName"] = "bare";
    items.append(bare);
    dropdown.setItems(items);
    dropdown.show();
    QApplication::processEvents();

    EXPECT_EQ(searchComboBoxShownRows(dropdown),
              (std::vector<std::string>{"#Available", "bare[ ]", "off[ ]", "#Selected", "on[x]", "#Selected",
                                        "locked[x]"}));
    const QAbstractItemModel* shown = dropdown.treeView()->model();
    EXPECT_TRUE(kvon::uiplatform::SearchTreeViewDelegate::IsSeparatorRow(shown->index(2, 0)))
        << "checked disabled items sit under a separator after checked enabled ones";
    EXPECT_FALSE(kvon::uiplatform::SearchTreeViewDelegate::IsSeparatorRow(shown->index(1, 0)));

    // Without a shown checked enabled item the disabled ones keep their own title.
    dropdown.setFilterText("lock");
    EXPECT_EQ(searchComboBoxShownRows(dropdown), (std::vector<std::string>{"#Selected", "locked[x]"}));
    EXPECT_FALSE(kvon::uiplatform::SearchTreeViewDelegate::IsSeparatorRow(shown->index(0, 0)));
    dropdown.setFilterText("");

    std::vector<std::pair<std::string, bool>> ticks;
    dropdown.itemCheckChanged.connect([&](const char* id, bool checked) { ticks.emplace_back(id, checked); });
    for (const char* text : {"bare", "off"}) {
        const QModelIndexList found =
            shown->match(shown->index(0, 0), Qt::DisplayRole, QString::fromUtf8(text), 1,
                         Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        const QRect rect = dropdown.treeView()->visualRect(found.first());
        QTest::mouseClick(dropdown.treeView()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    EXPECT_EQ(ticks, (std::vector<std::pair<std::string, bool>>{{"off", true}})) << "a disabled row does not tick";
    const kvon::Dom back = dropdown.getItems();
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[0]["id"].asString(), "off") << "ticked rows keep their group until the list is set again";
    EXPECT_TRUE(back[0]["checked"].asBool(false));
    EXPECT_EQ(back[1]["id"].asString(), "bare");
    EXPECT_EQ(back[3]["id"].asString(), "locked");

    dropdown.removeItem("unknown");
    dropdown.removeItem("on");
    EXPECT_EQ(searchComboBoxShownRows(dropdown),
              (std::vector<std::string>{"#Available", "bare[ ]", "off[x]", "#Selected", "locked[x]"}))
        << "the emptied group goes with its last item";
}

TEST_F(SearchComboBoxTest, ItemChangesReachTheDropdownOfEveryComboBox)
{
    SearchComboBox second("second");
    combo->setData(list);
    combo->setData(list);
    second.setData(list);

    int notified = 0;
    list->getItem("beta")->checked().lock()->valueChanged.connect([&](auto, auto) { ++notified; });
    list->getItem("beta")->setChecked(true);
    list->getItem("beta")->setChecked(true);
    EXPECT_EQ(notified, 1) << "an unchanged value notifies nobody";
    EXPECT_EQ(dropdown().model()->findItem("beta")->checkState(), Qt::Checked);

    list->removeItem("alpha");
    EXPECT_EQ(dropdown().model()->findItem("alpha"), nullptr);
    EXPECT_EQ(second.getImpl()->dropdown()->model()->findItem("alpha"), nullptr);

    SearchComboBoxItem* late = list->createAndAddItem("delta", "Delta", true, false);
    ASSERT_NE(dropdown().model()->findItem("delta"), nullptr);
    late->setDisplayName("Delta 2");
    EXPECT_EQ(dropdown().model()->findItem("delta")->text(), QStringLiteral("Delta"))
        << "late items are not bound";
}

TEST_F(SearchComboBoxTest, ComboBoxGoneFirstLeavesTheListUsable)
{
    oriv::test::controls::ActiveHost host(combo->getQWidget());
    combo->setData(list);
    open(host);
    combo.reset();
    EXPECT_TRUE(closes.empty()) << "closing during destruction fires nothing";
    list->getItem("beta")->setChecked(true);
    list->createAndAddItem("epsilon", "Epsilon", true, false);
    list->removeItem("gamma");
    EXPECT_EQ(list->size(), 3u);
}

TEST_F(SearchComboBoxTest, WidgetDestroyedByQtFirstLeavesTheControlSafe)
{
    combo->setData(list);
    {
        oriv::test::controls::ActiveHost host(combo->getQWidget());
        open(host);
    } // the window deletes the field and the drop-down with it
    EXPECT_EQ(combo->getImpl()->dropdown(), nullptr);
    list->getItem("beta")->setChecked(true);
    list->createAndAddItem("zeta", "Zeta", true, false);
    combo->setData(list);
    combo.reset();
}

} // namespace
