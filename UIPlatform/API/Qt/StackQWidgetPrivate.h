#pragma once

// The parts of the stack column, one per concern; StackQWidget wires them
// together and to its notifications.

#include <UIPlatform/API/Qt/StackAutoHide.h>
#include <UIPlatform/API/Qt/StackDocking.h>
#include <UIPlatform/API/Qt/StackHeader.h>
#include <UIPlatform/API/Qt/StackHubArea.h>
#include <UIPlatform/API/Qt/StackManageArea.h>
#include <UIPlatform/API/Qt/StackMoveResize.h>
#include <UIPlatform/API/Qt/StackPanelArea.h>

#include <memory>

class QFrame;

namespace kvon {

class StackQWidget::Private {
public:
    Private(StackQWidget& column, std::shared_ptr<uiplatform::widget::Widget> root);

    // Whether the focus is on the column or inside it.
    bool focusInside() const;
    // Takes the focus away from a widget inside the column.
    void dropFocusInside();

    StackQWidget& column;
    std::shared_ptr<uiplatform::widget::Widget> root;
    // The frame behind every part; owned through Qt parentage.
    QFrame* background = nullptr;
    StackHeader header;
    StackPanelArea panels;
    StackManageArea manage;
    StackHubArea hub;
    StackDocking docking;
    StackMoveResize moveResize;
    StackAutoHide autoHide;
    bool mouseInside = false;
    bool panelDragging = false;
};

} // namespace kvon
