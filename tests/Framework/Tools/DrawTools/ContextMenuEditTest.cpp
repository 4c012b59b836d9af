// The edit context menu over a real document view and model: which entries
// the flags and the edit gizmo give, and what the conversion and combine
// entries write into the model.

#include "Framework/Tools/DrawTools/GizmoTestSupport.h"
#include "Framework/Tools/DrawTools/RailwayTracks.h"
#include "Framework/Views/ViewTestSupport.h"
#include "Framework/Widgets/ModelExplorerTree/ExplorerSessionTestSupport.h"

#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/ContextMenuEdit.h>
#include <Framework/Tools/DrawTools/ContextMenuEditHost.h>
#include <Framework/Services/WaterUtilityServicesImpl.h>
#include <Framework/Tools/DrawTools/FeatureCombineEdit.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerModel.h>
#include <Framework/Widgets/ModelExplorerTree/SubTypeItem.h>

#include <Oriv_Data/CulvertColumns.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_ModelCore/ModelWater/IWatershedHydrologyServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_SiteDesignCore/SiteDesign/SiteCore/ISiteDesignCoreServices.h>

#include <QAction>
#include <QLabel>
#include <QMouseEvent>

#include <set>
#include <string>
#include <vector>

using kvon::ClassFeatureID;
using kvon::ContextMenuEdit;
using kvon::FeatureCombineEdit;
using kvon::Vec2d;

namespace menuedittest {

using SiteServices = kvon::SiteDesign::SiteCore::ISiteDesignCoreServices;

// An edit gizmo that answers what the test says and records what it did.
class ScriptedGizmo : public gizmotest::RefusingEditGizmo {
public:
    using RefusingEditGizmo::RefusingEditGizmo;
    // With checkOnly set, the menu is asking whether the action would be possible at the point;
    // without it, the action is to be performed. Both kinds go through record, so a test can tell
    // a question from a deed by the "query" suffix.
    bool AddVertex(float x, float y, bool checkOnly) override { return record("add", x, y, checkOnly, canAdd); }
    bool RemoveVertex(float x, float y, bool checkOnly) override
    {
        return record("remove", x, y, checkOnly, canRemove);
    }
    // Splitting has no switch of its own: it is granted at any point, so what happens to the split
    // entry depends on the flags and on there being a gizmo.
    bool SplitFeature(float x, float y, bool checkOnly) override { return record("split", x, y, checkOnly, true); }

    // Has to be set before the menu opens, since the menu asks for its answers while it is built.
    bool canAdd = true;
    bool canRemove = true;
    std::vector<std::string> calls;

private:
    bool record(const char* what, float x, float y, bool checkOnly, bool answer)
    {
        // Coordinates are cut to whole numbers, which makes each call a short string to compare: a
        // query at (40, 30) reads "add 40,30 query", the deed itself "add 40,30".
        calls.push_back(std::string(what) + " " + std::to_string(int(x)) + "," + std::to_string(int(y))
                        + (checkOnly ? " query" : ""));
        return answer;
    }
};

// The edit tool as the menu sees it: its gizmo, combine object and commit,
// which closes the model's changes into one undo step.
class HostTool : public kvon::DrawToolBase, public kvon::ContextMenuEditHost {
public:
    // Null until a test sets a gizmo, which is how the cases without vertex entries are made.
    kvon::EditGizmoBase* FindEditGizmo() override { return gizmo.get(); }
    FeatureCombineEdit* getFeatureCombineEdit() override { return combine.get(); }
    // Notes the name and the classes for the test, then makes a real undo checkpoint, so that
    // tests can undo the menu's work through the database. The bounding box is ignored. Each call
    // replaces changedClasses, while commits keeps the whole sequence.
    void CommitAndRegen(const QString& undoName, const std::set<short>& changed, const kvon::BBox2d&) override
    {
        commits.push_back(undoName);
        changedClasses = changed;
        // The tool may have no view, or the view no document; the commit is then recorded without
        // a checkpoint.
        if (kvon::KvonView* view = View(); view && view->Document())
            view->Document()->UndoCheckpoint(undoName, kvon::UndoType_Default);
    }

