/*
 * Accepts a drag only when a KvonView receives it and it carries StyleMimeData, and clears the
 * view's mouse-over highlighting when the drag leaves.
 */
#include "StyleDragDropEventHandler.h"

#include <Framework/KvonView.h>
#include <Framework/StyleMimeData.h>

#include <Oriv_CoreAPI/HighlightingManager.h>

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QToolTip>

namespace kvon {

StyleDragDropEventHandler::StyleDragDropEventHandler() = default;

StyleDragDropEventHandler::~StyleDragDropEventHandler() = default;

bool StyleDragDropEventHandler::dragEnterEvent(QWidget* widget, QDragEnterEvent* event)
{
    QToolTip::hideText();
    // Reset before the checks, so a refused drag also forgets the old position.
    m_lastPosition = QPoint(-1, -1);
    if (!qobject_cast<KvonView*>(widget) || !event
        || !qobject_cast<const StyleMimeData*>(event->mimeData()))
        return false;
    event->acceptProposedAction();
    event->accept();
    return true;
}

void StyleDragDropEventHandler::dragLeaveEvent(QWidget* widget, QDragLeaveEvent*)
{
    QToolTip::hideText();
    // A view may have no highlighting manager, so the pointer is tested before use.
    if (auto* view = qobject_cast<KvonView*>(widget))
        if (const std::shared_ptr<api::HighlightingManager> highlighting = view->getHighlightingManager())
            highlighting->clearMouseOver();
}

} // namespace kvon
