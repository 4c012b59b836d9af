#include "KvonLookAtTool.h"

#include <Framework/Widgets/BrivoView.h>

#include <QMouseEvent>

namespace kvon {

KvonLookAtTool::KvonLookAtTool(QObject* parent) : NavToolBase(parent)
{
    EnableSelection(false);
}

bool KvonLookAtTool::OnMouseButtonUp(QMouseEvent* event)
{
    // The view flies to whatever is drawn there; a click on nothing leaves
    // the camera alone.
    if (!mouseMoved() && event->button() == Qt::LeftButton)
        if (auto* target = dynamic_cast<BrivoView*>(view()))
            target->FlyTo(event->x(), event->y());
    return NavToolBase::OnMouseButtonUp(event);
}

void KvonLookAtTool::ShowContextMenu(QMouseEvent*) {}

} // namespace kvon
