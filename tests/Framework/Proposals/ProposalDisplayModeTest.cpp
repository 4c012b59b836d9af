// The proposals panel's display-mode button over a model with markups: what
// it regenerates and whether the markup layer stays shown in 3-D.

#include "Framework/Proposals/ProposalGeometry.h"
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/KvonApplication.h>
#include <Framework/Proposals/ProposalDialog.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_Data/Layer.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QToolButton>

#include <map>
#include <memory>
#include <vector>

using kvon::BBox2d;
using kvon::ClassID;
using kvon::KvonApplication;
using kvon::Markup;

namespace proposaldisplaymodetest {

// Runs the display-mode button of a real proposals panel against the model and view of the base
// fixture. SetUp leaves the button unchecked, which is the 3-D state, so the first click in a test
// goes to 2-D and the second one back.
class ProposalDisplayModeTest : public viewtest::DocumentViewFixture {
protected:
    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so it has to be asked
        // for here before model and view are used.
        if (HasFatalFailure())
            return;
        dock = std::make_unique<QDockWidget>();
        // The dock is the panel's parent and owns it. The button pointer found below is therefore
        // valid only as long as the dock lives.
        auto* panel = new kvon::ProposalDialog(dock.get());
        dock->setWidget(panel);
        dock->show();
        button = panel->findChild<QToolButton*>(QStringLiteral("displayModeButton"));
        ASSERT_NE(button, nullptr);
        ASSERT_FALSE(button->isChecked());
        gc = view->GetGC();
        ASSERT_NE(gc, nullptr);
        markupLayer = kvon::Layer::GetMarkupLayerID(model->Db());
        ASSERT_NE(markupLayer, -1);
        drawTool = std::make_unique<kvon::DrawToolBase>();
    }
    void TearDown() override
    {
        // The panel goes first, while the model and view it works on still exist.
        dock.reset();
        DocumentViewFixture::TearDown();
    }
    void prepareDatabase(kvon::Database& db) override
    {
        ASSERT_NE(db.AddClass(Markup::DbTableName(), 300, Markup::Columns()), -1);
    }

    // A committed markup of a square making features of the class.
    BBox2d addMarkup(ClassID asset, double x)
    {
        Markup row(model->Db());
        row.set(Markup::_AssetClassID(), int(asset));
        row.setGeometryBuffer(proposaltest::squareBuffer(x, 10));
        const int64_t id = row.insert();
        EXPECT_GT(id, 0);
        EXPECT_TRUE(model->CommitChanges("Sketch", kvon::UndoType(0)));
        // Reads the stored row back, so that the returned extent is the one the database gives and
        // can be compared exactly with the refreshed areas.
        EXPECT_TRUE(row.queryID(id));
        return row.getExtent();
    }

    std::unique_ptr<QDockWidget> dock;
    QToolButton* button = nullptr;
    kvon::BrivoGraphicsContext* gc = nullptr;
    int64_t markupLayer = -1;
    // Outlives the view's teardown, which takes it off the tool stack.
    std::unique_ptr<kvon::DrawToolBase> drawTool;
};

} // namespace proposaldisplaymodetest

using proposaldisplaymodetest::ProposalDisplayModeTest;

TEST_F(ProposalDisplayModeTest, MarkupAreasAreRegeneratedUnderTheirAssetClassesAndTheirOwn)
{
    const ClassID building = model->Db()->GetClassID(L"Building");
    const ClassID road = model->Db()->GetClassID(L"Road");
    const ClassID markup = Markup::DbClassID(model->Db());
    ASSERT_NE(building, -1);
    ASSERT_NE(road, -1);
    // Squares of side 10 at x = 0, 100 and 200 lie 90 apart, so no box can be mistaken for
    // another.
    const BBox2d first = addMarkup(building, 0);
    const BBox2d second = addMarkup(road, 100);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    // A markup that names no class regenerates only where it lies.
    const BBox2d loose = addMarkup(-1, 200);

    std::vector<kvon::ClassAreaMap> refreshed;
    QObject::connect(model.get(), &kvon::KvonModel::CityRefreshStarted,
                     [&refreshed](const kvon::ClassAreaMap& subs) { refreshed.push_back(subs); });
    button->click();
    // No events are processed after the click, so the refresh has to start inside it, and just
    // once for the three markups.
    ASSERT_EQ(refreshed.size(), 1u);
    // The boxes of a class are a vector, so their order counts too: the markup class lists its
    // three in the order they were inserted.
    const kvon::ClassAreaMap expected = {
        {building, {first}}, {road, {second}}, {markup, {first, second, loose}}};
    EXPECT_EQ(refreshed.front(), expected);
    EXPECT_TRUE(model->Db()->GetModelSettings()->getSketch2DMode());
}

TEST_F(ProposalDisplayModeTest, In3DOnlyADrawToolShowingMarkupsKeepsTheLayerShown)
{
    KvonApplication* app = KvonApplication::Instance();
    // Both conditions are needed for the layer to stay: a draw tool on the stack and the highlight
    // flag. The first two rows each lack one of them.
    const struct {
        const char* what;
        bool pushDrawTool;
        int flags;
        bool shownIn3D;
    } cases[] = {
        {"navigation tool", false, KvonApplication::NavHighlightSketchedFeatures, false},
        {"draw tool, markups off", true, KvonApplication::NavShowStatisticsInEditMode, false},
        {"draw tool, markups on", true, KvonApplication::NavHighlightSketchedFeatures, true},
    };
    for (const auto& c : cases) {
        app->SetNavigationFlags(c.flags);
        if (c.pushDrawTool)
            view->GetToolManager()->PushTool(drawTool.get(), false);

        button->click(); // to 2-D
        EXPECT_TRUE(gc->isLayerVisible(markupLayer)) << c.what;
        // Puts the layer in the opposite of the expected state, so the check passes only if the
        // click itself sets it. In the first row it is made visible and the click must hide it; in
        // the last it is hidden and must come back.
        gc->setLayerVisible(markupLayer, !c.shownIn3D);
        button->click(); // back to 3-D
        EXPECT_FALSE(button->isChecked());
        EXPECT_EQ(gc->isLayerVisible(markupLayer), c.shownIn3D) << c.what;

        // Takes the tool off again, so that each row starts from the same tool stack and in 3-D.
        if (c.pushDrawTool) {
            EXPECT_EQ(view->GetToolManager()->PopTool(), drawTool.get());
        }
    }
}
