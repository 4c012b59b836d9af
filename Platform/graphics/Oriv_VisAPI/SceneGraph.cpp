#include "SceneGraph.h"

#include <QFile>
#include <QString>

namespace kvon {

SceneGraph::SceneGraph() = default;

SceneGraph::SceneGraph(std::wstring sourceFile, QByteArray content)
    : m_sourceFile(std::move(sourceFile))
    , m_content(std::move(content))
{
}

std::shared_ptr<SceneGraph> SceneGraph::Load(const std::wstring& path)
{
    QFile file(QString::fromStdWString(path));
    if (path.empty() || !file.open(QIODevice::ReadOnly))
        return nullptr;
    return std::shared_ptr<SceneGraph>(new SceneGraph(path, file.readAll()));
}

void SceneGraph::addShape(std::shared_ptr<Shape> shape, const Mat4f& matrix)
{
    if (shape)
        m_nodes.push_back(Node{std::move(shape), matrix, ObjectInfo()});
}

void SceneGraph::addShape(std::shared_ptr<Shape> shape, const Mat4f& matrix, const ObjectInfo& pick)
{
    if (shape)
        m_nodes.push_back(Node{std::move(shape), matrix, pick});
}

void SceneGraph::setColor(const Color& color)
{
    for (Node& node : m_nodes)
        node.shape->color = color;
}

void SceneGraph::setEffectName(const std::wstring& name)
{
    for (Node& node : m_nodes)
        node.shape->effectName = name;
}

bool SceneGraph::drawsSameAs(const SceneGraph& other) const
{
    if (!(m_transform == other.m_transform) || m_nodes.size() != other.m_nodes.size()
        || m_sourceFile != other.m_sourceFile || m_content != other.m_content)
        return false;
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        const Node& a = m_nodes[i];
        const Node& b = other.m_nodes[i];
        if (!(a.matrix == b.matrix) || !(a.pick == b.pick))
            return false;
        if (a.shape == b.shape)
            continue;
        const Shape& x = *a.shape;
        const Shape& y = *b.shape;
        if (!(x.color == y.color) || x.materialType != y.materialType || x.indices != y.indices
            || x.positions != y.positions || x.effectName != y.effectName)
            return false;
    }
    return true;
}

} // namespace kvon
