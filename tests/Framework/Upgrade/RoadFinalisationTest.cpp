// Finalisation of component roads: after the open-time upgrade of an older
// model, and after roads were imported from a data source. The road models
// are test doubles made by the model core's feature factory; the definitions
// are real rows of the sample model.

#include "Framework/Document/DocumentTestSupport.h"
#include "common/LogCapture.h"

#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IRoadUpdate.h>

#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace roadfinaltest {

using kvon::ClassFeatureID;
namespace mc = kvon::ModelCore;

// What a test road is like and how it answers.
struct RfPlan {
    // NoUpdate makes getFeatureUpdate() answer null. The other two both hand out the update
    // interface and differ only in what remove() answers.
    enum Update { NoUpdate, Removable, NotRemovable };

    // Every argument has a default because addRoad() fills the plans through the map's operator[],
    // which first makes an empty plan. {"first", 10.0} thus means a 10 m road that refuses
    // removal, has no auxiliary object, reports no change on commit and lets itself be truncated.
    RfPlan(std::string n = {}, std::optional<double> l = {}, Update u = NotRemovable, bool changes = false,
           std::optional<bool> auxValid = {}, bool truncatable = true)
        : name(std::move(n))
        , length(l)
        , update(u)
        , commitChanges(changes)
        , auxiliaryValid(auxValid)
        , truncates(truncatable)
    {
    }

    std::string name;
    std::optional<double> length; // none: the road has no geometry
    Update update;
    bool commitChanges;                 // what commit() answers
    std::optional<bool> auxiliaryValid; // none: no auxiliary object
    bool truncates;                     // what truncate() answers
};

class RfGeometry : public mc::IRoadGeometry {
public:
    explicit RfGeometry(double l) : length(l) {}
    double getLength() const override { return length; }
    double length;
};

class RfAuxiliary : public mc::IRoadAuxiliary {
public:
    RfAuxiliary(bool v, std::string n, std::vector<std::string>* c) : valid(v), name(std::move(n)), calls(c) {}
    bool isValid() const override { return valid; }
    // Sets the object valid as well as recording the call, so a later isValid() on the same road
    // answers true.
    void rebuild() override
    {
        calls->push_back(name + ":rebuild");
        valid = true;
    }
    bool valid;
    std::string name;
    // Not owned: this is the fixture's list, shared with the road models.
    std::vector<std::string>* calls;
};

// Records every call that changes it as "<name>:<call>" in one shared list,
// so the order across roads shows too.
class RfRoadModel : public mc::IRoadModel, public mc::IRoadUpdate {
public:
    // The body reads the member plan, not p, which has been moved from by then. The auxiliary
    // object gets the same name and list, so its rebuild shows among the road's own calls.
    RfRoadModel(const ClassFeatureID& id, int type, const std::wstring& guid, const kvon::BBox2d& extent,
                int64_t ctx, RfPlan p, std::vector<std::string>* c)
        : IRoadModel(id, type, guid, extent, ctx)
        , plan(std::move(p))
        , calls(c)
    {
        if (plan.auxiliaryValid)
            auxiliary = std::make_shared<RfAuxiliary>(*plan.auxiliaryValid, plan.name, calls);
    }

    std::shared_ptr<mc::IZoneReader> zoneReader() const override { return nullptr; }
    bool isGeometryOnly() const override { return false; }
    bool isEditable() const override { return true; }
    bool isEditable(bool&, bool&) const override { return true; }
    bool getReferencePoint(kvon::Vec3d&) const override { return false; }

