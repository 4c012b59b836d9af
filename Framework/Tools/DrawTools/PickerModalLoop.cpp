#include "PickerModalLoop.h"

#include <Framework/KvonView.h>
#include <Framework/Tools/Tool.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>

namespace kvon {

void RemovePickTool(KvonView* view, Tool* tool)
{
    if (view && tool)
        view->GetToolManager()->RemoveTool(tool);
}

int RunModalPick(KvonView* view, Tool* tool, int& result)
{
    if (!view || !tool) {
        result = 0;
        return result;
    }
    QPointer<KvonView> guarded(view);
    guarded->GetToolManager()->PushTool(tool, false);
    guarded->setFocus();
    result = -1;
    while (result == -1)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (result != 2 && guarded && guarded->GetToolManager()->CurrentTool() == tool)
        guarded->GetToolManager()->PopTool();
    return result;
}

void PickPointBounds(KvonView* view, const Vec3d& world, const GeometryBuffer* bounding, bool& insideBounds,
                     bool& insideModel)
{
    insideBounds = insideModel = false;
    if (!view || !view->Db())
        return;
    const BBox3d model = view->getCityTerrainExtents();
    insideModel = model.isValid() && model.min.x <= world.x && world.x <= model.max.x && model.min.y <= world.y
                  && world.y <= model.max.y;
    insideBounds = bounding ? bounding->PointInPolygon(world.x, world.y) : insideModel;
}

void UpdatePickBoundsCursor(KvonView* view, const Vec3d& world, const GeometryBuffer* bounding, bool active)
{
    if (!bounding)
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (!active)
        return;
    bool insideBounds = false, insideModel = false;
    PickPointBounds(view, world, bounding, insideBounds, insideModel);
    if (insideModel && !insideBounds)
        QGuiApplication::setOverrideCursor(Qt::ForbiddenCursor);
}

void ShowPickPrompt(QLabel* label, const QString& text, double pointSize)
{
    if (!label)
        return;
    QFont font = label->font();
    font.setPointSizeF(pointSize);
    label->setFont(font);
    label->setText(text);
    label->adjustSize();
    label->show();
}

} // namespace kvon
