#include <UIPlatform/API/ImageListView.h>

#include "ControlTestSupport.h"

#include <common/TestSupport.h>

#include <UIPlatform/API/IStylePreviewControlCallbackHandler.h>
#include <UIPlatform/API/Qt/ImageListViewQWidget.h>

#include <QListView>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kvon::uiplatform::controls::IStylePreviewControlCallbackHandler;
using kvon::uiplatform::controls::ImageListView;
using kvon::uiplatform::qt::ImageListViewQWidget;

namespace {

class ImageListTestHandler : public IStylePreviewControlCallbackHandler {
public:
    explicit ImageListTestHandler(int count)
    {
        for (int i = 0; i < count; ++i)
            styles.append(kvon::Dom("style" + std::to_string(i)));
    }
    bool selectNewStyle(const kvon::uiplatform::controls::StylePreviewControl&, std::string&) override
    {
        return false;
    }
    QIcon getIconForStyle(const std::string&) override
    {
        ++iconsDrawn;
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::blue);
        return QIcon(pixmap);
    }
    void setOnManagedButtonClicked(std::shared_ptr<kvon::uiplatform::controls::StylePreviewControl>) override {}
    kvon::Dom getStyles() override { return styles; }
    kvon::Dom getMruStyles() override { return kvon::Dom(); }

    kvon::Dom styles = kvon::Dom::Array();
    int iconsDrawn = 0;
};

class ImageListViewTest : public ::testing::Test {
protected:
    void make(int count, bool resetAllowed)
    {
        oriv::test::app();
        handler = std::make_shared<ImageListTestHandler>(count);
        list = std::make_unique<ImageListView>(handler, "styles");
        list->setResetAllowed(resetAllowed);
        list->setNoImageTooltip("No style");
        list->valueSelected.connect([this](const std::string& value) { picked.push_back(value); });
    }
    ImageListViewQWidget& widget() const { return *static_cast<ImageListViewQWidget*>(list->getQWidget()); }
    QListView& view() const { return *widget().listView(); }
    void clickTile(int row)
    {
        const QRect rect = view().visualRect(view().model()->index(row, 0));
        QTest::mouseClick(view().viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    std::shared_ptr<ImageListTestHandler> handler;
    std::unique_ptr<ImageListView> list;
    std::vector<std::string> picked;
};

TEST_F(ImageListViewTest, ResetTileLeadsAndPicksReportValues)
{
    make(3, true);
    EXPECT_EQ(list->getType(), "ImageListView");
    oriv::test::controls::ActiveHost host(list->getQWidget());
    list->loadValues();
    ASSERT_EQ(view().model()->rowCount(), 4);
    EXPECT_EQ(view().model()->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("No style"));
    EXPECT_EQ(view().model()->index(1, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("style0"));

    clickTile(0);
    clickTile(1);
    clickTile(3);
    EXPECT_EQ(picked, (std::vector<std::string>{"", "style0", "style2"}));

    // Changing resetAllowed waits for the next load: the tiles shown keep their values.
    picked.clear();
    list->setResetAllowed(false);
    clickTile(0);
    clickTile(1);
    EXPECT_EQ(picked, (std::vector<std::string>{"", "style0"}));
    list->loadValues();
    EXPECT_EQ(view().model()->rowCount(), 3);
}

TEST_F(ImageListViewTest, AtMostMaxImagesTilesAndTheGridFitsThem)
{
    make(7, false);
    list->loadValues();
    EXPECT_EQ(view().model()->rowCount(), 5);
    EXPECT_EQ(handler->iconsDrawn, 5) << "no image is asked beyond maxImages";
    EXPECT_EQ(view().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    widget().setMaxRowImages(3);
    list->loadValues();
    const int tileHeight = view().sizeHintForRow(0);
    const int spacing = view().spacing();
    const QMargins m = view().contentsMargins();
    EXPECT_EQ(view().height(), m.top() + m.bottom() + 2 * view().frameWidth() + spacing * 3 + 2 * tileHeight)
        << "five tiles three to a row: two rows";

    widget().setMaxImages(0);
    list->loadValues();
    EXPECT_EQ(widget().maxImages(), 5) << "a count of zero falls back to the default";
}

TEST_F(ImageListViewTest, FirstShowLoadsOnceAndAVanishedHandlerLoadsNothing)
{
    make(2, false);
    oriv::test::controls::ActiveHost host(list->getQWidget());
    ASSERT_NE(view().model(), nullptr);
    EXPECT_EQ(view().model()->rowCount(), 2);
    const int drawn = handler->iconsDrawn;
    widget().hide();
    widget().show();
    EXPECT_EQ(handler->iconsDrawn, drawn) << "a later show does not reload";

    handler.reset();
    list->loadValues();
    EXPECT_EQ(view().model()->rowCount(), 2) << "the grid keeps what it showed";
}

TEST_F(ImageListViewTest, ControlOutlivingItsWidgetStaysSafe)
{
    make(2, true);
    {
        oriv::test::controls::ActiveHost host(list->getQWidget());
    }
    list->loadValues();
    list->setResetAllowed(false);
    EXPECT_FALSE(list->getResetAllowed());
    EXPECT_TRUE(list->setNoImageTooltip("later"));
}

TEST(ImageListViewSampleTest, ShowsTheFourDemoValuesWithoutResetTile)
{
    oriv::test::app();
    std::unique_ptr<kvon::uiplatform::widget::Widget> sample(kvon::uiplatform::widget::Widget::Create("ImageListView"));
    ASSERT_NE(sample, nullptr);
    auto* list = static_cast<ImageListView*>(sample.get());
    list->loadValues();
    auto* widget = static_cast<ImageListViewQWidget*>(list->getQWidget());
    ASSERT_NE(widget->listView()->model(), nullptr);
    EXPECT_EQ(widget->listView()->model()->rowCount(), 4);
    EXPECT_EQ(widget->listView()->model()->index(0, 0).data(Qt::ToolTipRole).toString(),
              QStringLiteral("arterial_road"));
}

} // namespace
