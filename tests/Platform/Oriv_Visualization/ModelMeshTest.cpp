// 3-D model files (OBJ with materials, COLLADA) read into coloured
// triangles with the repairs applied, and refused with a reason when
// missing, unreadable or over the file-size or triangle limits.

#include "common/ModelTestFiles.h"

#include <Oriv_Visualization/ModelMesh.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

using namespace kvon;

namespace {

// The z of a triangle's normal: positive when it faces up.
double modelMeshFacingUp(const std::vector<Vec3d>& p, const std::vector<uint32_t>& idx, size_t t)
{
    const Vec3d a = p[idx[3 * t]], b = p[idx[3 * t + 1]], c = p[idx[3 * t + 2]];
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

} // namespace

TEST(ModelMesh, ReadsObjAndColladaWithMaterialColoursAndRepairs)
{
    QTemporaryDir dir;
    const QString obj = dir.filePath(QStringLiteral("squares.obj")), dae = dir.filePath(QStringLiteral("square.dae"));
    ASSERT_TRUE(oriv::test::writeObjModel(obj));
    ASSERT_TRUE(oriv::test::writeColladaModel(dae));
    const Color red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), grey(90, 90, 90, 200);
    const struct {
        const char* name;
        QString path;
        ModelMeshOptions options;
        size_t triangles;
        BBox3d bounds;
        Color westColor, eastColor; // of the first and the last triangle
        bool facingUp;
    } cases[] = {
        {"obj", obj, {}, 4, BBox3d(Vec3d(0, 0, 5), Vec3d(20, 10, 5)), red, green, true},
        {"collada", dae, {}, 2, BBox3d(Vec3d(0, 0, 5), Vec3d(10, 10, 5)), blue, blue, true},
        {"inverted orientation", obj, {false, false, true, false, {}}, 4, BBox3d(Vec3d(0, 0, 5), Vec3d(20, 10, 5)),
         red, green, false},
        {"override colour", dae, {false, false, false, true, grey}, 2, BBox3d(Vec3d(0, 0, 5), Vec3d(10, 10, 5)), grey,
         grey, true},
        // Y up turned to Z up: the file's y becomes the height, its z points south.
        {"flip Y and Z", obj, {true, false, false, false, {}}, 4, BBox3d(Vec3d(0, -5, 0), Vec3d(20, -5, 10)), red,
         green, true},
        // Upside down: turned about X, so it faces down, now 5 m below.
        {"invert up axis", obj, {false, true, false, false, {}}, 4, BBox3d(Vec3d(0, -10, -5), Vec3d(20, 0, -5)), red,
         green, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring error;
        const std::shared_ptr<const ModelMesh> model = ModelMeshReader::Read(c.path.toStdWString(), c.options, error);
        ASSERT_TRUE(model) << QString::fromStdWString(error).toStdString();
        EXPECT_TRUE(error.empty());
        ASSERT_EQ(model->triangleCount(), c.triangles);
        ASSERT_EQ(model->colors.size(), model->positions.size());
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(model->bounds.min[axis], c.bounds.min[axis], 1e-9) << axis;
            EXPECT_NEAR(model->bounds.max[axis], c.bounds.max[axis], 1e-9) << axis;
        }
        EXPECT_EQ(model->colors[model->indices.front()], c.westColor);
        EXPECT_EQ(model->colors[model->indices.back()], c.eastColor);
        if (c.options.flipYZ)
            continue; // upright: neither up nor down
        for (size_t t = 0; t < model->triangleCount(); ++t)
            EXPECT_EQ(modelMeshFacingUp(model->positions, model->indices, t) > 0, c.facingUp) << t;
    }
}

TEST(ModelMesh, RefusesMissingUnreadableAndOversizedFilesSayingWhy)
{
    QTemporaryDir dir;
    const QString obj = dir.filePath(QStringLiteral("squares.obj"));
    ASSERT_TRUE(oriv::test::writeObjModel(obj));
    const QString junk = dir.filePath(QStringLiteral("junk.dae"));
    {
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<COLLADA><library_geometries><geometry>");
    }
    const QString empty = dir.filePath(QStringLiteral("empty.obj"));
    {
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("v 0 0 0\nv 1 0 0\n");
    }
    ModelMeshLimits fewTriangles;
    fewTriangles.maxTriangles = 3;
    ModelMeshLimits smallFiles;
    smallFiles.maxFileBytes = 16;
    const struct {
        const char* name;
        QString path;
        ModelMeshLimits limits;
        std::wstring says;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("none.obj")), {}, L"The 3-D model 'none.obj' cannot be found."},
        {"unreadable", junk, {}, L"The 3-D model 'junk.dae' cannot be read: "},
        {"no triangles", empty, {}, L"The 3-D model 'empty.obj' "},
        {"triangles", obj, fewTriangles,
         L"The 3-D model 'squares.obj' has too many triangles: 4, more than the 3 a model may have."},
        {"file size", obj, smallFiles, L"The 3-D model 'squares.obj' is too large: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring error;
        EXPECT_FALSE(ModelMeshReader::Read(c.path.toStdWString(), {}, error, c.limits));
        EXPECT_EQ(error.compare(0, c.says.size(), c.says), 0) << QString::fromStdWString(error).toStdString();
    }
}

TEST(ModelMesh, PlacedIntoASceneMeshMovedAndMirroredFacesTurnedRound)
{
    QTemporaryDir dir;
    const QString dae = dir.filePath(QStringLiteral("square.dae"));
    ASSERT_TRUE(oriv::test::writeColladaModel(dae));
    std::wstring error;
    const std::shared_ptr<const ModelMesh> model = ModelMeshReader::Read(dae.toStdWString(), {}, error);
    ASSERT_TRUE(model);
    SceneMesh mesh;
    const ObjectInfo first(7, 1), second(7, 2);
    ModelMeshReader::AddToSceneMesh(mesh, first, *model, Mat4d::translation(Vec3d(1000.0, 2000.0, 30.0)));
    // Mirrored east-west: still facing up once its faces are turned round.
    ModelMeshReader::AddToSceneMesh(mesh, second, *model,
                                    Mat4d::translation(Vec3d(1000.0, 2000.0, 30.0)) * Mat4d::scaling(Vec3d(-1.0, 1.0, 1.0)));
    ASSERT_TRUE(mesh.isValid());
    ASSERT_EQ(mesh.triangleCount(), 4u);
    const BBox3d bounds = mesh.bounds();
    EXPECT_NEAR(bounds.min.x, 990.0, 1e-3);
    EXPECT_NEAR(bounds.max.x, 1010.0, 1e-3);
    EXPECT_NEAR(bounds.min.z, 35.0, 1e-3);
    std::vector<Vec3d> world;
    for (uint32_t v = 0; v < mesh.positions.size(); ++v)
        world.push_back(mesh.position(v));
    for (size_t t = 0; t < 4; ++t) {
        EXPECT_GT(modelMeshFacingUp(world, mesh.indices, t), 0.0) << t;
        EXPECT_EQ(mesh.triangleObject(t), t < 2 ? first : second);
    }
}
