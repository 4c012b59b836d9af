// The stack's "Contours" panel over a document view that really draws: with
// the "Site" feature switch on, its "Display as Overlay" toggle puts the
// contour lines over an area lying on the ground, which hid them before,
// and takes them off it again (CTest label "display"; run under xvfb-run).

#include "Framework/Views/ViewTestSupport.h"
#include "UIPlatform/API/PanelTestSupport.h"

#include <common/TestSupport.h>

#include <Framework/DesignViews/Components/DesignViewConfigModel.h>
#include <Framework/DesignViews/DesignViewModule.h>
#include <Framework/KvonModelSession.h>
#include <Framework/SelectionSet.h>
#include <Framework/SharedPanels/ContourSharedPanelTemplate.h>
#include <Framework/SharedPanels/SelectionSetHelper.h>

#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Services/FeatureToggles.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>
#include <UIPlatform/API/SharedPanels/PropertyLayoutDescriptor.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QColor>
#include <QImage>

#include <memory>
#include <string>

using kvon::Vec3d;

namespace contourspaneldrawn {

using kvon::uiplatform::service::UIPlatform;

// With the site at 50 m, ground x metres east of it stands at 50 + 0.1 * x. Contours at whole
// metres therefore run north to south, 10 m apart: x = -40 lies on 46 m and x = -10 on 49 m. The
// test's sample points depend on this slope.
constexpr double slope = 0.1; // the ground rises 1 m every 10 m eastwards

// The panel's rows change the design view's settings, and the test follows a change both in the
// graphics context's contour state and in the drawn pixels. The feature switch, the UI platform,
// the module factory and the selection helper are reached through static calls and outlive the
// fixture, so TearDown has to undo them.
class ContoursPanelInTheDrawnView : public viewtest::DrawnDocumentViewFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(showDrawnDocument(320, 240));
        // Switched on before the panel is created, because the rows it offers are counted at the
        // end of SetUp.
        kvon::FeatureToggles::instance().setEnabled(site, 0, true);
        if (!UIPlatform::IsInitialized())
            UIPlatform::Initialize(oriv::test::panels::shippedResources(), nullptr, true, false);
        UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Meter);
        kvon::SelectionSetHelper::initialize(*doc, {});
        // The factory has to be registered before the session begins, since the module is looked
        // up right after beginSession. The name is kept so that TearDown can unregister it.
        const char* name =
            kvon::KvonModelSession::RegisterModuleFactory([] { return kvon::DesignViewModule::Create(); }, nullptr, {});
        ASSERT_NE(name, nullptr);
        factory = name;
        session = std::make_shared<kvon::KvonModelSession>(nullptr);
        ASSERT_TRUE(session->beginSession());
        ASSERT_NE(kvon::DesignViewModule::Get(), nullptr);
        settings = kvon::DesignViewModule::Get()->configModel();
        ASSERT_NE(settings, nullptr);

        // Away from the sample's own features: sloping ground and, on its
        // west, an area lying on it, seen from straight above.
        const auto sloped = [this](double x0, double x1, double up, const kvon::Color& colour) {
            // The corners run counter-clockwise from the south-west and make two triangles. The
            // height follows the slope plus `up`, which keeps both surfaces parallel: at x = -40
            // the ground is at -4 and the area, raised by 0.02, at -3.98.
            auto mesh = std::make_shared<kvon::SceneMesh>();
            std::vector<Vec3d> corners;
            for (const Vec3d c : {Vec3d(x0, -60, 0), Vec3d(x1, -60, 0), Vec3d(x1, 60, 0), Vec3d(x0, 60, 0)})
                corners.push_back(site3d + Vec3d(c.x, c.y, slope * c.x + up));
            mesh->addFeature(kvon::ObjectInfo(205, 1), corners, {0, 1, 2, 0, 2, 3}, colour);
            return mesh;
        };
        kvon::BrivoGraphicsContext* gc = view->GetGC();
        gc->renderList()->setTile(1, kvon::TileCoords(), {sloped(-150, 150, 0.0, kvon::Color(120, 160, 90))}, true);
        auto area = sloped(-60, -20, 0.02, kvon::Color(230, 200, 40));
        area->underlay = true;
        gc->renderList()->setTile(220, kvon::TileCoords(), {area});
        // The sample points are projected through this camera. It stays put for the whole test, so
        // one point gives the same pixel in each frame.
        view->setViewPoint(kvon::ViewPoint(site3d + Vec3d(0, 0, 100), site3d, Vec3d(0, 1, 0)));

        // A feature has to be selected before the panel is made; a building of the sample model
        // will do.
        const std::vector<kvon::ClassID> buildings = model->Db()->GetClassIDs(kvon::ClassType_Building);
        ASSERT_FALSE(buildings.empty());
        doc->GetSelectionSet()->combineFeature(kvon::api::SelectionSet::Replace, buildings.front(), 1);
        ASSERT_TRUE(kvon::ContourSharedPanelTemplate::CurrentFeature().isValid());

        const auto creator = kvon::PanelLayoutTemplateCreatorFactory::Instance().getPanelLayoutTemplateCreator(
            kvon::StackFeature::Contours);
        ASSERT_TRUE(creator);
        panel = std::dynamic_pointer_cast<kvon::ContourSharedPanelTemplate>(creator->createLayoutTemplate());
        ASSERT_TRUE(panel);
        ASSERT_EQ(panel->properties().size(), 3u) << "the overlay row with the Site switch on";
    }

    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at a failed assertion, hence the checks on the
        // session and the factory name. The panel goes before the session, and the factory is
        // unregistered once the session has ended.
        panel.reset();
        if (session)
            session->endSession();
        session.reset();
        if (!factory.empty())
            kvon::KvonModelSession::UnregisterModuleFactory(factory.c_str());
        kvon::SelectionSetHelper::uninitialize();
        if (UIPlatform::IsInitialized())
            UIPlatform::Shutdown();
        kvon::FeatureToggles::instance().clearOverride(site, 0);
        DrawnDocumentViewFixture::TearDown();
    }

    // Row 0 switches the contours, row 1 the overlay, and row 2 holds the interval. The pointer
    // does not own the property, so use it only while the panel lives.
    const kvon::Platform::Properties::Property* row(size_t index) const
    {
        return panel->properties()[index]->rowConfig()->value().get();
    }
    void tick(size_t index, const kvon::Dom& value) { panel->properties()[index]->rowConfig()->value()->setValue(value); }

    // `local` is an offset from the site. The screen position is cut to whole pixels and not
    // checked against the frame, so the point has to be in view.
    QColor at(const QImage& frame, const Vec3d& local) const
    {
        const Vec3d s = view->GetGC()->world2Screen(site3d + local);
        return frame.pixelColor(int(s.x), int(s.y));
    }

    const std::string site = kvon::FeatureToggles::featureName<kvon::FeatureToggles::Site>();
    const Vec3d site3d{2000.0, -1000.0, 50.0};
    std::string factory;
    std::shared_ptr<kvon::KvonModelSession> session;
    kvon::DesignViewConfigModel* settings = nullptr;
    std::shared_ptr<kvon::ContourSharedPanelTemplate> panel;
};

