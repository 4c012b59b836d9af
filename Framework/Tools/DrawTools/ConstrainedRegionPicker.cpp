#include "ConstrainedRegionPicker.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/ConstrainedRegionPickerTool.h>
#include <Framework/Tools/DrawTools/PickerModalLoop.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>

#include <QCoreApplication>

namespace kvon {

ConstrainedRegionPicker::ConstrainedRegionPicker(std::shared_ptr<ConstraintManager> manager,
                                                 const LocalCSTransforms* transforms, QWidget* parent)
    : QObject(parent)
{
    KvonApplication* app = KvonApplication::Instance();
    m_view = app ? app->ActiveDocumentView() : nullptr;
    m_tool = std::make_shared<ConstrainedRegionPickerTool>(std::move(manager), transforms);
    m_tool->setInitialHelpText(QCoreApplication::translate(
        "kvon::ConstrainedRegionPicker", "Click to select a region or press Enter to analyze entire road"));
    connect(m_tool.get(), &Tool::actionFinished, this, &ConstrainedRegionPicker::onAccepted);
    connect(m_tool.get(), &Tool::actionCanceled, this, &ConstrainedRegionPicker::onCanceled);
    connect(m_tool.get(), &Tool::viewDetached, this, &ConstrainedRegionPicker::onViewDetached);
    connect(m_tool.get(), &ConstrainedRegionPickerTool::roadRegionSelected, this,
            &ConstrainedRegionPicker::roadRegionSelected);
    if (app)
        connect(app, &KvonApplication::DocumentClosing, this, &ConstrainedRegionPicker::onDocumentClosing);
}

ConstrainedRegionPicker::~ConstrainedRegionPicker()
{
    disconnect(m_tool.get(), nullptr, this, nullptr);
    // Never left on a tool stack once deleted.
    if (m_view)
        m_view->GetToolManager()->RemoveTool(m_tool.get());
}

void ConstrainedRegionPicker::setGizmoWidth(double offsetA, double offsetB)
{
    m_tool->setGizmoWidth(offsetA, offsetB);
}

int ConstrainedRegionPicker::exec()
{
    return RunModalPick(m_view, m_tool.get(), m_result);
}

bool ConstrainedRegionPicker::getStartEndStation(double& start, double& end) const
{
    return m_tool->getStartEndStation(start, end);
}

void ConstrainedRegionPicker::onAccepted()
{
    m_result = 1;
}

void ConstrainedRegionPicker::onCanceled()
{
    m_result = 0;
}

void ConstrainedRegionPicker::onViewDetached()
{
    if (m_result == -1)
        m_result = 0;
}

void ConstrainedRegionPicker::onDocumentClosing(KvonDocument*)
{
    // Off the stack wherever it lies: the document's views go with it.
    if (m_view)
        m_view->GetToolManager()->RemoveTool(m_tool.get());
    m_result = 2;
}

} // namespace kvon
