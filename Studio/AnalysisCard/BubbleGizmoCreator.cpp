#include "BubbleGizmoCreator.h"

#include <Studio/Search/SearchBubbleGizmo.h>

#include <Framework/KvonApplication.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_VisAPI/SceneGraph.h>

#include <QDir>
#include <QFileInfo>

namespace kvon {

namespace {

std::wstring resolveBubbleSymbolFile(const std::wstring& file)
{
    const QString path = QString::fromStdWString(file);
    if (path.isEmpty() || QFileInfo(path).isAbsolute())
        return file;
    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return file;
    return QDir(app->GetResourceDataPath()).filePath(path).toStdWString();
}

} // namespace

BubbleGizmoCreator::BubbleGizmoCreator(ICanvas* canvas, std::shared_ptr<LocalCS> localCS,
                                       const std::wstring& symbolFile, const std::wstring& modelName)
    : m_canvas(canvas)
    , m_localCS(std::move(localCS))
    , m_symbolFile(resolveBubbleSymbolFile(symbolFile))
    , m_sceneGraph(SceneGraph::Load(m_symbolFile))
    , m_modelName(modelName)
{
}

BubbleGizmoCreator::~BubbleGizmoCreator() = default;

SearchBubbleGizmo* BubbleGizmoCreator::createGizmo(const ClassFeatureID& id, Database* db) const
{
    if (!m_canvas)
        return nullptr;
    return new SearchBubbleGizmo(m_canvas, id, db, m_localCS.get(), m_sceneGraph, m_value);
}

SearchBubbleGizmo* BubbleGizmoCreator::createGizmo(const Vec3f& position) const
{
    if (!m_canvas)
        return nullptr;
    return new SearchBubbleGizmo(m_canvas, m_localCS.get(), position, m_symbolFile, m_value);
}

} // namespace kvon
