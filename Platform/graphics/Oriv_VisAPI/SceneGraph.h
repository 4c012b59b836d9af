#pragma once

// What a gizmo shape draws: simple shapes, each placed by its matrix, under
// the graph's own transform. A graph may also hold the content of a symbol
// file (".sff"), kept as it was read: symbol files are not interpreted
// here, so such a graph draws nothing.
//
// Matrices act on column vectors (Oriv_Platform/Math/Mat.h): a point p of a
// shape lands at transform() * node matrix * p. Stored as four groups of
// four with the translation in the fourth, they are the row-vector matrices
// of the gizmo code transposed in reading only, not in memory.

#include <Oriv_VisAPI/Shape.h>

#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <QByteArray>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class SceneGraph {
public:
    struct Node {
        std::shared_ptr<Shape> shape;
        Mat4f matrix;
        // What a pick of this node names; Undef: the gizmo shape it is in.
        ObjectInfo pick;
    };

    SceneGraph();

    // Null when the file cannot be read.
    static std::shared_ptr<SceneGraph> Load(const std::wstring& path);

    const std::wstring& sourceFile() const { return m_sourceFile; }
    const QByteArray& content() const { return m_content; }

    // A null shape is left out.
    void addShape(std::shared_ptr<Shape> shape, const Mat4f& matrix = Mat4f());
    void addShape(std::shared_ptr<Shape> shape, const Mat4f& matrix, const ObjectInfo& pick);
    const std::vector<Node>& nodes() const { return m_nodes; }
    // Room for that many nodes, for a graph of thousands of placed shapes.
    void reserve(size_t nodes) { m_nodes.reserve(nodes); }
    // The shapes' colour and effect, all at once.
    void setColor(const Color& color);
    void setEffectName(const std::wstring& name);

    const Mat4f& transform() const { return m_transform; }
    void setTransform(const Mat4f& transform) { m_transform = transform; }

    // Same transform, nodes (placement, pick, triangles, colour, effect) and
    // symbol content: a gizmo shape made from either draws the same.
    bool drawsSameAs(const SceneGraph& other) const;

private:
    SceneGraph(std::wstring sourceFile, QByteArray content);

    std::wstring m_sourceFile;
    QByteArray m_content;
    std::vector<Node> m_nodes;
    Mat4f m_transform;
};

} // namespace kvon