    std::unique_ptr<ScriptedGizmo> gizmo;
    std::unique_ptr<FeatureCombineEdit> combine;
    // Holds one name per commit, so comparing the whole vector also proves that no second commit
    // was made.
    std::vector<QString> commits;
    std::set<short> changedClasses;
};

// Converts a land feature by copying its geometry into the target class;
// refuses the features it is told to.
class CopyingConverter : public SiteServices::IFeatureConverter {
public:
    explicit CopyingConverter(kvon::Database* db) : m_db(db) {}
    // Inserts the copy and leaves the source row alone. When a source is gone after a conversion,
    // it was therefore the menu's code that deleted it, which the conversion test relies on.
    bool convertFeature(const ClassFeatureID& feature, kvon::ClassType target) override
    {
        // Noted before the refusal, so asked lists refused features too and shows exactly what the
        // menu offered.
        asked.push_back(feature);
        if (refused.count(feature))
            return false;
        kvon::DatabaseTable from(m_db, feature.classID);
        if (!from.queryID(feature.featureID))
            return false;
        // Takes the first class of the target type. The database must have at least one, because
        // front() on an empty list is undefined; prepareDatabase adds a class for each land type
        // used here.
        kvon::DatabaseTable to(m_db, m_db->GetClassIDs(target).front());
        // Geometry is all that is carried over; the other columns of the new row are not set here.
        to.setGeometry(from.getGeometry());
        // A negative result of the insert counts as a failed conversion.
        return to.insert() >= 0;
    }
    std::set<ClassFeatureID> refused;
    std::vector<ClassFeatureID> asked;

private:
    kvon::Database* m_db;
};

// Offers a feature converter and no other service. The converter is null until a test sets one, so
// a plain LandServices also serves as a site-design core that cannot convert.
class LandServices : public SiteServices {
public:
    std::shared_ptr<IRoadService> roadService() const override { return nullptr; }
    std::shared_ptr<IFeatureRemovalService> featureService() const override { return nullptr; }
    std::shared_ptr<IFeatureRemovalService> areaService() const override { return nullptr; }
    std::shared_ptr<IFeatureConverter> featureConverter() const override { return converter; }
    std::shared_ptr<CopyingConverter> converter;
};

// The water library's watershed answers: one row is a watershed, its
// method user defined or not; applying records its source.
class ScriptedWatersheds : public kvon::ModelCore::ModelWater::IWatershedHydrologyServices {
public:
    // Carries nothing but its identifier, which lets applyHydrologyToAllWatersheds report the
    // watershed it was given. The setters drop their values and save claims success without
    // writing.
    class Shed : public kvon::ModelCore::ModelWater::IWatershedModel {
    public:
        explicit Shed(ClassFeatureID id) : m_id(id) {}
        kvon::ModelCore::FeatureIdentifier getIdentifier() const override { return {m_id, L"", 0, L""}; }
        double getArea() const override { return 0.0; }
        int getHydrologyMethodType() const override { return 2; }
        kvon::ModelCore::ModelWater::HydrologyParameters getHydrologyParameters() const override { return {}; }
        void setHydrologyParameters(const kvon::ModelCore::ModelWater::HydrologyParameters&) override {}
        void setHydrologyMethodType(int) override {}
        bool save() override { return true; }

    private:
        ClassFeatureID m_id;
    };

    std::shared_ptr<kvon::ModelCore::ModelWater::IWatershedModel> watershed(kvon::Database*,
                                                                            const ClassFeatureID& id) override
    {
        // An id other than shed gets null, meaning that the feature is no watershed.
        return id == shed ? std::make_shared<Shed>(id) : nullptr;
    }
    bool isUserDefinedHydrology(const std::shared_ptr<kvon::ModelCore::ModelWater::IWatershedModel>&) override
    {
        return userDefined;
    }
    // Writes no hydrology: it notes the source's id and returns the scripted count. A count of 0
    // plays the case where no watershed took the values.
    int applyHydrologyToAllWatersheds(kvon::Database*,
                                      const std::shared_ptr<kvon::ModelCore::ModelWater::IWatershedModel>& source) override
    {
        sources.push_back(source->getIdentifier().classFeatureID);
        return copied;
    }

