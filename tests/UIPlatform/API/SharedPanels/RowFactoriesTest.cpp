// The button, link-button and search-box rows: what each binds between its
// configuration and its control, and click callbacks that outlive nothing.
#include "../PanelTestSupport.h"

#include <UIPlatform/API/LabeledIconButton.h>
#include <UIPlatform/API/LabeledLinkButton.h>
#include <UIPlatform/API/LinkImage.h>
#include <UIPlatform/API/Qt/LinkImageQWidget.h>
#include <UIPlatform/API/SearchComboBox.h>
#include <UIPlatform/API/LabeledEditableText.h>
#include <UIPlatform/API/Qt/QtHostWidget.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/SharedPanels/VariousValuesHandler.h>
#include <UIPlatform/API/TextEdit.h>
#include <UIPlatform/API/Row.h>

#include <Oriv_Platform/Properties/Property.h>

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPixmap>
#include <QStackedWidget>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using kvon::Dom;
using kvon::RowConfig;

class RfTest : public oriv::test::panels::PanelTest {};

// Fetches the control that a factory placed last in its row. The cast gives null when the last
// child is of another type, so callers assert on the result before they use it. The returned
// pointer shares ownership, which keeps the control usable after the configuration is gone.
template <typename Control>
std::shared_ptr<Control> rfControl(const RowConfig& config)
{
    return std::dynamic_pointer_cast<Control>(config.row()->getLastChild());
}

TEST_F(RfTest, IconButtonFollowsEditableAndSelected)
{
    int clicks = 0;
    auto config = RowConfig::IconButton("zoom", "Zoom", "zoom_icon", [&clicks](const RowConfig&) { ++clicks; });
    // Held as a shared pointer, so the button can still emit clicked after config.reset() further
    // down.
    const auto button = rfControl<kvon::uiplatform::controls::LabeledIconButton>(*config);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getText(), "Zoom");
    EXPECT_EQ(button->getIcon(), "zoom_icon");
    EXPECT_TRUE(button->isRightAligned());
    // The test never calls a setter on the button. Both states have to arrive over the binding
    // from the configuration's own properties: editable reaches "enabled", selected reaches
    // "selected".
    ASSERT_TRUE(config->editable()->setValue(Dom(true)));
    EXPECT_EQ(button->getProperty("enabled")->getValue(), Dom(true));
    ASSERT_TRUE(config->selected()->setValue(Dom(true)));
    EXPECT_EQ(button->getProperty("selected")->getValue(), Dom(true));
    button->clicked.emit(true);
    EXPECT_EQ(clicks, 1);
    // The row outlives its configuration: a click then does nothing.
    const auto row = config->row();
    // Drops the only owner this test has of the configuration, while row and button stay alive.
    // The click handler must notice that the configuration is gone, so the count stays at 1
    // instead of rising to 2.
    config.reset();
    button->clicked.emit(true);
    EXPECT_EQ(clicks, 1);
}

TEST_F(RfTest, LinkButtonShowsTheValueAsLinkText)
{
    // Keeps the address the callback receives, so the last check can tell that the handler gets
    // this very configuration and not a copy of it.
    const RowConfig* clickedWith = nullptr;
    auto config = RowConfig::LabeledLinkButton("style", "Style", [&](const RowConfig& c) { clickedWith = &c; });
    const auto link = rfControl<kvon::uiplatform::controls::LabeledLinkButton>(*config);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->getTitle(), "Style");
    ASSERT_TRUE(config->value()->setValue(Dom("Brick")));
    EXPECT_EQ(link->getLinkText(), "Brick");
    // The binding runs both ways: "Brick" went from the value to the link text, and "Stone" now
    // goes from the link text back into the value.
    link->setLinkText("Stone");
    EXPECT_EQ(config->value()->getValue(), Dom("Stone"));
    link->clicked.emit(true);
    EXPECT_EQ(clickedWith, config.get());
}

// The control stands in a stack with a "Various values" field; the stack's
// host takes the control's place in the row.
QStackedWidget* rfStack(const RowConfig& config)
{
    auto host = std::dynamic_pointer_cast<kvon::uiplatform::qt::QtHostWidget>(config.row()->getLastChild());
    // Null when the last child is no Qt host or when the hosted widget is no stack. The tests
    // assert on this before they read a page.
    return host ? qobject_cast<QStackedWidget*>(host->getHostedQWidget()) : nullptr;
}

