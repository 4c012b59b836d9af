// The density slider on the heads-up display: value and spacing tied by
// spacing = 51 - value / 2, slider moves handed on as spacings, and the
// widget placed only once the display has loaded it; and the slider of the
// edit tool's box, which edits a markup's instance spacing.

#include "Framework/Tools/DrawTools/EditToolTestSupport.h"
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/FeatureOps/EditCommitQueue.h>
#include <Framework/KvonApplication.h>
#include <Framework/SelectionSet.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/BBoxGizmo.h>
#include <Framework/Tools/DrawTools/DensityGizmo.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/HUDBaseGizmo.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_Generator/MarkupFeaturizer.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/CmdDispatch.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <common/FuzzLoop.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace densitytest {

// Records the movie calls; answers `loaded` to the widget question.
class RecordingHud : public kvon::HUDBaseGizmo {
public:
    RecordingHud() : HUDBaseGizmo(nullptr, nullptr, L"HUD.swf") {}
    bool CallActionScript(const char* function, const kvon::Dom&, kvon::Dom* result) override
    {
        // Noted before it is answered, so calls includes the "IsWidget" questions as well as the
        // commands.
        calls.push_back(function);
        // No other function gets a result, and result may be null when the caller wants none.
        // Every call still reports success.
        if (result && std::string(function) == "IsWidget")
            *result = kvon::Dom(loaded);
        return true;
    }
    int count(const std::string& function) const { return int(std::count(calls.begin(), calls.end(), function)); }
    std::vector<std::string> calls;
    // Starts as false, the state before the display has its widget; a test sets it to true to play
    // the end of loading.
    bool loaded = false;
};

// Returns the recorder as its heads-up display, so what a gizmo sends to the display of its view
// ends up in hud.calls.
class HudView : public viewtest::TestView {
public:
    kvon::HUDBaseGizmo* HUD() override { return &hud; }
    RecordingHud hud;
};

class DensitySlider : public viewtest::DocumentViewBase {
protected:
    void SetUp() override
    {
        // The base is given a way to make the view, and the same expression keeps a typed pointer
        // to it, through which tests reach hud.
        openView([this] { return view = new HudView; });
        ASSERT_TRUE(view);
        tool.attachView(view);
    }
    void TearDown() override
    {
        // The tool must leave the view before the base closes it.
        tool.detachView();
        DocumentViewBase::TearDown();
    }
    // A QPointer turns null when the view is deleted, so it cannot dangle after the base has
    // closed the view.
    QPointer<HudView> view;
    kvon::EditTool tool;
};

} // namespace densitytest

using densitytest::DensitySlider;

TEST_F(DensitySlider, SliderValuesAndSpacingsFollowOneAnother)
{
    std::vector<double> asked;
    const kvon::BBox<3, float> box(kvon::Vec3f(0, 0, 0), kvon::Vec3f(10, 10, 4));
    // The starting spacing of 26 puts the slider at (51 - 26) * 2 = 50, the middle of its range.
    auto gizmo = std::make_unique<kvon::DensityGizmo>([&](double s) { asked.push_back(s); }, &tool, nullptr, 26.0,
                                                      box, 0.0f, 50.0f);
    EXPECT_DOUBLE_EQ(gizmo->sliderValue(), 50.0) << "spacing 26";
    struct Case {
        double value, spacing;
    };
    // The two ends and one value between them: 51 - 100 / 2 = 1, 51 - 0 / 2 = 51 and 51 - 20 / 2 =
    // 41. A higher slider value means a smaller spacing, that is, a denser row.
    for (const Case& c : {Case{100, 1}, Case{0, 51}, Case{20, 41}}) {
        gizmo->setSliderValue(c.value);
        EXPECT_DOUBLE_EQ(gizmo->spacing(), c.spacing);
    }
    // Command arguments travel as an array, here with the slider value as its one element.
    kvon::Dom moved = kvon::Dom::Array();
    moved.append(kvon::Dom(20.0));
    ASSERT_TRUE(kvon::KvonApplication::Instance()->CmdHandler().Exec("ID_Density_Slider", moved));
    // A single entry also shows that the three setSliderValue calls above did not reach the
    // callback; a move that comes in as a command does.
    EXPECT_EQ(asked, std::vector<double>{41.0}) << "slider at 20: spacing 41";

    EXPECT_EQ(view->hud.count("CallWidgetFunction"), 0) << "not loaded yet";
    // The widget is still not loaded, so this update must hold the placing back and not send it to
    // a widget that is absent.
    gizmo->updatePosition();
    EXPECT_EQ(view->hud.count("CallWidgetFunction"), 0);
    view->hud.loaded = true;
    gizmo->updatePosition();
    EXPECT_EQ(view->hud.count("CallWidgetFunction"), 1) << "the first update after loading";

    gizmo.reset();
    // RemoveHandler tells whether there was a handler to remove, so false means the gizmo's end
    // had already taken it away.
    EXPECT_FALSE(kvon::KvonApplication::Instance()->CmdHandler().RemoveHandler("ID_Density_Slider"))
        << "the handler leaves with the slider";
}

