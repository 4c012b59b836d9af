/*
 * Keeps an ordered list of shared drag handlers and routes a widget's drag events through it.
 * dragEnterEvent picks one handler and stores it in m_currentHandler; move, drop and leave consult
 * only that pointer, not the list, and do nothing while it is null. Drop and leave do not clear
 * it: the next entering drag does.
 */
#include "DragDropEventHandlers.h"

#include <Framework/ADragDropEventHandler.h>

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

namespace kvon {

DragDropEventHandlers::DragDropEventHandlers(QWidget* parentWidget)
    : m_parentWidget(parentWidget)
{
}

DragDropEventHandlers::~DragDropEventHandlers()
{
    m_handlers.clear();
}

void DragDropEventHandlers::append(const HandlerPtr& handler)
{
    m_handlers.append(handler);
}

void DragDropEventHandlers::insert(int position, const HandlerPtr& handler)
{
    m_handlers.insert(position, handler);
}

DragDropEventHandlers::HandlerPtr DragDropEventHandlers::at(int position) const
{
    // QList::at needs a position from 0 to count() - 1; unlike removeAt, nothing here checks it.
    return m_handlers.at(position);
}

bool DragDropEventHandlers::contains(const HandlerPtr& handler) const
{
    return m_handlers.contains(handler);
}

int DragDropEventHandlers::count() const
{
    return m_handlers.count();
}

bool DragDropEventHandlers::isEmpty() const
{
    return m_handlers.isEmpty();
}

void DragDropEventHandlers::clear()
{
    m_handlers.clear();
}

void DragDropEventHandlers::remove(const HandlerPtr& handler)
{
    m_handlers.removeOne(handler);
}

void DragDropEventHandlers::removeAt(int position)
{
    if (position >= 0 && position < m_handlers.count())
        m_handlers.removeAt(position);
}

QWidget* DragDropEventHandlers::parentWidget() const
{
    return m_parentWidget;
}

void DragDropEventHandlers::setParentWidget(QWidget* widget)
{
    m_parentWidget = widget;
}

bool DragDropEventHandlers::isDragDropDisabled() const
{
    return m_dragDropDisabled;
}

void DragDropEventHandlers::setDragDropDisabled(bool disabled)
{
    m_dragDropDisabled = disabled;
}

void DragDropEventHandlers::dragEnterEvent(QDragEnterEvent* event)
{
    // Forget the previous drag's handler before any early return, or a drag that is refused or
    // arrives while disabled would send its moves to that handler.
    m_currentHandler.reset();
    if (m_dragDropDisabled)
        return;
    // A copy: a handler may change the chain while it is asked.
    const QList<HandlerPtr> handlers = m_handlers;
    for (const HandlerPtr& handler : handlers) {
        // append and insert let null pointers into the list, so they are skipped here.
        if (handler && handler->dragEnterEvent(m_parentWidget, event)) {
            m_currentHandler = handler;
            event->accept();
            return;
        }
    }
}

void DragDropEventHandlers::dragMoveEvent(QDragMoveEvent* event)
{
    // The local copy keeps the handler alive through the call even if m_currentHandler is replaced
    // meanwhile.
    if (const HandlerPtr handler = m_currentHandler)
        handler->dragMoveEvent(m_parentWidget, event);
}

void DragDropEventHandlers::dropEvent(QDropEvent* event)
{
    if (const HandlerPtr handler = m_currentHandler)
        handler->dropEvent(m_parentWidget, event);
}

void DragDropEventHandlers::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (const HandlerPtr handler = m_currentHandler)
        handler->dragLeaveEvent(m_parentWidget, event);
}

} // namespace kvon
