#pragma once

#include <Framework/ADragDropEventHandler.h>

#include <QPoint>

namespace kvon {

// Takes drags of a style (StyleMimeData) over a document view; other drags
// and other widgets are left to the next handler of the chain.
class StyleDragDropEventHandler : public ADragDropEventHandler {
    Q_OBJECT

public:
    StyleDragDropEventHandler();
    ~StyleDragDropEventHandler() override;

    bool dragEnterEvent(QWidget* widget, QDragEnterEvent* event) override;
    void dragLeaveEvent(QWidget* widget, QDragLeaveEvent* event) override;

protected:
    // The cursor of the last move; (-1, -1) before the first of a drag.
    QPoint m_lastPosition{-1, -1};
};

} // namespace kvon
