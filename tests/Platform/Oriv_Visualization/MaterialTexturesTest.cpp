// Material textures as the renderer takes them: texture coordinates of a
// feature's triangles in model units (a repetition's size, the placement's
// rotation, walls in their own plane), and the images behind them (read once,
// each file's failure logged once: missing, unreadable, claiming more pixels
// than are decoded, over the memory limit).

#include <Oriv_Visualization/MaterialTextures.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <common/ClaimingImages.h>
#include <common/LogCapture.h>
#include <common/TestSupport.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace kvon;

namespace {

// TexParams' matrix: size (w, h), rotated by `degrees` about the origin,
// v flipped.
Mat<3, double> materialTexturesMatrix(double w, double h, double degrees)
{
    const double a = degrees * M_PI / 180.0;
    Mat<3, double> m;
    m(0, 0) = std::cos(a) / w;
    m(0, 1) = -std::sin(a) / w;
    m(1, 0) = -std::sin(a) / h;
    m(1, 1) = -std::cos(a) / h;
    return m;
}

// The fractional part: a whole repetition shifted off draws the same.
double materialTexturesFract(double v)
{
    return v - std::floor(v);
}

QString materialTexturesPng(const QTemporaryDir& dir, const char* name, QRgb colour)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(QLatin1String(name));
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

} // namespace

TEST(MaterialTexturesTest, CoordinatesFollowSizeAndRotationInModelUnits)
{
    struct Case {
        double w, h, degrees;
        Vec3d point, normal;
        double u, v;
    };
    const Vec3d up(0, 0, 1), east(1, 0, 0), north(0, 1, 0);
    const std::vector<Case> cases = {
        // 4 m a repetition: 3 m east is three quarters across, v flipped.
        {4, 4, 0, Vec3d(3, 1, 7), up, 0.75, -0.25},
        {2, 8, 0, Vec3d(1, 2, 0), up, 0.5, -0.25},
        // Rotated 90 degrees: north runs along u.
        {4, 4, 90, Vec3d(0, 1, 0), up, -0.25, 0.0},
        // A surface sloping less than 45 degrees is still mapped in plan.
        {4, 4, 0, Vec3d(2, 0, 5), Vec3d(0.5, 0, 1), 0.5, 0.0},
        // A wall facing east: along it (north) is u, up is v.
        {4, 2, 0, Vec3d(9, 2, 1), east, 0.5, -0.5},
        // A wall facing north runs west to east along -x.
        {4, 2, 0, Vec3d(2, 9, 1), north, -0.5, -0.5},
    };
    for (const Case& c : cases) {
        const Vec2d uv = SceneMesh::TextureCoordinate(materialTexturesMatrix(c.w, c.h, c.degrees), c.point, c.normal);
        EXPECT_NEAR(uv.x, c.u, 1e-9) << c.w << " " << c.degrees << " at " << c.point.x << "," << c.point.y;
        EXPECT_NEAR(uv.y, c.v, 1e-9) << c.w << " " << c.degrees << " at " << c.point.x << "," << c.point.y;
    }
}

TEST(MaterialTexturesTest, TexturedFeaturesKeepThePatternFarFromTheOrigin)
{
    SceneMesh mesh;
    const ObjectInfo plain(3, 1), road(3, 2), grass(3, 3);
    // A plain feature first: its triangles have no texture.
    mesh.addFeature(plain, {Vec3d(0, 0, 0), Vec3d(1, 0, 0), Vec3d(0, 1, 0)}, {0, 1, 2}, Color(9, 9, 9));
    SceneTexture asphalt{L"/textures/asphalt.png", materialTexturesMatrix(4, 4, 0), Color(60, 60, 60)};
    // Two triangles sharing an edge, 600 km out.
    const double x0 = 600003.0, y0 = 5300001.0;
    const std::vector<Vec3d> square = {Vec3d(x0, y0, 10), Vec3d(x0 + 2, y0, 10), Vec3d(x0 + 2, y0 + 2, 10),
                                       Vec3d(x0, y0 + 2, 10)};
    mesh.addFeature(road, square, {0, 1, 2, 0, 2, 3}, asphalt);
    SceneTexture none{L"", asphalt.matrix, Color(1, 2, 3)};
    mesh.addFeature(grass, square, {0, 1, 2}, none);
    ASSERT_TRUE(mesh.isValid());
    ASSERT_EQ(mesh.textures, std::vector<std::wstring>{L"/textures/asphalt.png"});
    EXPECT_EQ(mesh.triangleTextures, (std::vector<uint16_t>{0, 1, 1, 0}));
    ASSERT_EQ(mesh.texCoords.size(), mesh.positions.size());
    // Each textured triangle has corners of its own, their coordinates the
    // plan position over 4 m, whole repetitions shifted off.
    EXPECT_EQ(mesh.positions.size(), 3u + 6u + 4u);
    for (size_t t = 1; t <= 2; ++t)
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = mesh.indices[3 * t + k];
            const Vec3d p = mesh.position(v);
            EXPECT_NEAR(materialTexturesFract(mesh.texCoords[v].x), materialTexturesFract(p.x / 4.0), 1e-5);
            EXPECT_NEAR(materialTexturesFract(mesh.texCoords[v].y), materialTexturesFract(-p.y / 4.0), 1e-5);
            EXPECT_LT(std::abs(mesh.texCoords[v].x), 4.0f);
            EXPECT_EQ(mesh.colors[v], asphalt.color);
        }
    // The untextured feature drawn in the texture's colour.
    EXPECT_EQ(mesh.colors.back(), Color(1, 2, 3));
}

