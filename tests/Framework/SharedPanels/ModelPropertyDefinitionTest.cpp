// Writing an edited property row back to the model: one transaction over
// every table, one undo step, the notifications on the document's thread,
// and nothing written (nor committed) whenever the edit cannot be made whole.

#include "PropertyStackTestSupport.h"

#include <Framework/SharedPanels/ModelPropertyDefinition.h>
#include <Framework/SharedPanels/UpdateModelPropertyOp.h>

#include <Oriv_Application/FeatureOpCheckSequence.h>
#include <Oriv_Data/ITopologyUpdater.h>
#include <Oriv_Platform/Properties/Property.h>

#include <common/TestSupport.h>
#include <Oriv_CoreAPI/UndoType.h>

#include <QCoreApplication>

#include <set>

using namespace doctest;
using kvon::ModelPropertyDefinition;
using Property = kvon::Platform::Properties::Property;

namespace {

struct EditLockCheck : kvon::IFeatureOpCheck {
    explicit EditLockCheck(kvon::CheckState state) { setState(state, true); }
};

} // namespace

class ModelPropertyDefinitionTest : public PropertyStackTest {
protected:
    std::shared_ptr<ModelPropertyDefinition>
    definition(ModelPropertyDefinition::FeatureSets sets, const std::string& column,
               kvon::IPropertyEditPolicy::PropertyEditMode mode = kvon::IPropertyEditPolicy::Editable)
    {
        auto value = std::make_shared<Property>(nullptr, column);
        auto def = std::make_shared<ModelPropertyDefinition>(
            value, db(), std::make_shared<const ModelPropertyDefinition::FeatureSets>(std::move(sets)), column,
            kvon::Dom(), mode);
        results.clear();
        connections += def->operation().finished.connect(
            [this](kvon::IFeatureOp*, kvon::FeatureOpResult r) { results.push_back(r); });
        return def;
    }

    std::vector<long long> buildingIds() const
    {
        const std::vector<int64_t> all = ids(L"Building");
        return {all.begin(), all.end()};
    }

    std::vector<kvon::FeatureOpResult> results;
    signals::connections connections;
};

TEST_F(ModelPropertyDefinitionTest, AnEnteredValueIsOneUndoStepOverEveryTableAndNotifiesOnTheMainThread)
{
    const std::vector<long long> buildings = buildingIds();
    const std::vector<int64_t> roads = ids(L"Road");
    ASSERT_EQ(buildings.size(), 3u);
    ASSERT_EQ(roads.size(), 2u);
    const std::wstring roadName = cell(L"Road", roads[0], L"Name").AsString();
    auto def = definition({{L"Building", {buildings[0], buildings[1]}}, {L"Road", {roads[0]}}}, "Name");
    EXPECT_TRUE(def->editable()->getValue().asBool());
    FeatureSignalLog log(*doc);

    EXPECT_TRUE(def->value()->setValue(kvon::Dom(std::string("Renamed"))));
    ASSERT_EQ(results, std::vector<kvon::FeatureOpResult>{kvon::FeatureOpResult::Success});
    EXPECT_EQ(cell(L"Building", buildings[0], L"Name").AsString(), L"Renamed");
    EXPECT_EQ(cell(L"Building", buildings[1], L"Name").AsString(), L"Renamed");
    EXPECT_NE(cell(L"Building", buildings[2], L"Name").AsString(), L"Renamed");
    EXPECT_EQ(cell(L"Road", roads[0], L"Name").AsString(), L"Renamed");
    EXPECT_EQ(undoMessage(), "Edit feature properties");

    ASSERT_TRUE(oriv::test::waitFor([&] { return log.names.size() == 3; }));
    const int b = db()->GetClassID(L"Building");
    const int r = db()->GetClassID(L"Road");
    EXPECT_EQ(log.names, (std::vector<std::string>{
                             "FeatureChanged(" + std::to_string(b) + "," + std::to_string(buildings[0]) + ")",
                             "FeatureChanged(" + std::to_string(b) + "," + std::to_string(buildings[1]) + ")",
                             "FeatureChanged(" + std::to_string(r) + "," + std::to_string(roads[0]) + ")"}));
    EXPECT_TRUE(log.onMainThread);

    // A second edit is a step of its own; one undo takes back only it.
    EXPECT_TRUE(def->value()->setValue(kvon::Dom(std::string("Again"))));
    doc->UndoSomething();
    EXPECT_EQ(cell(L"Road", roads[0], L"Name").AsString(), L"Renamed");
    doc->UndoSomething();
    EXPECT_EQ(cell(L"Road", roads[0], L"Name").AsString(), roadName);
    EXPECT_NE(cell(L"Building", buildings[0], L"Name").AsString(), L"Renamed");
}

