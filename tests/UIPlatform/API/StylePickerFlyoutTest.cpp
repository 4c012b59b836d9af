/*
 * Drives the style picker through real mouse clicks: the preview control's manage button opens the
 * flyout, and a clicked tile or the more button writes a value back into the preview control. The
 * handler stands between them, supplying the styles, their icons and the answer of the chooser.
 * The fixture's make() has to run first, since it creates the application, the handler, the
 * preview control and the flyout in the order they depend on each other. Picks from the grid are
 * collected through the itemSelected signal, which separates them from values that arrive by the
 * more button.
 */
#include <UIPlatform/API/StylePickerFlyout.h>

#include "ControlTestSupport.h"

#include <common/TestSupport.h>

#include <UIPlatform/API/IStylePreviewControlCallbackHandler.h>
#include <UIPlatform/API/ImageListView.h>
#include <UIPlatform/API/Qt/ImageListViewQWidget.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/Qt/StylePreviewControlQWidget.h>
#include <UIPlatform/API/StylePreviewControl.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>

#include <QAbstractButton>
#include <QListView>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kvon::uiplatform::controls::IStylePreviewControlCallbackHandler;
using kvon::uiplatform::controls::ImageListView;
using kvon::uiplatform::controls::StylePickerFlyout;
using kvon::uiplatform::controls::StylePreviewControl;

namespace {

class StylePickerTestHandler : public IStylePreviewControlCallbackHandler {
public:
    // Plays the chooser dialog. An empty answer stands for a cancelled choice: value is left as it
    // was and the result is false.
    bool selectNewStyle(const StylePreviewControl&, std::string& value) override
    {
        ++chooserOpened;
        if (!chooserAnswer.empty())
            value = chooserAnswer;
        return !chooserAnswer.empty();
    }
    QIcon getIconForStyle(const std::string&) override
    {
        QPixmap pixmap(24, 24);
        pixmap.fill(Qt::green);
        return QIcon(pixmap);
    }
    void setOnManagedButtonClicked(std::shared_ptr<StylePreviewControl>) override {}
    kvon::Dom getStyles() override
    {
        kvon::Dom styles = kvon::Dom::Array();
        styles.append(kvon::Dom("gravel"));
        styles.append(kvon::Dom("asphalt"));
        return styles;
    }
    // A null value means no recent styles, so the tiles keep the order of getStyles().
    kvon::Dom getMruStyles() override { return kvon::Dom(); }

    std::string chooserAnswer;
    int chooserOpened = 0;
};

class StylePickerFlyoutTest : public ::testing::Test {
protected:
    void make(bool resetAllowed)
    {
        // Widgets and pixmaps need a running Qt application, so it is created before anything
        // else.
        oriv::test::app();
        handler = std::make_shared<StylePickerTestHandler>();
        preview = std::make_shared<StylePreviewControl>(handler, "Surface", kvon::Dom("asphalt"));
        flyout = std::make_unique<StylePickerFlyout>(preview, L"", L"", resetAllowed);
        flyout->itemSelected.connect([this](const std::string& value) { picked.push_back(value); });
    }
    // The flyout's children are rows and the list sits one level deeper, so two loops are needed.
    // The cast assumes that a row is a ContainerWidget. Returns null when no row holds an image
    // list.
    ImageListView* grid() const
    {
        for (const auto& row : flyout->getChildren()) {
            for (const auto& child : std::static_pointer_cast<kvon::uiplatform::widget::ContainerWidget>(row)->getChildren()) {
                if (auto* list = dynamic_cast<ImageListView*>(child.get()))
                    return list;
            }
        }
        return nullptr;
    }
    // Call this while the flyout is open, because it uses the grid without a null check and needs
    // laid-out tiles to aim at. The click goes to the viewport, where Qt item views receive their
    // mouse events.
    void pickTile(int row)
    {
        auto* view = static_cast<kvon::uiplatform::qt::ImageListViewQWidget*>(grid()->getQWidget())->listView();
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    void clickManageButton()
    {
        auto* widget = static_cast<kvon::uiplatform::qt::StylePreviewControlQWidget*>(preview->getQWidget());
        QTest::mouseClick(widget->manageButton(), Qt::LeftButton);
    }

    std::shared_ptr<StylePickerTestHandler> handler;
    std::shared_ptr<StylePreviewControl> preview;
    std::unique_ptr<StylePickerFlyout> flyout;
    std::vector<std::string> picked;
};

TEST_F(StylePickerFlyoutTest, CheckingTheManageButtonOpensTheGridAndAPickSetsTheValue)
{
    make(true);
    oriv::test::controls::ActiveHost host(preview->getQWidget());
    EXPECT_FALSE(flyout->getVisible());
    clickManageButton();
    ASSERT_TRUE(flyout->getVisible());
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(flyout->getChildren().size(), 1u) << "no more button without a text";

    pickTile(1); // the clear tile leads: row 1 is "gravel"
    EXPECT_EQ(picked, (std::vector<std::string>{"gravel"}));
    EXPECT_EQ(preview->getValue(), "gravel");
    EXPECT_FALSE(flyout->getVisible());
    EXPECT_FALSE(preview->getManageButtonChecked()) << "hiding unchecks the manage button";

    // Hiding has unchecked the button, so this click checks it again and reopens the flyout; a
    // button left checked would be unchecked instead.
    clickManageButton();
    pickTile(0);
    EXPECT_EQ(preview->getValue(), "") << "reset allowed: the clear tile empties the value";
}

TEST_F(StylePickerFlyoutTest, MoreButtonHandsTheChoiceToTheHandler)
{
    make(false);
    oriv::test::controls::ActiveHost host(preview->getQWidget());
    // The text is set before opening, and the flyout then has two rows: the grid at 0 and the
    // button at 1.
    flyout->buttonText()->setValue(kvon::Dom("More..."));
    clickManageButton();
    ASSERT_EQ(flyout->getChildren().size(), 2u);

    flyout->updateSelectedItem("");
    EXPECT_EQ(preview->getValue(), "asphalt") << "no reset: an empty value is ignored";

    handler->chooserAnswer = "cobbles";
    const auto buttonRow =
        std::static_pointer_cast<kvon::uiplatform::widget::ContainerWidget>(flyout->getChildren().at(1));
    ASSERT_FALSE(buttonRow->getChildren().empty());
    const auto more = buttonRow->getChildren().front();
    // Takes the last part of the path, so "a/b/styleMoreButton" gives "styleMoreButton". Without a
    // slash, npos + 1 wraps to 0 and the whole string is compared.
    EXPECT_EQ(more->getURI(true).substr(more->getURI(true).rfind('/') + 1), "styleMoreButton");
    QWidget* shown = more->getQWidget();
    // The control's widget may be the button itself or a wrapper around it, so both are tried.
    auto* button = qobject_cast<QAbstractButton*>(shown);
    if (!button)
        button = shown->findChild<QAbstractButton*>();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(handler->chooserOpened, 1);
    EXPECT_EQ(preview->getValue(), "cobbles");
    EXPECT_TRUE(picked.empty()) << "the more button's path emits nothing";
}

TEST_F(StylePickerFlyoutTest, PreviewControlGoneLeavesTheFlyoutHarmless)
{
    make(true);
    // Drops the fixture's pointer before the flyout is used. There is nothing to compare
    // afterwards; the test passes if both the update and the destruction run through.
    preview.reset();
    flyout->updateSelectedItem("gravel");
    flyout.reset();
}

} // namespace