TEST(MaterialTexturesTest, PastTheTexturesAMeshTakesTheRestDrawInTheirColour)
{
    SceneMesh mesh;
    const std::vector<Vec3d> corners = {Vec3d(0, 0, 0), Vec3d(1, 0, 0), Vec3d(0, 1, 0)};
    for (size_t i = 0; i <= SceneMesh::MaxTextures; ++i)
        mesh.addFeature(ObjectInfo(1, int64_t(i)), corners, {0, 1, 2},
                        SceneTexture{L"/t/" + std::to_wstring(i) + L".png", Mat<3, double>(), Color(7, 7, 7)});
    ASSERT_TRUE(mesh.isValid());
    EXPECT_EQ(mesh.textures.size(), SceneMesh::MaxTextures);
    EXPECT_EQ(mesh.triangleTextures.size(), mesh.triangleCount());
    EXPECT_EQ(mesh.triangleTextures.back(), 0u);
    EXPECT_EQ(mesh.triangleTextures[SceneMesh::MaxTextures - 1], uint16_t(SceneMesh::MaxTextures));
}

TEST(MaterialTexturesTest, ImagesThatCannotBeDrawnFallBackOnceLoggedOnce)
{
    oriv::test::app();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = materialTexturesPng(dir, "good.png", qRgb(200, 10, 10));
    const QString second = materialTexturesPng(dir, "second.png", qRgb(10, 200, 10));
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG\r\n\x1a\n not really an image");
    }
    const QString missing = dir.filePath(QStringLiteral("missing.png"));
    // 693 bytes that would decode to 30000 x 30000 pixels.
    const QString huge = dir.filePath(QStringLiteral("huge.jpg"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(oriv::test::jpegClaiming(30000, 30000));
    }

    oriv::test::LogCapture log(Log::Warning);
    // Room for one layer only.
    MaterialTextures textures(MaterialTextures::LayerBytes() + MaterialTextures::LayerBytes() / 2);
    EXPECT_EQ(textures.layerOf(good.toStdWString()), 0);
    const QImage layer = textures.layerImage(0);
    EXPECT_EQ(layer.size(), QSize(MaterialTextures::LayerSize, MaterialTextures::LayerSize));
    EXPECT_EQ(QColor(layer.pixel(5, 5)), QColor(200, 10, 10));
    struct Case {
        QString path;
        const wchar_t* logged;
    };
    const std::vector<Case> cases = {
        {missing, L"is missing"},
        {broken, L"cannot be read"},
        {huge, L"claims 30000 x 30000 pixels, more than 67108864 (8192 x 8192)"},
        {second, L"is over the texture memory limit"},
    };
    for (const Case& c : cases) {
        // Asked twice (another mesh, another frame): logged once.
        EXPECT_EQ(textures.layerOf(c.path.toStdWString()), -1) << c.path.toStdString();
        EXPECT_EQ(textures.layerOf(c.path.toStdWString()), -1) << c.path.toStdString();
        EXPECT_EQ(log.count(Log::Warning, c.logged), 1u) << c.path.toStdString();
        EXPECT_EQ(log.count(Log::Warning, c.path.toStdWString()), 1u) << c.path.toStdString();
    }
    EXPECT_EQ(textures.layerOf(good.toStdWString()), 0);
    EXPECT_EQ(textures.layerCount(), 1);
    EXPECT_LE(textures.memoryUsed(), textures.memoryLimit());
    // A renderer of its own reads the good file again, and logs nothing
    // the process has already been told.
    MaterialTextures another;
    EXPECT_EQ(another.layerOf(second.toStdWString()), 0);
    EXPECT_EQ(another.layerOf(missing.toStdWString()), -1);
    EXPECT_EQ(log.count(), 4u);
}
