/*
 * Checks how MultiplexerModelHelper merges the properties of several selected view models, and how
 * SimpleViewModelHelper records and undoes its bindings. announceModels sets the selection;
 * getProperty then gives a merged property that holds the shared value, or an array when the
 * models differ. Writing the merged value reaches the selected models until the next
 * announceModels replaces them. The release tests bind rows to a test model directly and watch
 * whether changes still arrive.
 */
#include <UIPlatform/API/LayoutManagement/MultiplexerModelHelper.h>
#include <UIPlatform/API/LayoutManagement/SimpleViewModelProperty.h>

#include <gtest/gtest.h>

#include <map>

using kvon::Dom;
using kvon::IViewModelProperty;
using kvon::MultiplexerModelHelper;
using kvon::SimpleViewModelHelper;
using kvon::SimpleViewModelProperty;
using kvon::Platform::Properties::Property;

namespace {

// One selected object's view model: named values, each editable or not.
class MultiplexerTestModel : public SimpleViewModelHelper {
public:
    explicit MultiplexerTestModel(uint64_t features = 1) : m_features(features) {}

    // Returns the source property so that a test can change or watch it from outside. Adding a
    // name again replaces the entry, and the model lets go of the earlier property.
    std::shared_ptr<Property> add(const std::string& name, const Dom& value, bool editable = true)
    {
        auto property = std::make_shared<Property>(nullptr, name, value);
        m_properties[name] = std::make_shared<SimpleViewModelProperty>(
            property, std::make_shared<Property>(nullptr, "editable", Dom(editable)));
        return property;
    }

    // An unknown name gives null, which is how a model says that it lacks a property. The second
    // argument plays no part here.
    std::shared_ptr<IViewModelProperty> getProperty(const std::string& name, const std::string&) override
    {
        auto found = m_properties.find(name);
        return found == m_properties.end() ? nullptr : found->second;
    }
    bool hasData() const override { return m_hasData; }
    PropertyPtr stackTitle() override { return {}; }
    const char* assetID() const override { return "TestAsset"; }
    uint64_t numberOfFeatures() override { return m_features; }

