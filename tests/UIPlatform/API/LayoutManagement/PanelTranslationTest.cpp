#include <UIPlatform/API/LayoutManagement/DefaultTranslationProviderFactory.h>

#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Answers every lookup in one context, so that a test can tell which
// context and which source text the provider asked for.
class PanelTranslationTestTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        return QStringLiteral("%1|%2").arg(QString::fromUtf8(context), QString::fromUtf8(sourceText));
    }
    bool isEmpty() const override { return false; }
};

TEST(PanelTranslationTest, CaptionsAndTooltipsGoThroughTheirContexts)
{
    oriv::test::app();
    kvon::DefaultTranslationProviderFactory factory;
    auto provider = factory.panelTranslationProvider("Lane Properties");
    ASSERT_TRUE(provider);
    const std::string caption = "Width";
    const std::string tooltip = "Width of the lane";

    // Without a translation the texts come back as they are.
    EXPECT_EQ(provider->translatedRowName("width", &caption), "Width");
    EXPECT_EQ(provider->translatedRowTooltip("width", &tooltip), "Width of the lane");

    PanelTranslationTestTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    EXPECT_EQ(provider->translatedRowName("width", &caption), "STACK_PANELS_CAPTIONTEXT|Width");
    EXPECT_EQ(provider->translatedRowTooltip("width", &tooltip), "STACK_PANELS_TOOLTIPTEXT|Width of the lane");
    // The title stays the panel name the factory received, untranslated.
    EXPECT_EQ(provider->translatedPanelName(), "Lane Properties");

    // No caption, or an empty one, gives an empty caption even though a
    // translation exists for every text, the property name included.
    const std::string empty;
    EXPECT_EQ(provider->translatedRowName("width", nullptr), "");
    EXPECT_EQ(provider->translatedRowName("width", &empty), "");
    EXPECT_EQ(provider->translatedRowTooltip("width", nullptr), "");
    QCoreApplication::removeTranslator(&translator);
}

TEST(PanelTranslationTest, TextsStayUtf8)
{
    auto provider = kvon::DefaultTranslationProviderFactory().panelTranslationProvider("Böschung");
    const std::string caption = "Neigung (°)";
    EXPECT_EQ(provider->translatedRowName("slope", &caption), caption);
    EXPECT_EQ(provider->translatedPanelName(), "Böschung");
}

} // namespace
