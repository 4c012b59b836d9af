#pragma once

// What the utility bar's selector and profile button do alike to their
// children. Main thread only.

#include <Oriv_Platform/Math/BBox.h>

class QWidget;

namespace kvon::uiplatform {

struct UtilityBarQWidgetUtils {
    // Sets the property that the style sheets read on every child widget of
    // `parent` and polishes it again, so the new state shows.
    static void SetChildrenStyleState(QWidget& parent, const char* name, bool value);
    // The widget's frame in screen coordinates.
    static BBox<2, int> GlobalBounds(const QWidget& widget);
};

} // namespace kvon::uiplatform