// A new box makes its slider before the box it replaces goes: the old
// slider's going must leave the new one its command and its widget.
TEST_F(DensitySlider, ASliderThatGoesAfterANewerOneLeavesItsCommand)
{
    const kvon::BBox<3, float> box(kvon::Vec3f(0, 0, 0), kvon::Vec3f(10, 10, 4));
    std::vector<double> older, newer;
    auto first = std::make_unique<kvon::DensityGizmo>([&](double s) { older.push_back(s); }, &tool, nullptr, 10.0,
                                                      box, 0.0f, 50.0f);
    // Both sliders use the same command name, so from here on the command has to belong to the
    // second.
    auto second = std::make_unique<kvon::DensityGizmo>([&](double s) { newer.push_back(s); }, &tool, nullptr, 10.0,
                                                       box, 0.0f, 50.0f);
    // Counted just before the first slider goes, because making the second may itself have sent
    // such a call.
    const int removedBefore = view->hud.count("RemoveWidget");
    first.reset();
    EXPECT_EQ(view->hud.count("RemoveWidget"), removedBefore) << "the newer slider keeps the widget";
    kvon::Dom moved = kvon::Dom::Array();
    moved.append(kvon::Dom(20.0));
    ASSERT_TRUE(kvon::KvonApplication::Instance()->CmdHandler().Exec("ID_Density_Slider", moved));
    // The older callback refers to a vector of its own, so a move delivered to the wrong slider
    // would show up here.
    EXPECT_TRUE(older.empty());
    EXPECT_EQ(newer, std::vector<double>{41.0}) << "the command reaches the newer slider";
    second.reset();
    // Now that the newer slider has gone too, the command must be gone with it.
    EXPECT_FALSE(kvon::KvonApplication::Instance()->CmdHandler().RemoveHandler("ID_Density_Slider"));
}

// The slider end to end on a real model: rows of trees drawn from markups
// with the shipped "Alley" settings, selected in the edit tool on a view
// with a heads-up display.
namespace densitytest {

// The centre of the scene: plant places its rows around this point and the camera looks at it.
constexpr double kX = 500250.0, kY = 5500250.0;

// Runs the real edit tool with the shipped settings on a HudView. A test plants rows, selects
// trees, lets the tool settle and then looks at the box it shows; slider moves go in through the
// command handler, as they do from the display.
class MarkupDensity : public viewtest::DocumentViewBase {
protected:
    void SetUp() override
    {
        openView([this] { return view = new HudView; });
        ASSERT_TRUE(view);
        gc = view->GetGC();
        ASSERT_TRUE(gc);
        gc->setSize(800, 600);
        // The eye is 150 above the centre and 1 to the south. Straight above, the line of sight
        // would be parallel to the up vector (0, 0, 1) and the view would have no defined
        // orientation.
        gc->setViewPoint(kvon::ViewPoint({kX, kY - 1, 150}, {kX, kY, 0}, {0, 0, 1}));
        db = model->Db();
        trees = db->GetClassID(L"Tree");
        ASSERT_NE(trees, -1);
        const QString shipped = oriv::test::fuzzSourceRoot() + QStringLiteral("/AppFolder/data/Resources/DrawTools/Alley.json");
        bool skip = false;
        alley = kvon::DrawToolSettings::LoadFromFile(db, shipped.toStdWString().c_str(), skip);
        ASSERT_TRUE(alley);
        ASSERT_EQ(alley->classID(), trees);
        // The edit tool finds its settings by the class of the selected features, so the list is
        // filed under the tree class.
        settings[uint16_t(trees)].push_back(alley);
        // The tool receives a pointer to settings, which therefore has to outlive it; it is
        // declared before tool for the same reason, as members are destroyed in reverse order.
        tool = std::make_unique<kvon::EditTool>(&settings);
        view->GetToolManager()->PushTool(tool.get(), false);
        ASSERT_EQ(view->GetToolManager()->CurrentTool(), tool.get());
    }
    void TearDown() override
    {
        // The tool manager was given a raw pointer to a tool this fixture owns, so the tool is
        // dropped while document and view still exist.
        edittoolsupport::dropTool(doc, view, tool);
        DocumentViewBase::TearDown();
    }
    void prepareDatabase(kvon::Database& db) override { ASSERT_TRUE(kvon::StandardClasses::AddMissing(db)); }
    bool preparesTheSameSampleForEachTest() const override { return true; }

