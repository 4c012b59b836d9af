// Mutated OBJ and COLLADA files against the model reader: each is read into
// a mesh whose every index, colour and bound holds, or refused with a
// reason; never a crash, a hang or a sanitizer report inside the importer.

#include "common/ModelTestFiles.h"

#include <Oriv_Visualization/ModelMesh.h>

#include <common/FuzzLoop.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cmath>
#include <string>
#include <vector>

namespace {

using kvon::ModelMesh;
using kvon::ModelMeshOptions;
using kvon::ModelMeshReader;

// What an accepted model must hold for the renderer and the picking tree.
std::string modelMeshFault(const ModelMesh& model)
{
    if (model.colors.size() != model.positions.size())
        return "a colour count other than the position count";
    if (model.indices.size() % 3 != 0)
        return "indices that are not whole triangles";
    for (uint32_t index : model.indices)
        if (index >= model.positions.size())
            return "an index past the positions";
    for (const kvon::Vec3d& p : model.positions)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return "a position that is not finite";
    return {};
}

void fuzzModelFormat(const char* name, const QString& fileName, std::vector<QByteArray> seeds,
                     std::vector<QByteArray> dictionary)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(fileName);
    oriv::test::FuzzOptions options;
    options.dictionary = std::move(dictionary);
    options.maxSize = 16 * 1024;
    oriv::test::FuzzFirstFailure failure;
    size_t accepted = 0;
    oriv::test::fuzzLoop(name, std::move(seeds), [&](const QByteArray& input) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(input);
        file.close();
        std::wstring error;
        const std::shared_ptr<const ModelMesh> model = ModelMeshReader::Read(path.toStdWString(), ModelMeshOptions(), error);
        if (!model) {
            if (error.empty())
                failure.record(input, "a refusal without a reason");
            return;
        }
        ++accepted;
        const std::string fault = modelMeshFault(*model);
        if (!fault.empty())
            failure.record(input, "an accepted model with " + fault);
    });
    EXPECT_TRUE(failure.empty()) << failure.report();
    EXPECT_GT(accepted, 0u) << name << ": no input was read at all";
}

TEST(ModelMeshFuzz, ObjMutations)
{
    QTemporaryDir seedDir;
    ASSERT_TRUE(seedDir.isValid());
    const QString obj = seedDir.filePath(QStringLiteral("squares.obj"));
    ASSERT_TRUE(oriv::test::writeObjModel(obj));
    QFile written(obj);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    std::vector<QByteArray> seeds = {written.readAll()};
    const QString root = oriv::test::fuzzSourceRoot();
    for (QByteArray& shipped : oriv::test::fuzzSeedsFromDir(root + QStringLiteral("/AppFolder/data/LocalLibrary"), {"*.obj"}))
        seeds.push_back(std::move(shipped));
    seeds.emplace_back("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvt 0 0\nf 1/1/1 2/1/1 3/1/1\nf -1 -2 -3\n");
    fuzzModelFormat("model-obj", QStringLiteral("fuzzed.obj"), std::move(seeds),
                    {"v ", "vn ", "vt ", "f ", "usemtl red\n", "mtllib squares.mtl\n", "o part\n", "g group\n", "s 1\n",
                     " 1/1/1", " -1", " 0", " 2147483647", " 1e308", " nan", " -0", "\n", "#", "/", "//"});
}

TEST(ModelMeshFuzz, ColladaMutations)
{
    fuzzModelFormat("model-collada", QStringLiteral("fuzzed.dae"), {oriv::test::colladaModel()},
                    {"<triangles material=\"blue-mat\" count=\"2\">", "</triangles>", "<p>0 1 2 0 2 3</p>",
                     "<p>0 9 2</p>", "count=\"4\"", "count=\"-1\"", "stride=\"0\"", "stride=\"3\"",
                     "<float_array id=\"a\" count=\"3\">1 2 nan</float_array>", "<up_axis>Y_UP</up_axis>",
                     "<node id=\"n\"><node id=\"m\"/></node>", "<matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix>",
                     "<instance_geometry url=\"#square\"/>", "url=\"#missing\"", "<", ">", "\"", "#"});
}

} // namespace