    // Public so that a test can switch a model to having no data after it has been announced.
    bool m_hasData = true;

private:
    uint64_t m_features;
    std::map<std::string, std::shared_ptr<IViewModelProperty>> m_properties;
};

using Models = std::vector<std::shared_ptr<kvon::IViewModelHelper>>;

TEST(MultiplexerModelHelperTest, CombinesValuesAsSameOrVarious)
{
    struct Case {
        const char* name;
        std::vector<Dom> inputs;
        Dom expected;
        bool various;
    };
    // Order matters for null: a null first gives way to the later 5, so {null, 5} merges to 5,
    // while {5, null} counts as various.
    const Case cases[] = {
        {"all equal", {Dom(5), Dom(5), Dom(5)}, Dom(5), false},
        {"one differs", {Dom(5), Dom(6), Dom(5)}, Dom(), true},
        {"null first", {Dom(), Dom(5)}, Dom(5), false},
        {"null later", {Dom(5), Dom()}, Dom(), true},
        {"text", {Dom("a"), Dom("a")}, Dom("a"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MultiplexerModelHelper helper({"width"}, "Lane", "Lanes");
        Models models;
        for (const Dom& value : c.inputs) {
            auto model = std::make_shared<MultiplexerTestModel>();
            model->add("width", value);
            models.push_back(model);
        }
        helper.announceModels(models);
        auto combined = helper.getProperty("width", "");
        ASSERT_TRUE(combined);
        const Dom& value = combined->value()->getValue();
        // Various values show as an array, and the expected value of such a case is not looked at.
        if (c.various)
            EXPECT_TRUE(value.isArray());
        else
            EXPECT_EQ(value, c.expected);
    }
}

TEST(MultiplexerModelHelperTest, EditableWhenAllAreAndEditsReachEveryModel)
{
    MultiplexerModelHelper helper({"width", "name"}, "Lane", "Lanes");
    auto a = std::make_shared<MultiplexerTestModel>();
    auto b = std::make_shared<MultiplexerTestModel>();
    auto c = std::make_shared<MultiplexerTestModel>();
    auto widthA = a->add("width", Dom(5));
    auto widthB = b->add("width", Dom(6));
    auto widthC = c->add("width", Dom(7), false);
    a->add("name", Dom("x"));
    c->add("name", Dom("x"));
    helper.announceModels({a, b, c});

    auto width = helper.getProperty("width", "");
    ASSERT_TRUE(width);
    // One model that is not editable is enough to make the merged property not editable; here it
    // is c.
    EXPECT_EQ(width->editable()->getValue(), Dom(false));
    EXPECT_TRUE(helper.getProperty("name", "") == nullptr) << "b lacks it: skipped";

    // Editing the merged value sets it on every selected object.
    width->value()->setValue(Dom(9));
    EXPECT_EQ(widthA->getValue(), Dom(9));
    EXPECT_EQ(widthB->getValue(), Dom(9));
    EXPECT_EQ(widthC->getValue(), Dom(9));

    // A new selection rebuilds the combination from the new models only.
    auto d = std::make_shared<MultiplexerTestModel>();
    d->add("width", Dom(1));
    d->add("name", Dom("y"));
    helper.announceModels({d});
    // The property is asked for again after the new selection, and the pointer from the old one is
    // not reused.
    EXPECT_EQ(helper.getProperty("width", "")->value()->getValue(), Dom(1));
    EXPECT_EQ(helper.getProperty("width", "")->editable()->getValue(), Dom(true));
    ASSERT_TRUE(helper.getProperty("name", ""));
    EXPECT_EQ(helper.getProperty("name", "")->value()->getValue(), Dom("y"));
    // The old model must no longer feed the merged value, which stays at d's 1.
    widthA->setValue(Dom(2));
    EXPECT_EQ(helper.getProperty("width", "")->value()->getValue(), Dom(1)) << "a is no longer selected";
}

TEST(MultiplexerModelHelperTest, UndeclaredPropertiesAreCreatedOnceWhenEveryModelHasThem)
{
    MultiplexerModelHelper helper({"declared"}, "Lane", "Lanes");
    // Without models: declared names are there without inputs, others are not.
    EXPECT_FALSE(helper.hasData());
    // A declared name gives a property even with no models, so a caller can hold on to it before
    // anything is selected.
    EXPECT_TRUE(helper.getProperty("declared", ""));
    EXPECT_FALSE(helper.getProperty("extra", ""));

    auto a = std::make_shared<MultiplexerTestModel>();
    auto b = std::make_shared<MultiplexerTestModel>();
    a->add("extra", Dom(1));
    b->add("extra", Dom(1));
    a->add("partial", Dom(1));
    helper.announceModels({a, b});
    auto extra = helper.getProperty("extra", "");
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->value()->getValue(), Dom(1));
    // The second request returns the same object, so a property made on demand is kept and not
    // built again.
    EXPECT_EQ(helper.getProperty("extra", ""), extra);
    // Only a has this one. It is asked for twice because a refused request must not leave
    // something behind for the next one to find.
    EXPECT_FALSE(helper.getProperty("partial", ""));
    EXPECT_FALSE(helper.getProperty("partial", ""));

    EXPECT_TRUE(helper.hasData());
    // The helper has data only while its models do; one without data turns the answer to false.
    b->m_hasData = false;
    EXPECT_FALSE(helper.hasData());
}

TEST(MultiplexerModelHelperTest, TitleCountsFeaturesAndAssetIdIsShared)
{
    // With no models, the asset ID is a fixed text, the display name is the singular given here
    // and the count is zero.
    MultiplexerModelHelper helper({}, "Lane", "Lanes");
    EXPECT_STREQ(helper.assetID(), "VariousFeatures");
    EXPECT_EQ(helper.assetDisplayName()->getValue(), Dom("Lane"));
    EXPECT_EQ(helper.numberOfFeatures(), 0u);

    // The count is the sum of the models' features, not the number of models: 1 gives "Lanes", 1 +
    // 1 gives "Lanes (2)", and a single model with 3 gives "Lanes (3)".
    helper.announceModels({std::make_shared<MultiplexerTestModel>(1)});
    EXPECT_EQ(helper.stackTitle()->getValue(), Dom("Lanes"));
    helper.announceModels({std::make_shared<MultiplexerTestModel>(1), std::make_shared<MultiplexerTestModel>(1)});
    EXPECT_EQ(helper.stackTitle()->getValue(), Dom("Lanes (2)"));
    // The title is built from the asset type given at construction each time.
    helper.announceModels({std::make_shared<MultiplexerTestModel>(3)});
    EXPECT_EQ(helper.stackTitle()->getValue(), Dom("Lanes (3)"));
}

TEST(SimpleViewModelHelperTest, ReleaseUnbindsOnceAndForgetsTheRecords)
{
    MultiplexerTestModel model;
    auto source = model.add("width", Dom(1));
    auto gone = model.add("gone", Dom(1));
    auto row = std::make_unique<Property>(nullptr, "row", Dom());
    auto goneRow = std::make_unique<Property>(nullptr, "goneRow", Dom());
    // Binding copies the source's value at once, so the row goes from null to 1 before any change
    // is made.
    model.bind(source, row.get(), true);
    model.bind(gone, goneRow.get(), true);
    EXPECT_EQ(row->getValue(), Dom(1));
    EXPECT_EQ(model.recordedConnectionCount(), 2u);

    // Two references hold the old source, this one and the model's. Both must go before the
    // release, or its record would still find the source alive.
    gone.reset();
    model.add("gone", Dom(2)); // drops the model's last reference to the old source
    model.releaseConnections(); // skips the record whose source is gone
    source->setValue(Dom(2));
    // The source is now 2 and the row still 1, so the binding was really undone and not just
    // forgotten.
    EXPECT_EQ(row->getValue(), Dom(1));
    EXPECT_EQ(model.recordedConnectionCount(), 0u);

    // A binding made later by someone else between the same two properties
    // is not this helper's to undo at its next release.
    source->bind(row.get(), true);
    EXPECT_EQ(row->getValue(), Dom(2));
    // The first release emptied the records, so this one has nothing to undo and the direct
    // binding still carries the 3.
    model.releaseConnections();
    source->setValue(Dom(3));
    EXPECT_EQ(row->getValue(), Dom(3));
}

TEST(SimpleViewModelHelperTest, CopiesKeepTheirOwnRecords)
{
    MultiplexerTestModel model;
    auto source = model.add("width", Dom(1));
    Property row(nullptr, "row", Dom());
    model.bind(source, &row, true);
    MultiplexerTestModel copy(model);
    EXPECT_EQ(copy.recordedConnectionCount(), 1u);
    // Both records describe the same binding. Releasing the copy cuts it for the original as well,
    // but the original's own record stays and still counts 1.
    copy.releaseConnections();
    source->setValue(Dom(4));
    EXPECT_EQ(row.getValue(), Dom(1)) << "the copy's release undid the binding";
    EXPECT_EQ(model.recordedConnectionCount(), 1u);
}

} // namespace
