// The edit box drawn in a live document view: its rotation grips and its
// height grip show in their colours over the feature they surround.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/BBoxGizmo.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/RotationGrip.h>
#include <Framework/Tools/DrawTools/ScalingGrip.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <functional>

using namespace kvon;

namespace bboxdrawing {

// Draws one building block, stores its footprint in the database, selects it and lets a BBoxGizmo
// put grips around it, then looks for the grip colours in grabbed frames. The tool's local edit
// coordinate system has to be set up first, because the camera, the block's corners and the box
// are all placed through it. The gizmo must be added and animated before its grips are read.
class DrawnBoxTool : public EditTool {
public:
    using NavToolBase::initLocalEditCS;
};

// Answers yes for whatever object it is asked about, so the feature's class cannot keep the box
// from offering the height grip.
class ScalingOperations : public BBoxGizmo::Operations {
public:
    bool SupportsScaling(const ObjectInfo&) const override { return true; }
};

class DrawnBBox : public viewtest::DrawnDocumentViewFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(showDrawnDocument(400, 300));
        view->GetToolManager()->PushTool(&tool, false);
        ASSERT_EQ(view->GetToolManager()->CurrentTool(), &tool);
    }
    void TearDown() override
    {
        // The tool is a member of the fixture and was pushed by address, so the manager has to let
        // go of it while it still exists. The view is tested because TearDown also runs after a
        // SetUp that failed early.
        if (view)
            view->EmptyToolManager();
        DocumentViewFixture::TearDown();
    }
    // Whether a pixel within 3 pixels of the local point passes the test.
    bool colourNear(const QImage& frame, const Vec3f& local, const std::function<bool(QColor)>& test) const
    {
        const Vec3d s = tool.localEdit2Screen_D(Vec3d(local));
        // Rounds to the nearest pixel; the loops then try the 7 by 7 square around it. Pixels
        // outside the frame are skipped, so a point that lies off the image gives false.
        const QPoint at(int(std::lround(s.x)), int(std::lround(s.y)));
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (frame.rect().contains(at + QPoint(dx, dy)) && test(frame.pixelColor(at + QPoint(dx, dy))))
                    return true;
        return false;
    }

    DrawnBoxTool tool;
};

} // namespace bboxdrawing

using bboxdrawing::DrawnBBox;

TEST_F(DrawnBBox, ItsGripsShowInTheirColoursAroundTheFeature)
{
    BrivoGraphicsContext* gc = view->GetGC();
    const std::vector<ClassID> buildings = model->Db()->GetClassIDs(ClassType_Building);
    ASSERT_FALSE(buildings.empty());
    const ObjectInfo feature(buildings.front(), 1);
    tool.initLocalEditCS(gc->viewPoint().target);
    const auto world = [this](const Vec3d& local) { return tool.localEdit2World_D(local); };
    // The camera stands 60 back along negative y and 60 up, aimed at half the block's height. The
    // up direction goes through the local system too, since local z need not be world z.
    view->setViewPoint(ViewPoint(world(Vec3d(0, -60, 60)), world(Vec3d(0, 0, 5)),
                                 tool.localEditCS()->local2WorldVec(Vec3d(0, 0, 1))));
    std::vector<Vec3d> corners;
    // The bits of k choose x, y and z: k = 5 gives (10, -10, 10). Corners 0 to 3 are therefore the
    // bottom and 4 to 7 the top, which the triangle indices and the footprint rely on.
    for (int k = 0; k < 8; ++k)
        corners.push_back(world(Vec3d(k & 1 ? 10 : -10, k & 2 ? 10 : -10, k & 4 ? 10 : 0)));
    auto mesh = std::make_shared<SceneMesh>();
    mesh->addFeature(feature, corners,
                     {0, 1, 3, 0, 3, 2, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1,
                      3, 7, 1, 7, 5},
                     Color(120, 120, 120, 255));
    gc->renderList()->setTile(77, TileCoords(), {mesh});
    // Stored with the drawn footprint, which the box takes in too.
    CityFeature row(model->Db(), feature.classID());
    ASSERT_TRUE(row.queryID(feature.featureID()));
    GeometryBuffer footprint(8, GeometryBuffer::Dim_XYZ, false);
    // The order 0, 1, 3, 2 walks round the bottom face; 0, 1, 2, 3 would make the outline cross
    // itself. The first argument is true for the first point only, when the buffer is still empty.
    for (const int k : {0, 1, 3, 2})
        footprint.AddPoint(footprint.point_count() == 0, corners[size_t(k)].x, corners[size_t(k)].y, corners[size_t(k)].z);
    footprint.SetGeometryType(GeometryBuffer::GT_Polygon);
    footprint.Close();
    row.setGeometryBuffer(footprint);
    ASSERT_TRUE(row.update());
    doc->GetSelectionSet()->combineFeature(api::SelectionSet::Replace, feature.classID(), feature.featureID());

    auto* box = new BBoxGizmo(&tool, tool.localEditCS(), Vec3f(), std::make_shared<bboxdrawing::ScalingOperations>());
    tool.addGizmo(box);
    tool.animate(0.0); // sizes the grips
    ASSERT_EQ(box->rotationGrips().size(), 4u);
    ASSERT_TRUE(box->scalingGrip());
    const QImage frame = nextFrame();

    const auto orange = [](QColor c) {
        // For example (200, 100, 0) passes, while the grey of the block fails on red already, and
        // a light grey such as (200, 200, 200) fails because green is not 50 below red.
        return c.red() > 150 && c.green() > 40 && c.green() < c.red() - 50 && c.blue() < 60;
    };
    const auto teal = [](QColor c) { return c.red() < 30 && c.green() > 100 && std::abs(c.green() - c.blue()) < 20; };
    const RotationGrip& grip = *box->rotationGrips()[0];
    const float r = grip.Size().x;
    // 225 degrees: cosine and sine are both about -0.707, so the sampled point of the ring lies
    // towards negative x and negative y, on the side facing the camera.
    const float a = float(1.25 * M_PI);
    EXPECT_TRUE(colourNear(frame, grip.Position() + Vec3f(r * std::cos(a), r * std::sin(a), 0), orange));
    const Vec3f onHeightGrip = box->scalingGrip()->Position() + Vec3f(0, 0, 0.3f * box->scalingGrip()->Size().z);
    EXPECT_TRUE(colourNear(frame, onHeightGrip, teal));
    // This is the point the camera is aimed at, so it falls inside the frame and false means that
    // no orange was found there.
    EXPECT_FALSE(colourNear(frame, Vec3f(0, 0, 5), orange)) << "the middle of the box has no grip";

    box->SetDone();
    // The tool needs another pass after SetDone before the next frame is taken. The check below
    // uses the position computed earlier, so the box is not touched again.
    tool.animate(0.0);
    const QImage after = nextFrame();
    EXPECT_FALSE(colourNear(after, onHeightGrip, teal))
        << "a finished box leaves the view";
}
