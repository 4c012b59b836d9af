/*
 * Checks how a view model over several drainage structures reads, merges and writes their
 * properties, on a database made for each test. Values are read from the rows and merged, with an
 * empty array marking a difference; a change goes to the selected rows and stays pending until
 * someone commits. Two tests without a database cover the merging rules alone. The last two put a
 * stack helper in front of the view model: it passes row edits through a callback that owns the
 * commit, and offers sibling structures for picking.
 */
#include <WaterAndUtility/WaterCore/Stack/WaterAssetViewModelHelper.h>
#include <WaterAndUtility/WaterCore/ViewModel/WaterAssetViewModelBase.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include "InletManholeWaterServices.h"

#include <UIPlatform/API/LayoutManagement/IViewModelProperty.h>

#include <common/TestSupport.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvon;

namespace {

// The marker for values that disagree. The id property also shows it when the selection is empty.
const Dom& differing()
{
    return Dom::Array();
}

} // namespace

// A model file with a drainage structure class and its rows by name ("" for
// a row without one).
class DrainageStructures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Water.sqlite")).toStdWString();
        QString error;
        db = Database::Create(path, L"EPSG:32633", &error);
        ASSERT_TRUE(db) << error.toStdString();
        // The class gets these columns and no others here; a later test relies on there being none
        // for the tag.
        classID = db->AddClass(L"DrainageStructure", ClassType_PipeConnector,
                               {{CityObject::_Name(), fdo::DataType_String},
                                {CityObject::_ToolTip(), fdo::DataType_String},
                                {CityObject::_DataSourceID(), fdo::DataType_String},
                                {L"Description", fdo::DataType_String}},
                               &error);
        ASSERT_GE(classID, 0) << error.toStdString();
        context = ModelCore::CacheManager::GenerateContext(db.get());
        ModelCore::CacheManager::Instance()->registerSession(context, db.get());
    }
    void TearDown() override
    {
        // googletest calls TearDown even after a failed ASSERT in SetUp, so db can still be null
        // with no session registered.
        if (db)
            ModelCore::CacheManager::Instance()->unregisterSession(context);
    }

    // An empty text leaves its column unset instead of storing an empty string. The row stays
    // pending until the test commits.
    ClassFeatureID add(const std::wstring& name, const std::wstring& dataSource = {})
    {
        CityObject row(db.get(), classID);
        if (!name.empty())
            row.set(CityObject::_Name(), name);
        if (!dataSource.empty())
            row.set(CityObject::_DataSourceID(), dataSource);
        return ClassFeatureID(classID, row.insert());
    }

    // Reads the row afresh, past the view model, so a test sees what is stored. A row that is not
    // found gives a text no test uses as a name.
    std::wstring storedName(const ClassFeatureID& id) const
    {
        CityObject row(db.get(), classID);
        return row.queryID(id.featureID) ? row.get(CityObject::_Name()).AsString() : L"<missing>";
    }

    // Declared before db and so destroyed after it: the database is closed before its folder is
    // removed.
    QTemporaryDir dir;
    std::wstring path;
    std::unique_ptr<Database> db;
    ClassID classID = -1;
    int64_t context = 0;
};

namespace {

// A minimal view model on the base class, with "Inlet" as the asset type that the expected values
// below repeat.
class Structures : public WaterAssetViewModelBase {
public:
    Structures(int64_t context, std::vector<ClassFeatureID> ids)
        : WaterAssetViewModelBase(context, std::move(ids), "Inlet")
    {
        // The values are loaded before the change handlers are bound, so this first load cannot
        // set them off.
        refresh();
        bindAllPropertyChanged();
    }
};

} // namespace

