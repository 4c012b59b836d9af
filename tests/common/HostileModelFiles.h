#pragma once

// 3-D model files of other formats (glTF, PLY, STL) and hostile ones, each
// a few hundred bytes to a few kilobytes: what the model reader must read,
// and what it must refuse before it expands, loops on or reserves for them.

#include "common/ModelTestFiles.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>
#include <vector>

namespace oriv::test {

// The COLLADA square whose node instances itself.
inline QByteArray colladaSelfInstancing()
{
    QByteArray dae = colladaModel();
    dae.replace("<node id=\"node\" name=\"node\">", "<node id=\"node\" name=\"node\"><instance_node url=\"#node\"/>");
    return dae;
}

// The COLLADA square whose positions array says no count.
inline QByteArray colladaArrayWithoutCount()
{
    QByteArray dae = colladaModel();
    dae.replace("id=\"square-pos-array\" count=\"12\"", "id=\"square-pos-array\"");
    return dae;
}

// The COLLADA square with `values` (12 numbers) as its positions.
inline QByteArray colladaWithPositions(const QByteArray& values)
{
    QByteArray dae = colladaModel();
    dae.replace("0 0 5 10 0 5 10 10 5 0 10 5", values);
    return dae;
}

// The COLLADA square placed by a chain of `levels` library nodes, each
// instancing the next twice: 2^levels squares from a kilobyte.
inline QByteArray colladaDoublingChain(int levels)
{
    QByteArray nodes = "<library_nodes>";
    for (int k = 0; k < levels; ++k)
        nodes += "<node id=\"n" + QByteArray::number(k) + "\"><instance_node url=\"#n" + QByteArray::number(k + 1)
                 + "\"/><instance_node url=\"#n" + QByteArray::number(k + 1) + "\"/></node>";
    nodes += "<node id=\"n" + QByteArray::number(levels) + "\"><instance_geometry url=\"#square\"/></node>";
    nodes += "</library_nodes>\n  <library_visual_scenes>";
    QByteArray dae = colladaModel();
    dae.replace("<library_visual_scenes>", nodes);
    const int begin = dae.indexOf("<visual_scene id=\"scene\">") + int(std::strlen("<visual_scene id=\"scene\">"));
    const int end = dae.indexOf("</visual_scene>");
    dae.replace(begin, end - begin, "<node id=\"top\"><instance_node url=\"#n0\"/></node>");
    return dae;
}

// One glTF triangle: positions `p` (x y z three times) in a buffer inside
// the file, or in the file `bufferUri` names (`bufferBytes` long, the
// positions' 36 bytes when 0); `nodeMembers` are added to its node
// ("\"scale\":[2,2,2]").
inline QByteArray gltfTriangle(const std::vector<float>& p = {0, 0, 5, 10, 0, 5, 10, 10, 5},
                               const QByteArray& nodeMembers = {}, const QByteArray& bufferUri = {})
{
    const QByteArray data(reinterpret_cast<const char*>(p.data()), int(p.size() * sizeof(float)));
    const QByteArray uri = bufferUri.isEmpty() ? "data:application/octet-stream;base64," + data.toBase64() : bufferUri;
    return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0)"
           + (nodeMembers.isEmpty() ? QByteArray() : "," + nodeMembers) + R"(}],
"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],
"accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,5],"max":[10,10,5]}],
"bufferViews":[{"buffer":0,"byteLength":36}],
"buffers":[{"uri":")"
           + uri + R"(","byteLength":36}]}
)";
}

// The triangle placed by a chain of `levels` nodes, each naming the next
// twice as a child: 2^levels triangles from a kilobyte.
inline QByteArray gltfDoublingChain(int levels)
{
    QByteArray gltf = gltfTriangle();
    QByteArray nodes = "\"nodes\":[";
    for (int k = 0; k < levels; ++k)
        nodes += "{\"children\":[" + QByteArray::number(k + 1) + "," + QByteArray::number(k + 1) + "]},";
    nodes += "{\"mesh\":0}]";
    gltf.replace("\"nodes\":[{\"mesh\":0}]", nodes);
    return gltf;
}

// A glTF file of the triangle (gltfTriangle's by default) as a binary
// glTF: its JSON chunk, its buffer the triangle's chunk.
inline QByteArray glbTriangle(QByteArray json = {})
{
    const std::vector<float> p = {0, 0, 5, 10, 0, 5, 10, 10, 5};
    if (json.isEmpty())
        json = gltfTriangle(p);
    const int at = json.indexOf("{\"uri\":\"");
    if (at >= 0)
        json.replace(at, json.indexOf("\",", at) - at + 2, "{");
    while (json.size() % 4 != 0)
        json += ' ';
    const QByteArray bin(reinterpret_cast<const char*>(p.data()), 36);
    const auto le32 = [](uint32_t v) {
        QByteArray out(4, '\0');
        for (int k = 0; k < 4; ++k)
            out[k] = char((v >> (8 * k)) & 0xff);
        return out;
    };
    const QByteArray body = le32(uint32_t(json.size())) + "JSON" + json + le32(36) + QByteArray("BIN\0", 4) + bin;
    return "glTF" + le32(2) + le32(uint32_t(12 + body.size())) + body;
}