TEST_F(RfTest, SearchComboBoxRowKeepsItsNameAndItsControlTakesTheTitle)
{
    auto config = RowConfig::SearchComboBox("materials", "Materials");
    ASSERT_TRUE(config->tooltip()->setValue(Dom("Pick one")));
    QStackedWidget* stack = rfStack(*config);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(config->name(), "materials");
    // The host has to carry the row's name too, because code that looks a control up by name finds
    // the host at this place in the row.
    EXPECT_EQ(config->row()->getLastChild()->getName(), "materials");
    EXPECT_EQ(stack->count(), 2);
    EXPECT_EQ(config->title()->getValue(), Dom("Materials"));
}

TEST_F(RfTest, MixedValuesShowVariousValuesAndKeepTheControlAsItWas)
{
    auto config = RowConfig::SpinBoxForDouble("height", "Height", kvon::UT_None, 2, 0.0, 100.0, 1.0, std::string());
    ASSERT_TRUE(config->value()->setValue(Dom(12.5)));
    QStackedWidget* stack = rfStack(*config);
    ASSERT_NE(stack, nullptr);
    // Page 0 holds the real control and page 1 the "Various values" field; the current index tells
    // which of the two the user sees.
    EXPECT_EQ(stack->currentIndex(), 0);
    // The search is recursive, so the spin box is found even if the page wraps it in further
    // widgets.
    auto* spin = stack->widget(0)->findChild<QDoubleSpinBox*>();
    ASSERT_NE(spin, nullptr);
    EXPECT_DOUBLE_EQ(spin->value(), 12.5);

    // An array stands for several values at once. Here 12.5 and 20.0 switch the stack to page 1,
    // while the spin box keeps the 12.5 it got before.
    Dom mixed = Dom::Array();
    mixed.append(Dom(12.5));
    mixed.append(Dom(20.0));
    ASSERT_TRUE(config->value()->setValue(mixed));
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_DOUBLE_EQ(spin->value(), 12.5); // the array never reached the spin box
    auto* various = stack->widget(1)->findChild<QLineEdit*>();
    ASSERT_NE(various, nullptr);
    EXPECT_EQ(various->text(), QString::fromStdString(kvon::VariousValuesHandler::VariousValues()));

    // A single value ends the mixed state: the stack returns to page 0 and the spin box takes
    // 30.0.
    ASSERT_TRUE(config->value()->setValue(Dom(30.0)));
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_DOUBLE_EQ(spin->value(), 30.0);
}

TEST_F(RfTest, TextRowsShowVariousValuesForAMixedSelection)
{
    // Text rows have no stack. The text field is the row's last child itself and shows the mixed
    // text through displayValue().
    auto text = RowConfig::Textfield("name", "Name");
    const auto field = rfControl<kvon::uiplatform::controls::LabeledEditableText>(*text);
    ASSERT_NE(field, nullptr);
    Dom mixed = Dom::Array();
    mixed.append(Dom("a"));
    mixed.append(Dom("b"));
    ASSERT_TRUE(text->value()->setValue(mixed));
    EXPECT_EQ(field->displayValue()->getValue(), Dom(kvon::VariousValuesHandler::VariousValues()));

    // The multi-line control shows the mixed text as its placeholder instead. The configured
    // placeholder must therefore be remembered: it reads "Type a note", then the mixed text, then
    // "Type a note" again once a single value arrives.
    auto notes = RowConfig::Textedit("notes", "Type a note", std::string());
    const auto edit = rfControl<kvon::uiplatform::controls::TextEdit>(*notes);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->getPlaceholderText(), "Type a note");
    ASSERT_TRUE(notes->value()->setValue(mixed));
    EXPECT_EQ(edit->getPlaceholderText(), kvon::VariousValuesHandler::VariousValues());
    ASSERT_TRUE(notes->value()->setValue(Dom("one")));
    EXPECT_EQ(edit->getPlaceholderText(), "Type a note");
}

TEST_F(RfTest, NumberRowsShowVariousValuesWithoutTheirUnit)
{
    // Both number factories must treat the unit alike, so they run through the same steps. The
    // value 3 shows the postfix "m", the array of 3 and 4 shows the mixed text with an empty
    // postfix, and 5 brings "m" back. Without the middle step the row would read "Various values
    // m".
    const std::shared_ptr<RowConfig> configs[] = {
        RowConfig::TextfieldForDoubles("roof", "Roof", 2, 6, false, std::string("m")),
        RowConfig::TextfieldForIntegers("lanes", "Lanes", false, std::string("m")),
    };
    for (const auto& config : configs) {
        const auto field = rfControl<kvon::uiplatform::controls::LabeledEditableText>(*config);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(config->value()->setValue(Dom(3)));
        EXPECT_EQ(field->getPostfix(), "m") << field->getTitle();
        Dom mixed = Dom::Array();
        mixed.append(Dom(3));
        mixed.append(Dom(4));
        ASSERT_TRUE(config->value()->setValue(mixed));
        EXPECT_EQ(field->displayValue()->getValue(), Dom(kvon::VariousValuesHandler::VariousValues()));
        EXPECT_EQ(field->getPostfix(), "") << field->getTitle();
        ASSERT_TRUE(config->value()->setValue(Dom(5)));
        EXPECT_EQ(field->getPostfix(), "m") << field->getTitle();
    }
}

