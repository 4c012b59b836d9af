#pragma once

// What the edit tool's tests wait for after a gesture or a selection.

#include <Framework/FeatureOps/EditCommitQueue.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/EditTool.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <memory>

namespace edittoolsupport {

// Lets the document's commits finish and their queued signals arrive, then
// lets the tool drop its done gizmos. Twice over: what those signals start
// (a gizmo made again, a commit of its own) settles too.
inline void settle(kvon::KvonDocument* doc, kvon::EditTool& tool)
{
    for (int round = 0; round < 2; ++round) {
        kvon::EditCommitQueue::WaitFor(doc);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // A commit's leader is selected once its tiles are drawn.
    QElapsedTimer waited;
    waited.start();
    while (tool.leaderReselectionHeld() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    tool.animate(0.0);
}

// Before the view goes: the last commit recorded, the tool off the view
// and deleted.
inline void dropTool(kvon::KvonDocument* doc, kvon::KvonView* view, std::unique_ptr<kvon::EditTool>& tool)
{
    if (doc)
        kvon::EditCommitQueue::WaitFor(doc);
    if (view)
        view->EmptyToolManager();
    tool.reset();
}

// A left-button press, release or plain move at the pixel, straight to the tool.
inline void mouse(kvon::NavToolBase& tool, QEvent::Type type, const QPointF& at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held
        = type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, at, button, held, Qt::NoModifier);
    if (type == QEvent::MouseButtonPress)
        tool.OnMouseButtonDown(&event);
    else if (type == QEvent::MouseButtonRelease)
        tool.OnMouseButtonUp(&event);
    else
        tool.OnMousePosition(&event);
}

} // namespace edittoolsupport