    // A row of trees (or one tree) made from a markup with that spacing, y
    // metres north of the centre, and drawn on the canvas so that the box
    // has something to surround.
    struct Planted {
        int64_t markup = -1, tree = -1;
    };
    // Generates a markup, makes trees from it, and draws a plain box for the first tree. On
    // failure both ids stay -1 and the test is marked as failed; ADD_FAILURE is used because the
    // ASSERT macros cannot return a value.
    Planted plant(double spacing, bool point, double y)
    {
        kvon::GeometryBuffer shape(8, kvon::GeometryBuffer::Dim_XYZ, false);
        // A point markup sits on the centre line; a row runs from 20 to the west to 20 to the
        // east, 40 in length.
        shape.AddPoint(true, kX - (point ? 0 : 20), kY + y, 0.0);
        if (!point)
            shape.AddPoint(false, kX + 20, kY + y, 0.0);
        const int type = point ? kvon::GeometryBuffer::GT_Point : kvon::GeometryBuffer::GT_LineString;
        shape.SetGeometryType(type);
        kvon::MarkupFeaturizer featurizer(db, nullptr, L"");
        std::vector<kvon::MarkupFeaturizer::SavedMarkup> saved;
        std::vector<int64_t> made;
        Planted planted;
        // The steps depend on one another, and || stops at the first that fails: saved.front() is
        // read after the markup was saved, and made is checked before its first tree is used
        // below.
        if (!featurizer.GenerateAndSaveMarkup(shape, L"", trees, saved, spacing)
            || !featurizer.FeaturizeMarkup(saved.front().first, type, L"", kvon::Dom(), made) || made.empty()) {
            ADD_FAILURE() << "no row of trees";
            return planted;
        }
        planted = {saved.front().first, made.front()};
        std::vector<kvon::Vec3d> corners;
        // The bits of k choose the corner: 1 for east, 2 for north, 4 for the top. So k = 5 is the
        // east, south, top corner at (kX + 20, kY + y - 1, 8). The triangle indices below count on
        // this numbering.
        for (int k = 0; k < 8; ++k)
            corners.push_back({kX + (k & 1 ? 20 : -20), kY + y + (k & 2 ? 1 : -1), k & 4 ? 8.0 : 0.0});
        auto mesh = std::make_shared<kvon::SceneMesh>();
        // The mesh carries the class and id of the first tree, which ties the drawn shape to the
        // feature that the tests select.
        mesh->addFeature(kvon::ObjectInfo(trees, planted.tree), corners,
                         {0, 1, 3, 0, 3, 2, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4,
                          1, 3, 7, 1, 7, 5},
                         kvon::Color(45, 120, 40, 255));
        // The list grows with each planted row and is handed over whole for the same tile, so rows
        // planted earlier are still drawn.
        meshes.push_back(mesh);
        gc->renderList()->setTile(7, kvon::TileCoords(0, 0, 0), meshes, true);
        // Closes the planting as its own step, so undoing a later edit does not also remove the
        // trees.
        doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);
        return planted;
    }
    void select(const std::vector<int64_t>& ids)
    {
        std::vector<kvon::ClassFeatureID> features;
        for (const int64_t id : ids)
            features.emplace_back(trees, id);
        // Replaces the selection, then waits for the tool, whose gizmos are looked at right after
        // this call.
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, features);
        settle();
    }
    void settle() { edittoolsupport::settle(doc, *tool); }
    kvon::BBoxGizmo* box() const
    {
        // Finished gizmos may still be in the list after the box was built anew; skipping them
        // gives the current box, or null if there is none.
        for (kvon::Gizmo* gizmo : tool->AllGizmos())
            if (auto* found = dynamic_cast<kvon::BBoxGizmo*>(gizmo); found && !found->IsDone())
                return found;
        return nullptr;
    }
    double storedSpacing(int64_t markup) const
    {
        kvon::Markup row(db);
        // A missing markup reads as -1, which cannot be confused with a stored spacing of 0.
        return row.queryID(markup) ? row.getSpacing() : -1.0;
    }
    size_t checkpoints(const char* text) const
    {
        return size_t(std::count_if(doc->checkpoints.begin(), doc->checkpoints.end(),
                                    [text](const viewtest::TestDoc::Checkpoint& c) { return c.text == QLatin1String(text); }));
    }
    bool sliderCommandRegistered() const
    {
        // Removing it answers whether it was there; only asked at a test's end.
        return kvon::KvonApplication::Instance()->CmdHandler().RemoveHandler("ID_Density_Slider");
    }
    static kvon::Dom sliderAt(double value)
    {
        // The same argument form as the display's command: an array with one value.
        kvon::Dom args = kvon::Dom::Array();
        args.append(kvon::Dom(value));
        return args;
    }

    QPointer<HudView> view;
    kvon::BrivoGraphicsContext* gc = nullptr;
    kvon::Database* db = nullptr;
    kvon::ClassID trees = -1;
    std::shared_ptr<kvon::DrawToolSettings> alley;
    kvon::EditTool::SettingsByClass settings;
    std::unique_ptr<kvon::EditTool> tool;
    std::vector<std::shared_ptr<const kvon::SceneMesh>> meshes;
};

} // namespace densitytest