    ClassFeatureID shed;
    bool userDefined = false;
    int copied = 1;
    std::vector<ClassFeatureID> sources;
};

// Opens a real view on a database with three tracks, a road, two parcels, an easement and an empty
// culvert class, and attaches a HostTool to the view. Tests set the tool's gizmo or combine
// object, select features, open a menu by flags and trigger its entries by object name.
class ContextMenuEditTest : public viewtest::DocumentViewFixture {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        QString error;
        const kvon::ClassID tracks = railtest::addTrackClass(db, &error);
        ASSERT_GE(tracks, 0) << error.toStdString();
        // Parallel tracks at x = 0, 10 and 20, stored in that order, so an index into leftToRight
        // is also the position across the tracks. The combine test derives its expected offsets
        // from this.
        for (double x : {0.0, 10.0, 20.0})
            leftToRight.push_back(railtest::addLine(db, tracks, {Vec2d(x, 1000), Vec2d(x, 1100)}));
        const kvon::ClassID roads = db.GetClassID(L"Road");
        // Runs between the first two tracks, parallel to them, so the refusal to combine it comes
        // from its class and not from an odd position.
        road = railtest::addLine(db, roads, {Vec2d(5, 1000), Vec2d(5, 1100)});
        for (auto [name, type] : {std::pair{L"RightOfWay", kvon::ClassType_RightOfWay},
                                  std::pair{L"Parcel", kvon::ClassType_Parcel},
                                  std::pair{L"Easement", kvon::ClassType_Easement}})
            ASSERT_GE(db.AddClass(name, type, {}, &error), 0) << error.toStdString();
        // The outline is a closed ring of five points, the last repeating the first; the test of
        // the application's own converter counts those five points again. The squares are 5 wide
        // and start at x = 0, 10 and 20, so none touches another.
        const auto square = [&](const wchar_t* cls, double x) {
            return railtest::addLine(db, db.GetClassID(cls),
                                     {Vec2d(x, 0), Vec2d(x + 5, 0), Vec2d(x + 5, 5), Vec2d(x, 5), Vec2d(x, 0)});
        };
        parcels = {square(L"Parcel", 0), square(L"Parcel", 10)};
        easement = square(L"Easement", 20);
        // Created with the CulvertColumns list because the culvert test writes a status into a row
        // of this class. No culvert is added here.
        ASSERT_GE(db.AddClass(L"Culvert", kvon::ClassType_Culvert, kvon::CulvertColumns::List(), &error), 0)
            << error.toStdString();
    }

    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        // An ASSERT leaves just the function it stands in, so a fatal failure during the base
        // set-up would otherwise let this function go on and attach a view that may not exist.
        ASSERT_FALSE(HasFatalFailure());
        tool.attachView(view);
    }

    void TearDown() override
    {
        // The service manager is shared by the whole process, so a scripted service left
        // registered would answer in later tests, among them the one that wants the application's
        // own converter. Both types are unregistered whether or not the test registered them.
        kvon::DynamicServiceManager::instance().unRegisterService(typeid(SiteServices));
        kvon::DynamicServiceManager::instance().unRegisterService(
            typeid(kvon::ModelCore::ModelWater::IWatershedHydrologyServices));
        // The tool lets go of the view before the base fixture takes down what it opened.
        tool.detachView();
        DocumentViewFixture::TearDown();
    }

    void select(const std::vector<ClassFeatureID>& ids)
    {
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, ids);
    }

    std::unique_ptr<ContextMenuEdit> openMenu(int flags)
    {
        // The position (40, 30) is the one that turns up in the gizmo's recorded calls. The event
        // ends with this function while the menu lives on, so an entry triggered later has to work
        // from a position the menu kept.
        const QMouseEvent click(QEvent::MouseButtonRelease, QPointF(40, 30), Qt::RightButton, Qt::NoButton,
                                Qt::NoModifier);
        return std::make_unique<ContextMenuEdit>(&tool, &click, flags);
    }

    // Looks through the menu's own actions and not into submenus; an entry of a submenu needs a
    // second call on that submenu. Null means there is no such entry, while hidden and disabled
    // ones are still found.
    static QAction* entry(const QMenu& menu, const char* name)
    {
        for (QAction* action : menu.actions())
            if (action->objectName() == QLatin1String(name))
                return action;
        return nullptr;
    }

    // Object names of the visible entries, "-" for a separator.
    static std::vector<std::string> entries(const QMenu& menu)
    {
        // Disabled entries are listed too, because visibility is the test here; whether an entry
        // can be used is checked separately through isEnabled.
        std::vector<std::string> names;
        for (const QAction* action : menu.actions())
            if (action->isVisible())
                names.push_back(action->isSeparator() ? "-" : action->objectName().toStdString());
        return names;
    }

    // Builds a new table object for every count, so the figure is that of the database at the
    // moment of the call.
    int64_t rows(const wchar_t* cls) const { return kvon::DatabaseTable(view->Db(), cls).queryCount(); }

    HostTool tool;
    std::vector<ClassFeatureID> leftToRight;
    ClassFeatureID road;
    std::vector<ClassFeatureID> parcels;
    ClassFeatureID easement;
};

