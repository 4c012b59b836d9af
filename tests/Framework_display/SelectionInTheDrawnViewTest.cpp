// Selecting in a document view that really draws: a click picks through the
// canvas's hit test and the rectangle tool through its id image, so only
// what is visible inside the rectangle is selected (CTest label "display";
// run under xvfb-run).

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/FeatureOps/WriteableDocCheck.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/RectSelectionManipulator.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/OffscreenRenderer.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <vector>

using kvon::ClassFeatureID;
using kvon::ObjectInfo;
using kvon::Vec3d;

namespace drawnselection {

// A flat regular pentagon at height 0.
void drawnSelectionPentagon(kvon::SceneMesh& mesh, const ObjectInfo& object, const Vec3d& centre, double radius)
{
    std::vector<Vec3d> corners;
    for (int i = 0; i < 5; ++i) {
        const double a = 2.0 * M_PI * i / 5.0;
        corners.push_back(centre + Vec3d(radius * std::cos(a), radius * std::sin(a), 0.0));
    }
    mesh.addFeature(object, corners, {0, 1, 2, 0, 2, 3, 0, 3, 4}, kvon::Color(200, 30, 40));
}

// A closed box, faces wound outwards.
void drawnSelectionBox(kvon::SceneMesh& mesh, const ObjectInfo& object, const Vec3d& lo, const Vec3d& hi)
{
    std::vector<Vec3d> c;
    for (int i = 0; i < 8; ++i)
        c.push_back(Vec3d((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z));
    mesh.addFeature(object, c,
                    {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                     2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5},
                    kvon::Color(150, 150, 150));
}

class DrawnSelection : public viewtest::DocumentViewFixture {
protected:
    void SetUp() override
    {
        editing().removeCheck(&kvon::WriteableDocCheck::Get());
        DocumentViewFixture::SetUp();
        view->resize(400, 300);
        gc = view->GetGC();
        ASSERT_TRUE(gc);
        ASSERT_TRUE(gc->offscreenRenderer()->isAvailable()) << "no OpenGL 3.3: run under xvfb-run";
        view->navigation.EnableSelection(true);
        road = view->Db()->GetClassID(L"Road");
        building = view->Db()->GetClassID(L"Building");

        // Straight down at a spot of its own: two roads in the open, one
        // under a building, one outside the rectangle.
        gc->setSize(400, 300);
        gc->setViewPoint(kvon::ViewPoint(origin + Vec3d(0, 0, 100), origin, Vec3d(0, 1, 0)));
        kvon::SceneMesh roads;
        drawnSelectionPentagon(roads, ObjectInfo(road, 1), origin + Vec3d(-20, 0, 0), 5.0);
        drawnSelectionPentagon(roads, ObjectInfo(road, 2), origin + Vec3d(10, 0, 0), 3.0);
        drawnSelectionPentagon(roads, ObjectInfo(road, 3), origin + Vec3d(40, 25, 0), 3.0);
        kvon::SceneMesh house;
        house.closed = true;
        drawnSelectionBox(house, ObjectInfo(building, 7), origin + Vec3d(4, -6, 0), origin + Vec3d(16, 6, 12));
        gc->renderList()->setTile(2, kvon::TileCoords(), {std::make_shared<kvon::SceneMesh>(roads)});
        gc->renderList()->setTile(4, kvon::TileCoords(), {std::make_shared<kvon::SceneMesh>(house)});
    }
    void TearDown() override
    {
        DocumentViewFixture::TearDown();
        editing().addCheck(&kvon::WriteableDocCheck::Get());
    }
    static kvon::ModelCanBeEditedByUser& editing()
    {
        return kvon::IFeatureOpCheckSingleton<kvon::ModelCanBeEditedByUser, kvon::FeatureOpCheckSequence>::Get();
    }

    QPoint pixelOf(const Vec3d& local) const
    {
        const Vec3d s = gc->world2Screen(origin + local);
        return QPoint(static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)));
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    }
    std::vector<ClassFeatureID> selected()
    {
        std::vector<ClassFeatureID> ids;
        doc->GetSelectionSet()->queryClassFeatureIDs(-1, ids);
        return ids;
    }

    const Vec3d origin{-50000.0, -50000.0, 0.0}; // away from the sample model's features
    kvon::BrivoGraphicsContext* gc = nullptr;
    kvon::ClassID road = -1, building = -1;
};

} // namespace drawnselection

using drawnselection::DrawnSelection;

TEST_F(DrawnSelection, ClickPicksTheDrawnFeature)
{
    const QPoint at = pixelOf(Vec3d(-20, 0, 0));
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(selected(), std::vector<ClassFeatureID>{ClassFeatureID(road, 1)});

    const QPoint roof = pixelOf(Vec3d(10, 0, 12));
    mouse(QEvent::MouseButtonPress, roof, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, roof, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(selected(), std::vector<ClassFeatureID>{ClassFeatureID(building, 7)}) << "the roof, not the road under it";
}

TEST_F(DrawnSelection, RectangleSelectsExactlyTheVisibleFeaturesInsideIt)
{
    kvon::RectSelectionManipulator rect;
    view->GetToolManager()->PushTool(&rect, true);
    mouse(QEvent::MouseButtonPress, pixelOf(Vec3d(-28, 10, 0)), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, pixelOf(Vec3d(20, -10, 0)), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, pixelOf(Vec3d(20, -10, 0)), Qt::LeftButton, Qt::NoButton);
    std::vector<ClassFeatureID> expected{{road, 1}, {building, 7}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selected(), expected) << "not the road under the building, not the one outside";
    EXPECT_NE(view->GetToolManager()->CurrentTool(), &rect);
}
