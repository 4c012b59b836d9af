// The stack's bread-crumb bar: filled from item records, selected from
// outside without reporting, reporting only what the user navigates to.

#include "UIPlatform/API/impl/Dropdown/DropdownTestSupport.h"

#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/impl/Widget/NavigateBarWidgetImp.h>

#include "common/FuzzLoop.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace oriv::test::dropdowns;
using kvon::Dom;
using kvon::NavigateBarWidgetImp;

using NavigateBarWidgetImpTest = DropdownTest;

Dom navigateBarWidgetImpTestRecord(const char* key, const char* text, int index)
{
    std::string json = "{";
    if (key)
        json += std::string("\"key\":\"") + key + "\",";
    if (text)
        json += std::string("\"text\":\"") + text + "\",";
    if (index >= 0)
        json += "\"index\":" + std::to_string(index) + ",";
    if (json.back() == ',')
        json.pop_back();
    return Dom::FromJson(json + "}");
}

TEST_F(NavigateBarWidgetImpTest, ItemsSplitBySideAndSelectQuietly)
{
    auto bar = std::make_unique<NavigateBarWidgetImp>(nullptr, std::wstring());
    std::vector<std::string> navigated;
    bar->navigationItemSelected.connect([&](const std::string& key) { navigated.push_back(key); });
    Dom items = Dom::Array();
    items.append(navigateBarWidgetImpTestRecord("a", "A", -1));
    items.append(navigateBarWidgetImpTestRecord("b", "B", 1));
    items.append(navigateBarWidgetImpTestRecord("c", "C", 2));
    items.append(navigateBarWidgetImpTestRecord(nullptr, "no key", 0));
    items.append(navigateBarWidgetImpTestRecord("b2", "B2", 1));
    bar->setNavigationItems(items);

    EXPECT_EQ(bar->leftDropdown()->getChildren().size(), 1u);
    EXPECT_EQ(bar->rightDropdown()->getChildren().size(), 2u);
    EXPECT_EQ(bar->leftLabel()->plainText(), QStringLiteral("A"));
    EXPECT_EQ(bar->rightLabel()->plainText(), QStringLiteral("B"));
    EXPECT_TRUE(navigated.empty());
    EXPECT_TRUE(bar->leftDropdownButton()->isHidden());
    EXPECT_FALSE(bar->rightDropdownButton()->isHidden());

    Dom selection = Dom::Array();
    selection.append(Dom("a"));
    selection.append(Dom("b2"));
    bar->setNavigationSelection(selection);
    EXPECT_EQ(bar->rightLabel()->plainText(), QStringLiteral("B2"));
    bar->setNavigationSelection(Dom("b"));
    EXPECT_EQ(bar->rightLabel()->plainText(), QStringLiteral("B2"));
    EXPECT_TRUE(navigated.empty());

    // The user: the single-item side reports its key on a press.
    pressOn(bar->leftLabel(), Qt::LeftButton);
    EXPECT_EQ(navigated, std::vector<std::string>{"a"});
    pressOn(rowWidgetOf(*bar->rightDropdown()->getRow("b")), Qt::LeftButton);
    EXPECT_EQ(navigated, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(bar->rightLabel()->plainText(), QStringLiteral("B"));

    // Geometry for the stack's hit test spans the filled labels.
    bar->resize(400, 30);
    bar->QWidget::show();
    const QRect both = bar->getVisibleContentGeometry();
    EXPECT_EQ(both.topLeft(), bar->leftLabel()->geometry().topLeft());
    EXPECT_EQ(both.bottomRight(), bar->rightLabel()->geometry().bottomRight());
    bar.reset();
}

TEST_F(NavigateBarWidgetImpTest, DestroyedByItsQtParent)
{
    auto parent = std::make_unique<QWidget>();
    auto* bar = new NavigateBarWidgetImp(parent.get(), std::wstring());
    Dom items = Dom::Array();
    items.append(navigateBarWidgetImpTestRecord("a", "A", 0));
    items.append(navigateBarWidgetImpTestRecord("b", "B", 0));
    bar->setNavigationItems(items);
    parent->show();
    pressOn(bar->leftDropdownButton(), Qt::LeftButton);
    EXPECT_TRUE(bar->leftDropdown()->getVisible());
    parent.reset();
}

using NavigateBarWidgetImpFuzz = DropdownTest;

// Item records and selections come from the stack's data: whatever they
// hold, the bar lists at most one row per record and shows a row's text.
TEST_F(NavigateBarWidgetImpFuzz, Mutations)
{
    NavigateBarWidgetImp bar(nullptr, std::wstring());
    const std::vector<QByteArray> seeds = {
        R"([{"key":"a","text":"A"},{"key":"b","text":"B","index":1},{"key":"c","index":2},{"text":"t"}])",
        R"([{"key":"x","text":"X","index":0},{"key":"x","text":"Y","index":0}])",
        R"(["a","b"])",
        R"([])",
    };
    oriv::test::FuzzFirstFailure failure;
    oriv::test::fuzzLoop(
        "navigate_bar_items", seeds,
        [&](const QByteArray& input) {
            const Dom value = Dom::FromJson(input.toStdString());
            bar.setNavigationItems(value);
            bar.setNavigationSelection(value);
            const size_t records = value.isArray() ? value.size() : 0;
            const size_t rows = bar.leftDropdown()->getChildren().size() + bar.rightDropdown()->getChildren().size();
            if (rows > records)
                failure.record(input, "more rows than records");
            for (auto* dropdown : {bar.leftDropdown(), bar.rightDropdown()}) {
                auto selected = dropdown->getSelectedRow();
                if (dropdown->hasChildren() && !selected)
                    failure.record(input, "a filled side without a selection");
            }
        },
        {{"\"key\"", "\"text\"", "\"index\"", "[", "]", "{", "}", ":", ",", "0", "1", "2", "-1", "null", "\"\""}});
    EXPECT_TRUE(failure.empty()) << failure.report();
}

} // namespace
