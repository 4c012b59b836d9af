#include "UtilityBarQWidgetUtils.h"

#include <UIPlatform/API/CoordUtils.h>

#include <QVariant>
#include <QWidget>

namespace kvon::uiplatform {

void UtilityBarQWidgetUtils::SetChildrenStyleState(QWidget& parent, const char* name, bool value)
{
    for (QObject* child : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        widget->setProperty(name, value);
        widget->setStyleSheet(widget->styleSheet());
    }
}

BBox<2, int> UtilityBarQWidgetUtils::GlobalBounds(const QWidget& widget)
{
    QRect box = widget.frameGeometry();
    box.moveTopLeft(widget.parentWidget()->mapToGlobal(box.topLeft()));
    return coordinates::CoordUtils::ToBBox2i32(box);
}

} // namespace kvon::uiplatform
