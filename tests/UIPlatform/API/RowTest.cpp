#include "PanelTestSupport.h"

#include "UiTestWidgets.h"

#include <UIPlatform/API/Qt/RowQWidget.h>

#include <QHBoxLayout>

#include <gtest/gtest.h>

using kvon::RowQWidget;
using kvon::uiplatform::panel::Row;
using oriv::test::TestInput;

namespace {

using RowTest = oriv::test::panels::PanelTest;

QHBoxLayout* rowTestItems(const Row& row)
{
    return qobject_cast<RowQWidget*>(row.getQWidget())->getChildrenHorizontalLayout();
}

TEST_F(RowTest, ItemsAlignToTheEnds)
{
    const Qt::Alignment none;
    const std::vector<std::vector<Qt::Alignment>> expected = {
        {none},
        {Qt::AlignLeft, Qt::AlignRight},
        {Qt::AlignLeft, none, Qt::AlignRight},
    };
    for (const auto& alignments : expected) {
        Row row;
        std::vector<Row::WidgetPtr> inputs;
        for (size_t i = 0; i < alignments.size(); ++i)
            inputs.push_back(std::make_shared<TestInput>());
        row.addItems(inputs);
        ASSERT_EQ(rowTestItems(row)->count(), static_cast<int>(alignments.size()));
        for (size_t i = 0; i < alignments.size(); ++i)
            EXPECT_EQ(rowTestItems(row)->itemAt(static_cast<int>(i))->alignment(), alignments[i])
                << alignments.size() << " items, item " << i;
    }
}

TEST_F(RowTest, ItemsGetAddressesAndFollowTheRowsEnabledState)
{
    auto panel = makePanel();
    auto section = panel->createSection("S", false, true, "general");
    auto width = std::make_shared<TestInput>("width");
    auto row = section->createRow(width);
    EXPECT_EQ(row->getType(), "Row");
    EXPECT_EQ(row->getURI(), "");
    EXPECT_EQ(width->getURI(), "gui://my_feature/props/general/width");

    row->setEnabled(false);
    EXPECT_FALSE(width->getQWidget()->isEnabled());
    row->setEnabled(true);
    EXPECT_TRUE(width->getQWidget()->isEnabled());

    row->removeItem(width);
    EXPECT_FALSE(row->hasChildren());
    EXPECT_EQ(width->getParent(), nullptr);
}

TEST_F(RowTest, DefaultStyleSheet)
{
    Row plain;
    EXPECT_EQ(plain.getStyleSheetFileName(), L"panel/Row.qss");
    Row styled(nullptr, "styled", L"stack/StackConfig.qss", L"Other.qss");
    EXPECT_EQ(styled.getStyleSheetFileName(), L"stack/StackConfig.qss");
    EXPECT_EQ(styled.getConfigStyleSheetFileName(), L"Other.qss");
}

} // namespace
