// What the end-to-end plug-ins that draw share: a draw tool started from
// its entry of the view's draw-tool menu, through the entry's command as
// the menu starts it, and a shape clicked into the view and closed with
// Return. Inline, as E2eFlow.h.

#pragma once

#include "E2eView.h"

#include <Framework/Tools/DrawTools/DrawTool.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/ToolManager.h>
#include <Studio/CanvasUI/DrawToolManager.h>
#include <Studio/StudioView.h>
#include <UIPlatform/API/Command.h>

#include <QPoint>
#include <QString>

#include <string>
#include <vector>

namespace oriv::e2e {

// 1: the tool of the entry named `command` ("DrawTool.Building"), or whose
// name ends in "." and `command` ("Design Roads"), runs; 0:
// its command is not enabled yet (the window's refresh enables it); -1:
// it cannot be started, `error` says why.
inline int startDrawTool(const std::string& command, QString& error)
{
    auto* view = dynamic_cast<StudioView*>(activeView());
    kvon::DrawToolManager* manager = view ? view->DrawToolMan() : nullptr;
    if (!manager) {
        error = QStringLiteral("the view has no draw tools");
        return -1;
    }
    view->activateWindow();
    view->setFocus(Qt::OtherFocusReason);
    for (const kvon::DrawToolManager::ToolEntry& entry : manager->entries())
        if (entry.command
            && (entry.command->getName() == command
                || QString::fromStdString(entry.command->getName()).endsWith(QLatin1Char('.') + QString::fromStdString(command)))) {
            if (!entry.command->isEnabled())
                return 0;
            entry.command->trigger();
            kvon::ToolManager* tools = view->GetToolManager();
            if (!tools || tools->CurrentTool() != entry.tool.get()
                || (!qobject_cast<kvon::DrawTool*>(entry.tool.get()) && !qobject_cast<kvon::DrawToolBase*>(entry.tool.get()))) {
                error = QStringLiteral("%1 did not start the draw tool").arg(QString::fromStdString(command));
                return -1;
            }
            return 1;
        }
    error = QStringLiteral("no draw tool %1").arg(QString::fromStdString(command));
    return -1;
}

// Each point clicked with the left button, then Return.
inline void clickShape(const std::vector<QPoint>& points)
{
    for (const QPoint& at : points) {
        sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        sendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    sendKey(Qt::Key_Return);
}

} // namespace oriv::e2e
