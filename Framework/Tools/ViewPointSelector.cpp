#include "ViewPointSelector.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/ToolManager.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace kvon {

class ViewPointSelectorImpl {
public:
    explicit ViewPointSelectorImpl(KvonView* view) : tool(new ViewPointSelectionTool), view(view) {}

    ~ViewPointSelectorImpl()
    {
        // A tool must not be deleted while a tool stack still lists it: take
        // it (and what lies above it) off first.
        ToolManager* manager = view ? view->GetToolManager() : nullptr;
        if (manager && tool->view()) {
            while (Tool* current = manager->CurrentTool()) {
                Tool* popped = manager->PopTool();
                if (!popped || popped == tool.get() || current == tool.get())
                    break;
            }
        }
    }

    std::unique_ptr<ViewPointSelectionTool> tool;
    QPointer<KvonView> view;
};

bool ViewPointSelectionTool::OnKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        Q_EMIT actionCanceled(this);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT actionFinished(this);
        return true;
    default:
        return NavToolBase::OnKeyDown(event);
    }
}

namespace {

KvonMainWindow* viewPointSelectorMainWindow()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->MainWindow() : nullptr;
}

} // namespace

ViewPointSelector::ViewPointSelector(QWidget* parent) : QObject(parent)
{
    KvonApplication* app = KvonApplication::Instance();
    m_impl = std::make_shared<ViewPointSelectorImpl>(app ? app->ActiveDocumentView() : nullptr);
    NavToolBase* tool = m_impl->tool.get();
    tool->setObjectName(QStringLiteral("ViewPointSelectionTool"));
    tool->setInitialHelpText(
        tr("Please position the camera and press the enter button to accept it or Esc to cancel."));
    connect(tool, &Tool::actionFinished, this, &ViewPointSelector::onAccepted);
    connect(tool, &Tool::actionCanceled, this, &ViewPointSelector::onCanceled);
    connect(tool, &Tool::viewDetached, this, &ViewPointSelector::onViewDetached);
    if (app)
        connect(app, &KvonApplication::DocumentActivated, this, &ViewPointSelector::onDocumentActivated);
}

ViewPointSelector::~ViewPointSelector() = default;

void ViewPointSelector::setViewPoint(const ViewPoint& viewPoint)
{
    m_viewPoint = viewPoint;
    m_hasViewPoint = true;
}

ViewPoint ViewPointSelector::viewPoint() const
{
    return m_viewPoint;
}

ViewPointSelectionTool* ViewPointSelector::tool() const
{
    return m_impl ? m_impl->tool.get() : nullptr;
}

int ViewPointSelector::exec()
{
    if (!m_impl || !m_impl->view)
        return m_result = 0;
    KvonView* view = m_impl->view;
    ViewPointSelectionTool* tool = m_impl->tool.get();
    ToolManager* manager = view->GetToolManager();
    if (!manager)
        return m_result = 0;
    QPointer<KvonMainWindow> window = viewPointSelectorMainWindow();
    if (window)
        window->SetViewExclusive(true);
    m_result = -1;
    manager->PushTool(tool, false);
    if (m_hasViewPoint)
        tool->SetViewPoint(m_viewPoint);
    view->SetFocus(true);
    while (m_result == -1)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (m_result == 2)
        return 2;
    if (m_impl && m_impl->view && manager->CurrentTool() == tool)
        manager->PopTool();
    if (window)
        window->SetViewExclusive(false);
    return m_result;
}

void ViewPointSelector::onAccepted()
{
    if (m_impl && m_impl->view)
        m_viewPoint = m_impl->view->getCurrentView();
    m_hasViewPoint = true;
    m_result = 1;
}

void ViewPointSelector::onCanceled()
{
    m_result = 0;
}

void ViewPointSelector::onViewDetached()
{
    if (m_result == -1)
        m_result = 0;
}

void ViewPointSelector::onDocumentActivated(KvonView* view)
{
    if (view)
        return;
    m_result = 2;
    // Taken off the stack before it goes (the implementation's destructor);
    // that detaches it, which must not turn the result into 0.
    const std::shared_ptr<ViewPointSelectorImpl> impl = std::move(m_impl);
}

} // namespace kvon
