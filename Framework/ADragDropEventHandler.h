#pragma once

#include <QObject>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QWidget;

namespace kvon {

// One link of a widget's drag-and-drop chain (DragDropEventHandlers). The
// chain offers every entering drag to its handlers in turn; the first that
// takes it receives the rest of that drag.
class ADragDropEventHandler : public QObject {
    Q_OBJECT

public:
    ADragDropEventHandler();
    ~ADragDropEventHandler() override;

    // True takes the drag. A handler that takes it accepts the event (or its
    // proposed action) itself as far as it needs to.
    virtual bool dragEnterEvent(QWidget* widget, QDragEnterEvent* event) = 0;
    virtual void dragMoveEvent(QWidget* widget, QDragMoveEvent* event);
    virtual void dropEvent(QWidget* widget, QDropEvent* event);
    virtual void dragLeaveEvent(QWidget* widget, QDragLeaveEvent* event);
};

} // namespace kvon