TEST_F(ContextMenuEditTest, EntriesFollowTheFlagsAndTheGizmosAnswers)
{
    struct Case {
        const char* name;
        bool gizmo;
        bool canAdd;
        int flags;
        std::vector<std::string> entries;
    };
    // The lists check order and separators as well as names. From the rows, 0x1, 0x2 and 0x4 give
    // add, remove and split, and 0x8 gives the properties: 0x1 | 0x4 | 0x8 therefore yields a
    // separator, add, split, another separator and the properties. In the last row two separators
    // meet, one closing the hydrology group and one opening the vertex group. Two parcels are not
    // offered ConvertToParcel, whereas mixed land features are offered all three targets.
    const std::vector<Case> cases = {
        {"the manipulator's add and remove", true, true, 0x3, {"-", "kAddVertex", "kRemoveVertex"}},
        {"properties alone, no separator", false, true, 0x8, {"kShowProperties"}},
        {"edit entries, then properties", true, false, 0x1 | 0x4 | 0x8,
         {"-", "kAddVertex", "kSplitFeature", "-", "kShowProperties"}},
        {"without a gizmo no vertex entries", false, true, 0x1 | 0x2 | 0x4, {}},
        {"two parcels", false, true, 0x200000, {"-", "ConvertToRightOfWay", "ConvertToEasement"}},
        {"mixed land features", false, true, 0x800000,
         {"-", "ConvertToRightOfWay", "ConvertToParcel", "ConvertToEasement"}},
        {"reserved bits add nothing", true, true, 0x80 | 0x400 | 0x800, {"-"}},
        {"culvert, then hydrology, then the vertex entries", true, true, 0x40 | 0x20000 | 0x1,
         {"kCulvertAnalysisPanel", "-", "kApplyHydrologyTo", "-", "-", "kAddVertex"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new gizmo per case starts with an empty call list, without which calls.front() below
        // would show a call from an earlier case.
        tool.gizmo.reset(c.gizmo ? new ScriptedGizmo(&tool) : nullptr);
        if (tool.gizmo)
            tool.gizmo->canAdd = c.canAdd;
        const std::unique_ptr<ContextMenuEdit> menu = openMenu(c.flags);
        EXPECT_EQ(entries(*menu), c.entries);
        // Cases without the add entry skip these checks; their entry list has already been
        // compared above.
        if (QAction* add = entry(*menu, "kAddVertex")) {
            EXPECT_EQ(add->isEnabled(), c.canAdd) << "asked at the click, query only";
            // The gizmo must have been asked while the menu was being built, at the click position
            // and with checkOnly set, so that opening a menu changes no geometry.
            EXPECT_EQ(tool.gizmo->calls.front(), "add 40,30 query");
        }
    }

    // The slot performs at the click position.
    tool.gizmo.reset(new ScriptedGizmo(&tool));
    const std::unique_ptr<ContextMenuEdit> menu = openMenu(0x2);
    entry(*menu, "kRemoveVertex")->trigger();
    // Exactly two calls: the question when the menu opened, then the removal when the entry was
    // triggered, both at the same point.
    EXPECT_EQ(tool.gizmo->calls, (std::vector<std::string>{"remove 40,30 query", "remove 40,30"}));
}

TEST_F(ContextMenuEditTest, CombiningWritesTheUnitInOneUndoStepAndSeparatingUndoesIt)
{
    kvon::Database* db = view->Db();
    // Selected out of order on purpose, as right, left, middle, so that offsets taken from the
    // selection order would not match those expected from the positions.
    select({leftToRight[2], leftToRight[0], leftToRight[1]});
    tool.combine = std::make_unique<FeatureCombineEdit>(nullptr, db, nullptr);
    tool.combine->setSelection({leftToRight[2], leftToRight[0], leftToRight[1]});
    {
        // Both entries are requested, and their enabled states must differ: the tracks can be
        // combined but there is nothing to separate yet. The block ends this menu before the next
        // one is opened on the changed data.
        const std::unique_ptr<ContextMenuEdit> menu = openMenu(0x2000 | 0x4000);
        EXPECT_EQ(menu->getFeatureCombineEdit(), tool.combine.get());
        ASSERT_TRUE(entry(*menu, "kCombineFeatures")->isEnabled());
        EXPECT_FALSE(entry(*menu, "kSeparateFeatures")->isEnabled()) << "no track is in a unit";
        entry(*menu, "kCombineFeatures")->trigger();
    }
    EXPECT_EQ(tool.commits, std::vector<QString>{"Combine features to a unit."});
    // The database reports the same name because the commit of HostTool made a checkpoint under
    // it.
    EXPECT_EQ(db->UndoMessage(), "Combine features to a unit.");
    // The unit's name is not known beforehand, so it is read from the left track and then required
    // of all three.
    const std::wstring unit = railtest::unitFields(*db, leftToRight[0]).name;
    ASSERT_FALSE(unit.empty());
    // Offsets count from the middle track: i = 0, 1, 2 gives -1, 0, 1 from left to right, although
    // the selection named the tracks in another order.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(railtest::unitFields(*db, leftToRight[i]), (railtest::UnitFields{unit, i - 1}));
    EXPECT_EQ(tool.combine->messageLabel(), nullptr) << "a success shows no message";

    // Selecting one member is enough: separating from the middle track must clear the unit fields
    // of all three, as the loop below checks.
    tool.combine->setSelection({leftToRight[1]});
    {
        const std::unique_ptr<ContextMenuEdit> menu = openMenu(0x4000);
        ASSERT_TRUE(entry(*menu, "kSeparateFeatures")->isEnabled());
        entry(*menu, "kSeparateFeatures")->trigger();
    }
    EXPECT_EQ(tool.commits.back(), "Separate features.");
    for (const ClassFeatureID& id : leftToRight)
        EXPECT_EQ(railtest::unitFields(*db, id), railtest::UnitFields{});

    // Undoing takes back the latest step, the separation, and nothing earlier. The left track is
    // then in the same unit at offset -1 again, which also shows that the combining is a step of
    // its own.
    kvon::DiffStat diff;
    ASSERT_TRUE(db->UndoCommit(diff));
    EXPECT_EQ(railtest::unitFields(*db, leftToRight[0]), (railtest::UnitFields{unit, -1})) << "one step back";
}

TEST_F(ContextMenuEditTest, CombiningARailwayWithARoadIsRefusedWithItsMessage)
{
    kvon::Database* db = view->Db();
    tool.combine = std::make_unique<FeatureCombineEdit>(nullptr, db, nullptr);
    // One track and one road: mixing the two classes is what makes the combination impossible.
    tool.combine->setSelection({leftToRight[0], road});
    const std::unique_ptr<ContextMenuEdit> menu = openMenu(0x2000);
    // A disabled QAction does not emit triggered when trigger() is called, so the slot is invoked
    // by name below to get past the disabled entry.
    EXPECT_FALSE(entry(*menu, "kCombineFeatures")->isEnabled());
    // Run anyway (a caller that ignores the state): the refusal is shown, nothing written.
    QMetaObject::invokeMethod(menu.get(), "OnCombineFeatures");
    EXPECT_TRUE(tool.commits.empty());
    // Checked besides the empty commit list, since a change written without a commit would leave
    // the list empty as well.
    EXPECT_FALSE(db->HasPendingChanges());
    ASSERT_NE(tool.combine->messageLabel(), nullptr);
    EXPECT_EQ(tool.combine->messageLabel()->text(), "Select railway features only to create a railway unit");
    // As a child of the view the message appears over the drawing it concerns.
    EXPECT_EQ(tool.combine->messageLabel()->parentWidget(), view.data());
    tool.combine.reset(); // takes its label along
}

TEST_F(ContextMenuEditTest, ConvertingLandFeaturesDeletesOnlyTheConvertedSources)
{
    kvon::Database* db = view->Db();
    auto services = std::make_shared<LandServices>();
    services->converter = std::make_shared<CopyingConverter>(db);
    // The converter will turn down the second parcel, so one menu action meets both a success and
    // a failure.
    services->converter->refused = {parcels[1]};
    ASSERT_TRUE(kvon::DynamicServiceManager::instance().registerService(services, typeid(SiteServices)));

    // Three outcomes in one selection: a parcel that converts, a parcel that is refused and a
    // feature that is of the target class already.
    select({parcels[0], parcels[1], easement});
    {
        const std::unique_ptr<ContextMenuEdit> menu = openMenu(0x800000);
        entry(*menu, "ConvertToEasement")->trigger();
    }
    // The easement already has the target class: not offered to the converter.
    EXPECT_EQ(services->converter->asked, (std::vector<ClassFeatureID>{parcels[0], parcels[1]}));
    kvon::DatabaseTable parcelRows(db, L"Parcel");
    EXPECT_FALSE(parcelRows.queryID(parcels[0].featureID)) << "converted: its source is gone";
    EXPECT_TRUE(parcelRows.queryID(parcels[1].featureID)) << "refused: kept";
    EXPECT_TRUE(kvon::DatabaseTable(db, L"Easement").queryID(easement.featureID)) << "already an easement: kept";
    // The original easement plus the copy of the first parcel makes two.
    EXPECT_EQ(rows(L"Easement"), 2);
    EXPECT_EQ(tool.commits, std::vector<QString>{"convert assets"});
    // The commit names the class of the converted source, Parcel, and not the target class.
    EXPECT_EQ(tool.changedClasses, std::set<short>{static_cast<short>(parcels[0].classID)});
    // Insertion and deletion must share one checkpoint; with two, a single undo would leave the
    // parcel both restored and still present as an easement, or neither.
    ASSERT_EQ(doc->checkpoints.size(), 1u) << "the deletion is part of the conversion's step";
    EXPECT_EQ(db->UndoMessage(), "convert assets");

    // One undo brings back the deleted parcel and removes the inserted easement, so the counts
    // return to 2 and 1.
    kvon::DiffStat diff;
    ASSERT_TRUE(db->UndoCommit(diff));
    EXPECT_EQ(rows(L"Parcel"), 2);
    EXPECT_EQ(rows(L"Easement"), 1);
}

TEST_F(ContextMenuEditTest, TheApplicationsSiteDesignCoreConvertsParcelsToEasements)
{
    // No service is registered in this test, so the conversion runs through whatever the
    // application itself provides and not through CopyingConverter.
    select({parcels[0], parcels[1]});
    {
        const std::unique_ptr<ContextMenuEdit> menu = openMenu(0x200000);
        entry(*menu, "ConvertToEasement")->trigger();
    }
    EXPECT_EQ(rows(L"Parcel"), 0);
    // One easement from the fixture and two converted parcels.
    EXPECT_EQ(rows(L"Easement"), 3);
    EXPECT_EQ(tool.commits, std::vector<QString>{"convert assets"});
    kvon::DatabaseTable easements(view->Db(), L"Easement");
    const std::vector<int64_t> ids = easements.queryIDs();
    // The last id is taken as that of a converted parcel, the fixture's own easement having been
    // inserted first.
    ASSERT_TRUE(easements.queryID(ids.back()));
    kvon::GeometryBuffer converted;
    ASSERT_TRUE(easements.getGeometryBuffer(converted)) << "the parcel's outline went with it";
    // Five points are the closed square that prepareDatabase drew, its first point repeated at the
    // end.
    EXPECT_EQ(converted.point_count(), 5u);
}

TEST_F(ContextMenuEditTest, ConvertingWithoutAConverterChangesNothing)
{
    // A site-design core that converts nothing.
    ASSERT_TRUE(kvon::DynamicServiceManager::instance().registerService(std::make_shared<LandServices>(),
                                                                        typeid(SiteServices)));
    // The entry can still be triggered although featureConverter() returns null, so the menu has
    // to cope with the missing converter at that moment.
    select({parcels[0]});
    const std::unique_ptr<ContextMenuEdit> menu = openMenu(0x200000);
    entry(*menu, "ConvertToEasement")->trigger();
    // Not even an empty commit is made, which would put a step without effect on the undo list.
    EXPECT_TRUE(tool.commits.empty());
    EXPECT_EQ(rows(L"Parcel"), 2);
    // The selection stays, since its feature was not replaced.
    EXPECT_FALSE(doc->GetSelectionSet()->queryIsEmpty());
}

TEST_F(ContextMenuEditTest, HydrologyOfTheSelectedWatershedGoesToAllInOneStep)
{
    auto sheds = std::make_shared<ScriptedWatersheds>();
    sheds->shed = parcels[0]; // the row the water library calls a watershed
    kvon::DynamicServiceManager::instance().registerService(
        sheds, typeid(kvon::ModelCore::ModelWater::IWatershedHydrologyServices));
    select({parcels[0]});

    struct Case {
        const char* name;
        bool userDefined;
        int copied;
        bool enabled;
        std::vector<QString> commits;
    };
    // The enabled state follows the method and the commit follows the result. A computed method
    // applied to one watershed gives one commit; a user-defined one disables the entry, so nothing
    // is triggered; a count of 0 leaves the entry enabled and the service is asked, yet no commit
    // follows.
    const Case cases[] = {
        {"a computed method", false, 1, true, {"Apply Hydrology"}},
        {"a user-defined method", true, 1, false, {}},
        {"nothing took it", false, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scripted answers are set, and the records emptied, before the menu opens: the
        // service and the tool are shared by all cases, and the menu reads the method type while
        // it is built.
        sheds->userDefined = c.userDefined;
        sheds->copied = c.copied;
        sheds->sources.clear();
        tool.commits.clear();
        const std::unique_ptr<ContextMenuEdit> menu = openMenu(0x20000);
        EXPECT_EQ(entries(*menu), (std::vector<std::string>{"-", "kApplyHydrologyTo", "-"}));
        QAction* submenu = entry(*menu, "kApplyHydrologyTo");
        ASSERT_TRUE(submenu && submenu->menu());
        EXPECT_EQ(submenu->text(), QStringLiteral("Apply Hydrology To..."));
        EXPECT_EQ(submenu->isEnabled(), c.enabled);
        // Looked up in the submenu, because entry does not descend from the outer menu.
        QAction* all = entry(*submenu->menu(), "kApplyHydrologyToWatersheds");
        ASSERT_TRUE(all);
        EXPECT_EQ(all->text(), QStringLiteral("All Watersheds"));
        if (c.enabled) {
            all->trigger();
            // The source handed to the service is the selected watershed, and it is handed over
            // once, also when the count is 0.
            EXPECT_EQ(sheds->sources, std::vector<ClassFeatureID>{parcels[0]});
        }
        EXPECT_EQ(tool.commits, c.commits);
    }

    // Another feature is no watershed: nothing is applied.
    select({parcels[1]});
    // Emptied because the last case did reach the service. For parcels[1] the scripted lookup
    // returns null, so the trigger must stop before anything is applied.
    sheds->sources.clear();
    const std::unique_ptr<ContextMenuEdit> menu = openMenu(0x20000);
    entry(*entry(*menu, "kApplyHydrologyTo")->menu(), "kApplyHydrologyToWatersheds")->trigger();
    EXPECT_TRUE(sheds->sources.empty());
}

// The explorer's "Out of date" subset of the culverts goes once an analysis
// leaves no culvert out of date; a subset of the user's own stays.
TEST_F(ContextMenuEditTest, CulvertAnalysisDropsTheOutOfDateSubsetOnceNoCulvertIsOutOfDate)
{
    kvon::Database* db = view->Db();
    const kvon::ClassID culverts = db->GetClassID(L"Culvert");
    ASSERT_GE(culverts, 0);
    const std::wstring& status = kvon::CulvertColumns::_CulvertStatus();
    ClassFeatureID culvert = railtest::addLine(*db, culverts, {Vec2d(0, 50), Vec2d(30, 50)});
    {
        kvon::DatabaseTable row(db, culverts);
        ASSERT_TRUE(row.queryID(culvert.featureID));
        // Status 1 is the value the filter below compares with, so this culvert belongs to the
        // out-of-date subset.
        row.set(status, 1);
        ASSERT_TRUE(row.update());
    }
    kvon::mxtest::ExplorerSession session(model.get(), doc, view);
    kvon::ModelExplorerModel* explorer = session.model();
    ASSERT_NE(explorer, nullptr);
    const fdo::Expression outOfDate =
        fdo::Expression::CreateValueFilter(status, fdo::Expression::Op_Equal, fdo::Value(1));
    // The subset is made through the service and not by hand, so the test meets it in the form the
    // application gives it.
    kvon::WaterUtilityServicesImpl().addOutOfDateSubset(db, culverts, &outOfDate);
    const QModelIndex culvertItem = explorer->getModelExplorerItemIndex("Culvert", QString());
    QModelIndex mine;
    // Uses the very same filter as "Out of date" under another name; a clean-up that went by the
    // expression alone would remove it too and fail the last check.
    explorer->newSubset(mine, culvertItem, QString::fromStdWString(outOfDate.ToString()), QStringLiteral("Mine"),
                        false, {}, false);
    using Names = std::set<std::string>;
    // The parent index is looked up on every call, since a QModelIndex is not to be kept across
    // changes of the model. Children that are not SubTypeItem objects are skipped.
    const auto subsets = [&] {
        Names names;
        const QModelIndex parent = explorer->getModelExplorerItemIndex("Culvert", QString());
        for (int row = 0; row < explorer->rowCount(parent); ++row)
            if (const auto* subset =
                    dynamic_cast<kvon::SubTypeItem*>(explorer->itemFromIndex(explorer->index(row, 0, parent))))
                names.insert(subset->text().toStdString());
        return names;
    };
    ASSERT_EQ(subsets(), (Names{"Out of date", "Mine"}));

    select({culvert});
    // Opens a new menu for each run. The ASSERT inside leaves just the lambda, which is enough to
    // avoid triggering a null action.
    const auto analyse = [&] {
        std::unique_ptr<ContextMenuEdit> menu = openMenu(0x40);
        QAction* action = entry(*menu, "kCulvertAnalysisPanel");
        ASSERT_NE(action, nullptr);
        action->trigger();
    };
    // No water library here analyses it: the culvert stays out of date.
    analyse();
    // The action ran but the status is still 1, so the subset still has a culvert to show and must
    // remain.
    EXPECT_EQ(subsets(), (Names{"Out of date", "Mine"}));

    {
        kvon::DatabaseTable row(db, culverts);
        ASSERT_TRUE(row.queryID(culvert.featureID));
        // Writes the status that a finished analysis would leave, so the next run finds no culvert
        // out of date.
        row.set(status, 0);
        ASSERT_TRUE(row.update());
    }
    analyse();
    // "Mine" remains although its filter now matches no culvert either: being empty is not what
    // removes a subset.
    EXPECT_EQ(subsets(), (Names{"Mine"}));
}

} // namespace menuedittest
