#pragma once

#include <QList>
#include <QObject>

#include <memory>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QWidget;

namespace kvon {

class ADragDropEventHandler;

// The drag-and-drop chain of a widget. The widget accepts drops, makes
// itself the chain's parent widget and forwards its four drag events here.
// An entering drag is offered to the handlers in list order; the first that
// takes it gets the moves, the leave and the drop of that drag.
class DragDropEventHandlers : public QObject {
    Q_OBJECT

public:
    using HandlerPtr = std::shared_ptr<ADragDropEventHandler>;

    explicit DragDropEventHandlers(QWidget* parentWidget = nullptr);
    ~DragDropEventHandlers() override;

    void append(const HandlerPtr& handler);
    // Inserts before `position` (0 to count; count appends).
    void insert(int position, const HandlerPtr& handler);
    HandlerPtr at(int position) const;
    bool contains(const HandlerPtr& handler) const;
    int count() const;
    bool isEmpty() const;
    void clear();
    // Removes the first occurrence; nothing when absent.
    void remove(const HandlerPtr& handler);
    // Nothing for a position outside the list.
    void removeAt(int position);

    QWidget* parentWidget() const;
    void setParentWidget(QWidget* widget);

    // While disabled no new drag is taken; a drag already taken goes on.
    bool isDragDropDisabled() const;
    void setDragDropDisabled(bool disabled);

    virtual void dragEnterEvent(QDragEnterEvent* event);
    virtual void dragMoveEvent(QDragMoveEvent* event);
    virtual void dropEvent(QDropEvent* event);
    virtual void dragLeaveEvent(QDragLeaveEvent* event);

private:
    QWidget* m_parentWidget = nullptr;
    QList<HandlerPtr> m_handlers;
    // Shared, so a handler removed during its drag lives until the next one enters.
    HandlerPtr m_currentHandler;
    bool m_dragDropDisabled = false;
};

} // namespace kvon
