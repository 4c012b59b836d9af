// The button, link-button and search-box rows: what each binds between its
// configuration and its control, and click callbacks that outlive nothing.
#include "../PanelTestSupport.h"

#include <UIPlatform/API/LabeledIconButton.h>
#include <UIPlatform/API/LabeledLinkButton.h>
#include <UIPlatform/API/LinkImage.h>
#include <UIPlatform/API/Qt/LinkImageQWidget.h>
#include <UIPlatform/API/SearchComboBox.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>

#include <gtest/gtest.h>

#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using kvon::Dom;
using kvon::RowConfig;

class RfTest : public oriv::test::panels::PanelTest {};

template <typename Control>
std::shared_ptr<Control> rfControl(const RowConfig& config)
{
    return std::dynamic_pointer_cast<Control>(config.row()->getLastChild());
}

TEST_F(RfTest, IconButtonFollowsEditableAndSelected)
{
    int clicks = 0;
    auto config = RowConfig::IconButton("zoom", "Zoom", "zoom_icon", [&clicks](const RowConfig&) { ++clicks; });
    const auto button = rfControl<kvon::uiplatform::controls::LabeledIconButton>(*config);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getText(), "Zoom");
    EXPECT_EQ(button->getIcon(), "zoom_icon");
    EXPECT_TRUE(button->isRightAligned());
    ASSERT_TRUE(config->editable()->setValue(Dom(true)));
    EXPECT_EQ(button->getProperty("enabled")->getValue(), Dom(true));
    ASSERT_TRUE(config->selected()->setValue(Dom(true)));
    EXPECT_EQ(button->getProperty("selected")->getValue(), Dom(true));
    button->clicked.emit(true);
    EXPECT_EQ(clicks, 1);
    // The row outlives its configuration: a click then does nothing.
    const auto row = config->row();
    config.reset();
    button->clicked.emit(true);
    EXPECT_EQ(clicks, 1);
}

TEST_F(RfTest, LinkButtonShowsTheValueAsLinkText)
{
    const RowConfig* clickedWith = nullptr;
    auto config = RowConfig::LabeledLinkButton("style", "Style", [&](const RowConfig& c) { clickedWith = &c; });
    const auto link = rfControl<kvon::uiplatform::controls::LabeledLinkButton>(*config);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->getTitle(), "Style");
    ASSERT_TRUE(config->value()->setValue(Dom("Brick")));
    EXPECT_EQ(link->getLinkText(), "Brick");
    link->setLinkText("Stone");
    EXPECT_EQ(config->value()->getValue(), Dom("Stone"));
    link->clicked.emit(true);
    EXPECT_EQ(clickedWith, config.get());
}

TEST_F(RfTest, SearchComboBoxIsNamedAfterItsTitle)
{
    auto config = RowConfig::SearchComboBox("materials", "Materials");
    ASSERT_TRUE(config->tooltip()->setValue(Dom("Pick one")));
    const auto box = rfControl<kvon::uiplatform::controls::SearchComboBox>(*config);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getName(), "Materials");
    EXPECT_EQ(config->title()->getValue(), Dom("Materials"));
}

QColor rfShownColour(const kvon::uiplatform::controls::LinkImage& image)
{
    auto* widget = dynamic_cast<kvon::LinkImageQWidget*>(image.getQWidget());
    if (!widget)
        return QColor();
    const QIcon icon = widget->imageButton()->icon();
    const QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty())
        return QColor();
    const QImage shown = icon.pixmap(sizes.front()).toImage();
    return shown.pixelColor(shown.width() / 2, shown.height() / 2);
}

TEST_F(RfTest, LinkImageShowsColourTextsFilesOrWhite)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("swatch.png"));
    QPixmap swatch(4, 4);
    swatch.fill(Qt::blue);
    ASSERT_TRUE(swatch.save(file));

    int firstActions = 0;
    auto config = RowConfig::PartLinkImage(
        "material", "Info", "Material",
        [](const RowConfig&, const std::string& value, std::string& linkText, std::string& path,
           std::string& tooltip) {
            path = value;
            linkText = "link:" + value;
            tooltip = "tip:" + value;
        },
        [&firstActions](const RowConfig&) { ++firstActions; }, nullptr, true);
    const auto image = rfControl<kvon::uiplatform::controls::LinkImage>(*config);
    ASSERT_NE(image, nullptr);
    // Without a second action the link is off.
    EXPECT_EQ(image->linkEnabled()->getValue(), Dom(false));
    EXPECT_EQ(image->linkInfo(), "Info");

    const struct {
        const char* text;
        QColor colour;
    } cases[] = {
        {"#FF000080", QColor(255, 0, 0, 128)}, {"x00FF00", QColor(0, 255, 0, 255)},
        {"0xFF0000", QColor(255, 255, 255, 255)}, {"#FFF", QColor(255, 255, 255, 255)},
        {"#GG0000", QColor(255, 255, 255, 255)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(config->value()->setValue(Dom(c.text))) << c.text;
        EXPECT_EQ(rfShownColour(*image), c.colour) << c.text;
        EXPECT_TRUE(image->imagePath().empty()) << c.text;
        EXPECT_EQ(image->linkText(), std::string("link:") + c.text);
        EXPECT_EQ(config->tooltip()->getValue(), Dom(std::string("tip:") + c.text));
    }
    ASSERT_TRUE(config->value()->setValue(Dom(file.toStdString())));
    EXPECT_EQ(image->imagePath(), file.toStdString());

    image->imageClicked.emit(true);
    EXPECT_EQ(firstActions, 1);
    const auto row = config->row();
    config.reset();
    image->imageClicked.emit(true);
    EXPECT_EQ(firstActions, 1);
}

} // namespace
