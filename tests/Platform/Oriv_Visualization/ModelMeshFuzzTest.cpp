// Mutated OBJ, COLLADA, glTF (text and binary), FBX, STL and PLY files
// against the model reader: each is read into a mesh whose every index,
// colour and bound holds, or refused with a reason; never a crash, a hang,
// a memory bomb or a sanitizer report inside the importer. The hostile
// files the reader refuses are among the seeds.

#include "common/HostileModelFiles.h"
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
    // Checked first because an index addresses positions and colours alike: once the two sizes
    // agree, the index check below covers both arrays. A model with no positions and no indices
    // passes every check here.
    if (model.colors.size() != model.positions.size())
        return "a colour count other than the position count";
    if (model.indices.size() % 3 != 0)
        return "indices that are not whole triangles";
    // Indices are unsigned and count from 0, so one comparison is enough: with 4 positions, 3
    // passes and 4 is a fault.
    for (uint32_t index : model.indices)
        if (index >= model.positions.size())
            return "an index past the positions";
    for (const kvon::Vec3d& p : model.positions)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return "a position that is not finite";
    // The empty string means no fault was found; the caller tests for exactly that, so every fault
    // above needs a non-empty text.
    return {};
}

// Writes each mutated input to one file and passes its path to the reader, then sorts the result
// into refused, accepted or faulty. It returns void because ASSERT_TRUE leaves the function with a
// bare return. Findings are gathered during the loop and only turned into test failures after it.
void fuzzModelFormat(const char* name, const QString& fileName, std::vector<QByteArray> seeds,
                     std::vector<QByteArray> dictionary)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The same path serves every input, so the name given by the test, with its extension, stays
    // constant while the content changes.
    const QString path = dir.filePath(fileName);
    oriv::test::FuzzOptions options;
    options.dictionary = std::move(dictionary);
    options.maxSize = 16 * 1024;
    oriv::test::FuzzFirstFailure failure;
    size_t accepted = 0;
    oriv::test::fuzzLoop(name, std::move(seeds), [&](const QByteArray& input) {
        // Truncate matters because the file is reused: a 200 byte input written over a 900 byte
        // one would otherwise keep 700 bytes of the earlier input.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(input);
        // Closing flushes the buffered bytes; the reader opens the file by its path and could
        // otherwise see only part of the input.
        file.close();
        // Declared inside the loop body so that the reason for an earlier refusal cannot pass as
        // the reason for this one.
        std::wstring error;
        const std::shared_ptr<const ModelMesh> model = ModelMeshReader::Read(path.toStdWString(), ModelMeshOptions(), error);
        if (!model) {
            if (error.empty())
                failure.record(input, "a refusal without a reason");
            return;
        }
        // Counted before the model is checked, so accepted means read at all, not read correctly.
        ++accepted;
        const std::string fault = modelMeshFault(*model);
        if (!fault.empty())
            failure.record(input, "an accepted model with " + fault);
    });
    EXPECT_TRUE(failure.empty()) << failure.report();
    // Without this the test could pass while checking nothing: if every input were refused with a
    // reason, or the file could never be opened, no failure would be recorded.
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
    // No number of shipped files is asserted: if none is found, the written model and the literal
    // below still seed the run.
    for (QByteArray& shipped : oriv::test::fuzzSeedsFromDir(root + QStringLiteral("/AppFolder/data/LocalLibrary"), {"*.obj"}))
        seeds.push_back(std::move(shipped));
    // The second face counts back from the latest vertex: with three vertices, -1 -2 -3 means 3 2
    // 1, the first triangle in reverse order.
    seeds.emplace_back("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvt 0 0\nf 1/1/1 2/1/1 3/1/1\nf -1 -2 -3\n");
    fuzzModelFormat("model-obj", QStringLiteral("fuzzed.obj"), std::move(seeds),
                    {"v ", "vn ", "vt ", "f ", "usemtl red\n", "mtllib squares.mtl\n", "o part\n", "g group\n", "s 1\n",
                     " 1/1/1", " -1", " 0", " 2147483647", " 1e308", " nan", " -0", "\n", "#", "/", "//"});
}

