// Material textures drawn by the scene renderer: a checker laid on a flat
// surface repeats every texture size in model units, and a texture that
// cannot be read leaves the surface in its colour; a textured model placed
// many times carries its texture with it. Needs an X server with
// OpenGL (label "display").

#include "SceneRendererDrawing.h"

#include <Oriv_Visualization/ModelInstances.h>

#include <common/LogCapture.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace kvon;

namespace {

// Red and blue squares, two by two, top-left red.
QString textureDrawingChecker(const QTemporaryDir& dir)
{
    QImage image(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, ((x < 8) == (y < 8)) ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    const QString path = dir.filePath(QStringLiteral("checker.png"));
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

// A 60 m square at z 0 around the origin, a texture repeating every 10 m.
std::shared_ptr<SceneMesh> textureDrawingSquare(const QString& image, const Color& colour)
{
    Mat<3, double> matrix;
    matrix(0, 0) = 0.1;
    matrix(1, 1) = -0.1;
    auto mesh = std::make_shared<SceneMesh>();
    mesh->addFeature(ObjectInfo(5, 1), {Vec3d(-30, -30, 0), Vec3d(30, -30, 0), Vec3d(30, 30, 0), Vec3d(-30, 30, 0)},
                     {0, 1, 2, 0, 2, 3}, SceneTexture{image.toStdWString(), matrix, colour});
    return mesh;
}

bool textureDrawingIs(const QColor& c, int r, int g, int b)
{
    return std::abs(c.red() - r) <= 12 && std::abs(c.green() - g) <= 12 && std::abs(c.blue() - b) <= 12;
}

} // namespace

TEST_F(SceneRendererDrawing, ATextureRepeatsEveryItsSizeAndFallsBackToTheColour)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Color green(60, 140, 40);
    {
        RenderList list;
        list.setTile(2, TileCoords(), {textureDrawingSquare(textureDrawingChecker(dir), green)});
        draw(list);
        const QImage image = fbo->toImage();
        // Square centres 5 m apart alternate; 10 m apart they repeat.
        const QColor a = pixelAt(image, Vec3d(2.5, 2.5, 0)), b = pixelAt(image, Vec3d(7.5, 2.5, 0));
        const QColor c = pixelAt(image, Vec3d(12.5, 2.5, 0)), d = pixelAt(image, Vec3d(2.5, 7.5, 0));
        for (const QColor& p : {a, b, c, d})
            EXPECT_TRUE(textureDrawingIs(p, 255, 0, 0) || textureDrawingIs(p, 0, 0, 255))
                << p.red() << "," << p.green() << "," << p.blue();
        EXPECT_NE(a.rgb(), b.rgb());
        EXPECT_EQ(a.rgb(), c.rgb());
        EXPECT_NE(a.rgb(), d.rgb());
        // Textures stay out of the id image.
        SceneRendererIdTarget ids;
        ASSERT_TRUE(ids.create(context));
        std::vector<ObjectInfo> objects;
        renderer->drawIds(list.snapshot(), nullptr, camera,
                          SceneRenderer::Region::whole(rendererTestWidth, rendererTestHeight), objects);
        EXPECT_EQ(objects, std::vector<ObjectInfo>{ObjectInfo(5, 1)});
        ids.destroy();
        fbo->bind();
    }
    {
        oriv::test::LogCapture log(Log::Warning);
        RenderList list;
        list.setTile(2, TileCoords(), {textureDrawingSquare(dir.filePath(QStringLiteral("gone.png")), green)});
        draw(list);
        const QImage image = fbo->toImage();
        for (const Vec3d& at : {Vec3d(2.5, 2.5, 0), Vec3d(7.5, 2.5, 0), Vec3d(-20, 15, 0)})
            EXPECT_TRUE(textureDrawingIs(pixelAt(image, at), green.r, green.g, green.b));
        EXPECT_EQ(log.count(Log::Warning, L"gone.png\" is missing"), 1u);
    }
}

// Two meshes met first in one frame, each with an image the renderer has not
// read before: the second's image goes up before it is drawn (it drew black
// until something else redrew the view).
TEST_F(SceneRendererDrawing, ImagesFirstMetInOneFrameAreAllDrawnInThatFrame)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto plain = [&dir](const char* name, QRgb rgb) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(rgb);
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    };
    const Color grey(128, 128, 128);
    // 20 m squares either side of the origin.
    const auto square = [&grey](const QString& image, double x0) {
        Mat<3, double> matrix;
        matrix(0, 0) = 0.1;
        matrix(1, 1) = -0.1;
        auto mesh = std::make_shared<SceneMesh>();
        mesh->addFeature(ObjectInfo(5, x0 < 0 ? 1 : 2),
                         {Vec3d(x0, -10, 0), Vec3d(x0 + 20, -10, 0), Vec3d(x0 + 20, 10, 0), Vec3d(x0, 10, 0)},
                         {0, 1, 2, 0, 2, 3}, SceneTexture{image.toStdWString(), matrix, grey});
        return mesh;
    };
    RenderList list;
    list.setTile(2, TileCoords(),
                 {square(plain("red.png", qRgb(255, 0, 0)), -22), square(plain("blue.png", qRgb(0, 0, 255)), 2)});
    draw(list);
    const QImage image = fbo->toImage();
    const QColor w = pixelAt(image, Vec3d(-12, 0, 0)), e = pixelAt(image, Vec3d(12, 0, 0));
    EXPECT_TRUE(textureDrawingIs(w, 255, 0, 0)) << w.red() << "," << w.green() << "," << w.blue();
    EXPECT_TRUE(textureDrawingIs(e, 0, 0, 255)) << e.red() << "," << e.green() << "," << e.blue();
}

TEST_F(SceneRendererDrawing, APlacedModelDrawsItsTextureWhereverItStands)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Color green(60, 140, 40);
    const auto square = textureDrawingSquare(textureDrawingChecker(dir), green);
    RenderList features;
    features.setTile(2, TileCoords(), {square});
    draw(features);
    const QImage asFeature = fbo->toImage();

    // The same square as a model (in its own coordinates, about 0) placed
    // 5 m east: its texture moves with it.
    const auto model = rendererTestModel(*square);
    ASSERT_TRUE(model);
    const auto places = ModelInstances::Make(model, {Mat4d::translation(Vec3d(5, 0, 0))}, {ObjectInfo(6, 1)});
    ASSERT_TRUE(places);
    RenderList placed;
    placed.setTileTrees(3, TileCoords(3, 0, 0), {}, false, {}, {places});
    draw(placed);
    const QImage asPlaced = fbo->toImage();
    for (const Vec3d& at : {Vec3d(2.5, 2.5, 0), Vec3d(7.5, 2.5, 0), Vec3d(2.5, 7.5, 0), Vec3d(-12.5, -7.5, 0)}) {
        SCOPED_TRACE(testing::Message() << at.x << " " << at.y);
        const QColor expected = pixelAt(asFeature, at), got = pixelAt(asPlaced, at + Vec3d(5, 0, 0));
        EXPECT_TRUE(textureDrawingIs(expected, 255, 0, 0) || textureDrawingIs(expected, 0, 0, 255));
        EXPECT_TRUE(textureDrawingIs(got, expected.red(), expected.green(), expected.blue()))
            << got.red() << "," << got.green() << "," << got.blue();
    }
}
