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

} // namespace kvon