// Binds one source to three targets, each through a handler built in another way, so that a single
// setValue on the source shows all three behaviours side by side.
TEST(VariousValuesHandler, ReplacesArraysAndOptionallyEverythingElse)
{
    using kvon::Platform::Properties::Property;
    using kvon::VariousValuesHandler;
    EXPECT_EQ(VariousValuesHandler::Default(), VariousValuesHandler::Default());
    EXPECT_EQ(VariousValuesHandler::VariousValues(), "Various values");

    auto source = std::make_shared<Property>(nullptr, "source", Dom(), Property::ReadWrite);
    auto plain = std::make_shared<Property>(nullptr, "plain", Dom(), Property::ReadWrite);
    auto single = std::make_shared<Property>(nullptr, "single", Dom(), Property::ReadWrite);
    auto live = std::make_shared<Property>(nullptr, "live", Dom(), Property::ReadWrite);
    // Counts how often the function handler is asked. It also serves as the replacement value, so
    // the number seen in live tells which call produced it.
    int calls = 0;
    source->bindOneWay(plain, false, VariousValuesHandler::Default());
    // With a second argument the handler replaces single values as well: arrays become "mixed" and
    // everything else becomes "one".
    source->bindOneWay(single, false, std::make_shared<VariousValuesHandler>(Dom("mixed"), Dom("one")));
    source->bindOneWay(live, false, std::make_shared<VariousValuesHandler>([&calls]() { return Dom(++calls); }));

    source->setValue(Dom::Array()); // even an empty array is mixed
    EXPECT_EQ(plain->getValue(), Dom("Various values"));
    EXPECT_EQ(single->getValue(), Dom("mixed"));
    EXPECT_EQ(live->getValue(), Dom(1));
    // A single value passes the default and the function handler unchanged. The function is not
    // asked for it, which is why the next array yields 2 and not 3.
    source->setValue(Dom(7));
    EXPECT_EQ(plain->getValue(), Dom(7));
    EXPECT_EQ(single->getValue(), Dom("one"));
    EXPECT_EQ(live->getValue(), Dom(7));
    Dom again = Dom::Array();
    again.append(Dom(1));
    source->setValue(again);
    EXPECT_EQ(live->getValue(), Dom(2)); // the function is asked each time
}

// Reads the colour the user would see from the centre pixel of the button's icon, away from any
// border. A foreign widget or an empty icon gives an invalid QColor, which equals none of the
// expected colours and so fails the comparison.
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
    // Owns the directory for the length of the test and removes it with the image at the end, so
    // the file has to be used before this goes out of scope.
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
            // The value itself is handed on as the path, so each text in the table below goes
            // straight to the code that tells colours from files.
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

    // Eight digits after the # are read as red, green, blue and alpha: "#FF000080" gives 255, 0, 0
    // and 0x80 = 128. A leading x with six digits works too, with alpha 255. The prefix 0x, the
    // three-digit form and letters that are no hex digits all fall back to opaque white.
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
        // None of these texts may be kept as a file path, not even those that fall back to white.
        EXPECT_TRUE(image->imagePath().empty()) << c.text;
        EXPECT_EQ(image->linkText(), std::string("link:") + c.text);
        EXPECT_EQ(config->tooltip()->getValue(), Dom(std::string("tip:") + c.text));
    }
    // A path to an existing image is the other branch: it is kept as the image path and not read
    // as a colour.
    ASSERT_TRUE(config->value()->setValue(Dom(file.toStdString())));
    EXPECT_EQ(image->imagePath(), file.toStdString());

    image->imageClicked.emit(true);
    EXPECT_EQ(firstActions, 1);
    const auto row = config->row();
    // The image is still held by its own pointer and by the row, so it can emit, but the first
    // action must not run once its configuration is gone.
    config.reset();
    image->imageClicked.emit(true);
    EXPECT_EQ(firstActions, 1);
}

} // namespace