// The text FBX square (tests/Platform/Oriv_Visualization/models/
// square-ascii.fbx, its model 1000003) with its model its own child.
inline QByteArray fbxSelfParent(QByteArray fbx)
{
    fbx.replace("C: \"OO\", 1000003, 0\n", "C: \"OO\", 1000003, 0\n\tC: \"OO\", 1000003, 1000003\n");
    return fbx;
}

// The binary FBX square (square.fbx) with its model its own parent, not the
// scene's child: in a loop that Assimp never reaches, but a loop.
inline QByteArray fbxBinarySelfParent(QByteArray fbx)
{
    const auto id = [](int64_t v) { return "L" + QByteArray(reinterpret_cast<const char*>(&v), 8); };
    fbx.replace(id(1000003) + id(0), id(1000003) + id(1000003));
    return fbx;
}

// The text FBX square with a chain of `levels` pairs of models, each model
// the child of both of the pair before it: 2^levels nodes from a few kilobytes.
inline QByteArray fbxDoublingChain(QByteArray fbx, int levels)
{
    QByteArray models, links = "C: \"OO\", 2000000, 0\n\tC: \"OO\", 2100000, 0\n";
    for (int k = 0; k < levels; ++k)
        for (int side : {2000000, 2100000}) {
            const QByteArray id = QByteArray::number(side + k);
            models += "\tModel: " + id + ", \"Model::m" + id + "\", \"Null\" {\n\t\tVersion: 232\n\t}\n";
            if (k + 1 < levels)
                links += "\tC: \"OO\", " + QByteArray::number(2000000 + k + 1) + ", " + id + "\n\tC: \"OO\", "
                         + QByteArray::number(2100000 + k + 1) + ", " + id + "\n";
        }
    fbx.replace("\tModel: 1000003,", models + "\tModel: 1000003,");
    fbx.replace("C: \"OO\", 1000003, 0\n", "C: \"OO\", 1000003, 0\n\t" + links);
    return fbx;
}

// A square as text and as binary STL, `p` its first vertex.
inline QByteArray stlSquare(const QByteArray& first = "0 0 5")
{
    return "solid square\nfacet normal 0 0 1\nouter loop\nvertex " + first
           + "\nvertex 10 0 5\nvertex 10 10 5\nendloop\nendfacet\n"
             "facet normal 0 0 1\nouter loop\nvertex 0 0 5\nvertex 10 10 5\nvertex 0 10 5\nendloop\nendfacet\n"
             "endsolid square\n";
}

inline QByteArray stlBinarySquare()
{
    const float facets[2][12] = {{0, 0, 1, 0, 0, 5, 10, 0, 5, 10, 10, 5}, {0, 0, 1, 0, 0, 5, 10, 10, 5, 0, 10, 5}};
    QByteArray out(80, ' ');
    const uint32_t count = 2;
    out += QByteArray(reinterpret_cast<const char*>(&count), 4);
    for (const auto& facet : facets)
        out += QByteArray(reinterpret_cast<const char*>(facet), 48) + QByteArray(2, '\0');
    return out;
}

// A square as text PLY, and as binary PLY (little-endian).
inline QByteArray plySquare()
{
    return "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\nproperty float z\n"
           "element face 2\nproperty list uchar int vertex_index\nend_header\n"
           "0 0 5\n10 0 5\n10 10 5\n0 10 5\n3 0 1 2\n3 0 2 3\n";
}

inline QByteArray plyBinarySquare(uint64_t claimedVertices = 4)
{
    QByteArray out = "ply\nformat binary_little_endian 1.0\nelement vertex "
                     + QByteArray::number(qulonglong(claimedVertices))
                     + "\nproperty float x\nproperty float y\nproperty float z\n"
                       "element face 2\nproperty list uchar int vertex_index\nend_header\n";
    const float vertices[12] = {0, 0, 5, 10, 0, 5, 10, 10, 5, 0, 10, 5};
    out += QByteArray(reinterpret_cast<const char*>(vertices), sizeof vertices);
    const int32_t faces[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto& face : faces)
        out += char(3) + QByteArray(reinterpret_cast<const char*>(face), 12);
    return out;
}

} // namespace oriv::test