TEST_F(DrainageStructures, AgreeingValuesShowOnceAndDifferingOnesAreMarked)
{
    const ClassFeatureID a = add(L"Kerb inlet", L"survey");
    const ClassFeatureID b = add(L"Kerb inlet", L"survey");
    const ClassFeatureID c = add(L"Grate inlet", L"survey");
    const ClassFeatureID unnamed = add(L"");
    ASSERT_TRUE(db->CommitChanges("Add structures", 0));

    struct Case {
        std::vector<ClassFeatureID> ids;
        Dom name;
        Dom id;
    };
    // Two assets never share an id, so the id is marked even where the names agree. A row without
    // a name is called by asset type and id, "Inlet 4" if its id is 4. An empty selection has no
    // name at all, which is not the same as a differing one.
    const Case cases[] = {
        {{a, b}, Dom("Kerb inlet"), differing()},
        {{a, c, b}, differing(), differing()}, // a third agreeing value leaves the marker
        {{unnamed}, Dom("Inlet " + std::to_string(unnamed.featureID)), Dom(static_cast<int64_t>(unnamed.featureID))},
        {{}, Dom(), differing()},
    };
    for (const Case& test : cases) {
        Structures vm(context, test.ids);
        SCOPED_TRACE(test.ids.size());
        EXPECT_EQ(vm.getPropertyValue(WaterAssetViewModelBase::Name), test.name);
        EXPECT_EQ(vm.getPropertyValue(WaterAssetViewModelBase::Id), test.id);
        // The fallback of -1 equals no selection size, so a missing count cannot pass, not even
        // for the empty selection.
        EXPECT_EQ(vm.getPropertyValue(WaterAssetViewModelBase::Count).asInt(-1),
                  static_cast<int64_t>(test.ids.size()));
        // Fixed values survive a refresh; values read from the assets are
        // read again, not merged with the last ones.
        vm.refresh();
        EXPECT_EQ(vm.getPropertyValue(WaterAssetViewModelBase::AssetType), Dom("Inlet"));
        EXPECT_EQ(vm.getPropertyValue(WaterAssetViewModelBase::Name), test.name);
    }
    // These two have different names but the same source, so each property is merged on its own.
    Structures two(context, {a, c});
    EXPECT_EQ(two.getPropertyValue(WaterAssetViewModelBase::DataSource), Dom("survey"));
    EXPECT_EQ(two.getPropertyValue(WaterAssetViewModelBase::UniqueIdentifier), differing());
}

TEST_F(DrainageStructures, ChangeIsWrittenToEveryAssetAndUndoesAsOneStep)
{
    const ClassFeatureID a = add(L"North");
    const ClassFeatureID b = add(L"South");
    const ClassFeatureID c = add(L"East");
    ASSERT_TRUE(db->CommitChanges("Add structures", 0));

    Structures vm(context, {a, b, c});
    std::vector<bool> emitted;
    // The vector records both how often the signal fires and with what argument.
    const signals::connection heard = vm.assetsChanged.connect([&emitted](bool refresh) { emitted.push_back(refresh); });
    ASSERT_TRUE(vm.setPropertyValue(WaterAssetViewModelBase::Name, Dom("Gully")));
    heard.disconnect();
    // One emission for the whole edit, not one for each of the three assets.
    EXPECT_EQ(emitted, std::vector<bool>{false});
    // The edit has only written the rows; this commit closes all three writes into the one step
    // undone below.
    ASSERT_TRUE(db->CommitChanges("Edit drainage structure", 0));
    for (const ClassFeatureID& id : {a, b, c})
        EXPECT_EQ(storedName(id), L"Gully");

    DiffStat diff;
    // Takes back the newest commit only, so the rows themselves remain with their first names.
    ASSERT_TRUE(db->UndoCommit(diff));
    EXPECT_EQ(storedName(a), L"North");
    EXPECT_EQ(storedName(b), L"South");
    EXPECT_EQ(storedName(c), L"East");
}

TEST_F(DrainageStructures, IdentityAndSourceRowsAreReadOnlyAndWriteNothing)
{
    const ClassFeatureID a = add(L"North", L"survey");
    ASSERT_TRUE(db->CommitChanges("Add structure", 0));
    Structures vm(context, {a});
    int emitted = 0;
    const signals::connection heard = vm.assetsChanged.connect([&emitted](bool) { ++emitted; });
    for (const char* name : {WaterAssetViewModelBase::UniqueIdentifier, WaterAssetViewModelBase::DataSource,
                             WaterAssetViewModelBase::Id, WaterAssetViewModelBase::Count}) {
        SCOPED_TRACE(name);
        // An ASSERT, because the next line dereferences the property.
        ASSERT_NE(vm.getProperty(name), nullptr);
        EXPECT_TRUE(vm.getProperty(name)->isReadOnly());
        EXPECT_FALSE(vm.setPropertyValue(name, Dom("changed")));
    }
    heard.disconnect();
    EXPECT_EQ(emitted, 0);
    EXPECT_EQ(vm.getPropertyValue(WaterAssetViewModelBase::DataSource), Dom("survey"));
    // add() stores no identifier, yet the property has one.
    EXPECT_FALSE(vm.getPropertyValue(WaterAssetViewModelBase::UniqueIdentifier).asString().empty());
}

