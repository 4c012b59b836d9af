#include "PickerModalLoop.h"

#include <Framework/KvonModel.h>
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
    // The model's boundary where it has one; else the whole model, which is
    // its terrain's extent.
    KvonModel* model = view->Model();
    if (const std::shared_ptr<GeometryBuffer> boundary = model ? model->getBoundary() : nullptr) {
        insideModel = boundary->PointInPolygon(world.x, world.y);
    } else {
        const BBox3d extent = view->getCityTerrainExtents();
        insideModel = extent.isValid() && extent.min.x <= world.x && world.x <= extent.max.x
                      && extent.min.y <= world.y && world.y <= extent.max.y;
    }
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