TEST(ModelMeshFuzz, ColladaMutations)
{
    fuzzModelFormat("model-collada", QStringLiteral("fuzzed.dae"),
                    {oriv::test::colladaModel(), oriv::test::colladaModel("look.png"),
                     oriv::test::colladaSelfInstancing(), oriv::test::colladaArrayWithoutCount(),
                     oriv::test::colladaDoublingChain(22),
                     oriv::test::colladaWithPositions("nan 0 5 10 0 5 10 10 5 0 10 5")},
                    {"<triangles material=\"blue-mat\" count=\"2\">", "</triangles>", "<p>0 1 2 0 2 3</p>",
                     "<p>0 9 2</p>", "count=\"4\"", "count=\"-1\"", "stride=\"0\"", "stride=\"3\"",
                     "<float_array id=\"a\" count=\"3\">1 2 nan</float_array>", "<up_axis>Y_UP</up_axis>",
                     "<node id=\"n\"><node id=\"m\"/></node>", "<matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix>",
                     "<instance_geometry url=\"#square\"/>", "url=\"#missing\"", "<", ">", "\"", "#",
                     "<instance_node url=\"#node\"/>", "<instance_node url=\"#n1\"/>", "<library_nodes>",
                     "</library_nodes>", "count=\"4294967295\"", "offset=\"3\"", " 1e39", " inf"});
}

// Shared by the text and binary glTF tests. Some tokens bend the node graph: [1,1] names one child
// twice, and [0] placed in node 0 makes it its own child.
const std::vector<QByteArray> kModelMeshGltfTokens = {
    "\"children\":[0]", "\"children\":[1,1]", ",{\"children\":[0,0]}", "\"mesh\":0", "\"mesh\":7",
    "\"scale\":[1e30,1e30,1e30]", "\"matrix\":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1]", "\"translation\":[1e39,0,0]",
    "\"count\":3", "\"count\":4294967295", "\"byteLength\":4000000000", "\"byteOffset\":36", "\"byteStride\":4",
    "\"indices\":0", "\"mode\":0", "\"componentType\":5123", "\"type\":\"SCALAR\"", "\"uri\":\"missing.bin\"",
    "\"scene\":1", "[", "]", "{", "}", ",", ":", "\"", "-1", "1e308", "null"};

TEST(ModelMeshFuzz, GltfMutations)
{
    // Each scale of 1e30 fits a float, but parent times child gives 1e60, far past the float limit
    // of about 3.4e38. The replaced text must match the triangle's JSON exactly, since replace()
    // changes nothing when it finds no match and the seed would then be a plain copy.
    QByteArray scaled = oriv::test::gltfTriangle();
    scaled.replace("\"nodes\":[{\"mesh\":0}]",
                   "\"nodes\":[{\"children\":[1],\"scale\":[1e30,1e30,1e30]},{\"mesh\":0,\"scale\":[1e30,1e30,1e30]}]");
    fuzzModelFormat("model-gltf", QStringLiteral("fuzzed.gltf"),
                    {oriv::test::gltfTriangle(), oriv::test::gltfDoublingChain(22), scaled,
                     oriv::test::gltfTriangle({std::nanf(""), 0, 5, 10, 0, 5, 10, 10, 5})},
                    kModelMeshGltfTokens);
}

TEST(ModelMeshFuzz, GlbMutations)
{
    std::vector<QByteArray> tokens = kModelMeshGltfTokens;
    // The lengths are explicit because a QByteArray built from a bare literal stops at the first
    // zero byte: "BIN\0" would shrink to 3 bytes and the four zeros to none.
    tokens.insert(tokens.end(), {QByteArray("JSON"), QByteArray("BIN\0", 4), QByteArray("\xff\xff\xff\x7f", 4),
                                 QByteArray("\0\0\0\0", 4)});
    fuzzModelFormat("model-glb", QStringLiteral("fuzzed.glb"),
                    {oriv::test::glbTriangle(), oriv::test::glbTriangle(oriv::test::gltfDoublingChain(22))},
                    std::move(tokens));
}

