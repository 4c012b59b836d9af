#pragma once

// The simplest navigation tool: a click flies the view (BrivoView::FlyTo)
// to bring the clicked point to its centre, seen in the current viewing
// direction from the distance it had. It selects nothing and has no
// context menu; drags, the wheel and keys move the camera as in every
// navigation tool.

#include <Framework/Tools/NavToolBase.h>

namespace kvon {

class KvonLookAtTool : public NavToolBase {
    Q_OBJECT

public:
    explicit KvonLookAtTool(QObject* parent = nullptr);

    // A left click (no drag) on something drawn looks at it.
    bool OnMouseButtonUp(QMouseEvent* event) override;

protected:
    void ShowContextMenu(QMouseEvent* event) override;
};

} // namespace kvon
