#pragma once

#include <UIPlatform/API/Qt/QtHostWidget.h>

class QWidget;

namespace kvon {

// A widget of the main window (the active view, its parent) as a platform
// widget; the widget belongs to its window, never to the wrapper.
class WidgetWrapper : public uiplatform::qt::QtHostWidget {
public:
    explicit WidgetWrapper(QWidget* widget);
    ~WidgetWrapper() override;
};

} // namespace kvon
