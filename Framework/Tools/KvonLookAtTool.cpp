#include "KvonLookAtTool.h"

#include <QMouseEvent>

namespace kvon {

KvonLookAtTool::KvonLookAtTool(QObject* parent) : NavToolBase(parent)
{
    EnableSelection(false);
}

bool KvonLookAtTool::OnMouseButtonUp(QMouseEvent* event)
{
    if (!mouseMoved() && event->button() == Qt::LeftButton && view()) {
        // Whatever is drawn there; a click on nothing leaves the camera alone.
        Vec<3, double> point;
        if (hitTest(Vec<2, int>(event->x(), event->y()), -1, &point, nullptr))
            navigation().flyTo(point, Vec<3, double>());
    }
    return NavToolBase::OnMouseButtonUp(event);
}

void KvonLookAtTool::ShowContextMenu(QMouseEvent*) {}

} // namespace kvon
