// Panel and row captions from the model schema, and data-source ids shown
// as the data source's name, over the sample model.

#include "PropertyStackTestSupport.h"

#include <Framework/SharedPanels/CorePanelsTranslationProvider.h>
#include <Framework/SharedPanels/CorePanelsTranslationProviderFactory.h>
#include <Framework/SharedPanels/DataSourceTranslator.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Platform/Properties/Property.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>

using namespace doctest;
using Property = kvon::Platform::Properties::Property;

class CorePanelsTranslationTest : public PropertyStackTest {};

TEST_F(CorePanelsTranslationTest, ProvidersAreMadeOncePerPanelAndNameRowsFromTheSchema)
{
    ASSERT_TRUE(db()->SetDisplayName(L"Building", L"Height", L"Building height"));
    kvon::CorePanelsTranslationProviderFactory factory(db());
    const std::string tag = kvon::StackFeature::GetPanelTag(static_cast<kvon::StackFeature::SharedPanelId>(0));
    const auto provider = factory.panelTranslationProvider(tag);
    EXPECT_EQ(factory.panelTranslationProvider(tag), provider);
    EXPECT_EQ(provider->translatedPanelName(),
              kvon::StackFeature::GetPanelDisplayName(static_cast<kvon::StackFeature::SharedPanelId>(0)));
    EXPECT_EQ(factory.panelTranslationProvider("no such panel")->translatedPanelName(), "");

    const std::string caption = "Ignored";
    EXPECT_EQ(provider->translatedRowName("Height", &caption), "Building height");
    EXPECT_EQ(provider->translatedRowName("Height", nullptr), "Building height");
    EXPECT_EQ(provider->translatedRowTooltip("Height", nullptr), "");
    const std::string empty;
    EXPECT_EQ(provider->translatedRowTooltip("Height", &empty), "");
    const std::string tip = "Height above ground";
    EXPECT_EQ(provider->translatedRowTooltip("Height", &tip), tip);
}

TEST_F(CorePanelsTranslationTest, DataSourceIdsShowAsTheirSourcesName)
{
    kvon::DatabaseTable sources(db(), L"DataSource");
    ASSERT_TRUE(sources.queryID(ids(L"DataSource").front()));
    const std::string guid = QString::fromStdWString(sources.getGuid()).toStdString();
    const std::string sourceName = QString::fromStdWString(sources.get(L"Name").AsString()).toStdString();

    auto stored = std::make_shared<Property>(nullptr, "DataSourceID");
    auto shown = std::make_shared<Property>(nullptr, "shown");
    ASSERT_TRUE(stored->bindOneWay(shown, false, std::make_shared<kvon::DataSourceTranslator>(db())));
    struct Case {
        const char* what;
        kvon::Dom value;
        kvon::Dom expected;
    };
    const Case cases[] = {
        {"a known source", kvon::Dom(guid), kvon::Dom(sourceName)},
        {"no source", kvon::Dom(std::string()), kvon::Dom(std::string("Sketched Feature(s)"))},
        {"an unknown source", kvon::Dom(std::string("{no-such-guid}")), kvon::Dom(std::string("{no-such-guid}"))},
        {"various sources", kvon::Dom::Array(), kvon::Dom::Array()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stored->setValue(c.value);
        EXPECT_EQ(shown->getValue(), c.expected);
    }
}
