#include "JunctionZoneKeys.h"

#include <Framework/Tools/DrawTools/GripGizmo.h>

#include <Qt>

namespace kvon {

bool JunctionZoneKeyTest(int key, GripGizmo* selected, const std::function<void()>& deselect)
{
    const bool consumed = selected && selected->KeyTest(key);
    if (key == Qt::Key_Escape) {
        if (!selected)
            return false;
        deselect();
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && selected) {
        if (consumed)
            return true;
        deselect();
        return false;
    }
    return false;
}

} // namespace kvon