TEST_F(DrainageStructures, MissingAssetIsSkippedAndColumnlessRowsRefuse)
{
    const ClassFeatureID a = add(L"North");
    ASSERT_TRUE(db->CommitChanges("Add structure", 0));
    // The new table holds a single row, so no row has this id.
    const ClassFeatureID gone(classID, 999);
    // The missing asset comes first, so the merge has to start from the one after it; otherwise
    // the name would be empty or marked.
    Structures vm(context, {gone, a});
    EXPECT_EQ(vm.getPropertyValue(WaterAssetViewModelBase::Name), Dom("North"));
    // The class has no "TAG" column: nothing is stored, nothing emitted.
    int emitted = 0;
    const signals::connection heard = vm.assetsChanged.connect([&emitted](bool) { ++emitted; });
    vm.setPropertyValue(WaterAssetViewModelBase::Tag, Dom("x"));
    heard.disconnect();
    // The call's own result is left unchecked; that nothing was emitted is what shows the refusal.
    EXPECT_EQ(emitted, 0);
    // The row was added without geometry.
    EXPECT_EQ(vm.getBBox().isEmpty(), true);
}

TEST(WaterAssetViewModelMerging, MaximumKeepsTheLargerNumberAndRefusesOthers)
{
    // Has no assets, so no row is read or written. The using declaration lets the test call
    // clearPropertiesValue.
    class Numbers : public WaterAssetViewModelBase {
    public:
        Numbers() : WaterAssetViewModelBase(0, {}, "Pipe") { addProperty("value", Platform::Properties::Property::ReadWrite); }
        using WaterAssetViewModelAbstract::clearPropertiesValue;
    } vm;
    // 2 is taken, 5 replaces it and 3 is dropped, so the largest stays even when it is not the
    // last.
    for (int v : {2, 5, 3})
        vm.setMaxPropertyValue("value", Dom(v));
    EXPECT_EQ(vm.getPropertyValue("value").asInt(), 5);
    // Without this the 5 left from above would win over 1.5.
    vm.clearPropertiesValue();
    for (double v : {1.5, 0.5})
        vm.setMaxPropertyValue("value", Dom(v));
    EXPECT_DOUBLE_EQ(vm.getPropertyValue("value").asDouble(), 1.5);
    EXPECT_FALSE(vm.setMaxPropertyValue("value", Dom("text")));
}

TEST(WaterAssetViewModelMerging, MergingListsKeepsCommonPropertiesAndMarksDifferences)
{
    using Platform::Properties::Property;
    Platform::Properties::PropertyList first;
    first.addProperty("a", Dom(1), Property::ReadWrite);
    first.addProperty("b", Dom(2), Property::ReadWrite);
    first.addProperty("d", Dom(7), Property::ReadWrite);
    Platform::Properties::PropertyList second;
    second.addProperty("b", Dom(3), Property::ReadWrite);
    second.addProperty("c", Dom(4), Property::ReadWrite);
    second.addProperty("d", Dom(7), Property::ReadWrite);

    MergingPropertyList merged;
    merged.merge(first);
    merged.merge(second);
    // Only b and d are in both lists. b holds 2 and 3 and is marked; d holds 7 twice and keeps it;
    // a and c drop out.
    ASSERT_EQ(merged.properties().size(), 2u);
    EXPECT_EQ(merged.getProperty("b")->getValue(), differing());
    EXPECT_EQ(merged.getProperty("d")->getValue(), Dom(7));
    EXPECT_EQ(merged.getProperty("a"), nullptr);
    merged.clear();
    // After a clear the next merge counts as the first again and takes the whole list: b, c and d.
    merged.merge(second);
    EXPECT_EQ(merged.properties().size(), 3u);
}

