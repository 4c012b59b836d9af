#include "GeometryEditorBase.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/GeometryEditingManipulator.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace kvon {

class GeometryEditorBase::GeometryEditorImpl {
public:
    GeometryEditorImpl(KvonView* editView, const GeometryBuffer* source, SelectionUtil::SpatialShape editShape,
                       bool extruded)
        : view(editView)
        , geometry(std::make_shared<GeometryBuffer>(source ? *source : GeometryBuffer()))
        , manipulator(std::make_unique<GeometryEditingManipulator>(geometry, editShape, extruded))
        , shape(editShape)
    {
        manipulator->SetAllowSelectionSetChange(false);
    }

    ~GeometryEditorImpl()
    {
        // The tool stack keeps plain pointers: the manipulator leaves it
        // wherever it lies before it is deleted.
        if (ToolManager* tools = view ? view->GetToolManager() : nullptr)
            tools->RemoveTool(manipulator.get());
    }

    ToolManager* toolManager() const { return view ? view->GetToolManager() : nullptr; }

    QPointer<KvonView> view;
    std::shared_ptr<GeometryBuffer> geometry;
    std::unique_ptr<GeometryEditingManipulator> manipulator;
    SelectionUtil::SpatialShape shape;
};

GeometryEditorBase::GeometryEditorBase(const GeometryBuffer* geometry, SelectionUtil::SpatialShape shape,
                                       bool extruded, QWidget* parent)
    : QObject(parent), m_shape(shape)
{
    KvonApplication* app = KvonApplication::Instance();
    m_impl = std::make_shared<GeometryEditorImpl>(app ? app->ActiveDocumentView() : nullptr, geometry, shape,
                                                  extruded);
    m_result = -1;
    GeometryEditingManipulator* tool = m_impl->manipulator.get();
    connect(tool, &Tool::actionFinished, this, &GeometryEditorBase::onAccepted);
    connect(tool, &Tool::actionCanceled, this, &GeometryEditorBase::onCanceled);
    connect(tool, &Tool::viewDetached, this, &GeometryEditorBase::onViewDetached);
    if (app)
        connect(app, &KvonApplication::DocumentActivated, this, &GeometryEditorBase::onDocumentActivated);
}

GeometryEditorBase::~GeometryEditorBase() = default;

int GeometryEditorBase::exec()
{
    ToolManager* tools = m_impl ? m_impl->toolManager() : nullptr;
    if (!tools) {
        // Nothing to edit in: waiting would never end.
        m_result = 0;
        return m_result;
    }
    tools->PushTool(m_impl->manipulator.get(), false);
    m_impl->view->SetFocus(true);
    m_result = -1;
    while (m_result == -1)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (m_result == 2)
        return m_result;
    if (ToolManager* current = m_impl->toolManager(); current && current->CurrentTool() == m_impl->manipulator.get())
        current->PopTool();
    return m_result;
}

std::shared_ptr<GeometryBuffer> GeometryEditorBase::geometry() const
{
    return m_impl ? m_impl->geometry : nullptr;
}

SelectionUtil::SpatialShape GeometryEditorBase::spatialShape() const
{
    return m_shape;
}

GeometryEditingManipulator* GeometryEditorBase::manipulator() const
{
    return m_impl ? m_impl->manipulator.get() : nullptr;
}

void GeometryEditorBase::onAccepted()
{
    m_result = 1;
}

void GeometryEditorBase::onCanceled()
{
    m_result = 0;
}

void GeometryEditorBase::onViewDetached()
{
    if (m_result == -1)
        m_result = 0;
}

void GeometryEditorBase::onDocumentActivated(KvonView* view)
{
    if (view)
        return;
    m_result = 2;
    m_impl.reset();
}

} // namespace kvon