    // Makes a new geometry from the planned length on each call, or null when there is none.
    // truncate() leaves the plan alone, so a truncated road still reports its old length here.
    std::shared_ptr<const mc::IRoadGeometry> getRoadGeometry() const override
    {
        return plan.length ? std::make_shared<RfGeometry>(*plan.length) : nullptr;
    }
    bool truncate(double maxLength) override
    {
        // With 17 digits the maximum is written as 2000000; the default precision of 6 would write
        // 2e+06. A limit that was slightly off would show as well.
        calls->push_back(plan.name + ":truncate " + QString::number(maxLength, 'g', 17).toStdString());
        return plan.truncates;
    }
    std::shared_ptr<mc::IRoadAuxiliary> getAuxiliary() const override { return auxiliary; }
    mc::IFeatureUpdate* getFeatureUpdate() override
    {
        return plan.update == RfPlan::NoUpdate ? nullptr : static_cast<mc::IRoadUpdate*>(this);
    }

    // The call is recorded before it is answered, so a refused removal appears in the list too.
    bool remove() override
    {
        calls->push_back(plan.name + ":remove");
        return plan.update == RfPlan::Removable;
    }
    bool commit() override
    {
        calls->push_back(plan.name + ":commit");
        return plan.commitChanges;
    }

    RfPlan plan;
    std::vector<std::string>* calls;
    std::shared_ptr<RfAuxiliary> auxiliary;
};

// The using declaration makes the finalisation callable from the fixture's finalize().
class RfDocument : public doctest::TestDocument {
public:
    using KvonDocument::doFinalizeModelRoadUpgrade;
};

// Counts into an int of the fixture, because the journal takes ownership of the notifier and the
// test could not read a counter kept inside it.
class RfStepCounter : public kvon::DatabaseUpgradeJournal::ProgressNotifier {
public:
    explicit RfStepCounter(int* s) : steps(s) {}
    void stepDone() override { ++*steps; }
    int* steps;
};