using densitytest::MarkupDensity;

TEST_F(MarkupDensity, MovingTheSliderOfASpacedRowOfTreesIsOneUndoableStep)
{
    // The numbers below rest on this spacing, so a change to the shipped settings is reported here
    // and not as a puzzling slider value.
    ASSERT_DOUBLE_EQ(alley->lineStyle()->instanceSpacing, 10.0) << "the shipped row of trees";
    const auto row = plant(alley->lineStyle()->instanceSpacing, false, 0);
    select({row.tree});
    kvon::BBoxGizmo* shown = box();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->densityGizmo()) << "one spaced markup among the selected";
    EXPECT_EQ(shown->densityMarkup(), kvon::ObjectInfo(kvon::Markup::DbClassID(db), row.markup));
    // (51 - 10) * 2 = 82.
    EXPECT_DOUBLE_EQ(shown->densityGizmo()->sliderValue(), 82.0) << "spacing 10";
    EXPECT_GE(view->hud.count("SetCommandState"), 1);

    // Connected after planting, so only the edit's signals are recorded. The listening object is
    // the connection's context, and its end at the close of the test ends the connection before
    // changed goes.
    std::vector<int> changed;
    QObject listening;
    QObject::connect(doc, &kvon::KvonDocument::FeaturesChanged, &listening,
                     [&](int classID) { changed.push_back(classID); });
    const size_t before = doc->checkpoints.size();
    ASSERT_TRUE(kvon::KvonApplication::Instance()->CmdHandler().Exec("ID_Density_Slider", sliderAt(20)));
    // Already stored before the tool settles: 51 - 20 / 2 = 41. The checkpoint and the new gizmos
    // are looked at after settling.
    EXPECT_DOUBLE_EQ(storedSpacing(row.markup), 41.0) << "slider at 20";
    settle();
    EXPECT_EQ(doc->checkpoints.size(), before + 1);
    EXPECT_EQ(checkpoints("Edit density"), 1u);
    EXPECT_EQ(doc->checkpoints.back().type, kvon::UndoType_Default);
    EXPECT_EQ(QString::fromUtf8(doc->UndoMessage()), QStringLiteral("Edit density"));
    EXPECT_EQ(changed, (std::vector<int>{int(kvon::Markup::DbClassID(db)), int(trees)}))
        << "the markup's class, then the trees'";
    // Asked for again because the commit replaces the gizmos; the earlier pointer, shown, must not
    // be used from here on.
    kvon::BBoxGizmo* rebuilt = box();
    ASSERT_TRUE(rebuilt && rebuilt->densityGizmo()) << "the gizmos are built again after the commit";
    EXPECT_DOUBLE_EQ(rebuilt->densityGizmo()->sliderValue(), 20.0);

    doc->UndoSomething();
    settle();
    EXPECT_DOUBLE_EQ(storedSpacing(row.markup), 10.0) << "one undo restores the spacing";
    // The count of checkpoints is unchanged: undoing adds no "Edit density" step of its own.
    EXPECT_EQ(checkpoints("Edit density"), 1u);
}

