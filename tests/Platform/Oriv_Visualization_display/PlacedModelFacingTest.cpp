// Placed boxes draw only the faces their eye can see: from every side, turned,
// tilted, stretched and mirrored, they show the faces the same boxes drawn as
// features show. Needs an X server with OpenGL (label "display").

#include "SceneRendererDrawing.h"

#include <Oriv_Visualization/MeshBVH.h>
#include <Oriv_Visualization/ModelInstances.h>

#include <cmath>

using namespace kvon;

namespace {

// Each face of the unit cube its own colour, wound outwards.
const Color placedFacingColours[6] = {Color(220, 30, 30),  Color(30, 200, 30),  Color(30, 30, 220),
                                      Color(210, 210, 30), Color(30, 200, 200), Color(200, 30, 200)};

// The cube's faces, each as its four corners counter-clockwise from outside.
std::vector<std::array<Vec3d, 4>> placedFacingFaces()
{
    const auto c = [](int k) { return Vec3d((k & 1) ? 1.0 : 0.0, (k & 2) ? 1.0 : 0.0, (k & 4) ? 1.0 : 0.0); };
    return {{c(0), c(2), c(3), c(1)}, {c(4), c(5), c(7), c(6)}, {c(0), c(1), c(5), c(4)},
            {c(2), c(6), c(7), c(3)}, {c(0), c(4), c(6), c(2)}, {c(1), c(3), c(7), c(5)}};
}

// The cube through `m`, as a closed mesh; a mirroring `m` turns the winding
// round, so the faces still face out.
std::shared_ptr<SceneMesh> placedFacingCube(const Mat4d& m, const ObjectInfo& object)
{
    auto mesh = std::make_shared<SceneMesh>();
    const bool mirrored = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1))
                              - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0))
                              + m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0))
                          < 0.0;
    const auto faces = placedFacingFaces();
    for (size_t f = 0; f < faces.size(); ++f) {
        std::vector<Vec3d> corners;
        for (const Vec3d& p : faces[f])
            corners.push_back(m.transformPoint(p));
        const std::vector<uint32_t> triangles =
            mirrored ? std::vector<uint32_t>{0, 2, 1, 0, 3, 2} : std::vector<uint32_t>{0, 1, 2, 0, 2, 3};
        mesh->addFeature(object, corners, triangles, placedFacingColours[f]);
    }
    mesh->closed = true;
    return mesh;
}

Mat4d placedFacingPlacement(double x, double y, double turn, double tilt, double sx, double sy, double sz)
{
    const double c = std::cos(turn), s = std::sin(turn), ct = std::cos(tilt), st = std::sin(tilt);
    // Scale, tilt about x, turn about z, move.
    Mat4d r;
    r(0, 0) = c;
    r(0, 1) = -s * ct;
    r(0, 2) = s * st;
    r(1, 0) = s;
    r(1, 1) = c * ct;
    r(1, 2) = -c * st;
    r(2, 0) = 0.0;
    r(2, 1) = st;
    r(2, 2) = ct;
    Mat4d m;
    for (int i = 0; i < 3; ++i) {
        m(i, 0) = r(i, 0) * sx;
        m(i, 1) = r(i, 1) * sy;
        m(i, 2) = r(i, 2) * sz;
    }
    m(0, 3) = x;
    m(1, 3) = y;
    return m;
}

// Which face colour a pixel shows (-1: none): shading scales a colour, the
// hue stays.
int placedFacingFace(const QColor& pixel)
{
    int best = -1;
    double bestCos = 0.995;
    const double len = std::sqrt(double(pixel.red() * pixel.red() + pixel.green() * pixel.green()
                                        + pixel.blue() * pixel.blue()));
    if (len < 20.0)
        return -1;
    for (int f = 0; f < 6; ++f) {
        const Color& c = placedFacingColours[f];
        const double cl = std::sqrt(double(c.r * c.r + c.g * c.g + c.b * c.b));
        const double cosine = (pixel.red() * c.r + pixel.green() * c.g + pixel.blue() * c.b) / (len * cl);
        if (cosine > bestCos) {
            bestCos = cosine;
            best = f;
        }
    }
    return best;
}

} // namespace

struct PlacedModelFacing : SceneRendererDrawing {
    QImage drawn(const RenderList& list)
    {
        draw(list);
        return fbo->toImage();
    }
};

TEST_F(PlacedModelFacing, PlacedBoxesShowTheFacesTheSameBoxesAsFeaturesShow)
{
    const std::vector<Mat4d> placements = {
        placedFacingPlacement(-30, -20, 0.0, 0.0, 10, 10, 10),   placedFacingPlacement(0, -20, 0.5, 0.0, 12, 6, 8),
        placedFacingPlacement(25, -20, 1.2, 0.6, 8, 8, 14),      placedFacingPlacement(-30, 15, 2.5, -0.4, 10, 5, 7),
        placedFacingPlacement(0, 15, 0.3, 0.2, -10, 9, 9),       placedFacingPlacement(25, 15, 4.0, 1.0, 7, -11, 6),
    };
    std::vector<ObjectInfo> objects;
    for (size_t i = 0; i < placements.size(); ++i)
        objects.push_back(ObjectInfo(3, int64_t(i + 1)));
    const auto model = InstanceModel::Make(placedFacingCube(Mat4d(), ObjectInfo(3, 0)));
    ASSERT_TRUE(model);
    const auto places = ModelInstances::Make(model, placements, objects);
    ASSERT_TRUE(places);
    ASSERT_EQ(places->count(), placements.size());

    RenderList placedList, featureList;
    placedList.setTileTrees(3, TileCoords(3, 0, 0), {}, false, {}, {places});
    std::vector<std::shared_ptr<const MeshBVH>> trees;
    for (size_t i = 0; i < placements.size(); ++i)
        trees.push_back(std::make_shared<const MeshBVH>(placedFacingCube(placements[i], objects[i])));
    featureList.setTileTrees(3, TileCoords(3, 0, 0), trees);

    // From above and round every side, low and high; and from below.
    const std::vector<Vec3d> eyes = {Vec3d(0, 0, 120),   Vec3d(90, 10, 30),  Vec3d(-80, 40, 20),
                                     Vec3d(20, -90, 60), Vec3d(-50, -60, 8), Vec3d(10, 70, -40)};
    for (const Vec3d& eye : eyes) {
        SCOPED_TRACE(testing::Message() << eye.x << " " << eye.y << " " << eye.z);
        camera.setViewPoint(ViewPoint(eye, Vec3d(0, 0, 5), Vec3d(0, 0, 1)));
        const QImage asFeatures = drawn(featureList);
        const QImage asPlaced = drawn(placedList);
        int shown = 0, differ = 0;
        for (int y = 0; y < asFeatures.height(); ++y)
            for (int x = 0; x < asFeatures.width(); ++x) {
                const int want = placedFacingFace(asFeatures.pixelColor(x, y));
                const int got = placedFacingFace(asPlaced.pixelColor(x, y));
                shown += want >= 0 ? 1 : 0;
                differ += want != got ? 1 : 0;
            }
        ASSERT_GT(shown, 500);
        // Edges may fall a pixel either way; a face left out or shown from
        // behind would be hundreds.
        EXPECT_LT(differ, shown / 50) << differ << " of " << shown;
    }
}