TEST(ModelMeshFuzz, FbxMutations)
{
    const QString models = oriv::test::fuzzSourceRoot() + QStringLiteral("/tests/Platform/Oriv_Visualization/models");
    std::vector<QByteArray> seeds = oriv::test::fuzzSeedsFromDir(models, {"*.fbx"});
    // Must come before the lines below, which read seeds[0] and seeds[1].
    ASSERT_EQ(seeds.size(), 2u) << "the binary and the text FBX square in " << models.toStdString();
    // Picks the text file by content, so the order in which the directory is listed does not
    // matter. It is a copy, not a reference, because the push_back calls below may reallocate
    // seeds.
    const QByteArray text = seeds[0].startsWith("Kaydara") ? seeds[1] : seeds[0];
    seeds.push_back(oriv::test::fbxSelfParent(text));
    seeds.push_back(oriv::test::fbxDoublingChain(text, 22));
    // The first two connection tokens join the same pair of ids in opposite directions, which
    // together form a cycle; the third joins an id to itself. In the polygon token a negative
    // entry closes the polygon and holds the complement of its index, so 0,1,-3 is the triangle 0
    // 1 2.
    fuzzModelFormat("model-fbx", QStringLiteral("fuzzed.fbx"), std::move(seeds),
                    {"C: \"OO\", 1000001, 1000003\n", "C: \"OO\", 1000003, 1000001\n", "C: \"OO\", 1000003, 1000003\n",
                     "Model: ", "Geometry: ", "Vertices: *12 {\n\t\ta: 0,0,5,10,0,5,10,10,5,0,10,5\n\t}",
                     "PolygonVertexIndex: *3 {\n\t\ta: 0,1,-3\n\t}", "*4294967295", "nan", "1e39", "{", "}", ",",
                     QByteArray("\xff\xff\xff\xff", 4), QByteArray("\0\0\0\0", 4)});
}

TEST(ModelMeshFuzz, StlMutations)
{
    // Text and binary seeds share one dictionary, so words can land in binary data and raw bytes
    // in text.
    fuzzModelFormat("model-stl", QStringLiteral("fuzzed.stl"),
                    {oriv::test::stlSquare(), oriv::test::stlBinarySquare(), oriv::test::stlSquare("nan 0 5")},
                    {"facet normal 0 0 1\n", "outer loop\n", "vertex 1 2 3\n", "endloop\n", "endfacet\n", "solid ",
                     "endsolid\n", " nan", " inf", " 1e39", QByteArray("\xff\xff\xff\x7f", 4),
                     QByteArray("\x00\x00\xc0\x7f", 4)});
}

TEST(ModelMeshFuzz, PlyMutations)
{
    // The element tokens let a tiny file claim a billion vertices, so a declared count says
    // nothing about the data that follows. "3 0 1 2" is one text face: its corner count, then
    // three indices.
    fuzzModelFormat("model-ply", QStringLiteral("fuzzed.ply"),
                    {oriv::test::plySquare(), oriv::test::plyBinarySquare(), oriv::test::plyBinarySquare(1000000000)},
                    {"element vertex 1000000000\n", "element face 4294967295\n", "property float x\n",
                     "property double z\n", "property list uchar int vertex_index\n",
                     "property list uint int vertex_index\n", "format binary_big_endian 1.0\n",
                     "format ascii 1.0\n", "end_header\n", "comment x\n", " nan", " 1e39", "3 0 1 2\n",
                     QByteArray("\xff\xff\xff\xff", 4), QByteArray("\x00\x00\xc0\x7f", 4)});
}

} // namespace
