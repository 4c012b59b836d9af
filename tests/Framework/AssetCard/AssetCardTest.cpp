#include "UIPlatform/API/PanelTestSupport.h"

#include <Framework/AssetCard/AssetCard.h>
#include <Framework/AssetCard/AssetCardFeature.h>
#include <Framework/AssetCard/ImageFlyOutCard.h>
#include <Framework/AssetCard/ImageFlyOutCardFeature.h>

#include <Oriv_Platform/Properties/Property.h>
#include <UIPlatform/API/EditableText.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/RowImage.h>
#include <UIPlatform/API/Section.h>

#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

using kvon::Dom;
using kvon::uiplatform::panel::Row;
using kvon::uiplatform::panel::Section;
using kvon::uiplatform::service::UIPlatform;

namespace {

// A card with one named section of numeric texts and one unnamed section.
class NumbersCard : public kvon::AssetCard {
public:
    explicit NumbersCard(std::shared_ptr<kvon::AssetCardFeature> feature)
        : AssetCard(std::move(feature), kvon::ClassFeatureID(4, 17), "Numbers", std::wstring())
    {
        initPanel();
    }
    bool initPanel() override
    {
        if (!AssetCard::initPanel())
            return false;
        named = createSection("Sizes", false, true, "Sizes");
        unnamed = createSection("Other");
        for (int i = 0; i < 3; ++i) {
            texts.push_back(std::make_shared<kvon::uiplatform::controls::EditableText>("1", true, "t"));
            named->addRow(std::make_shared<Row>(texts.back()));
        }
        setWidgetUnit(texts[0].get(), std::string("ft."), false);
        setWidgetUnit(texts[1].get(), kvon::UT_None, false);
        setWidgetUnit(texts[2].get(), kvon::UT_Length, true);
        return true;
    }
    using AssetCard::processReadOnly;
    using AssetCard::processUiFormatting;

    std::shared_ptr<Section> named, unnamed;
    std::vector<std::shared_ptr<kvon::uiplatform::controls::EditableText>> texts;
};

class AssetCardTest : public oriv::test::panels::PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        savedLength = UIPlatform::GetUnit(kvon::UT_Length);
    }
    void TearDown() override
    {
        UIPlatform::SetUnit(kvon::UT_Length, savedLength);
        PanelTest::TearDown();
    }
    static std::string pattern(const kvon::uiplatform::widget::Widget& widget)
    {
        const Dom& value = widget.getProperty("regexStr")->getValue();
        return value.isArray() && value.size() == 2 ? value[size_t(0)].asString() : std::string();
    }
    kvon::Unit savedLength = kvon::UOM_Meter;
};

TEST_F(AssetCardTest, NumericInputTakesFourDecimalsAndTheUnitTextLiterally)
{
    UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Foot);
    NumbersCard card(std::make_shared<kvon::AssetCardFeature>("NumbersCardFeature"));
    const std::string untouched = pattern(*card.texts[1]);
    card.processUiFormatting();

    const QRegularExpression feet(QString::fromStdString(pattern(*card.texts[0])));
    ASSERT_TRUE(feet.isValid());
    struct Case {
        const char* text;
        bool accepted;
    };
    for (const Case& c : {Case{"", true}, Case{"-", true}, Case{".", true}, Case{"12.", true}, Case{"12.3456", true},
                          Case{"12ft.", true}, Case{"12.34567", false}, Case{"1e3", false}, Case{"1,5", false},
                          Case{"12ftx", false}, Case{"12ft.3", false}})
        EXPECT_EQ(feet.match(c.text).hasMatch(), c.accepted) << c.text;
    EXPECT_FALSE(card.texts[0]->getProperty("regexStr")->getValue()[size_t(1)].asBool(true)) << "case-sensitive";

    EXPECT_EQ(pattern(*card.texts[1]), untouched) << "no unit: no restriction";
    const QRegularExpression length(QString::fromStdString(pattern(*card.texts[2])));
    EXPECT_TRUE(length.match("12.5'").hasMatch()) << "the length unit's suffix in feet";
    EXPECT_FALSE(length.match("12.5m").hasMatch());
    EXPECT_EQ(kvon::AssetCard::getNumericRegExStringForInputRestriction(kvon::UT_Dimensionless, ""),
              "^[-+]?[0-9]*\\.?[0-9]{0,4}$");
}

TEST_F(AssetCardTest, WithoutAViewTheCardIsReadOnlyAndNamedSectionsKeepTheirCollapsedState)
{
    NumbersCard card(std::make_shared<kvon::AssetCardFeature>("NumbersCardFeature"));
    EXPECT_TRUE(card.cardNeedsReposition());
    EXPECT_TRUE(card.isReadOnly());
    card.processReadOnly();
    for (const auto& text : card.texts)
        EXPECT_FALSE(text->getProperty("editable")->getValue().asBool(true));

    QTemporaryDir dir;
    QSettings settings(dir.filePath("user.ini"), QSettings::IniFormat);
    card.named->setCollapsed(true);
    card.unnamed->setCollapsed(true);
    card.storeSettings(settings);
    settings.sync();
    QStringList keys = settings.allKeys().filter("_collapsed");
    ASSERT_EQ(keys.size(), 1) << keys.join(", ").toStdString();
    EXPECT_TRUE(keys.front().endsWith("Sizes_collapsed", Qt::CaseInsensitive)) << keys.front().toStdString();

    NumbersCard again(std::make_shared<kvon::AssetCardFeature>("NumbersCardFeature"));
    EXPECT_FALSE(again.named->getCollapsed());
    again.loadSettings(settings);
    EXPECT_TRUE(again.named->getCollapsed());
    EXPECT_FALSE(again.unnamed->getCollapsed()) << "a section without a name is never stored";
}

TEST_F(AssetCardTest, AnImageCardFromAMissingFileStillHasItsSectionAndRow)
{
    auto feature = std::make_shared<kvon::ImageFlyOutCardFeature>();
    EXPECT_EQ(feature->getName(), "ImageFlyOutCardFeature");
    EXPECT_EQ(feature->getRoot()->getType(), "ImageFlyOutCardFeatureRootWidget");
    kvon::ImageFlyOutCard card(feature, kvon::ClassFeatureID(3, 9), L"/nonexistent/drawing.png", "Lane widths");
    EXPECT_EQ(card.classFeatureID(), kvon::ClassFeatureID(3, 9));
    const auto section = card.getSection("FLYOUTIMAGESECTION");
    ASSERT_TRUE(section);
    const auto children = section->getChildren(false);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<kvon::uiplatform::panel::RowImage>(children.front()));
    EXPECT_EQ(children.front()->getName(), "FLYOUTIMAGEROW");
    // Its own shipped sheets style it: the picture row is the large one.
    ASSERT_TRUE(children.front()->getQWidget());
    EXPECT_TRUE(children.front()->getQWidget()->styleSheet().contains(QStringLiteral("min-width: 128px")));
    ASSERT_TRUE(section->getQWidget());
    EXPECT_FALSE(section->getQWidget()->styleSheet().isEmpty());
}

} // namespace
