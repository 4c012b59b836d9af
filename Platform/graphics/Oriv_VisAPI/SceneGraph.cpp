#include "SceneGraph.h"

#include <QFile>
#include <QString>

namespace kvon {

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

} // namespace kvon