// The stack's rows reach the view model through the helper's stand-ins,
// inside the owner's commit; an edit the owner does not run shows again
// what the assets hold.
TEST_F(DrainageStructures, StackEditsRunInsideTheCommitAndARefusedOneShowsWhatIsStored)
{
    // The refresh after a refused edit waits for the event loop.
    int argc = 1;
    // Qt keeps using argc and argv while the application object lives, so they are declared before
    // it and destroyed after it.
    char program[] = "test";
    char* argv[] = {program, nullptr};
    std::unique_ptr<QCoreApplication> app;
    // Qt allows one application object per process, so an existing one is used.
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    const ClassFeatureID a = add(L"Kerb inlet"), b = add(L"Kerb inlet");
    ASSERT_TRUE(db->CommitChanges("Add structures", 0));
    int commits = 0;
    // False makes the callback below return before it runs the edits, like an owner that refuses.
    bool run = true;
    // The callback captures by reference, so commits and run are declared before the helper and
    // outlive it.
    WaterAssetViewModelHelper helper(std::make_shared<Structures>(context, std::vector<ClassFeatureID>{a, b}),
                                     "InletManhole", "Drainage Structure",
                                     [&](const std::function<bool()>& edits) {
                                         // Counted before the check, so a refused edit is counted
                                         // too.
                                         ++commits;
                                         return run && edits() && db->CommitChanges("Edit drainage structure", 0);
                                     });
    ASSERT_TRUE(helper.hasData());
    EXPECT_EQ(helper.numberOfFeatures(), 2u);
    EXPECT_EQ(helper.stackTitle()->getValue(), Dom("Drainage Structure"));
    const auto name = helper.getProperty(WaterAssetViewModelBase::Name, "attributes");
    ASSERT_TRUE(name && name->value() && name->editable());
    EXPECT_EQ(helper.assetName()->value(), name->value()) << "the header edits the same stand-in";
    EXPECT_EQ(name->value()->getValue(), Dom("Kerb inlet"));
    // Here and in the next check the fallback is the opposite of what is expected, so a missing
    // value fails the test.
    EXPECT_TRUE(name->editable()->getValue().asBool(false));
    EXPECT_FALSE(helper.getProperty(WaterAssetViewModelBase::UniqueIdentifier, "advanced")->editable()->getValue().asBool(true));
    EXPECT_EQ(helper.getProperty("NoSuchProperty", "attributes"), nullptr);

    // Typed into the row: both structures renamed in one commit.
    ASSERT_TRUE(name->value()->setValue(Dom("Gully")));
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(storedName(a), L"Gully");
    EXPECT_EQ(storedName(b), L"Gully");
    // The edit is over by the time setValue returns.
    EXPECT_FALSE(helper.editing());

    // The owner runs nothing (no document): the row shows the stored name again.
    run = false;
    // This succeeds although the owner refuses; the refusal shows only when the row goes back to
    // the stored name.
    ASSERT_TRUE(name->value()->setValue(Dom("Drain")));
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(storedName(a), L"Gully");
    // The row goes back from the event loop, so the test has to wait instead of comparing at once.
    EXPECT_TRUE(oriv::test::waitFor([&] { return name->value()->getValue() == Dom("Gully"); }));

    // An undo elsewhere, then a refresh: the stand-in follows the assets.
    DiffStat diff;
    // Undoes the renaming to Gully; the refused edit made no commit that could be undone first.
    ASSERT_TRUE(db->UndoCommit(diff));
    helper.refresh();
    EXPECT_EQ(name->value()->getValue(), Dom("Kerb inlet"));
}

TEST_F(DrainageStructures, TheHeaderListsTheSiblingsAndPickingAnotherSelectsIt)
{
    int argc = 1;
    char program[] = "test";
    char* argv[] = {program, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    const ClassFeatureID a = add(L"North"), b = add(L"South");
    ASSERT_TRUE(db->CommitChanges("Add structures", 0));
    auto services = std::make_shared<InletManholeWaterServices>();
    // Registered under the interface type. The test keeps its own pointer to see what was picked;
    // db can stay null because selecting does not use it.
    DynamicServiceManager::instance().registerService(services, typeid(ModelCore::IWaterUtilityServices));
    WaterAssetViewModelHelper helper(std::make_shared<Structures>(context, std::vector<ClassFeatureID>{a}),
                                     "Culvert", "Culvert", [](const std::function<bool()>& edits) { return edits(); });
    EXPECT_FALSE(helper.navigationItems()) << "no drop-down until siblings are given";
    // The siblings come from a function, which captures a and b by reference; the second argument
    // names the one shown now.
    helper.setSiblings([&] { return std::vector<std::pair<ClassFeatureID, std::string>>{{a, "North"}, {b, "South"}}; },
                       a);
    const auto items = helper.navigationItems();
    const auto selection = helper.navigationSelection();
    ASSERT_TRUE(items && selection);
    const Dom list = items->getValue();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]["text"].asString(), "South");
    // The selection's value is a list of keys, and its first entry is the key of the shown
    // structure.
    EXPECT_EQ(selection->getValue()[0], list[0]["key"]) << "the shown one is picked";

    // Picking the shown one again selects nothing; the other is selected later.
    selection->setValue(list[0]["key"]);
    selection->setValue(list[1]["key"]);
    // The selection is made from the event loop, which is why this test needs an application
    // object.
    EXPECT_TRUE(oriv::test::waitFor([&] { return !services->picked.empty(); }));
    // Had picking the shown one counted, a would stand before b here.
    EXPECT_EQ(services->picked, std::vector<ClassFeatureID>{b});
    // The service manager is shared by the whole process, so a service left registered would still
    // be there for the tests that follow.
    DynamicServiceManager::instance().unRegisterService(typeid(ModelCore::IWaterUtilityServices));
}