// A bound document over the sample model with a constrained-definition
// class, the model core making test road models of its rows, and a journal
// of a model older than the road upgrade.
class RoadFinalisationTest : public doctest::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        loadedApp();
        openSampleModel();
        // The document has to be an RfDocument, since finalize() casts to that type without a
        // check.
        doc = std::make_unique<RfDocument>();
        ASSERT_TRUE(doc->SetModel(model, false, journal()));

        QString error;
        // These are the two columns addDefinition() writes: the asset class that tells roads from
        // other definitions, and the data source that an imported save selects by.
        const std::vector<fdo::ColumnDef> columns = {
            {kvon::ConstrainedDefinition::_AssetType(), fdo::DataType_String},
            {kvon::CityObject::_DataSourceID(), fdo::DataType_String}};
        ASSERT_NE(db()->AddClass(kvon::ConstrainedDefinition::DbTableName(), kvon::ClassType_ConstrainedDefinition,
                                 columns, &error),
                  -1)
            << error.toStdString();

        // The factory captures the fixture, so it must not stay registered longer than the fixture
        // lives; TearDown() takes it out again.
        mc::CacheManager::Instance()->registerFeatureFactory(
            kvon::ConstrainedDefinition::ClassTypeNumber,
            [this](const kvon::Database*, int64_t ctx, const ClassFeatureID& id, int type, const std::wstring& guid,
                   const kvon::BBox2d& extent) -> std::shared_ptr<mc::IFeature> {
                auto plan = plans.find(id.featureID);
                // Noted before the plan is checked, so loading a definition that has no plan is
                // still seen. The test of non-road definitions depends on this.
                reads.push_back(id.featureID);
                if (plan == plans.end())
                    return nullptr;
                return std::make_shared<RfRoadModel>(id, type, guid, extent, ctx, plan->second, &calls);
            });

        journal().setNotifier(std::make_unique<RfStepCounter>(&steps));
        // The journal is filled in last, after SetModel() has been handed it, so a test starts
        // from these values whatever the binding left there. 14.9.3 is below 15.0.0, the version
        // from which roads are left alone.
        journal().sourceVersion = kvon::DbVersion(14, 9, 3);
        journal().regenerate = false;
        journal().roadsModified = false;
        journal().featuresModified = false;
    }

    void TearDown() override
    {
        mc::CacheManager::Instance()->unregisterFeatureFactory(kvon::ConstrainedDefinition::ClassTypeNumber);
        DocumentTest::TearDown();
    }

    // Starts a case of a table afresh: no definitions, no cached roads.
    void resetRoads()
    {
        // The empty expression selects all rows. The cache is cleared too, so that no road of the
        // previous case lives on with its old plan. Journal flags and the step count are not
        // touched here; a test that loops over cases resets the flags it expects to change.
        kvon::ConstrainedDefinition table(db());
        ASSERT_TRUE(table.remove(fdo::Expression()));
        mc::CacheManager::Instance()->clearCache(doc->sessionHandler());
        plans.clear();
        reads.clear();
        calls.clear();
    }

    // A definition row of that asset class; its GUID goes to `guid`.
    int64_t addDefinition(const std::wstring& assetType, const std::wstring& dataSource = {},
                          std::wstring* guid = nullptr)
    {
        kvon::ConstrainedDefinition table(db());
        table.set(kvon::ConstrainedDefinition::_AssetType(), fdo::Value(assetType));
        // Without a data source the column stays unset instead of holding an empty text.
        if (!dataSource.empty())
            table.set(kvon::CityObject::_DataSourceID(), fdo::Value(dataSource));
        const int64_t id = table.insert();
        EXPECT_GT(id, 0);
        // The GUID is read after the insert, from the same table object that wrote the row.
        if (guid)
            *guid = table.getGuid();
        return id;
    }
    // A component road (asset class "Road", class type 205) answering as planned.
    std::wstring addRoad(const RfPlan& plan, const std::wstring& dataSource = {})
    {
        std::wstring guid;
        // Keyed by the ID of the new row, which is the feature ID the factory looks the plan up
        // by.
        plans[addDefinition(L"Road", dataSource, &guid)] = plan;
        return guid;
    }

    bool finalize() { return static_cast<RfDocument&>(*doc).doFinalizeModelRoadUpgrade(journal()); }

    // The warnings that `function` logged, in order.
    static std::vector<std::wstring> warnings(const oriv::test::LogCapture& log, const std::string& function)
    {
        // The function name must match exactly, so warnings logged elsewhere during the same run
        // do not disturb the comparison.
        std::vector<std::wstring> out;
        for (const kvon::Log::Entry& e : log.entries())
            if (e.level == kvon::Log::Warning && e.function == function)
                out.push_back(e.message);
        return out;
    }
    static std::vector<std::wstring> modelWarnings(const oriv::test::LogCapture& log)
    {
        return warnings(log, "kvon::KvonDocument::doFinalizeModelRoadUpgrade");
    }

    // By feature ID. A definition without an entry gets no model from the factory.
    std::map<int64_t, RfPlan> plans;
    std::vector<int64_t> reads;      // definitions the model core loaded
    std::vector<std::string> calls;  // what was asked of the roads
    int steps = 0;
};

// A road of 2500000 m is asked to shorten itself to 2000000 m. Whether or not that succeeds, it is
// committed once and featuresModified is set; only the warning differs. As commit() answers false
// here, regenerate and roadsModified stay false.
TEST_F(RoadFinalisationTest, OverlongRoadIsTruncatedToTheMaximumOrReported)
{
    struct Case {
        bool truncates;
        std::wstring warning;
    };
    const Case cases[] = {
        {true, L"Component road was truncated: Exceeded maximum length of 2000000m."},
        {false, L"Component road exceeds maximum length of 2000000m. but failed to truncate."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.truncates);
        resetRoads();
        // The first case sets this flag, so without the reset the second would pass on the old
        // value.
        journal().featuresModified = false;
        addRoad({"long", 2500000.0, RfPlan::NotRemovable, false, std::nullopt, c.truncates});

        oriv::test::LogCapture log;
        EXPECT_TRUE(finalize());
        EXPECT_EQ(calls, (std::vector<std::string>{"long:truncate 2000000", "long:commit"}));
        EXPECT_EQ(modelWarnings(log), std::vector<std::wstring>{c.warning});
        EXPECT_TRUE(journal().featuresModified);
        EXPECT_FALSE(journal().regenerate);
        EXPECT_FALSE(journal().roadsModified);
    }
}

