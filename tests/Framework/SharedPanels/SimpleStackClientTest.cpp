// The simple stack client over the sample model: a foreign view model shown
// through the client falls back to the database values of the selection for
// the rows it leaves without a value; the panel schemas are found in the
// resource folder; customising follows the user's edit right.

#include "PropertyStackTestSupport.h"

#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/KvonApplication.h>
#include <Framework/SelectionSet.h>
#include <Framework/SharedPanels/DbModelHelper.h>
#include <Framework/SharedPanels/SelectionSetHelper.h>
#include <Framework/SharedPanels/SimplePanelLayoutHelper.h>
#include <Framework/SharedPanels/SimpleStackClient.h>

#include <Oriv_Platform/Properties/Property.h>
#include <UIPlatform/API/LayoutManagement/IViewModelHelper.h>
#include <UIPlatform/API/LayoutManagement/IViewModelProperty.h>

using namespace doctest;

namespace {

// Knows "Own" with a value and "Name" without one.
class ForeignViewModel : public kvon::IViewModelHelper {
public:
    ForeignViewModel()
        : own(std::make_shared<kvon::IViewModelProperty>(
              std::make_shared<kvon::Platform::Properties::Property>(nullptr, "Own", kvon::Dom(std::string("mine")))))
        , empty(std::make_shared<kvon::IViewModelProperty>(nullptr))
    {
    }
    std::shared_ptr<kvon::IViewModelProperty> getProperty(const std::string& name, const std::string&) override
    {
        return name == "Own" ? own : name == "Name" ? empty : nullptr;
    }
    void recordConnection(const PropertyPtr&, kvon::Platform::Properties::Property*) override {}
    void releaseConnections() override { ++released; }
    PropertyPtr stackTitle() override { return {}; }
    const char* assetID() const override { return "foreign"; }

    std::shared_ptr<kvon::IViewModelProperty> own, empty;
    int released = 0;
};

struct LockedModel : kvon::IFeatureOpCheck {
    LockedModel() { setState(kvon::CheckState::Failing, true); }
};

} // namespace

class SimpleStackClientTest : public PropertyStackTest {
protected:
    void SetUp() override
    {
        PropertyStackTest::SetUp();
        kvon::SelectionSetHelper::initialize(*doc, {104});
    }
    void TearDown() override
    {
        kvon::SelectionSetHelper::uninitialize();
        PropertyStackTest::TearDown();
    }
};

TEST_F(SimpleStackClientTest, ForeignRowsWithoutValueShowTheSelectionsDatabaseValues)
{
    const std::vector<int64_t> buildings = ids(L"Building");
    ASSERT_FALSE(buildings.empty());
    doc->GetSelectionSet()->combineFeature(kvon::api::SelectionSet::Replace, db()->GetClassID(L"Building"),
                                           buildings[0]);
    const std::string name = QString::fromStdWString(cell(L"Building", buildings[0], L"Name").AsString()).toStdString();

    auto client = std::make_shared<kvon::SimpleStackClient>(100);
    ForeignViewModel foreign;
    client->showPanelsAsync(nullptr, &foreign, {});
    EXPECT_EQ(foreign.released, 1) << "the base got the wrapper, which passes the call on";
    kvon::IViewModelHelper* wrapper = client->wrapper();
    EXPECT_STREQ(wrapper->assetID(), "foreign");
    EXPECT_EQ(wrapper->getProperty("Own", {}), foreign.own);
    const std::shared_ptr<kvon::IViewModelProperty> fallback = wrapper->getProperty("Name", {});
    ASSERT_TRUE(fallback && fallback->value());
    EXPECT_EQ(fallback->value()->getValue().asString(), name);
    EXPECT_EQ(wrapper->getProperty("Nothing", {}), nullptr);

    // The client's own model is shown as it is.
    client->showPanelsAsync(nullptr, client->getDbModelHelper().get(), {});
    EXPECT_EQ(foreign.released, 1);
}

TEST_F(SimpleStackClientTest, SchemasLieInTheResourceFolderAndCustomisingNeedsTheEditRight)
{
    const std::wstring data = app->GetResourceDataPath().toStdWString();
    EXPECT_EQ(kvon::SimplePanelLayoutHelper::DefaultJsonPath(L"CorePanelSchema.json"),
              data + L"styles/panels/CorePanelSchema.json");
    kvon::SimpleStackClient client(100);
    EXPECT_TRUE(client.allowCustomization());
    LockedModel locked;
    kvon::ModelCanBeEditedByUser::Get().addCheck(&locked);
    EXPECT_FALSE(client.allowCustomization());
    kvon::ModelCanBeEditedByUser::Get().removeCheck(&locked);
    EXPECT_TRUE(client.allowCustomization());
}

// Once the core panels are unloaded there is no selection-set helper: the
// client's database model shows nothing instead of failing.
TEST_F(SimpleStackClientTest, WithoutASelectionSetHelperTheDatabaseModelIsEmpty)
{
    const std::vector<int64_t> buildings = ids(L"Building");
    doc->GetSelectionSet()->combineFeature(kvon::api::SelectionSet::Replace, db()->GetClassID(L"Building"),
                                           buildings[0]);
    kvon::SelectionSetHelper::uninitialize();
    kvon::SimpleStackClient client(100);
    const std::shared_ptr<kvon::DbModelHelper> model = client.getDbModelHelper();
    model->zap();
    EXPECT_FALSE(model->hasData());
    EXPECT_EQ(model->currentTable(), "");
    EXPECT_EQ(model->currentBaseTable(), "");
    EXPECT_EQ(model->getProperty("Name", {}), nullptr);
    ForeignViewModel foreign;
    client.showPanelsAsync(nullptr, &foreign, {});
    EXPECT_EQ(client.wrapper()->getProperty("Name", {}), nullptr);
}