// The differences of the three channels are summed: the area's (230, 200, 40) against red gives 25
// + 200 + 40 = 265, far above the limit of 30.
bool drawnNear(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 30;
}

TEST_F(ContoursPanelInTheDrawnView, TheOverlayToggleDrawsTheLinesOverTheAreaOnTheGround)
{
    // The contour of -4 m under the area, and of -1 m on bare ground.
    const Vec3d underArea(-40, 7, -3.98), bare(-10, -30, -1), betweenOnArea(-35, 7, -3.48);
    // The frame without contours gives the area's colour as it is really drawn, so the later
    // comparisons need no assumption about lighting.
    const QImage plain = nextFrame();
    const QColor red(255, 0, 0), area = at(plain, underArea);
    ASSERT_FALSE(drawnNear(area, at(plain, bare))) << "the area is in view";

    // Red lines 3 px wide every metre of elevation, without labels; then
    // "Contours" on and a 1 m interval through the panel.
    ASSERT_TRUE(settings->contourLineColor()->setValue(kvon::Dom("#ffff0000")));
    // Three pixels leave room for the rounding of a sample point onto the pixel grid.
    ASSERT_TRUE(settings->contourLineThickness()->setValue(kvon::Dom(3.0)));
    // A label could otherwise cover one of the sampled pixels.
    ASSERT_TRUE(settings->displayElevationText()->setValue(kvon::Dom(false)));
    ASSERT_TRUE(settings->majorInterval()->setValue(kvon::Dom(5.0)));
    tick(0, kvon::Dom(true));
    tick(2, kvon::Dom(1.0));
    ASSERT_TRUE(view->GetGC()->contourLines().displayContours);

    QImage frame = nextFrame();
    EXPECT_TRUE(drawnNear(at(frame, underArea), area)) << "on the ground the area hides the line";
    EXPECT_TRUE(drawnNear(at(frame, bare), red));

    tick(1, kvon::Dom(true));
    EXPECT_TRUE(row(1)->getValue().asBool(false));
    EXPECT_TRUE(view->GetGC()->contourLines().displayAsOverlay);
    frame = nextFrame();
    EXPECT_TRUE(drawnNear(at(frame, underArea), red)) << "as an overlay the line shows over the area";
    EXPECT_TRUE(drawnNear(at(frame, bare), red));
    // This point is at x = -35, or 46.5 m, midway between two lines. It shows that the overlay
    // adds lines without repainting the area.
    EXPECT_TRUE(drawnNear(at(frame, betweenOnArea), at(plain, betweenOnArea))) << "between the lines the area stays";

    tick(1, kvon::Dom(false));
    frame = nextFrame();
    EXPECT_TRUE(drawnNear(at(frame, underArea), area)) << "back on the ground";
}

} // namespace contourspaneldrawn