// The square of the length decides: 1e-9 squared is 1e-18, below 1e-16, so the road counts as zero
// length, while 1e-7 squared is 1e-14 and the road is kept. No geometry counts as zero length too.
// A removed road is neither rebuilt nor committed, even if its auxiliary object is invalid. After
// a refused removal the road goes through rebuild and commit like others.
TEST_F(RoadFinalisationTest, ZeroLengthRoadIsRemovedWhenItCanBeAndOtherwiseReported)
{
    struct Case {
        const char* what;
        RfPlan plan;
        std::vector<std::string> calls;
        const wchar_t* warning; // followed by the road's GUID; null: none
        bool flagged;
    };
    const wchar_t* const removed = L"Zero length Component road was removed. Unique indentifier: ";
    const wchar_t* const detected = L"Zero length Component road detected. Unique indentifier: ";
    // The case without an update interface plans commitChanges as true, yet expects no flag: there
    // is nothing to call remove() or commit() on, and only the auxiliary object is rebuilt.
    const Case cases[] = {
        {"removable, exactly 0", {"r", 0.0, RfPlan::Removable, true, false}, {"r:remove"}, removed, true},
        {"removable, square below 1e-16", {"r", 1e-9, RfPlan::Removable}, {"r:remove"}, removed, true},
        {"not removable, no geometry",
         {"r", std::nullopt, RfPlan::NotRemovable, false, false},
         {"r:remove", "r:rebuild", "r:commit"},
         detected,
         false},
        {"no update interface", {"r", 0.0, RfPlan::NoUpdate, true, false}, {"r:rebuild"}, detected, false},
        {"short but not zero", {"r", 1e-7, RfPlan::Removable}, {"r:commit"}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetRoads();
        // Both flags are set by a removal, so they are cleared before each case; otherwise the
        // cases that expect false would see the value of an earlier one.
        journal().regenerate = false;
        journal().roadsModified = false;
        const std::wstring guid = addRoad(c.plan);
        ASSERT_FALSE(guid.empty());

        oriv::test::LogCapture log;
        EXPECT_TRUE(finalize());
        EXPECT_EQ(calls, c.calls);
        const std::vector<std::wstring> expected =
            c.warning ? std::vector<std::wstring>{c.warning + guid} : std::vector<std::wstring>{};
        EXPECT_EQ(modelWarnings(log), expected);
        EXPECT_EQ(journal().regenerate, c.flagged);
        EXPECT_EQ(journal().roadsModified, c.flagged);
        EXPECT_FALSE(journal().featuresModified);
    }
}

// An invalid auxiliary object is rebuilt before the commit; a valid or absent one is skipped. The
// answer of commit() alone decides the two flags: the second case rebuilds but commits without a
// change, and no regeneration is asked for.
TEST_F(RoadFinalisationTest, RoadIsBroughtUpToDateAndAChangeAsksForRegeneration)
{
    struct Case {
        std::optional<bool> auxiliaryValid;
        bool commitChanges;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {true, true, {"r:commit"}},
        {false, false, {"r:rebuild", "r:commit"}},
        {std::nullopt, true, {"r:commit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls.size());
        resetRoads();
        journal().regenerate = false;
        journal().roadsModified = false;
        addRoad({"r", 120.5, RfPlan::NotRemovable, c.commitChanges, c.auxiliaryValid});

        oriv::test::LogCapture log;
        EXPECT_TRUE(finalize());
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(journal().regenerate, c.commitChanges);
        EXPECT_EQ(journal().roadsModified, c.commitChanges);
        EXPECT_FALSE(journal().featuresModified);
        EXPECT_TRUE(modelWarnings(log).empty());
    }
}

// The roads are mixed with a building and an unknown asset class, and each road takes a different
// path: plain commit, truncation and removal. The order of the calls shows that one road is
// finished before the next begins.
TEST_F(RoadFinalisationTest, OnlyRoadDefinitionsAreFinalisedInTableOrderWithOneProgressStep)
{
    addRoad({"first", 10.0});
    const int64_t building = addDefinition(L"Building");
    const int64_t unknown = addDefinition(L"NoSuchClass");
    addRoad({"second", 2500000.0});
    addRoad({"third", 0.0, RfPlan::Removable});

    EXPECT_TRUE(finalize());
    EXPECT_EQ(calls, (std::vector<std::string>{"first:commit", "second:truncate 2000000", "second:commit",
                                               "third:remove"}));
    // Other definitions must not even be loaded, so the asset class has to be checked on the row,
    // before the model core is asked for a road.
    for (int64_t id : reads) {
        EXPECT_NE(id, building);
        EXPECT_NE(id, unknown);
    }
    EXPECT_EQ(reads.size(), 3u);
    // One step for the whole run, not one for each road.
    EXPECT_EQ(steps, 1);
}

// The road is overlong and has an invalid auxiliary object, so any processing would leave a trace.
// Version 15.0.0 itself already counts as upgraded, and a skipped run answers true without
// reporting a step.
TEST_F(RoadFinalisationTest, ModelAtOrAfterRoadUpgradeVersionIsLeftAlone)
{
    addRoad({"r", 2500000.0, RfPlan::Removable, true, false});
    for (const kvon::DbVersion& version : {kvon::DbVersion(15, 0, 0), kvon::DbVersion(16, 2, 0)}) {
        journal().sourceVersion = version;
        EXPECT_TRUE(finalize());
    }
    EXPECT_TRUE(reads.empty());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(journal().featuresModified);
    EXPECT_FALSE(journal().regenerate);
}

// Of the four roads only the two of source-1 are handled, by the same rules as on open; the one
// without a data source is left out like that of source-2. The commit of "mine" answers true,
// which on open would set regenerate and roadsModified.
TEST_F(RoadFinalisationTest, ImportedSaveFinalisesOnlyTheRoadsOfThatDataSource)
{
    addRoad({"mine", 100.0, RfPlan::NotRemovable, true}, L"source-1");
    addRoad({"other", 100.0, RfPlan::NotRemovable, true}, L"source-2");
    addRoad({"local", 100.0, RfPlan::NotRemovable, true});
    addRoad({"mineLong", 2500000.0}, L"source-1");

    oriv::test::LogCapture log;
    EXPECT_TRUE(doc->doFinalizeImportedRoadSave(db(), L"source-1"));
    EXPECT_EQ(calls, (std::vector<std::string>{"mine:commit", "mineLong:truncate 2000000", "mineLong:commit"}));
    EXPECT_EQ(warnings(log, "kvon::KvonDocument::doFinalizeImportedRoadSave"),
              std::vector<std::wstring>{L"Component road was truncated: Exceeded maximum length of 2000000m."});
    // The journal belongs to the open, not to an import.
    EXPECT_FALSE(journal().regenerate);
    EXPECT_FALSE(journal().roadsModified);
    EXPECT_FALSE(journal().featuresModified);
    EXPECT_EQ(steps, 0);

    // Emptied so that the last check covers just the next two calls. A null data source is a
    // success with nothing to do, while a null database is a failure.
    calls.clear();
    EXPECT_TRUE(doc->doFinalizeImportedRoadSave(db(), nullptr));
    EXPECT_FALSE(doc->doFinalizeImportedRoadSave(nullptr, L"source-1"));
    EXPECT_TRUE(calls.empty());
}

} // namespace roadfinaltest