TEST_F(ModelPropertyDefinitionTest, ABuildingHeightOrRoofTypedIntoTheStackTakesTheOtherAlong)
{
    // Buildings as imported ones are: a roof above sea level (base 300 m)
    // and one above its footprint, each with its height beside it.
    QString error;
    const kvon::ClassID towers =
        db()->AddClass(L"Towers", kvon::ClassType_Building,
                       {{L"Height", fdo::DataType_Double}, {L"RoofHeight", fdo::DataType_Double},
                        {L"RoofHeightAbsolute", fdo::DataType_Boolean}},
                       &error);
    ASSERT_GE(towers, 0) << error.toStdString();
    std::vector<long long> rows;
    for (const bool absolute : {true, false}) {
        kvon::DatabaseTable row(db(), towers);
        row.set(L"Height", fdo::Value(12.0));
        row.set(L"RoofHeight", fdo::Value(absolute ? 312.0 : 12.0));
        row.set(L"RoofHeightAbsolute", fdo::Value(absolute));
        row.setExtent(kvon::BBox2d({500000.0, 5500000.0}, {500010.0, 5500010.0}));
        rows.push_back(row.insert());
        ASSERT_GE(rows.back(), 0);
    }
    ASSERT_TRUE(doc->UndoCheckpoint(QStringLiteral("Add towers"), kvon::UndoType_Default));
    struct Case {
        const char* column;
        double typed;
        double height[2], roof[2]; // absolute, relative
    };
    const Case cases[] = {{"Height", 20.0, {20.0, 20.0}, {320.0, 20.0}},
                          {"RoofHeight", 325.0, {25.0, 325.0}, {325.0, 325.0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        auto def = definition({{L"Towers", rows}}, c.column);
        EXPECT_TRUE(def->value()->setValue(kvon::Dom(c.typed)));
        ASSERT_EQ(results, std::vector<kvon::FeatureOpResult>{kvon::FeatureOpResult::Success});
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_DOUBLE_EQ(cell(L"Towers", rows[i], L"Height").AsReal(), c.height[i]) << i;
            EXPECT_DOUBLE_EQ(cell(L"Towers", rows[i], L"RoofHeight").AsReal(), c.roof[i]) << i;
        }
        EXPECT_EQ(undoMessage(), "Edit feature properties");
    }
    doc->UndoSomething();
    EXPECT_DOUBLE_EQ(cell(L"Towers", rows[0], L"RoofHeight").AsReal(), 320.0) << "one step an edit";
    doc->UndoSomething();
    EXPECT_DOUBLE_EQ(cell(L"Towers", rows[0], L"RoofHeight").AsReal(), 312.0);
    EXPECT_DOUBLE_EQ(cell(L"Towers", rows[1], L"Height").AsReal(), 12.0);
}

TEST_F(ModelPropertyDefinitionTest, MoreThanTwentyFeaturesOfATableAreToldAsAClass)
{
    const kvon::ClassID levels = addLevelClass(L"Levels", 21);
    const std::vector<int64_t> all = ids(L"Levels");
    struct Case {
        size_t count;
        size_t featureSignals;
        size_t classSignals;
    };
    for (const Case c : {Case{20, 20, 0}, Case{21, 0, 1}}) {
        SCOPED_TRACE(c.count);
        auto def = definition({{L"Levels", std::vector<long long>(all.begin(), all.begin() + c.count)}}, "Level");
        FeatureSignalLog log(*doc);
        EXPECT_TRUE(def->value()->setValue(kvon::Dom(2.0 + c.count)));
        EXPECT_EQ(results, std::vector<kvon::FeatureOpResult>{kvon::FeatureOpResult::Success});
        ASSERT_TRUE(oriv::test::waitFor([&] { return log.names.size() == c.featureSignals + c.classSignals; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(log.count("FeatureChanged("), c.featureSignals);
        EXPECT_EQ(log.count("FeaturesChanged(" + std::to_string(levels) + ")"), c.classSignals);
        EXPECT_EQ(cell(L"Levels", all[c.count - 1], L"Level").AsReal(), 2.0 + c.count);
    }
}

TEST_F(ModelPropertyDefinitionTest, VariousValuesAreKeptButNeverWritten)
{
    const std::vector<long long> buildings = buildingIds();
    const double before = height(buildings[0]);
    auto def = definition({{L"Building", {buildings[0]}}}, "Height");

    def->value()->setValue(kvon::Dom::Array());
    EXPECT_TRUE(def->pendingValue().isArray());
    EXPECT_TRUE(results.empty()) << "the operation did not run";
    EXPECT_EQ(height(buildings[0]), before);
    EXPECT_EQ(undoMessage(), "");
}

// Each edit below cannot be made whole: it reports failure, leaves every row
// as it was and takes no undo step.
TEST_F(ModelPropertyDefinitionTest, AnEditThatCannotBeMadeWholeWritesNothing)
{
    const std::vector<long long> buildings = buildingIds();
    const std::vector<double> before = {height(buildings[0]), height(buildings[1]), height(buildings[2])};
    addLevelClass(L"Levels", 1);
    ASSERT_TRUE(doc->FlushUndoStack()); // the new rows are the baseline
    const long long missing = buildings.back() + 1000;
    struct Case {
        const char* what;
        ModelPropertyDefinition::FeatureSets sets;
        std::string column;
        kvon::Dom value;
        bool active;
    };
    const Case cases[] = {
        {"no features", {}, "Height", kvon::Dom(9.0), true},
        {"no table has the column", {{L"Levels", {1}}}, "Height", kvon::Dom(9.0), true},
        {"a table of which no row changes",
         {{L"Building", {buildings[0], buildings[1]}}, {L"Building", {missing}}}, "Height", kvon::Dom(9.0), true},
        {"a value the column cannot hold", {{L"Building", {buildings[0]}}}, "Height",
         kvon::Dom(std::string("tall")), true},
        {"no active document", {{L"Building", {buildings[0]}}}, "Height", kvon::Dom(9.0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stackApp().activeDocument = c.active ? doc.get() : nullptr;
        auto def = definition(c.sets, c.column);
        FeatureSignalLog log(*doc);
        def->value()->setValue(c.value);
        EXPECT_EQ(results, std::vector<kvon::FeatureOpResult>{kvon::FeatureOpResult::Failure});
        for (size_t i = 0; i < buildings.size(); ++i)
            EXPECT_EQ(height(buildings[i]), before[i]);
        EXPECT_EQ(undoMessage(), "");
        EXPECT_FALSE(db()->HasPendingChanges());
        QCoreApplication::processEvents();
        EXPECT_TRUE(log.names.empty());
    }
}

TEST_F(ModelPropertyDefinitionTest, ARowThatMayNotBeEditedRunsNothing)
{
    const std::vector<long long> buildings = buildingIds();
    const double before = height(buildings[0]);

    auto readOnly = definition({{L"Building", {buildings[0]}}}, "Height", kvon::IPropertyEditPolicy::ReadOnly);
    EXPECT_FALSE(readOnly->editable()->getValue().asBool());
    readOnly->value()->setValue(kvon::Dom(9.0));
    EXPECT_EQ(results, std::vector<kvon::FeatureOpResult>{kvon::FeatureOpResult::Refused});
    EXPECT_EQ(height(buildings[0]), before);

    // A model the user may not edit blocks every row.
    EditLockCheck locked(kvon::CheckState::Failing);
    kvon::ModelCanBeEditedByUser::Get().addCheck(&locked);
    auto editable = definition({{L"Building", {buildings[0]}}}, "Height");
    EXPECT_FALSE(editable->editable()->getValue().asBool());
    editable->value()->setValue(kvon::Dom(9.0));
    EXPECT_EQ(results, std::vector<kvon::FeatureOpResult>{kvon::FeatureOpResult::Refused});
    kvon::ModelCanBeEditedByUser::Get().removeCheck(&locked);
    EXPECT_TRUE(editable->editable()->getValue().asBool());
    EXPECT_EQ(height(buildings[0]), before);
    EXPECT_EQ(undoMessage(), "");
}

namespace {

// The topology engine's view of one rebuild: the roads handed over, and a
// junction it reports as touched.
struct TopologyRecord : kvon::ITopologyUpdater {
    explicit TopologyRecord(std::vector<kvon::ClassFeatureID>& added, kvon::ClassFeatureID touched)
        : added(added), touched(touched)
    {
    }
    void addFeature(const kvon::ClassFeatureID& id) override { added.push_back(id); }
    std::set<kvon::ClassFeatureID> update() override { return {touched}; }
    std::vector<kvon::ClassFeatureID>& added;
    kvon::ClassFeatureID touched;
};

} // namespace

TEST_F(ModelPropertyDefinitionTest, InTessalyModeARoadsEndColumnsRebuildItsJunctions)
{
    const std::vector<int64_t> roads = ids(L"Road");
    ASSERT_FALSE(roads.empty());
    const kvon::ClassID roadClass = db()->GetClassID(L"Road");
    const kvon::ClassID levels = addLevelClass(L"Levels", 1);
    ASSERT_TRUE(doc->FlushUndoStack());
    std::vector<kvon::ClassFeatureID> added;
    kvon::ITopologyUpdater::SetFactory([&](kvon::Database*, const kvon::BBox2d& extent) {
        EXPECT_TRUE(extent.isValid());
        return std::make_shared<TopologyRecord>(added, kvon::ClassFeatureID(levels, ids(L"Levels").front()));
    });
    const std::shared_ptr<void> unregister(nullptr, [](void*) { kvon::ITopologyUpdater::SetFactory({}); });
    struct Case {
        bool tessaly;
        const char* column;
        kvon::Dom value;
        bool rebuilds;
    };
    const Case cases[] = {{true, "Lanes", kvon::Dom(3), true},
                          {true, "Name", kvon::Dom(std::string("Main")), false},
                          {false, "Lanes", kvon::Dom(4), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + (c.tessaly ? " in Tessaly mode" : ""));
        ASSERT_TRUE(db()->SetMetaValue("TessalyMode", c.tessaly ? L"1" : L"0"));
        added.clear();
        auto def = definition({{L"Road", {roads.front()}}}, c.column);
        FeatureSignalLog log(*doc);
        EXPECT_TRUE(def->value()->setValue(c.value));
        ASSERT_EQ(results, std::vector<kvon::FeatureOpResult>{kvon::FeatureOpResult::Success});
        const size_t expected = c.rebuilds ? 2 : 1;
        ASSERT_TRUE(oriv::test::waitFor([&] { return log.names.size() == expected; }));
        QCoreApplication::processEvents();
        if (c.rebuilds) {
            EXPECT_EQ(added, std::vector<kvon::ClassFeatureID>{kvon::ClassFeatureID(roadClass, roads.front())});
            EXPECT_EQ(log.count("FeaturesChanged(" + std::to_string(levels) + ")"), 1u) << "the touched junction";
        } else {
            EXPECT_TRUE(added.empty());
        }
        EXPECT_EQ(log.count("FeatureChanged(" + std::to_string(roadClass) + ","), 1u);
    }
}
