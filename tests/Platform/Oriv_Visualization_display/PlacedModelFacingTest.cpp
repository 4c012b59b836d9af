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

namespace {

// A prism of `sides` round the unit circle from z = 0 to 1, wound outwards:
// more planes than a box, so its places are drawn whole.
std::shared_ptr<SceneMesh> placedPrism(int sides, const ObjectInfo& object, const Color& colour)
{
    auto mesh = std::make_shared<SceneMesh>();
    // The bottom's centre first: the mesh's origin, which a model's is.
    std::vector<Vec3d> corners{Vec3d(0, 0, 0), Vec3d(0, 0, 1)};
    for (int k = 0; k < sides; ++k) {
        const double a = 2.0 * M_PI * k / sides;
        corners.push_back(Vec3d(std::cos(a), std::sin(a), 0.0));
        corners.push_back(Vec3d(std::cos(a), std::sin(a), 1.0));
    }
    const uint32_t bottom = 0, top = 1;
    std::vector<uint32_t> triangles;
    for (int k = 0; k < sides; ++k) {
        const uint32_t a0 = uint32_t(2 + 2 * k), a1 = a0 + 1, b0 = uint32_t(2 + 2 * ((k + 1) % sides)), b1 = b0 + 1;
        triangles.insert(triangles.end(), {a0, b0, b1, a0, b1, a1, bottom, b0, a0, top, a1, b1});
    }
    mesh->addFeature(object, corners, triangles, colour);
    mesh->closed = true;
    return mesh;
}

} // namespace

// Places go to the GPU in batches of copies of the model: hundreds of small
// places over several batches, and a model too large to copy (a place a
// call), each stand where their placements put them, are each their own
// object in the id image and take their own highlight.
TEST_F(PlacedModelFacing, ManyPlacesInBatchesStandWherePlacedAsTheirOwnObjects)
{
    struct Case {
        const char* name;
        int sides, across, down;
        double spacing, size;
    };
    const Case cases[] = {
        {"300 prisms of 8 sides", 8, 20, 15, 6.0, 4.5},
        // More triangles than the renderer hands over between flushes.
        {"2 prisms of 52,000 sides", 52000, 2, 1, 40.0, 16.0},
    };
    SceneRendererIdTarget ids;
    ASSERT_TRUE(ids.create(context));
    QOpenGLFunctions_3_3_Core* gl = ids.gl;
    const Color plain(40, 160, 60), lit(250, 20, 240);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Mat4d> placements;
        std::vector<ObjectInfo> objects;
        std::vector<Vec3d> tops;
        for (int j = 0; j < c.down; ++j)
            for (int i = 0; i < c.across; ++i) {
                const double x = (i - 0.5 * (c.across - 1)) * c.spacing, y = (j - 0.5 * (c.down - 1)) * c.spacing;
                placements.push_back(placedFacingPlacement(x, y, 0.3 * i, 0.0, 0.5 * c.size, 0.5 * c.size, c.size));
                objects.push_back(ObjectInfo(7, int64_t(1000 + placements.size())));
                tops.push_back(Vec3d(x, y, c.size));
            }
        const auto model = InstanceModel::Make(placedPrism(c.sides, ObjectInfo(7, 0), plain));
        ASSERT_TRUE(model);
        const auto places = ModelInstances::Make(model, placements, objects);
        ASSERT_TRUE(places);
        RenderList list;
        list.setTileTrees(3, TileCoords(3, 0, 0), {}, false, {}, {places});
        camera.setViewPoint(ViewPoint(Vec3d(0, 0, 130), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));

        // Every third place highlighted.
        HighlightMap highlighted;
        for (size_t k = 0; k < objects.size(); k += 3)
            highlighted[objects[k]] = lit;
        renderer->setHighlights(std::make_shared<const HighlightMap>(highlighted), 1);
        ASSERT_TRUE(fbo->bind());
        const QImage image = drawn(list);
        renderer->setHighlights(nullptr, 2);

        ASSERT_TRUE(gl->glGetError() == GL_NO_ERROR);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, ids.fbo);
        std::vector<ObjectInfo> drawnObjects;
        renderer->drawIds(list.snapshot(), nullptr, camera,
                          SceneRenderer::Region::whole(rendererTestWidth, rendererTestHeight), drawnObjects);
        const std::vector<uint32_t> pixels = ids.pixels();

        int wrongObject = 0, wrongColour = 0;
        for (size_t k = 0; k < tops.size(); ++k) {
            const Vec3d s = camera.world2Screen(tops[k], rendererTestWidth, rendererTestHeight);
            const int x = int(std::floor(s.x)), y = int(std::floor(s.y));
            ASSERT_TRUE(x >= 0 && y >= 0 && x < rendererTestWidth && y < rendererTestHeight);
            const uint32_t id = pixels[size_t(rendererTestHeight - 1 - y) * rendererTestWidth + size_t(x)];
            wrongObject += id == 0 || id > drawnObjects.size() || !(drawnObjects[id - 1] == objects[k]);
            const QColor p = image.pixelColor(x, y);
            const bool magenta = p.red() > 150 && p.blue() > 150 && p.green() < 80;
            const bool green = p.green() > 80 && p.red() < 80 && p.blue() < 80;
            wrongColour += (k % 3 == 0) ? !magenta : !green;
        }
        EXPECT_EQ(wrongObject, 0) << "of " << tops.size();
        EXPECT_EQ(wrongColour, 0) << "of " << tops.size();
    }
    ids.destroy();
}