TEST_F(MarkupDensity, OnlyOneSpacedMarkupThatIsNotAPointGetsTheSlider)
{
    // Each markup lies 10 further north, so the rows do not overlap. The cases differ from the
    // accepted one in a single respect: no spacing, a point in place of a row, or two rows at
    // once.
    const auto unspaced = plant(0, false, 0);
    const auto point = plant(10, true, 10);
    const auto first = plant(10, false, 20), second = plant(10, false, 30);
    const struct {
        const char* what;
        std::vector<int64_t> selected;
    } cases[] = {
        {"spacing 0", {unspaced.tree}},
        {"a point", {point.tree}},
        {"two spaced markups", {first.tree, second.tree}},
    };
    for (const auto& c : cases) {
        select(c.selected);
        kvon::BBoxGizmo* shown = box();
        ASSERT_TRUE(shown) << c.what;
        // A box that is not empty shows that the selection was taken up, so the missing slider
        // comes from the rule and not from a missing gizmo.
        EXPECT_FALSE(shown->box().isEmpty()) << c.what;
        EXPECT_EQ(shown->densityGizmo(), nullptr) << c.what;
        EXPECT_FALSE(shown->densityMarkup().valid()) << c.what;
    }
    // No slider is showing after the last case, so there is no handler to find, and asking takes
    // nothing away from the slider that the next selection brings.
    EXPECT_FALSE(sliderCommandRegistered());
    select({first.tree});
    ASSERT_TRUE(box() && box()->densityGizmo()) << "either alone has it";
}

namespace densitytest {

// A model whose markups predate the spacing column.
class OlderModelDensity : public MarkupDensity {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        QString why;
        // The markup class is made first, without a spacing column, because the base call below
        // adds the classes that are missing; done the other way round, the class would already be
        // there in its current form.
        ASSERT_NE(db.AddClass(kvon::Markup::DbTableName(), kvon::ClassType_Markup,
                              {{kvon::Markup::_AssetClassID(), fdo::DataType_Int32},
                               {kvon::Markup::_StyleName(), fdo::DataType_String}},
                              &why),
                  -1)
            << why.toStdString();
        MarkupDensity::prepareDatabase(db);
    }
};

} // namespace densitytest

using densitytest::OlderModelDensity;

TEST_F(OlderModelDensity, ARowOfTreesIsDrawnAndEditedWithoutASlider)
{
    // Asks for a spacing of 10 that this model cannot store, so the trees must be made all the
    // same.
    const auto row = plant(10, false, 0);
    ASSERT_GT(row.tree, 0) << "the spacing has nowhere to go; the rest is written";
    kvon::Markup markup(db);
    ASSERT_TRUE(markup.queryID(row.markup));
    EXPECT_FALSE(markup.hasSpacing());
    // Without the column the spacing reads as 0, the same value for which a markup gets no slider.
    EXPECT_DOUBLE_EQ(markup.getSpacing(), 0.0);
    EXPECT_EQ(markup.getAssetClassID(), trees);

    select({row.tree});
    kvon::BBoxGizmo* shown = box();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->box().isEmpty());
    // The rest of the box, such as its triad, is not affected by the missing column.
    EXPECT_NE(shown->triad(), nullptr);
    EXPECT_EQ(shown->densityGizmo(), nullptr);

    const size_t before = doc->checkpoints.size();
    // Called directly, since there is no slider to send the command.
    tool->SetMarkupSpacing(kvon::ObjectInfo(kvon::Markup::DbClassID(db), row.markup), L"Tree", 41.0);
    settle();
    EXPECT_EQ(doc->checkpoints.size(), before) << "nothing written, no step";
    EXPECT_NE(box(), nullptr) << "the gizmos stay";
}
